// Frame cost of the engine core: many updating components and live routines, headless.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

class Spinner final : public engine::Component {
public:
    void Update() override {
        // The position is a local copy, so the change reaches the transform only through
        // SetLocalPosition.
        auto p = transform().localPosition();
        p.x += engine::Engine::current().time().deltaTime;
        transform().SetLocalPosition(p);
    }
};

class Ticker final : public engine::Component {
public:
    void Start() override { StartRoutine(Tick()); }
    int ticks = 0;

private:
    engine::Routine Tick() {
        for (;;) {
            ++ticks;
            // The yield hands control back to the engine; without it the endless loop would never
            // let the frame finish.
            co_yield nullptr;
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    engine::Engine e;
    engine::Object* root = engine::Object::Create("root");
    for (int i = 0; i < objects; ++i) {
        engine::Object* o = engine::Object::Create("o", root);
        o->AddComponent<Spinner>();
        // The first routines objects carry both components: with 10,000 and 1,000 that makes
        // 10,000 Spinners and 1,000 Tickers.
        if (i < routines) o->AddComponent<Ticker>();
    }
    e.Step(1.0f / 60.0f);  // everything starts
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) e.Step(1.0f / 60.0f);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    double frames = static_cast<double>(state.iterations());
    state.counters["frame_us"] = ns / frames / 1000.0;
    // The divisor is the number of objects, so the routines' cost is spread over them too: a 2 ms
    // frame with 10,000 objects reads as 200 ns.
    state.counters["per_component_ns"] = ns / frames / objects;
}
BENCHMARK(BM_EngineFrame)->Args({10000, 1000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
