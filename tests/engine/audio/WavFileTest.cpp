/*
 * Builds WAV files byte by byte and checks how decodeWav and encodeWav treat them. The small
 * helpers nest: put16, put32 and putTag append fields, chunk wraps a body, riff wraps the chunks,
 * and wav joins a format and its data into a plain file. Tests for valid input compare samples or
 * whole byte vectors. Tests for bad input start from a valid file, spoil one thing and expect an
 * AudioFileError.
 */
#include "engine/audio/WavFile.h"
#include "engine/audio/AudioFileError.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, low byte first, and drops anything above them. 0xFFFE becomes the bytes
// FE FF.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Copies exactly four characters without a terminator, so a shorter tag must carry its own
// padding, as "fmt " does with its trailing space.
void putTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// The size field holds the unpadded length. A body of 3 bytes is stored as size 3 plus one pad
// byte, 12 bytes in all with the header, and a reader must skip that pad to find the next chunk.
void chunk(Bytes& b, const char* tag, const Bytes& body) {
    putTag(b, tag);
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}

// The defaults describe a valid mono 16-bit PCM file, so a test names just the fields it wants to
// differ.
struct Fmt {
    std::uint32_t code = 1;
    std::uint32_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint32_t bits = 16;
    int blockAlign = -1; // -1: the right one
};

// Yields the 16-byte plain header body. With 2 channels of 16 bits the frame size is 2 * 16 / 8 =
// 4, and at 44100 Hz the byte rate is 176400. The fields are written even when they contradict
// each other, which the bad cases depend on.
Bytes fmtBody(const Fmt& f) {
    Bytes b;
    put16(b, f.code);
    put16(b, f.channels);
    put32(b, f.rate);
    const std::uint32_t align =
        f.blockAlign >= 0 ? static_cast<std::uint32_t>(f.blockAlign) : f.channels * f.bits / 8;
    // Unsigned arithmetic wraps here for the absurd-rate case, so the byte rate is then
    // meaningless; that case expects the complaint to be about the sample rate.
    put32(b, f.rate * align);
    put16(b, align);
    put16(b, f.bits);
    return b;
}

// The extensible header, with `subCode` as the sub-format's code and the standard identifier tail.
Bytes extensibleFmtBody(Fmt f, std::uint32_t subCode, bool standardTail = true) {
    // f is a copy, so the caller's code field stays as it was; the real encoding goes into subCode
    // below.
    f.code = 0xFFFE;
    Bytes b = fmtBody(f);
    // Counts the bytes after this field: 2 for the valid bits, 4 for the channel mask, 2 for
    // subCode and 14 for the tail. The whole body is 16 + 2 + 22 = 40 bytes.
    put16(b, 22);
    put16(b, f.bits);
    put32(b, 3);
    put16(b, subCode);
    const std::uint8_t tail[14] = {
        0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, static_cast<std::uint8_t>(standardTail ? 0x71 : 0x72)};
    b.insert(b.end(), tail, tail + 14);
    return b;
}

Bytes riff(const std::function<void(Bytes&)>& chunks) {
    Bytes b;
    putTag(b, "RIFF");
    // Placeholder, overwritten below once the chunks are in place and the length is known.
    put32(b, 0);
    putTag(b, "WAVE");
    chunks(b);
    Bytes size;
    // The RIFF size leaves out the tag and the size field itself, so a 48-byte file stores 40.
    put32(size, static_cast<std::uint32_t>(b.size() - 8));
    std::copy(size.begin(), size.end(), b.begin() + 4);
    return b;
}

Bytes pcm16(std::initializer_list<std::int16_t> samples) {
    Bytes b;
    for (const auto s : samples) put16(b, static_cast<std::uint16_t>(s));
    return b;
}

Bytes wav(const Fmt& f, const Bytes& data) {
    return riff([&](Bytes& b) {
        chunk(b, "fmt ", fmtBody(f));
        chunk(b, "data", data);
    });
}

// Copies the samples out, so the result stays valid even when the clip passed in is a temporary.
std::vector<std::int16_t> samplesOf(const AudioClip& c) {
    return {c.samples().begin(), c.samples().end()};
}

// The same eight values serve as 8 mono frames and as 4 stereo frames, and include both ends of
// the 16-bit range, where a sign or clamping error would show.
TEST(WavFileTest, encodedClipsDecodeToTheSameSamples) {
    const std::vector<std::int16_t> stereo = {0, -1, 32767, -32768, 1234, -4321, 7, 8};
    for (const int channels : {1, 2}) {
        const AudioClip clip(stereo, channels, channels == 1 ? 22050 : 48000);
        const AudioClip back = decodeWav(encodeWav(clip), "x.wav");
        EXPECT_EQ(back.channels(), channels);
        EXPECT_EQ(back.sampleRate(), clip.sampleRate());
        EXPECT_EQ(samplesOf(back), stereo);
        EXPECT_EQ(back.frames(), stereo.size() / channels);
    }
}

