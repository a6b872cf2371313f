/*
 * Turns RIFF/WAVE bytes held in memory into an AudioClip of 16-bit samples, and a clip back into
 * such bytes. Decoding uses one short-lived Decoder per call: it checks the 12-byte header, walks
 * the chunks to fill format_ and data_, and only then converts the samples, because the conversion
 * dereferences both. A rejected input goes through fail, which throws with the caller's name in
 * front. Encoding appends the fields in file order to one byte vector through the little-endian
 * put helpers.
 */
#include "engine/audio/WavFile.h"
#include "engine/audio/AudioFileError.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The 14 bytes that follow the format code in an extensible header's sub-format identifier.
constexpr std::array<std::uint8_t, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr int kMaxSampleRate = 768000;

// Low byte first: 0x44 0xAC gives 0xAC44, or 44100. There is no bounds check, so the caller must
// know that at + 1 lies inside the span.
std::uint16_t read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
    // Each byte is widened before its shift; as a plain promoted int, a top byte of 0x80 or more
    // shifted by 24 would not fit in 31 bits.
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

class Decoder {
public:
    Decoder(std::span<const std::uint8_t> bytes, std::string_view name) : bytes_(bytes), name_(name) {}

    AudioClip run() {
        if (bytes_.size() < 12) fail("too short for a RIFF/WAVE header (" + count(bytes_.size()) + ")");
        if (!tagIs(bytes_, 0, "RIFF") || !tagIs(bytes_, 8, "WAVE")) fail("not a RIFF/WAVE file");
        readChunks();
        if (!format_) fail("no 'fmt ' chunk");
        if (!data_) fail("no 'data' chunk");
        return samples();
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw AudioFileError(std::string(name_) + ": " + what);
    }

