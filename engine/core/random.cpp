/*
 * Supplies the run's random numbers from one replaceable source and derives separate named streams
 * from the run's seed. Random's functions each shape one 32-bit draw into a float, an int or a
 * byte. Random::Seed also raises a counter that every RandomStream compares before drawing, so
 * streams restart with the run without being registered anywhere.
 */
#include "engine/core/random.h"

#include <cmath>

#include "engine/core/run_context.h"

namespace engine {
namespace {

// The run's generator, its seed and how often it was seeded: every run starts from the default seed.
struct RunRandom {
    std::unique_ptr<RandomSource> source = std::make_unique<TwisterRandom>();
    std::uint32_t seed = 5489u;
    std::uint64_t seedings = 0;
};

RunRandom& Run() {
    static RunScoped<RunRandom> state;
    return state.get();
}

std::unique_ptr<RandomSource>& randomSlot() { return Run().source; }
std::uint32_t& RunSeed() { return Run().seed; }
std::uint64_t& Seedings() { return Run().seedings; }

// splitmix64's finaliser: every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// 24 bits: every value is exact in a float and below 1.
float UnitFloat(std::uint32_t draw) { return static_cast<float>(draw >> 8) * (1.0f / 16777216.0f); }

}  // namespace

std::uint32_t ScriptedRandom::NextU32() {
    // Counted even when the script has run out and 0 is returned.
    ++draws_;
    if (values_.empty()) return 0;
    std::uint32_t v = values_.front();
    values_.pop_front();
    return v;
}

void ScriptedRandom::PushValue(float value01) {
    double v = value01 < 0 ? 0.0 : (value01 > 1 ? 1.0 : static_cast<double>(value01));
    // Rounded up, so a tiny positive value never becomes 0. An input of 0.5 gives 2147483648,
    // which Value() turns back into 0.5; 1 would overflow and is capped at the largest draw.
    double raw = std::ceil(v * 4294967296.0);
    values_.push_back(raw >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(raw));
}

void Random::Seed(std::uint32_t seed) {
    RunSeed() = seed;
    ++Seedings();
    source().Seed(seed);
}

std::uint32_t Random::runSeed() { return RunSeed(); }

std::uint64_t Random::seedings() { return Seedings(); }

std::uint32_t Random::StreamSeed(std::string_view stream, std::uint64_t index) {
    std::uint64_t name = 0xcbf29ce484222325ull;  // FNV-1a over the stream's name
    for (unsigned char c : stream) name = (name ^ c) * 0x100000001b3ull;
    // Depends only on seed, name and index, so draws made elsewhere never shift a stream.
    std::uint64_t mixed = Mix(Mix(Mix(RunSeed()) ^ name) + index);
    auto seed = static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
    return seed ? seed : 0x9e3779b9u;
}

RandomSource& Random::source() { return *randomSlot(); }

std::unique_ptr<RandomSource> Random::SetSource(std::unique_ptr<RandomSource> source) {
    // A null source means a fresh default generator; the run's seed is not applied to it.
    if (!source) source = std::make_unique<TwisterRandom>();
    std::swap(randomSlot(), source);
    return source;
}

float Random::Value() { return UnitFloat(source().NextU32()); }

// Dividing by the largest draw, in double, lets the result reach exactly 1.
float Random::ValueInclusive() { return static_cast<float>(static_cast<double>(source().NextU32()) / 4294967295.0); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can exceed an int. Range(10, 20) with draw 0x80000000
    // has span 10 and offset 5, giving 15; max itself is never returned. An empty range returns
    // min without using a draw.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t offset = (static_cast<std::uint64_t>(source().NextU32()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(offset));
}

float Random::Range(float min, float max) { return min + (max - min) * ValueInclusive(); }

std::uint8_t Random::Byte() { return static_cast<std::uint8_t>(source().NextU32() >> 24); }

std::uint32_t RandomStream::NextU32() {
    // Seeding waits for the first draw, and any later Random::Seed, even with the same value,
    // restarts the stream from its beginning.
    if (!seeded_ || seedings_ != Random::seedings()) {
        engine_.Seed(Random::StreamSeed(name_, index_));
        seedings_ = Random::seedings();
        seeded_ = true;
    }
    return engine_.NextU32();
}

float RandomStream::Value() { return UnitFloat(NextU32()); }

}  // namespace engine
