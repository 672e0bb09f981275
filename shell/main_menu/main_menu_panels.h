// The main menu's panels. Each is shown and hidden through its opacity controller (1 shown, 0 hidden); the
// menu screen wires their buttons.
//
//   MainMenuPanel         the start panel: logo, start, credits, arena and exit buttons
//   MainMenuLogo          what a campaign puts on the logo to tell its bottom and extent in local units
//   MainMenuSlot(s)       the three save slots with their back button
//   MainMenuDifficulties  the difficulty choice of a new game (button Index 0..2; -1 is the back button)
//   MainMenuLanguages     the language picker: one button per locale, named by its code
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava {

namespace GameData {
class Save;
}

class MainMenuLogo : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("heightOffset", heightOffset)("height", height); }
    // Called after each fitting of the logo.
    virtual void ConfigureScale() {}

    float heightOffset = 0;
    float height = 0;
};

class MainMenuPanel final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;

    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoSprite> logo;
    engine::Vec3 logoScale{0, 0, 0};  // the logo's authored scale, kept at the first fitting
    engine::Ref<VoTech::VoButtonBase> startButton;
    engine::Ref<VoTech::VoButtonBase> creditsButton;
    engine::Ref<VoTech::VoButtonBase> arenaButton;
    engine::Ref<VoTech::VoButtonBase> exitButton;
    engine::Ref<MainMenuLogo> logoComponent;
};

class MainMenuSlot : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override { Init(); }

    // A dated slot shows its continue look with the hero's gold and level; an undated one keeps its authored
    // empty look.
    virtual void Init();
    // The empty look: the new-game caption, no continue look, the delete button disabled.
    void ClearSlot();
    // The delete button is shown (and enabled) only on a slot that holds a game.
    void ShowDelete(bool shown);

    std::int32_t index = 0;
    engine::Ref<VoTech::VoButtonBase> button;
    engine::Ref<VoTech::VoButtonBase> deleteButton;
    engine::Ref<VoTech::VoTextMesh> newGame;
    engine::Ref<VoTech::VoOpacityController> continueGame;
    engine::Ref<VoTech::VoTextMesh> level;
    engine::Ref<VoTech::VoTextMesh> gold;
    engine::Ref<VoTech::VoTextMesh> date;  // the day the slot was last saved, as the save keeps it
};

class MainMenuSlots final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override {
        f("opacityController", opacityController)("backButton", backButton)("slots", slots);
    }

    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoButtonBase> backButton;
    std::vector<engine::Ref<MainMenuSlot>> slots;
};

class MainMenuDifficulties final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;

    engine::Ref<VoTech::VoOpacityController> opacityController;
    std::vector<engine::Ref<VoTech::VoSpriteButton>> buttons;
    engine::Ref<VoTech::VoButtonBase> hardButton;
    engine::Ref<VoTech::VoTextMesh> hardText;
    engine::Ref<VoTech::VoSprite> hardIcon;
    engine::Ref<VoTech::VoButtonBase> backButton;  // authored, not read
};

class MainMenuLanguages final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override {
        f("opacityController", opacityController)("buttons", buttons)("close", close)("select", select);
    }
    // Wires the close button and every language button, labels each with its locale's name and marks the
    // current one.
    void Start() override;

    void OnCloseTap(VoTech::VoButtonBase* button);
    // Switches to the tapped locale and reloads the menu; nothing for the current one.
    void OnLanguageTap(VoTech::VoButtonBase* button);

    engine::Ref<VoTech::VoOpacityController> opacityController;
    std::vector<engine::Ref<VoTech::VoSpriteButton>> buttons;
    engine::Ref<VoTech::VoButtonBase> close;
    engine::Ref<VoTech::VoSprite> select;
};

// A slot is dated when its stored hero was saved at least once.
bool IsDated(GameData::Save* save);

}  // namespace Kestrava
