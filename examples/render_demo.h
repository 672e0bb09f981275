// Drawing components of the demo scene: a quad with a colour and a texture, and a steady spin.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"

namespace Kestrava::Examples {

// A centred quad of `size` world units in `color`, showing `texture` (a resource path) or, with `checker`, a
// checker pattern made in code. It adds the mesh filter and renderer it needs.
class DemoQuad final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override {
        f("size", size)("color", color)("texture", texture)("checker", checker);
    }
    void Awake() override;
    void OnDestroy() override;

    engine::Vec2 size{100, 100};
    engine::Color color = engine::Color::White();
    std::string texture;
    bool checker = false;

private:
    engine::Ref<engine::Mesh> mesh_;
    engine::Ref<engine::Material> material_;
    engine::Ref<engine::Texture> made_;
};

// Turns its object about z at `speed` degrees a second.
class Spinner final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("speed", speed); }
    void Update() override;
    float speed = 45;
};

void RegisterRenderDemo();

}  // namespace Kestrava::Examples
