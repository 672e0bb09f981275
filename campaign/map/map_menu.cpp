/*
 * Ties two buttons and their pad counterparts to one pair of open functions, so a tap and a pad
 * press pass the same controls check. Bind comes first: it stores the refs, template and callback,
 * then gives each button a handler holding a copy of the menu. SetEnabled switches the buttons'
 * own input, while the open functions ask the callback at the moment of use.
 */
#include "campaign/map/map_menu.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/settings/settings_popup.h"

namespace Kestrava {

namespace {

constexpr const char* PadGlyphName = "PadGlyph";
constexpr float PadGlyphScale = 0.8f;

}  // namespace

void MapMenu::Bind(engine::Ref<VoTech::VoSpriteButton> hero, engine::Ref<VoTech::VoSpriteButton> settings,
                   engine::Template heroPopup, std::function<bool()> controlsOn) {
    // The members must be filled before the copy below is taken, because the handlers read that
    // copy and later changes here do not reach it.
    hero_ = std::move(hero);
    settings_ = std::move(settings);
    heroPopup_ = std::move(heroPopup);
    controlsOn_ = std::move(controlsOn);
    // The handlers hold the menu by value: it lives as long as the map, and a copy reads the same buttons.
    const MapMenu self = *this;
    if (VoTech::VoSpriteButton* button = hero_.get())
        button->TapHandler = [self](VoTech::VoButtonBase*) { self.OpenHero(); };
    if (VoTech::VoSpriteButton* button = settings_.get())
        button->TapHandler = [self](VoTech::VoButtonBase*) { self.OpenSettings(); };
    // The glyph is looked up by name first, so binding the same button again does not stack a
    // second one on it. A missing button is skipped.
    for (const auto& [button, padButton] :
         {std::pair{hero_.get(), HeroPadButton}, std::pair{settings_.get(), SettingsPadButton}})
        if (button && !button->object()->Find(PadGlyphName))
            AddCornerGlyph(*button, padButton, PadGlyphName, PadGlyphScale);
}

void MapMenu::SetEnabled(bool enabled) const {
    if (VoTech::VoSpriteButton* button = hero_.get()) button->ShouldReceiveInput = enabled;
    if (VoTech::VoSpriteButton* button = settings_.get()) button->ShouldReceiveInput = enabled;
}

void MapMenu::OpenHero() const {
    // An unset callback counts as controls being on, so a menu bound without one still opens its
    // windows.
    if (controlsOn_ && !controlsOn_()) return;
    if (heroPopup_.empty()) {
        engine::Log::Error("map: no hero window's template; the hero button opens nothing");
        return;
    }
    if (engine::Object* o = engine::Engine::current().Instantiate(heroPopup_, engine::Vec3{0, 0, PopupZ}))
        o->SetActive(true);
}

void MapMenu::OpenSettings() const {
    if (controlsOn_ && !controlsOn_()) return;
    SettingsPopup::Create(SettingsPopup::GameDepth);
}

bool MapMenu::ReadPad(const Gamepad& pad, const VoTech::VoInputLayer* layer) const {
    // The hero button is read first, so when both go down together only the hero window is tried.
    // The result is true even if nothing opened, as with the controls off.
    if (pad.GetButtonDown(HeroPadButton, layer)) {
        OpenHero();
        return true;
    }
    if (pad.GetButtonDown(SettingsPadButton, layer)) {
        OpenSettings();
        return true;
    }
    return false;
}

}  // namespace Kestrava
