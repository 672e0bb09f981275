// Battle screen tests: a plain scene with the special-action button, the rage button and a help button built
// from small descriptions, a side of the battle and an ability whose availability, charges and cooldown a
// test sets by hand.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/battle_player.h"
#include "battle/hud/action_button.h"
#include "battle/hud/help_button.h"
#include "battle/hud/rage_button.h"
#include "engine/core/object.h"
#include "model/creatures/creature_action.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/cropped_sprite.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "shell/gamepad/gamepad_icon.h"
#include "tests/battle/battle_fixture.h"

namespace battletest {

// An ability as a test wants it.
class ScriptedAction final : public Kestrava::CreatureAction {
public:
    // The four overrides read their fields at the moment of the call, so a test changes a field
    // and refreshes the button to see the effect.
    bool IsAvailable() override { return available; }
    bool HasAvailabilityDescription() override { return describesWhy; }
    std::int32_t GetChargesLeft() override { return charges; }
    float GetCooldown() override { return cooldownLeft; }

    bool available = true;
    bool describesWhy = false;
    std::int32_t charges = -1;
    // Nothing counts this down: it keeps the value a test gave it however many frames run, so the
    // gauge can be checked against a fixed number.
    float cooldownLeft = 0;
};

// The scene comes from the text in SceneText, and the players and the ability are added in code.
// SetUp leaves the special button with the user and the ability already set, so a test only
// changes the ability's fields or the button's user and then looks at the parts by path.
class HudTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        eng().LoadSceneNow("hud", nlohmann::json::parse(SceneText()));
        // These three names must match the root objects in SceneText. A name that is not found
        // leaves a null pointer here, and nothing in SetUp checks for it.
        special = Find<Kestrava::ActionButton>("Special");
        rage = Find<Kestrava::RageButton>("Rage");
        speed = Find<Kestrava::HelpButton>("Speed");
        user = engine::Object::Create("User")->AddComponent<Kestrava::BattlePlayer>();
        enemy = engine::Object::Create("Enemy")->AddComponent<Kestrava::BattlePlayer>();
        // Only the enemy is given a side; the user keeps the one a new BattlePlayer starts with.
        enemy->SetSide(Kestrava::PlayerSide::Enemy);
        ability = engine::Object::Create("Ability")->AddComponent<ScriptedAction>();
        ability->SetPlayer(user);
        // The icon comes from the same bundle as the scene's other sprites, so
        // Plays("Special/Icon", "icon_star") can look it up by name.
        ability->iconSpriteBundle = "SpriteBundles/DemoInterface";
        ability->iconSprite = "icon_star";
        special->SetUser(user, false);
        // The button gets its user first, then the ability, which already has its player and icon
        // by then. The frame that follows lets the scene's components update once before a test
        // looks at them.
        special->SetAction(ability);
        Frames(1);
    }

    // The component on the object at a path of the "hud" scene ("Special/Counter").
    template <class T>
    T* Find(const std::string& path) {
        // Only the first slash splits the path: "Special/Counter" gives the root "Special" and the
        // child path "Counter". Without a slash cut is npos, so substr takes the whole path and
        // the root itself is the object searched.
        const std::size_t cut = path.find('/');
        engine::Object* root = eng().activeScene().FindRoot(path.substr(0, cut));
        engine::Object* o = root && cut != std::string::npos ? root->Find(path.substr(cut + 1)) : root;
        // A missing object gives null, and so does one without a T; Opacity relies on this to try
        // one kind of component after another.
        return o ? o->GetComponent<T>() : nullptr;
    }
    float Opacity(const std::string& path) {
        // Tries text, gauge and sprite in turn and falls back to the opacity controller, which is
        // what plain containers such as "Special/Inner" or "Rage/Main" carry. The path must name
        // an object with one of the four, as the last lookup is used unchecked.
        if (auto* text = Find<VoTech::VoTextMesh>(path)) return text->opacity();
        if (auto* gauge = Find<VoTech::VoCroppedSprite>(path)) return gauge->opacity();
        if (auto* sprite = Find<VoTech::VoSprite>(path)) return sprite->opacity();
        return Find<VoTech::VoOpacityController>(path)->opacity();
    }
    // Whether the sprite at the path shows (or is about to show) the named animation of its bundle.
    bool Plays(const std::string& path, const std::string& name) {
        VoTech::VoSprite* sprite = Find<VoTech::VoSprite>(path);
        // A change of sprite waits in the pending state until it is applied. Looking there first
        // lets a test see the new sprite right after the call that asked for it, without running a
        // frame.
        const auto& state = sprite->pendingState().IsReady ? sprite->pendingState() : sprite->state();
        const auto bundle = sprite->spriteBundle();
        // The animation is looked up in the sprite's own bundle and compared by identity. A sprite
        // with no bundle or no animation plays nothing, whatever name is asked for.
        return bundle && state.Animation && state.Animation == bundle->FindAnimation(name);
    }
    // Whether the sprite at the path shows nothing.
    bool Blank(const std::string& path) {
        VoTech::VoSprite* sprite = Find<VoTech::VoSprite>(path);
        const auto& state = sprite->pendingState().IsReady ? sprite->pendingState() : sprite->state();
        // No bundle is needed to be blank: "Rage/Frame" has a bundle but no start sprite, and it
        // counts as blank until an animation is set.
        return !state.Animation;
    }
    engine::WaitHandle Refresh() {
        // Refresh takes the handle by reference, and the test gets back whatever the button left
        // in it, so it can tell whether there is something to wait for.
        engine::WaitHandle yi;
        special->Refresh(yi);
        return yi;
    }
    // The cooldown gauge is read through its height here and its top crop in CropTop; both need
    // "Special/Cooldown" to stay a VoCroppedSprite in the scene text.
    float GaugeHeight() { return Find<VoTech::VoCroppedSprite>("Special/Cooldown")->height(); }
    int CropTop() { return Find<VoTech::VoCroppedSprite>("Special/Cooldown")->crop.top; }

    // These point at components that live on objects of the scene; the fixture never deletes them.
    Kestrava::ActionButton* special = nullptr;
    Kestrava::RageButton* rage = nullptr;
    Kestrava::HelpButton* speed = nullptr;
    Kestrava::BattlePlayer* user = nullptr;
    Kestrava::BattlePlayer* enemy = nullptr;
    ScriptedAction* ability = nullptr;

