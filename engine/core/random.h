// The game's global random source and the seeds of the separate streams (particles, effects). One run seed
// governs them all: the global source is seeded with it and every other stream takes its own seed from it.
// Tests can put a scripted source in place of the global one.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Seed(std::uint32_t seed) = 0;
    // A uniform 32-bit draw; everything else is made from it.
    virtual std::uint32_t NextU32() = 0;
};

// The default source: a Mersenne twister, mapped to ranges by our own code so that a seed gives the same
// draws on every platform.
class TwisterRandom final : public RandomSource {
public:
    explicit TwisterRandom(std::uint32_t seed = 5489u) : engine_(seed) {}
    void Seed(std::uint32_t seed) override { engine_.seed(seed); }
    std::uint32_t NextU32() override { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

// A source that hands out the values it was given, in order, and then zeros; it counts what was drawn.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<std::uint32_t> values) : values_(values.begin(), values.end()) {}
    void Seed(std::uint32_t) override {}
    std::uint32_t NextU32() override;
    // Queues the raw draw that makes Random::Value() return (about) this float in 0..1.
    void PushValue(float value01);
    void Push(std::uint32_t raw) { values_.push_back(raw); }
    std::size_t draws() const { return draws_; }
    std::size_t remaining() const { return values_.size(); }

private:
    std::deque<std::uint32_t> values_;
    std::size_t draws_ = 0;
};

class Random {
public:
    static RandomSource& source();
    // Replaces the global source; returns the one it replaced.
    static std::unique_ptr<RandomSource> SetSource(std::unique_ptr<RandomSource> source);
    // Seeds the global source and makes `seed` the run seed the other streams take theirs from.
    static void Seed(std::uint32_t seed);
    static std::uint32_t runSeed();
    // The seed of one separate stream: the run seed mixed with the stream's name and index (never 0). Streams
    // with different names or indices get unrelated seeds; another run seed changes every one of them.
    static std::uint32_t StreamSeed(std::string_view stream, std::uint64_t index = 0);
    // Counts the calls of Seed: a stream that sees it change starts again from its seed.
    static std::uint64_t seedings();

    // Uniform in [0, 1).
    static float Value();
    // Uniform in [0, 1].
    static float ValueInclusive();
    // Uniform in [min, max); a range with max <= min gives min.
    static int Range(int min, int max);
    // Uniform in [min, max].
    static float Range(float min, float max);
    static std::uint8_t Byte();
};

// A separate named stream of draws for what depends on the time that passes rather than on the game's turns
// (the pauses between idle plays): drawing from it never moves the global source, so frames of any length give
// the game the same draws, and it starts again from its own seed each time the run is seeded, so two runs with
// one seed see the same values from it.
class RandomStream {
public:
    explicit RandomStream(std::string_view name, std::uint64_t index = 0) : name_(name), index_(index) {}
    std::uint32_t NextU32();
    // Uniform in [0, 1), mapped as Random::Value maps the global source.
    float Value();

private:
    std::string name_;
    std::uint64_t index_;
    std::uint64_t seedings_ = 0;
    bool seeded_ = false;
    TwisterRandom engine_;
};

// Puts a source in place for a scope and restores the previous one (tests).
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(std::unique_ptr<RandomSource> source)
        : previous_(Random::SetSource(std::move(source))) {}
    ~ScopedRandomSource() { Random::SetSource(std::move(previous_)); }
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    std::unique_ptr<RandomSource> previous_;
};

}  // namespace engine
