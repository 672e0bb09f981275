// Raw DEFLATE over zlib.
#include "engine/platform/compression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Packs and unpacks whole buffers as bare DEFLATE data; the negative window bits tell zlib to use
// no header and no checksum. Both functions hand over the input in slices that fit zlib's
// counters, and grow the output by kChunk before each call, then trim it to what was written. When
// zlib cannot be set up, DeflateRaw returns empty bytes, while InflateRaw returns nothing and
// gives a reason.
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kChunk = 64 * 1024;

// zlib counts in 32-bit units; feed it at most this much at a time.
constexpr std::size_t kMaxFeed = std::numeric_limits<uInt>::max();

}  // namespace

Bytes DeflateRaw(std::span<const std::uint8_t> data, int level) {
    z_stream zs{};
    // A negative level becomes 0, which stores without compressing, so zlib's own default of -1
    // cannot be asked for.
    level = std::clamp(level, 0, 9);
    // Only a bad parameter or no memory fail here; both are programming or fatal conditions.
    if (deflateInit2(&zs, level, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    Bytes out;
    std::size_t offset = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        std::size_t feed = std::min(data.size() - offset, kMaxFeed);
        zs.next_in = const_cast<Bytef*>(data.data() + offset);
        zs.avail_in = static_cast<uInt>(feed);
        // Z_FINISH closes the stream, so it may go only with the final slice. Empty input is final
        // at once and still yields a short valid stream.
        const bool last = offset + feed == data.size();
        // A full chunk may mean that zlib holds more output, so the call is repeated. If nothing
        // was left after all, zlib answers Z_BUF_ERROR, which is harmless here.
        do {
            std::size_t at = out.size();
            out.resize(at + kChunk);
            zs.next_out = out.data() + at;
            zs.avail_out = static_cast<uInt>(kChunk);
            status = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            out.resize(at + kChunk - zs.avail_out);
        } while (status != Z_STREAM_ERROR &&
                 (zs.avail_out == 0 || zs.avail_in != 0 || (last && status != Z_STREAM_END)));
        if (status == Z_STREAM_ERROR) break;
        offset += feed;
    }
    deflateEnd(&zs);
    return out;
}

std::optional<Bytes> InflateRaw(std::span<const std::uint8_t> data, std::size_t maxOutput, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Bytes> {
        if (error) *error = why;
        return std::nullopt;
    };
    z_stream zs{};
    if (inflateInit2(&zs, kRawWindowBits) != Z_OK) return fail("inflate could not start");
    Bytes out;
    std::size_t offset = 0;
    for (;;) {
        if (zs.avail_in == 0 && offset < data.size()) {
            std::size_t feed = std::min(data.size() - offset, kMaxFeed);
            zs.next_in = const_cast<Bytef*>(data.data() + offset);
            zs.avail_in = static_cast<uInt>(feed);
            offset += feed;
        }
        // Resizing can move the buffer, so next_out is worked out again from the offset on each
        // pass.
        std::size_t at = out.size();
        out.resize(at + kChunk);
        zs.next_out = out.data() + at;
        zs.avail_out = static_cast<uInt>(kChunk);
        int status = inflate(&zs, Z_NO_FLUSH);
        out.resize(at + kChunk - zs.avail_out);
        if (status == Z_STREAM_END) break;
        // Z_BUF_ERROR is not counted as damage: it only means no progress, and the last test tells
        // whether the input ran out. Empty input therefore ends as truncated.
        const char* failure = nullptr;
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR)
            failure = "the stream is damaged";
        else if (out.size() > maxOutput) failure = "the output is larger than allowed";
        // Room was left for output, yet the stream did not end: it wants input that is not there.
        else if (zs.avail_out != 0 && zs.avail_in == 0 && offset == data.size()) failure = "the stream is truncated";
        if (failure) {
            inflateEnd(&zs);
            return fail(failure);
        }
    }
    // The end of the stream leaves the loop before its size test. With a limit of 1000, a stream
    // of 5000 bytes ends in the first chunk and is refused only here.
    if (out.size() > maxOutput) {
        inflateEnd(&zs);
        return fail("the output is larger than allowed");
    }
    inflateEnd(&zs);
    return out;
}

}  // namespace engine
