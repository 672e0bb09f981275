// The lessons' missions played in process by taps: the mission's stacks by kind, the lesson's bubbles by
// text id, and taps on the screen, on a tile of the board and on a battle button.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "battle/hud/action_button.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "tests/battle/battle_fixture.h"

namespace battletest {

class LessonMissionTest : public BattleTest {
protected:
    // Loads the mission and checks that its lesson runs.
    void Start(const std::string& mission) {
        battle = LoadMission(mission);
        ASSERT_NE(battle, nullptr);
        ASSERT_NE(battle->tutorials().tutorial, nullptr);
    }
    Kestrava::CreatureStack* Enemy(const std::string& kind) const {
        for (Kestrava::CreatureStack* stack : battle->cpuPlayer()->totalArmy())
            if (stack->object()->name() == kind) return stack;
        return nullptr;
    }
    Kestrava::FieldTile* Tile(int x, int y) const { return battle->field()->GetTileAtIndex(x, y); }
    // The lesson's bubble of this text id that is not closing, or null.
    Kestrava::BattleTutorialMessage* Bubble(const std::string& id) {
        for (auto* bubble : eng().FindComponents<Kestrava::BattleTutorialMessage>())
            if (bubble->data().baseId == id && bubble->state() != Kestrava::BattleTutorialMessage::State::Closing)
                return bubble;
        return nullptr;
    }
    void TapAt(engine::Vec2 pixel) {
        input->PointerDown(1, pixel);
        Frames(1);
        input->PointerUp(1, pixel);
        Frames(1);
    }
    void TapTile(Kestrava::FieldTile* tile) {
        ASSERT_NE(tile, nullptr);
        const engine::Vec3 p = battle->hud().worldCamera()->WorldToScreenPoint(tile->transform().position());
        TapAt({p.x, p.y});
    }
    void TapTile(int x, int y) { TapTile(Tile(x, y)); }
    void TapButton(const engine::Component* button) {
        ASSERT_NE(button, nullptr);
        const engine::Vec3 p = battle->hud().uiCamera()->WorldToScreenPoint(button->transform().position());
        TapAt({p.x, p.y});
    }
    // Waits for the bubble to appear.
    void Shown(const std::string& id) {
        SCOPED_TRACE(id);
        ASSERT_GE(FramesUntil([&] { return Bubble(id) != nullptr; }, 1200), 0);
    }
    // Waits for the bubble to be fully shown, then taps it away.
    void TapAway(const std::string& id) {
        SCOPED_TRACE(id);
        ASSERT_GE(FramesUntil([&] { return Bubble(id) && Bubble(id)->isVisible(); }, 1200), 0);
        TapAt({683, 600});
        ASSERT_GE(FramesUntil([&] { return !Bubble(id); }, 60), 0);
    }
    static bool Completed(const std::string& lesson) {
        return Kestrava::GameData::Save::Current()->Progress().completedTutorials.Contains(lesson);
    }

    Kestrava::BattleScene* battle = nullptr;
};

}  // namespace battletest
