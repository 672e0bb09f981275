// A fresh engine with a small headless screen for each rendering test, and helpers to build scenes in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"

namespace graphicstest {

// Gives each test its own engine and a 64 by 48 headless renderer, and takes both down again
// afterwards. Tests build a scene with MakeCamera and MakeQuad, advance it with Frames and compare
// pixels with Near. A derived fixture that overrides SetUp has to call this one first, because
// objects are created in the engine made here.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine_ = std::make_unique<engine::Engine>();
        renderer_ = std::make_unique<engine::HeadlessRenderer>(engine::ScreenSize{64, 48});
    }
    void TearDown() override {
        // The renderer goes before the engine it was made after. The member order below gives the
        // same order if the fixture is destroyed without this call.
        renderer_.reset();
        engine_.reset();
        engine::Log::SetConsole(true);
    }
    // Every step gets the same dt, whatever the real time, so results do not depend on the
    // machine's speed.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine_->Step(dt);
    }
    // The default position puts the camera at z = -10, away from quads placed at z = 0. The camera
    // is returned for further settings such as a culling mask.
    engine::Camera* MakeCamera(float size = 24, engine::Vec3 position = {0, 0, -10}) {
        engine::Object* o = engine::Object::Create("Camera");
        o->SetTag("MainCamera");
        o->transform().SetLocalPosition(position);
        auto* c = o->AddComponent<engine::Camera>();
        c->SetOrthographicSize(size);
        c->SetBackgroundColor(engine::Color::Black());
        return c;
    }
    // A square of side `side` world units centred on (x, y, z), in one flat colour.
    engine::Object* MakeQuad(std::string name, engine::Vec3 at, float side, engine::Color32 color,
                             engine::Material* material = nullptr) {
        engine::Object* o = engine::Object::Create(std::move(name));
        o->transform().SetLocalPosition(at);
        // Named from the object, since name has been moved from by now.
        engine::Mesh* mesh = engine::Mesh::Create(o->name());
        float h = side / 2;
        // Corners go from lower left through upper left and upper right to lower right; UVs follow
        // the same order. A side of 8 gives corners at -4 and 4.
        mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
        mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->SetColors({color, color, color, color});
        // Two triangles share the diagonal 0-2 and turn the same way.
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        o->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
        if (!material) material = engine::Material::Create("VoTech/Sprite");
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return o;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessRenderer> renderer_;
};

// Channels within a small distance (rounding in blending).
inline ::testing::AssertionResult Near(engine::Color32 actual, engine::Color32 expected, int tolerance = 2) {
    // Works on ints, so the difference cannot wrap as it would in unsigned bytes.
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
        d(actual.b, expected.b) <= tolerance && d(actual.a, expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    // The casts print channels as numbers, not characters.
    return ::testing::AssertionFailure() << "(" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
                                         << int(actual.a) << ") is not near (" << int(expected.r) << ","
                                         << int(expected.g) << "," << int(expected.b) << "," << int(expected.a) << ")";
}

}  // namespace graphicstest
