// Frame cost of drawing: 5,000 textured quads in 50 materials, through the headless backend (draw lists, and
// draw lists plus the software renderer) and through the SDL window when a display can be opened.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/backend/headless/headless_renderer.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/software_rasterizer.h"
#include "engine/graphics/texture.h"

namespace {

constexpr int kQuads = 5000;
constexpr int kMaterials = 50;

// The scene: a camera over 1366×768 and the quads spread over it, at depths that interleave the materials.
void BuildScene() {
    engine::Object* cam = engine::Object::Create("Camera");
    cam->transform().SetLocalPosition({0, 0, -100});
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(384);
    std::vector<engine::Material*> materials;
    for (int m = 0; m < kMaterials; ++m) {
        engine::Texture* t = engine::Texture::Create(16, 16, "bench");
        t->Fill({static_cast<std::uint8_t>(m * 5), 128, static_cast<std::uint8_t>(255 - m * 5), 255});
        engine::Material* material = engine::Material::Create("VoTech/Sprite");
        material->SetMainTexture(t);
        materials.push_back(material);
    }
    for (int i = 0; i < kQuads; ++i) {
        engine::Object* o = engine::Object::Create("quad");
        o->transform().SetLocalPosition({static_cast<float>(i % 100) * 13.0f - 650,
                                         static_cast<float>(i / 100) * 15.0f - 370, static_cast<float>(i % 7)});
        engine::Mesh* mesh = engine::Mesh::Create("quad");
        mesh->SetVertices({{-12, -12, 0}, {-12, 12, 0}, {12, 12, 0}, {12, -12, 0}});
        mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->SetColors({{255, 255, 255, 200}, {255, 255, 255, 200}, {255, 255, 255, 200}, {255, 255, 255, 200}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        o->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(materials[static_cast<std::size_t>(i % kMaterials)]);
    }
}

void Report(benchmark::State& state, std::chrono::steady_clock::time_point begin) {
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    state.counters["frame_ms"] = ns / static_cast<double>(state.iterations()) / 1e6;
}

void BM_HeadlessDrawLists(benchmark::State& state) {
    engine::Engine e;
    engine::HeadlessRenderer renderer(engine::ScreenSize{1366, 768});
    BuildScene();
    e.Step(1.0f / 60.0f);
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) e.Step(1.0f / 60.0f);
    Report(state, begin);
    state.counters["batches"] = static_cast<double>(renderer.lastFrame().passes.at(0).batches.size());
}
BENCHMARK(BM_HeadlessDrawLists)->Unit(benchmark::kMillisecond);

void BM_HeadlessSoftwareFrame(benchmark::State& state) {
    engine::Engine e;
    engine::HeadlessRenderer renderer(engine::ScreenSize{1366, 768});
    BuildScene();
    e.Step(1.0f / 60.0f);
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        e.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(renderer.Screenshot());
    }
    Report(state, begin);
}
BENCHMARK(BM_HeadlessSoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_SdlFrame(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::SdlBackend backend("Kestrava bench", {1366, 768});
    engine::Log::SetConsole(true);
    if (!backend.ok()) {
        state.SkipWithError("no display for the SDL window");
        return;
    }
    engine::Engine e;
    engine::SdlRenderer renderer(backend);
    BuildScene();
    e.Step(1.0f / 60.0f);
    backend.Present();
    auto begin = std::chrono::steady_clock::now();
    // One quad moves every frame, so every frame is drawn (the window does not draw a frame that did not change).
    engine::Object* moving = engine::Renderer::allRenderers().back()->object();
    for (auto _ : state) {
        moving->transform().SetLocalPosition(moving->transform().localPosition() + engine::Vec3{0.25f, 0, 0});
        backend.PollEvents();
        e.Step(1.0f / 60.0f);
        backend.Present();
    }
    Report(state, begin);
}
// Its CPU time is the whole process's: a window renderer may draw on threads of its own.
BENCHMARK(BM_SdlFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
