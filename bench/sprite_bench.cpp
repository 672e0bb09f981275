// Sprite playback: one headless frame with many looping sprites of the demo's creature atlas, each changing
// frame every other frame (the sprite manager's passes and the in-place mesh updates), and the same number of
// sprites that have finished, which the manager no longer visits.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "render/render.h"
#include "render/sprites/sprite.h"

namespace {

class Scene {
public:
    Scene(int count, const std::string& animation) {
        engine::Log::SetConsole(false);
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        engine_ = std::make_unique<engine::Engine>();
        VoTech::RegisterRenderComponents();
        for (int i = 0; i < count; ++i) {
            engine::Object* o = engine::Object::Create("Creature");
            o->transform().SetLocalPosition({static_cast<float>(i % 40) * 30, static_cast<float>(i / 40) * 30, 0});
            auto* sprite = o->AddComponent<VoTech::VoSprite>();
            sprite->spriteBundlePath = "SpriteBundles/DemoCreatures";
            sprite->startSprite = animation;
        }
        for (int i = 0; i < 30; ++i) engine_->Step(1.0f / 60);
    }
    void Frame() { engine_->Step(1.0f / 60); }

private:
    std::unique_ptr<engine::Engine> engine_;
};

void BM_LoopingSprites(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), "knight_move");
    for (auto _ : state) scene.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoopingSprites)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FinishedSprites(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), "knight_name");
    for (auto _ : state) scene.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FinishedSprites)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
