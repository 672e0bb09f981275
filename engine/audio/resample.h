// Changes the speed (and with it the pitch) of interleaved samples by linear interpolation.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// `pitch` 2 gives half as many frames, an octave up. Channels stay interleaved.
template <class Sample>
std::vector<Sample> Resample(std::span<const Sample> in, int channels, float pitch) {
    std::vector<Sample> out;
    if (channels <= 0 || pitch <= 0) return out;
    const std::size_t frames = in.size() / static_cast<std::size_t>(channels);
    if (frames == 0) return out;
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(frames) / pitch));
    out.resize(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < outFrames; ++f) {
        double at = static_cast<double>(f) * pitch;
        auto i = static_cast<std::size_t>(at);
        if (i >= frames) i = frames - 1;
        std::size_t j = i + 1 < frames ? i + 1 : i;
        double t = at - static_cast<double>(i);
        for (int c = 0; c < channels; ++c) {
            double a = in[i * channels + c], b = in[j * channels + c];
            out[f * channels + c] = static_cast<Sample>(a + (b - a) * t);
        }
    }
    return out;
}

}  // namespace engine
