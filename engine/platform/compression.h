// Raw DEFLATE (no zlib or gzip header: window bits -15) and its inflate, from zlib.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "engine/platform/file_io.h"

namespace engine {

inline constexpr int kBestCompression = 9;
// The inflate output limit unless a caller gives its own: input from outside cannot make it grow without end.
inline constexpr std::size_t kDefaultInflateLimit = 256u << 20;

// Compresses at the given level (0..9; 9 is the smallest output).
Bytes DeflateRaw(std::span<const std::uint8_t> data, int level = kBestCompression);

// Nothing, with the reason in `error`, for a damaged or truncated stream, or one whose output would pass
// `maxOutput` bytes. Bytes after the end of the stream are ignored.
std::optional<Bytes> InflateRaw(std::span<const std::uint8_t> data, std::size_t maxOutput = kDefaultInflateLimit,
                                std::string* error = nullptr);

}  // namespace engine
