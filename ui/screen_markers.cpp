/*
 * Each component makes a single adjustment in one engine callback and keeps nothing to do per
 * frame.
 */
#include "ui/screen_markers.h"

#include <cmath>
#include <numbers>

#include "engine/core/object.h"
#include "engine/graphics/screen.h"
#include "model/saves/save.h"

namespace VoTech {

void PhoneOffset::Start() {
    if (engine::Screen::height() <= SmallScreenHeight) {
        engine::Transform& t = transform();
        const float r = t.localRotation() * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        // The offset is first turned by the object's z rotation: at 90 degrees an offset of (10,
        // 0) moves it by (0, 10).
        t.SetLocalPosition(t.localPosition() +
                           engine::Vec3{offset.x * c - offset.y * s, offset.x * s + offset.y * c, 0});
    }
    engine::Destroy(this);
}

void OnlyTutorial::Awake() {
    Kestrava::GameData::Save* save = Kestrava::GameData::Save::Current();
    if (save && save->Progress().disableTutorial) engine::Destroy(object());
}

}  // namespace VoTech