TEST(WavFileTest, writesThePlainPcmHeader) {
    const Bytes b = encodeWav(AudioClip({1, -2}, 2, 44100));
    // 12 bytes of RIFF header, 24 of format chunk, 8 of data header and 4 of samples.
    ASSERT_EQ(b.size(), 48u);
    const Bytes expected = wav({.code = 1, .channels = 2, .rate = 44100, .bits = 16}, pcm16({1, -2}));
    EXPECT_EQ(b, expected);
}

TEST(WavFileTest, readsEightBitSamplesAsSignedSixteenBit) {
    const AudioClip c = decodeWav(wav({.bits = 8}, Bytes{0, 128, 255, 64}), "u8.wav");
    // Eight-bit samples are unsigned around 128 and scale by 256: 64 gives (64 - 128) * 256 =
    // -16384. The top value 255 gives 127 * 256 = 32512, not 32767.
    EXPECT_EQ(samplesOf(c), (std::vector<std::int16_t>{-32768, 0, 32512, -16384}));
}

TEST(WavFileTest, readsTheExtensibleHeaderAndSkipsOtherChunks) {
    const Bytes b = riff([](Bytes& w) {
        chunk(w, "LIST", Bytes{'a', 'b', 'c'}); // odd size: a pad byte follows
        chunk(w, "fmt ", extensibleFmtBody({.channels = 2, .rate = 44100}, 1));
        chunk(w, "fact", Bytes{1, 0, 0, 0});
        chunk(w, "data", pcm16({5, -6, 7, -8}));
    });
    const AudioClip c = decodeWav(b, "ext.wav");
    EXPECT_EQ(c.channels(), 2);
    EXPECT_EQ(c.sampleRate(), 44100);
    EXPECT_EQ(samplesOf(c), (std::vector<std::int16_t>{5, -6, 7, -8}));
}

TEST(WavFileTest, aDamagedChunkAfterTheSoundIsIgnored) {
    Bytes b = wav({}, pcm16({3, 4}));
    putTag(b, "junk");
    // Declares 1000 bytes with none behind it. These eight bytes also lie past the RIFF size,
    // which was fixed before they were added. The sound is already complete, so the file must
    // still load.
    put32(b, 1000);
    EXPECT_EQ(samplesOf(decodeWav(b, "tail.wav")), (std::vector<std::int16_t>{3, 4}));
}

// One refused file: what labels it in failure output, and message is a fragment that the error
// text must contain.
struct BadCase {
    const char* what;
    Bytes bytes;
    const char* message;
};