    static std::string count(std::size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

    // Chunks are walked to the end of the bytes actually present: the RIFF size field is often stale.
    void readChunks() {
        std::size_t at = 12;
        // A chunk header is a 4-byte id and a 4-byte size. Requiring all eight bytes also keeps
        // the subtraction for left from wrapping below zero.
        while (at + 8 <= bytes_.size()) {
            const std::size_t size = read32(bytes_, at + 4);
            const std::size_t body = at + 8;
            const std::size_t left = bytes_.size() - body;
            const std::string id(reinterpret_cast<const char*>(bytes_.data() + at), 4);
            // Comparing with what is left, rather than adding size to body, cannot overflow even
            // where size_t has 32 bits.
            if (size > left) {
                // A damaged chunk after everything needed is past the sound itself.
                if (format_ && data_) return;
                fail("truncated: chunk '" + id + "' declares " + count(size) + " but " + count(left) +
                     " remain");
            }
            const auto chunk = bytes_.subspan(body, size);
            // The first chunk of each kind wins and later ones are skipped. Unknown ids are
            // stepped over.
            if (id == "fmt " && !format_) format_ = readFormat(chunk);
            if (id == "data" && !data_) data_ = chunk;
            // An odd-sized chunk is followed by a pad byte that its size does not count: a 5-byte
            // body at 20 puts the next header at 26. If the last pad byte is absent, at ends one
            // past the bytes and the loop simply stops.
            at = body + size + (size & 1);
        }
        // One to seven stray bytes at the end matter only while a needed chunk has not been found.
        if (at < bytes_.size() && !(format_ && data_)) fail("truncated inside a chunk header");
    }

    Format readFormat(std::span<const std::uint8_t> c) const {
        if (c.size() < 16) fail("'fmt ' chunk holds " + count(c.size()) + ", needs 16");
        std::uint16_t code = read16(c, 0);
        if (code == kFormatExtensible) {
            if (c.size() < 40) fail("extensible 'fmt ' chunk holds " + count(c.size()) + ", needs 40");
            // The real format code is the first two bytes of the 16-byte identifier at offset 24;
            // the other 14, from 26 to 39, must match kSubFormatTail.
            code = read16(c, 24);
            if (!std::equal(kSubFormatTail.begin(), kSubFormatTail.end(), c.begin() + 26))
                fail("unknown extensible sub-format");
        }
        if (code != kFormatPcm) fail("encoding " + std::to_string(code) + " is not read (only PCM, 1)");
        Format f;
        f.channels = read16(c, 2);
        const std::uint32_t rate = read32(c, 4);
        const int blockAlign = read16(c, 12);
        f.bits = read16(c, 14);
        // samples() relies on this check and the next: the sample width is then 1 or 2 bytes and
        // the frame size is never zero.
        if (f.channels != 1 && f.channels != 2)
            fail(std::to_string(f.channels) + " channels are not read (only mono or stereo)");
        if (f.bits != 8 && f.bits != 16)
            fail(std::to_string(f.bits) + "-bit samples are not read (only 16 or 8 bits)");
        // Tested while still unsigned, so a rate above the int range is refused before the cast.
        if (rate < 1 || rate > kMaxSampleRate) fail("sample rate " + std::to_string(rate) + " is not usable");
        f.sampleRate = static_cast<int>(rate);
        if (blockAlign != f.channels * f.bits / 8)
            fail("frame size " + std::to_string(blockAlign) + " does not match " +
                 std::to_string(f.channels) + " channel(s) of " + std::to_string(f.bits) + " bits");
        return f;
    }

    AudioClip samples() const {
        const std::size_t width = static_cast<std::size_t>(format_->bits / 8);
        const std::size_t frameBytes = width * format_->channels;
        // With 4-byte frames, 10 bytes leave 2 over and are refused. An empty chunk passes and
        // gives no samples.
        if (data_->size() % frameBytes != 0)
            fail("'data' chunk holds " + count(data_->size()) + ", not a whole number of " +
                 std::to_string(frameBytes) + "-byte frames");
        std::vector<std::int16_t> out(data_->size() / width);
        const auto d = *data_;
        // Counts single samples, not frames, so stereo stays interleaved. In 8-bit data 0 becomes
        // -32768, 128 becomes 0 and 255 becomes 32512.
        for (std::size_t i = 0; i < out.size(); ++i) {
            // 8-bit PCM is unsigned around 128.
            out[i] = width == 2 ? static_cast<std::int16_t>(read16(d, 2 * i))
                                : static_cast<std::int16_t>((d[i] - 128) * 256);
        }
        return AudioClip(std::move(out), format_->channels, format_->sampleRate);
    }

    std::span<const std::uint8_t> bytes_;
    std::string_view name_;
    std::optional<Format> format_;
    // A view into the caller's bytes, not a copy. The optional tells a missing chunk from one that
    // is present but empty.
    std::optional<std::span<const std::uint8_t>> data_;
};

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first, so 0x01020304 goes out as 04 03 02 01.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

AudioClip decodeWav(std::span<const std::uint8_t> bytes, std::string_view name) {
    return Decoder(bytes, name).run();
}

std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
    const auto samples = clip.samples();
    constexpr std::size_t kHeader = 44;
    // Leaving room for the header keeps both 32-bit size fields from wrapping.
    if (samples.size() * 2 > std::numeric_limits<std::uint32_t>::max() - kHeader)
        throw std::length_error("clip too long for a WAVE file");
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    std::vector<std::uint8_t> out;
    out.reserve(kHeader + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 samples make 8 data bytes, so 36 + 8
    // = 44 is written for a 52-byte result.
    put32(out, static_cast<std::uint32_t>(kHeader - 8 + dataBytes));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, channels);
    put32(out, rate);
    // Bytes per second, followed by bytes per frame: stereo at 44100 Hz gives 176400 and 4.
    put32(out, rate * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    // The cast keeps the two's-complement bits, so -1 goes out as FF FF. Two bytes per sample make
    // the length even, so no pad byte is needed.
    for (const std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

} // namespace engine
