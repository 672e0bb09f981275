// Sound files made in memory for the audio tests: WAV files of a chosen shape and minimal Ogg streams.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::vector<unsigned char>;

inline void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

struct WavShape {
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    std::uint32_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible, 2 ADPCM
    std::int64_t frames = 11025;
    bool dataFirst = false;           // the data chunk before the format chunk
    bool oddChunk = false;            // an odd-sized chunk (padded) before the data
    std::int64_t factFrames = -1;     // a fact chunk with this many frames
    std::uint32_t declaredExtra = 0;  // the data chunk claims this many bytes more than there are
};

// A WAV file; PCM 16-bit data is a quiet sine tone, anything else is silence.
inline Bytes MakeWav(const WavShape& s) {
    const int blockAlign = s.channels * s.bits / 8;
    Bytes fmt;
    Put16(fmt, s.format);
    Put16(fmt, static_cast<std::uint32_t>(s.channels));
    Put32(fmt, static_cast<std::uint32_t>(s.rate));
    Put32(fmt, static_cast<std::uint32_t>(s.rate * blockAlign));
    Put16(fmt, static_cast<std::uint32_t>(blockAlign));
    Put16(fmt, static_cast<std::uint32_t>(s.bits));
    if (s.format == 0xFFFE) {
        Put16(fmt, 22);
        Put16(fmt, static_cast<std::uint32_t>(s.bits));
        Put32(fmt, 0);
        Put16(fmt, 1);  // the sub-format GUID starts with the PCM tag
        for (int i = 0; i < 14; ++i) fmt.push_back(0);
    }
    Bytes data;
    for (std::int64_t f = 0; f < s.frames; ++f)
        for (int c = 0; c < s.channels; ++c) {
            if (s.bits == 16 && s.format == 1) {
                auto v = static_cast<std::int16_t>(3000 * std::sin(0.05 * static_cast<double>(f)));
                Put16(data, static_cast<std::uint16_t>(v));
            } else {
                for (int i = 0; i < s.bits / 8; ++i) data.push_back(s.bits == 8 ? 128 : 0);
            }
        }

    Bytes body;
    PutTag(body, "WAVE");
    auto chunk = [&](const char* tag, const Bytes& content, std::uint32_t extra = 0) {
        PutTag(body, tag);
        Put32(body, static_cast<std::uint32_t>(content.size()) + extra);
        body.insert(body.end(), content.begin(), content.end());
        if (content.size() % 2 && extra == 0) body.push_back(0);
    };
    if (s.dataFirst) {
        chunk("data", data);
        chunk("fmt ", fmt);
    } else {
        chunk("fmt ", fmt);
        if (s.factFrames >= 0) {
            Bytes fact;
            Put32(fact, static_cast<std::uint32_t>(s.factFrames));
            chunk("fact", fact);
        }
        if (s.oddChunk) chunk("LIST", Bytes{'a', 'b', 'c'});
        chunk("data", data, s.declaredExtra);
    }
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A PCM 16-bit mono WAV of this length.
inline Bytes WavOfSeconds(double seconds, int rate = 22050) {
    WavShape s;
    s.rate = rate;
    s.frames = static_cast<std::int64_t>(std::llround(seconds * rate));
    return MakeWav(s);
}

// One Ogg page carrying one packet, with this granule position.
inline void OggPage(Bytes& out, std::uint32_t serial, std::uint64_t granule, const Bytes& packet) {
    PutTag(out, "OggS");
    out.push_back(0);  // version
    out.push_back(0);  // header type
    Put32(out, static_cast<std::uint32_t>(granule & 0xFFFFFFFF));
    Put32(out, static_cast<std::uint32_t>(granule >> 32));
    Put32(out, serial);
    Put32(out, 0);  // sequence
    Put32(out, 0);  // checksum (not read)
    std::size_t size = packet.size();
    std::vector<unsigned char> lacing;
    while (size >= 255) {
        lacing.push_back(255);
        size -= 255;
    }
    lacing.push_back(static_cast<unsigned char>(size));
    out.push_back(static_cast<unsigned char>(lacing.size()));
    out.insert(out.end(), lacing.begin(), lacing.end());
    out.insert(out.end(), packet.begin(), packet.end());
}

// An Ogg stream whose first packet identifies the codec ("vorbis", "opus" or anything else), followed by
// pages that end at these granule positions.
inline Bytes MakeOgg(const std::string& codec, int rate, int channels, std::vector<std::uint64_t> granules,
                     std::uint32_t preSkip = 0) {
    Bytes id;
    if (codec == "vorbis") {
        id.push_back(1);
        for (char c : std::string("vorbis")) id.push_back(static_cast<unsigned char>(c));
        Put32(id, 0);
        id.push_back(static_cast<unsigned char>(channels));
        Put32(id, static_cast<std::uint32_t>(rate));
        for (int i = 0; i < 14; ++i) id.push_back(0);
    } else if (codec == "opus") {
        for (char c : std::string("OpusHead")) id.push_back(static_cast<unsigned char>(c));
        id.push_back(1);
        id.push_back(static_cast<unsigned char>(channels));
        Put16(id, preSkip);
        Put32(id, static_cast<std::uint32_t>(rate));
        Put16(id, 0);
        id.push_back(0);
    } else {
        for (char c : codec) id.push_back(static_cast<unsigned char>(c));
        for (int i = 0; i < 20; ++i) id.push_back(0);
    }
    Bytes out;
    OggPage(out, 77, 0, id);
    OggPage(out, 99, 123456789, Bytes(10, 0));  // another stream's page is not counted
    for (auto g : granules) OggPage(out, 77, g, Bytes(300, 0));
    OggPage(out, 77, ~std::uint64_t{0}, Bytes(5, 0));  // a page on which no packet ends
    return out;
}

inline std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace audiotest
