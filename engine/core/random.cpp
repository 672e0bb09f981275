#include "engine/core/random.h"

#include <cmath>

namespace engine {
namespace {

std::unique_ptr<RandomSource>& Slot() {
    static std::unique_ptr<RandomSource> source = std::make_unique<TwisterRandom>();
    return source;
}

}  // namespace

std::uint32_t ScriptedRandom::NextU32() {
    ++draws_;
    if (values_.empty()) return 0;
    std::uint32_t v = values_.front();
    values_.pop_front();
    return v;
}

void ScriptedRandom::PushValue(float value01) {
    double v = value01 < 0 ? 0.0 : (value01 > 1 ? 1.0 : static_cast<double>(value01));
    double raw = std::ceil(v * 4294967296.0);
    values_.push_back(raw >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(raw));
}

RandomSource& Random::source() { return *Slot(); }

std::unique_ptr<RandomSource> Random::SetSource(std::unique_ptr<RandomSource> source) {
    if (!source) source = std::make_unique<TwisterRandom>();
    std::swap(Slot(), source);
    return source;
}

float Random::Value() {
    // 24 bits: every value is exact in a float and below 1.
    return static_cast<float>(source().NextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::ValueInclusive() {
    return static_cast<float>(static_cast<double>(source().NextU32()) / 4294967295.0);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t offset = (static_cast<std::uint64_t>(source().NextU32()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(offset));
}

float Random::Range(float min, float max) { return min + (max - min) * ValueInclusive(); }

std::uint8_t Random::Byte() { return static_cast<std::uint8_t>(source().NextU32() >> 24); }

}  // namespace engine
