// Components that act once as a screen starts and then go:
// - PhoneOffset moves its object by `offset` (along the object's own axes) on screens at most 640 pixels high,
//   and removes itself;
// - OnlyTutorial removes its whole object when the current campaign has its tutorials switched off.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/math.h"

namespace VoTech {

class PhoneOffset final : public engine::Component {
public:
    static constexpr int SmallScreenHeight = 640;

    void Fields(engine::FieldSet& f) override { f("offset", offset); }
    void Start() override;

    engine::Vec2 offset{0, 0};
};

class OnlyTutorial final : public engine::Component {
public:
    void Awake() override;
};

}  // namespace VoTech
