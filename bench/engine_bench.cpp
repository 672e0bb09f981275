// Frame cost of the engine core: many updating components and live routines, headless.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

class Spinner final : public engine::Component {
public:
    void Update() override {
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
        if (i < routines) o->AddComponent<Ticker>();
    }
    e.Step(1.0f / 60.0f);  // everything starts
    for (auto _ : state) e.Step(1.0f / 60.0f);
    state.counters["per_component_update_ns"] = benchmark::Counter(
        static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["per_component_update_ns"] = state.counters["per_component_update_ns"] * 1e9;
}
BENCHMARK(BM_EngineFrame)->Args({10000, 1000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
