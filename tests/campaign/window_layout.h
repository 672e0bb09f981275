// What the map's windows must do on the screens the game is laid out for, in every language: appear
// completely with their panel inside the view and their buttons on it (uitest::ExpectWindowFits), and show
// every text inside the panel and inside the framed button it sits on, so nothing is cut off.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/text_mesh.h"
#include "render/buttons/vo_button_base.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/ui/window_fit.h"
#include "ui/popup.h"

namespace campaigntest {

// The laid-out screens: 1366 × 768 and half of it, in English and Russian.
struct LayoutCase {
    int width, height;
    engine::SystemLanguage language;
};
inline const auto LaidOutLayouts = ::testing::Values(
    LayoutCase{1366, 768, engine::SystemLanguage::English}, LayoutCase{683, 384, engine::SystemLanguage::English},
    LayoutCase{1366, 768, engine::SystemLanguage::Russian}, LayoutCase{683, 384, engine::SystemLanguage::Russian});
inline std::string LayoutName(const ::testing::TestParamInfo<LayoutCase>& c) {
    return std::to_string(c.param.width) + "x" + std::to_string(c.param.height) +
           (c.param.language == engine::SystemLanguage::Russian ? "Russian" : "English");
}

// A rectangle in the window's units.
inline engine::Rect AreaIn(const VoTech::VoSprite& sprite, const engine::Vec3& origin) {
    engine::Rect a = sprite.GetSpriteArea();
    const engine::Vec3 p = sprite.transform().position() - origin;
    return {a.x + p.x, a.y + p.y, a.width, a.height};
}

inline void ExpectInside(const engine::Rect& inner, const engine::Rect& outer, const std::string& what) {
    constexpr float slack = 0.5f;
    EXPECT_GE(inner.x, outer.x - slack) << what;
    EXPECT_LE(inner.xMax(), outer.xMax() + slack) << what;
    EXPECT_GE(inner.y, outer.y - slack) << what;
    EXPECT_LE(inner.yMax(), outer.yMax() + slack) << what;
}

// For a window that has appeared completely.
inline void ExpectNothingCutOff(VoTech::Popup& popup, const engine::Camera& camera) {
    uitest::ExpectWindowFits(popup, camera);
    auto* panel = popup.object()->GetComponent<VoTech::VoSprite>();
    if (!panel) return;
    const engine::Vec3 origin = popup.transform().position();
    const engine::Rect window = AreaIn(*panel, origin);
    int shown = 0;
    for (VoTech::VoTextMesh* label : popup.object()->GetComponentsInChildren<VoTech::VoTextMesh>()) {
        engine::TextMesh* mesh = label->textMesh();
        if (!mesh || mesh->text().empty() || label->effectiveOpacity() <= 0 || !label->object()->activeInHierarchy())
            continue;
        ++shown;
        const engine::Bounds b = mesh->textBounds();
        const engine::Vec3 p = label->transform().position() - origin;
        const engine::Rect box{p.x + b.min().x, p.y + b.min().y, b.size().x, b.size().y};
        const std::string what = label->object()->name() + " \"" + mesh->text() + "\"";
        ExpectInside(box, window, what + " in the window");
        // Inside the framed button it sits on, when it sits on one.
        for (engine::Object* up = label->object()->parent(); up && up != popup.object(); up = up->parent()) {
            auto* frame = up->GetComponent<VoTech::VoSprite>();
            if (!frame || !up->GetComponent<VoTech::VoButtonBase>()) continue;
            ExpectInside(box, AreaIn(*frame, origin), what + " on " + up->name());
            break;
        }
    }
    EXPECT_GT(shown, 0) << "the window shows no text";
}

}  // namespace campaigntest
