// What every window template must do on the screens the game is laid out for (768 pixels high, an orthographic
// size of 384): appear completely, keep its panel inside the view and each of its buttons on its panel.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "render/buttons/vo_button_base.h"
#include "render/sprites/sprite.h"
#include "ui/popup.h"

namespace uitest {

// The screens the windows are checked on: the widest and the narrowest the game is laid out for.
struct ScreenCase {
    int width, height;
};
inline const auto LaidOutScreens = ::testing::Values(ScreenCase{1366, 768}, ScreenCase{1024, 768});
inline std::string ScreenName(const ::testing::TestParamInfo<ScreenCase>& screen) {
    return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
}

inline engine::Rect DesignView(const engine::Camera& camera) {
    const float h = 384, w = h * camera.aspect();
    return {-w, -h, 2 * w, 2 * h};
}

// For a window that has appeared completely.
inline void ExpectWindowFits(VoTech::Popup& popup, const engine::Camera& camera) {
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.opacityController->opacity(), 1);
    auto* panel = popup.object()->GetComponent<VoTech::VoSprite>();
    ASSERT_NE(panel, nullptr);
    const engine::Rect area = panel->GetSpriteArea();
    ASSERT_GT(area.width, 0);
    const engine::Rect view = DesignView(camera);
    EXPECT_GE(area.x, view.x);
    EXPECT_LE(area.xMax(), view.xMax());
    EXPECT_GE(area.y, view.y);
    EXPECT_LE(area.yMax(), view.yMax());
    for (VoTech::VoButtonBase* button : popup.object()->GetComponentsInChildren<VoTech::VoButtonBase>()) {
        SCOPED_TRACE(button->object()->name());
        // The button's rectangle in the window's own units (buttons may sit in rows inside the window).
        const engine::Vec3 p = button->transform().position() - popup.transform().position();
        EXPECT_GE(p.x + button->TouchArea.x, area.x);
        EXPECT_LE(p.x + button->TouchArea.xMax(), area.xMax());
        EXPECT_GE(p.y + button->TouchArea.y, area.y);
        EXPECT_LE(p.y + button->TouchArea.yMax(), area.yMax());
    }
}

}  // namespace uitest