private:
    // Each "ref" is a path starting at a root object and may point further down the text, as
    // speedButton does to "Speed". Renaming an object therefore means changing the refs to it, the
    // lookups in SetUp and the paths used by the helpers and tests. The selected, locked and
    // disabled looks use different sprite names, so Plays can tell them apart.
    static std::string SceneText() {
        // In a raw string the quotes need no escaping, but a closing parenthesis followed directly
        // by a quote would end it early, so the scene text must not contain that pair.
        return R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
           "components": [{"type": "Camera", "orthographicSize": 384}]},
          {"name": "Graphics", "components": [{"type": "VoGraphicsCore"}]},
          {"name": "Special", "components": [
             {"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoInterface", "startSprite": "button_ok"},
             {"type": "ActionButton", "TouchArea": [-50, -20, 100, 40],
              "icon": {"ref": "Special/Icon"}, "frame": {"ref": "Special/Frame"},
              "innerContent": {"ref": "Special/Inner"}, "panel": {"ref": "Special/Panel"},
              "counterText": {"ref": "Special/Counter"}, "hourglass": {"ref": "Special/Hourglass"},
              "hourglassTransform": {"ref": "Special/Hourglass"}, "cooldown": {"ref": "Special/Cooldown"},
              "frameSelectedSprite": "button_menu", "frameLockedSprite": "button_back",
              "disabledSprite": "button_ok_disabled", "_gamepadIcon": {"ref": "Special/Glyph"},
              "speedButton": {"ref": "Speed"}}],
           "children": [
             {"name": "Inner", "components": [{"type": "VoOpacityController"}]},
             {"name": "Frame", "components": [
                {"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoInterface", "startSprite": "button_ok"}]},
             {"name": "Icon", "components": [{"type": "VoSprite"}]},
             {"name": "Panel", "components": [
                {"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoInterface", "startSprite": "panel"}]},
             {"name": "Counter", "components": [{"type": "TextMesh"}, {"type": "VoTextMesh"}]},
             {"name": "Hourglass", "components": [
                {"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoInterface", "startSprite": "icon_gold"}]},
             {"name": "Cooldown", "components": [
                {"type": "VoCroppedSprite", "spriteBundle": "SpriteBundles/DemoInterface", "startSprite": "panel"}]},
             {"name": "Glyph", "components": [{"type": "VoSprite"}, {"type": "GamepadIcon", "gamepadButton": 3}]}]},
          {"name": "Rage", "components": [
             {"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoInterface", "startSprite": "button_ok"},
             {"type": "RageButton", "mainOpacityController": {"ref": "Rage/Main"},
              "counterText": {"ref": "Rage/Counter"}, "waiter": {"ref": "Rage/Waiter"},
              "frame": {"ref": "Rage/Frame"}, "_gamepadIcon": {"ref": "Rage/Glyph"}}],
           "children": [
             {"name": "Main", "components": [{"type": "VoOpacityController"}]},
             {"name": "Waiter", "components": [{"type": "VoOpacityController"}]},
             {"name": "Counter", "components": [{"type": "TextMesh"}, {"type": "VoTextMesh"}]},
             {"name": "Frame", "components": [{"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoInterface"}]},
             {"name": "Glyph", "components": [{"type": "VoSprite"}, {"type": "GamepadIcon", "gamepadButton": 4}]}]},
          {"name": "Speed", "components": [
             {"type": "VoSprite", "spriteBundle": "SpriteBundles/DemoInterface", "startSprite": "button_ok"},
             {"type": "HelpButton"}]}]})";
    }
};

}  // namespace battletest
