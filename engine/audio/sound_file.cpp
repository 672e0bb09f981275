// Sound file headers: WAV chunks and Ogg pages, read with bounds checks throughout (the bytes may be anything).
#include "engine/audio/sound_file.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// These readers assemble little-endian values byte by byte, whatever the machine's own order or
// alignment: 0x44 0xAC gives 0xAC44, or 44100. They check no bounds, so callers must first make
// sure that the bytes are there.
std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const unsigned char* p) { return U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32); }
bool Tag(const unsigned char* p, const char* tag) { return std::memcmp(p, tag, std::strlen(tag)) == 0; }

constexpr int kMaxChannels = 32;
constexpr std::uint32_t kMaxRate = 768000;

// Both readers end here, so a result they return has at least one channel and a nonzero rate; zero
// frames are allowed.
bool Plausible(const SoundInfo& info) {
    return info.channels >= 1 && info.channels <= kMaxChannels && info.frequency >= 1 &&
           static_cast<std::uint32_t>(info.frequency) <= kMaxRate && info.frames >= 0;
}

}  // namespace

std::optional<SoundInfo> ReadWavInfo(std::span<const unsigned char> b) {
    if (b.size() < 12 || !Tag(b.data(), "RIFF") || !Tag(b.data() + 8, "WAVE")) return std::nullopt;
    SoundInfo info;
    std::uint32_t format = 0, blockAlign = 0;
    bool haveFormat = false;
    std::optional<std::int64_t> factFrames;
    std::optional<std::uint64_t> dataBytes;
    std::size_t at = 12;
    // Each turn needs a whole 8-byte chunk header: a tag and the size of what follows it. Chunks
    // with other tags are stepped over.
    while (at + 8 <= b.size()) {
        const unsigned char* chunk = b.data() + at;
        std::uint64_t size = U32(chunk + 4);
        std::uint64_t available = b.size() - (at + 8);
        if (Tag(chunk, "fmt ") && size >= 16 && size <= available) {
            format = U16(chunk + 8);
            info.channels = static_cast<int>(U16(chunk + 10));
            // The rate is cut to one above the limit before the cast: it then fits an `int`, and
            // `Plausible` still rejects it.
            info.frequency = static_cast<int>(std::min<std::uint32_t>(U32(chunk + 12), kMaxRate + 1));
            blockAlign = U16(chunk + 20);
            // The sub-format starts 24 bytes into the chunk's content, so two more bytes must be
            // there to read it.
            if (format == 0xFFFE && size >= 26) format = U16(chunk + 32);  // extensible: the sub-format
            haveFormat = true;
        } else if (Tag(chunk, "fact") && size >= 4 && size <= available) {
            factFrames = U32(chunk + 8);
        } else if (Tag(chunk, "data")) {
            dataBytes = std::min(size, available);  // writers that stream leave the size open
            // With the format known, nothing after the samples is needed. If the data came first,
            // the walk goes on to look for the format.
            if (haveFormat) break;
        }
        // Chunks are padded to an even length: one of 5 bytes moves the position by 8 + 5 + 1 =
        // 14.
        at += 8 + size + (size & 1);
        if (size > available) break;
    }
    // The zero check also guards the division by `blockAlign` below.
    if (!haveFormat || !dataBytes || blockAlign == 0) return std::nullopt;
    bool pcm = format == 1 || format == 3;  // integer or float samples: frames follow from the size
    // With 4 bytes per frame, 176400 data bytes make 44100 frames, one second at 44100 Hz. In
    // other formats a block may hold many frames, so the count in the fact chunk is preferred and
    // blocks are counted only without it.
    if (pcm || !factFrames) info.frames = static_cast<std::int64_t>(*dataBytes / blockAlign);
    else info.frames = *factFrames;
    if (!Plausible(info)) return std::nullopt;
    return info;
}

std::optional<SoundInfo> ReadOggInfo(std::span<const unsigned char> b) {
    SoundInfo info;
    bool identified = false;
    bool opus = false;
    std::uint32_t serial = 0;
    std::uint32_t preSkip = 0;
    std::optional<std::uint64_t> lastGranule;
    std::size_t at = 0;
    // A page is a 27-byte header, a table with one byte per segment, and the segments themselves.
    // The table is checked before it is summed, as the sum gives the body's size and so the place
    // of the next page.
    while (at + 27 <= b.size()) {
        const unsigned char* page = b.data() + at;
        if (!Tag(page, "OggS") || page[4] != 0) break;
        std::size_t segments = page[26];
        if (at + 27 + segments > b.size()) break;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += page[27 + i];
        const unsigned char* data = page + 27 + segments;
        // The body may be cut off by the end of the file. Only the bytes present may be read, but
        // the position still moves by the full size, which ends the loop.
        std::size_t dataSize = std::min(body, b.size() - (at + 27 + segments));
        std::uint32_t pageSerial = U32(page + 14);
        std::uint64_t granule = U64(page + 6);
        // The first page must identify the codec, and its serial number picks the stream. Pages of
        // other streams mixed into the file do not affect the length.
        if (!identified) {
            serial = pageSerial;
            // The rate ends at byte 16 of the packet, hence the least size.
            if (dataSize >= 16 && data[0] == 1 && Tag(data + 1, "vorbis")) {
                info.channels = data[11];
                info.frequency = static_cast<int>(std::min<std::uint32_t>(U32(data + 12), kMaxRate + 1));
            } else if (dataSize >= 19 && Tag(data, "OpusHead")) {
                opus = true;
                info.channels = data[9];
                preSkip = U16(data + 10);
                info.frequency = 48000;  // Opus granule positions count at 48 kHz whatever the input rate was
            } else {
                return std::nullopt;
            }
            identified = true;
        } else if (pageSerial == serial && granule != ~std::uint64_t{0}) {
            // A granule position counts frames from the start of the stream, so the last one gives
            // the length. The excluded all-ones value marks a page on which no packet ends.
            lastGranule = granule;
        }
        at += 27 + segments + body;
    }
    if (!identified) return std::nullopt;
    std::uint64_t frames = lastGranule.value_or(0);
    // Opus positions include the lead-in that a decoder throws away: a last position of 48312 with
    // a pre-skip of 312 leaves 48000 frames, one second. A stream shorter than its pre-skip counts
    // as empty instead of wrapping around.
    if (opus) frames = frames > preSkip ? frames - preSkip : 0;
    // The cap keeps the cast from turning negative and the count exact as a `double` in `length`.
    info.frames = static_cast<std::int64_t>(std::min<std::uint64_t>(frames, std::uint64_t{1} << 52));
    if (!Plausible(info)) return std::nullopt;
    return info;
}

std::optional<SoundInfo> ReadSoundInfo(std::span<const unsigned char> bytes, std::string& error) {
    // The signature settles which reader runs, and a failure there is final: the other format is
    // not tried. `error` is written only on failure.
    if (bytes.size() >= 4 && Tag(bytes.data(), "RIFF")) {
        if (auto info = ReadWavInfo(bytes)) return info;
        error = "a WAV file without a usable format or data chunk";
        return std::nullopt;
    }
    if (bytes.size() >= 4 && Tag(bytes.data(), "OggS")) {
        if (auto info = ReadOggInfo(bytes)) return info;
        error = "an Ogg file that is neither Vorbis nor Opus";
        return std::nullopt;
    }
    error = "neither a WAV nor an Ogg file";
    return std::nullopt;
}

}  // namespace engine