std::vector<BadCase> badCases() {
    Bytes cutData = wav({}, pcm16({1, 2, 3, 4}));
    // Takes 3 of the 8 sample bytes away while the header still declares 8, hence the "5 bytes
    // remain" in the expected message.
    cutData.resize(cutData.size() - 3);
    Bytes hugeChunk = riff([](Bytes& b) {
        chunk(b, "fmt ", fmtBody({}));
        // Written by hand because chunk() would store the true size. Adding 4294967295 to an
        // offset in 32 bits would wrap round, so the bounds check has to withstand it.
        putTag(b, "data");
        put32(b, 0xFFFFFFFF);
        put16(b, 0);
    });
    // Each entry is otherwise well formed, so the expected message can come from one defect alone.
    // The partial frame, for instance, has 6 bytes where stereo 16-bit needs multiples of 4.
    return {
        {"empty", {}, "too short"},
        {"eleven bytes", Bytes(11, 'R'), "too short"},
        {"not riff",
         [] {
             Bytes b = wav({}, pcm16({1}));
             b[3] = 'X';
             return b;
         }(),
         "not a RIFF/WAVE file"},
        {"not wave",
         [] {
             Bytes b = wav({}, pcm16({1}));
             b[8] = 'A';
             return b;
         }(),
         "not a RIFF/WAVE file"},
        {"no fmt", riff([](Bytes& b) { chunk(b, "data", pcm16({1})); }), "no 'fmt ' chunk"},
        {"no data", riff([](Bytes& b) { chunk(b, "fmt ", fmtBody({})); }), "no 'data' chunk"},
        {"short fmt", riff([](Bytes& b) {
             Bytes f = fmtBody({});
             // Cuts off the last field, the bits per sample.
             f.resize(14);
             chunk(b, "fmt ", f);
             chunk(b, "data", pcm16({1}));
         }),
         "'fmt ' chunk holds 14 bytes"},
        {"float samples", wav({.code = 3, .bits = 32}, Bytes(8, 0)), "encoding 3 is not read"},
        {"extensible float", riff([](Bytes& b) {
             // The message must report the sub-format 3 and not the outer 0xFFFE.
             chunk(b, "fmt ", extensibleFmtBody({.bits = 32}, 3));
             chunk(b, "data", Bytes(8, 0));
         }),
         "encoding 3 is not read"},
        {"extensible unknown identifier", riff([](Bytes& b) {
             chunk(b, "fmt ", extensibleFmtBody({}, 1, false));
             chunk(b, "data", pcm16({1}));
         }),
         "unknown extensible sub-format"},
        {"extensible too short", riff([](Bytes& b) {
             // Claims the extensible code but carries just the 16 plain bytes, so there is no
             // sub-format to read.
             Bytes f = fmtBody({.code = 0xFFFE});
             chunk(b, "fmt ", f);
             chunk(b, "data", pcm16({1}));
         }),
         "extensible 'fmt ' chunk holds 16 bytes"},
        {"24-bit", wav({.bits = 24}, Bytes(6, 0)), "24-bit samples are not read"},
        {"six channels", wav({.channels = 6}, Bytes(12, 0)), "6 channels are not read"},
        {"no channels", wav({.channels = 0}, Bytes(2, 0)), "0 channels are not read"},
        {"zero rate", wav({.rate = 0}, pcm16({1})), "sample rate 0 is not usable"},
        {"absurd rate", wav({.rate = 4000000000u}, pcm16({1})), "sample rate 4000000000 is not usable"},
        {"wrong frame size", wav({.channels = 2, .blockAlign = 2}, pcm16({1, 2})),
         "frame size 2 does not match"},
        {"partial frame", wav({.channels = 2}, pcm16({1, 2, 3})), "not a whole number of 4-byte frames"},
        {"data cut short", cutData, "truncated: chunk 'data' declares 8 bytes but 5 bytes remain"},
        {"huge chunk size", hugeChunk, "truncated: chunk 'data' declares 4294967295 bytes"},
        {"cut in a chunk header",
         [] {
             Bytes b = riff([](Bytes& w) { chunk(w, "fmt ", fmtBody({})); });
             // Five bytes are too few for a chunk header, which needs eight.
             b.resize(b.size() + 5, 'd');
             return b;
         }(),
         "truncated inside a chunk header"},
    };
}

TEST(WavFileTest, damagedOrUnsupportedFilesAreRefusedWithAReason) {
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.what);
        // A try block instead of EXPECT_THROW, because the text of the error is checked as well.
        try {
            decodeWav(c.bytes, "sounds/bad.wav");
            ADD_FAILURE() << "accepted";
        } catch (const AudioFileError& e) {
            const std::string message = e.what();
            // rfind with position 0 matches at the start only, so this requires the message to
            // begin with the file name.
            EXPECT_EQ(message.rfind("sounds/bad.wav: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(WavFileTest, everyCutOfAFileIsRefused) {
    const Bytes whole = wav({.channels = 2}, pcm16({1, 2, 3, 4, 5, 6}));
    // The data chunk comes last in this 56-byte file, so each shorter length loses part of a
    // header, a whole chunk or some samples.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(decodeWav(cut, "cut.wav"), AudioFileError);
    }
}

// Scrambled bytes must either decode or be refused, never read out of bounds (the sanitizers watch).
TEST(WavFileTest, scrambledFilesDecodeOrAreRefused) {
    const Bytes whole = riff([](Bytes& b) {
        chunk(b, "LIST", Bytes{'x'});
        chunk(b, "fmt ", extensibleFmtBody({.channels = 2}, 1));
        chunk(b, "data", pcm16({1, 2, 3, 4}));
    });
    // The fixed seed makes every run scramble the same way. It must not be zero, since the shifts
    // and xors below would then yield zero forever.
    std::uint32_t state = 12345;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        Bytes b = whole;
        for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips)
            b[next() % b.size()] = static_cast<std::uint8_t>(next());
        // About a third of the rounds also shorten the file, possibly to nothing.
        if (next() % 3 == 0) b.resize(next() % b.size());
        try {
            const AudioClip c = decodeWav(b, "scrambled.wav");
            EXPECT_TRUE(c.channels() == 1 || c.channels() == 2);
            EXPECT_GT(c.sampleRate(), 0);
        } catch (const AudioFileError&) {
            ++refused;
        }
    }
    // Guards against a loop that damages nothing of importance; the exact number of refusals is
    // left open.
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace engine
