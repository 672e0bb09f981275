// A creature template through the creature catalogue: any file next to a good one loads (with logged
// errors) or leaves no entry, never throws, never costs the good kind its entry, and every number of an entry
// it gives lies in its documented range (docs/creature-format.md).
#include <cstdlib>

#include "engine/core/resources.h"
#include "fuzz/fuzz_support.h"
#include "model/catalogue/creature_metadata.h"

namespace {

using Kestrava::GameData::CreatureMetadata;

constexpr const char* kGoodKind = R"({"name": "Wolf", "components": [
    {"type": "CreatureMetadata", "className": "Wolf", "leadership": 10, "cost": 12, "level": 1, "coolness": 1.0},
    {"type": "Creature", "visualHeight": 60, "attributes": {"maxHitPoints": 12, "initiative": 12, "speed": 5,
     "physicalDefense": 1, "magicalDefense": 0, "damageFactor": 1.0, "defenseFactor": 1.0, "custom": {}}}]})";

template <class T>
void Within(T value, T low, T high) {
    if (!(value >= low && value <= high)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    engine::Resources::SetRoot("/nonexistent/kestrava-fuzz-creatures");
    engine::Resources::ClearOverrides();
    // The fuzzed file is listed before the good one, so a catalogue that gave up on it would lose the wolf.
    engine::Resources::Override("Creatures/Bad", std::string(fuzzing::AsText(data, size)));
    engine::Resources::Override("Creatures/Wolf", kGoodKind);
    CreatureMetadata::UnloadCatalogue();
    const CreatureMetadata* wolf = CreatureMetadata::Find("Wolf");
    if (!wolf || wolf->leadership != 10) std::abort();
    for (const CreatureMetadata* kind : CreatureMetadata::All()) {
        Within(kind->leadership, 0, 100'000);
        Within(kind->cost, 0, 1'000'000);
        Within(kind->level, 1, 15);
        Within(kind->coolness, 0.0f, 1000.0f);
        Within(kind->visualHeight, 0.0f, 10'000.0f);
        const auto& a = kind->attributes;
        if (a.maxHitPoints != 0) Within(a.maxHitPoints, 1, 1'000'000);
        Within(a.initiative, 0, 1000);
        Within(a.speed, 0, 100);
        Within(a.physicalDefense, -1000, 1000);
        Within(a.magicalDefense, -1000, 1000);
        Within(a.damageFactor, 0.0f, 1000.0f);
        Within(a.defenseFactor, 0.0f, 1000.0f);
        if (!a.custom.is_object()) std::abort();
        if (kind->name.empty()) std::abort();
        (void)kind->MaxCreaturesFor(2'000'000'000);
        (void)kind->attributes.effectiveSpeed();
    }
    return 0;
}
