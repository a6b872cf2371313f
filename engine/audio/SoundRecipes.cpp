/*
 * Builds lists of synth layers from JSON recipes. A file goes through load to parse, which checks
 * the shared settings and has soundOf build each sound: first its plain layers, then one layer for
 * each note that addTrack finds in a step sequence. A bad recipe ends in an exception, to which
 * load adds the file path.
 */
#include "engine/audio/SoundRecipes.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

using nlohmann::json;

SynthWave waveNamed(const std::string& name, const std::string& where) {
    if (name == "sine") return SynthWave::Sine;
    if (name == "triangle") return SynthWave::Triangle;
    if (name == "square") return SynthWave::Square;
    if (name == "saw") return SynthWave::Saw;
    if (name == "noise") return SynthWave::Noise;
    throw std::runtime_error(where + ": unknown wave \"" + name + "\"");
}

// Reads plain layers and track voices alike. An unknown key is an error, so a misspelt field
// cannot silently leave its default in place; a new field must be added to this list as well as
// read below.
SynthLayer layerOf(const json& j, const std::string& where) {
    static const char* const known[] = {
        "wave",     "start",        "length",     "freq",        "sweep",       "duty",
        "gain",     "attack",       "decay",      "sustain",     "release",     "lowpass",
        "highpass", "lowpassSweep", "wobbleRate", "wobbleDepth", "wobbleSquare"};
    if (!j.is_object()) throw std::runtime_error(where + ": a layer must be an object");
    for (const auto& [key, value] : j.items())
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            throw std::runtime_error(where + ": unknown layer field \"" + key + "\"");
    SynthLayer l;
    if (j.contains("wave")) l.wave = waveNamed(j["wave"].get<std::string>(), where);
    // A missing key leaves the default from SynthLayer; a value of the wrong type throws from the
    // JSON library.
    auto num = [&](const char* key, float& v) {
        if (j.contains(key)) v = j[key].get<float>();
    };
    num("start", l.start);
    num("length", l.length);
    num("freq", l.freq);
    num("sweep", l.sweep);
    num("duty", l.duty);
    num("gain", l.gain);
    num("attack", l.attack);
    num("decay", l.decay);
    num("sustain", l.sustain);
    num("release", l.release);
    num("lowpass", l.lowpass);
    num("lowpassSweep", l.lowpassSweep);
    num("highpass", l.highpass);
    num("wobbleRate", l.wobbleRate);
    num("wobbleDepth", l.wobbleDepth);
    if (j.contains("wobbleSquare")) l.wobbleSquare = j["wobbleSquare"].get<bool>();
    // A release of 0 is allowed: envelope then ends the note at its length.
    if (l.attack <= 0 || l.decay <= 0 || l.length < 0 || l.release < 0)
        throw std::runtime_error(where +
                                 ": attack and decay must be positive, length and release not negative");
    return l;
}

// The layers of one step sequence, and the seconds it spans.
float addTrack(const json& j, const std::string& where, std::vector<SynthLayer>& out) {
    // Seconds per step: at 120 bpm with half a beat per step, 60 / 120 * 0.5 = 0.25.
    const float step = 60.0f / j.at("bpm").get<float>() * j.value("stepBeats", 0.5f);
    const json voiceJson = j.value("voice", json::object());
    const SynthLayer voice = layerOf(voiceJson, where + " voice");
    // A voice with its own length sounds that long whatever the tempo; otherwise a note fills the
    // gate's share of a step.
    const bool fixedLength = voiceJson.contains("length");
    const float gate = j.value("gate", 0.85f);
    const float offset = j.value("start", 0.0f);
    std::istringstream tokens(j.at("notes").get<std::string>());
    std::string token;
    int index = 0;
    // Points into `out`, which may move its elements when it grows. That is harmless because every
    // push_back is followed at once by a new value.
    SynthLayer* held = nullptr;
    while (tokens >> token) {
        if (token == "~") {
            if (!held) throw std::runtime_error(where + ": \"~\" holds no note");
            // With a step of 0.25 s and a gate of 0.85, a note of 0.2125 s grows to 0.4625 s.
            held->length += step;
        } else if (token == "-") {
            held = nullptr;
        } else {
            SynthLayer l = voice;
            if (token != "x") {
                const auto f = noteFrequency(token);
                if (!f) throw std::runtime_error(where + ": \"" + token + "\" is not a note");
                l.freq = *f;
            }
            l.start = offset + static_cast<float>(index) * step;
            l.length = fixedLength ? voice.length : step * gate;
            out.push_back(l);
            held = &out.back();
        }
        // Holds and rests count too, so the index gives each note its place in time.
        ++index;
    }
    // Leaves out the track's start offset, so delaying a track does not lengthen the sound.
    return static_cast<float>(index) * step;
}

SynthSound soundOf(const json& j) {
    SynthSound s;
    s.name = j.at("name").get<std::string>();
    const std::string where = "sound \"" + s.name + "\"";
    s.loop = j.value("loop", false);
    float span = 0;
    int n = 0;
    for (const json& l : j.value("layers", json::array()))
        s.layers.push_back(layerOf(l, where + " layer " + std::to_string(n++)));
    n = 0;
    for (const json& t : j.value("tracks", json::array()))
        span = std::max(span, addTrack(t, where + " track " + std::to_string(n++), s.layers));
    // A given length wins over the longest track. Plain layers do not count towards the span, so a
    // sound without tracks must state its length.
    s.length = j.contains("length") ? j["length"].get<float>() : span;
    if (s.length <= 0) throw std::runtime_error(where + ": needs a positive length");
    return s;
}

} // namespace

std::optional<float> noteFrequency(std::string_view name) {
    static constexpr int semitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    // "C#5" gives note 1, then midi 12 * (5 + 1) + 1 = 73 and 440 * 2^(4/12), about 554 Hz. A flat
    // may go below the octave: "Cb4" gives 59, the same as "B3".
    int note = semitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++note, ++i;
    else if (name[i] == 'b')
        --note, ++i;
    // Exactly one octave digit must remain. The size is tested first, so "C#" is turned down
    // before a character past its end is read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    const int midi = 12 * (name[i] - '0' + 1) + note;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12);
}

SoundRecipes SoundRecipes::parse(const json& j) {
    SoundRecipes r;
    r.sampleRate = j.value("sampleRate", r.sampleRate);
    r.peakDb = j.value("peakDb", r.peakDb);
    if (r.sampleRate <= 0 || r.peakDb > 0)
        throw std::runtime_error("sampleRate must be positive, peakDb at most 0");
    for (const json& s : j.at("sounds")) r.sounds.push_back(soundOf(s));
    return r;
}

SoundRecipes SoundRecipes::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    try {
        return parse(json::parse(in));
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

const SynthSound* SoundRecipes::find(std::string_view name) const {
    // The first of several sounds with one name wins. The pointer holds only while `sounds` is
    // left unchanged.
    for (const SynthSound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

} // namespace engine
