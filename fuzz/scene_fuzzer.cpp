// Scenes: any description builds (with logged errors) in the headless engine, runs a few frames and unloads.
#include "engine/backend/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/core/scene_builder.h"
#include "engine/platform/json.h"
#include "fuzz/fuzz_support.h"
#include "render/render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    static const bool registered = [] {
        VoTech::RegisterRenderComponents();
        return true;
    }();
    (void)registered;
    auto description = engine::ReadJsonUnordered(fuzzing::AsText(data, size));
    if (!description) return 0;
    engine::Engine engine;
    engine.builder().LoadSceneNow("fuzz", *description);
    for (int frame = 0; frame < 3; ++frame) engine.Step(1.0f / 60.0f);
    return 0;
}
