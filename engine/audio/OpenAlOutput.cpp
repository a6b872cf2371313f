/*
 * Carries out voice and listener commands as OpenAL calls on a fixed set of sources, one per slot.
 * Both openers obtain a device and pass it to finishOpening, which adds the context and the
 * sources; a failure on the way releases what was opened and comes back as a message with a null
 * output. A buffer made by addBuffer is attached to a slot by start and detached by stop, which
 * must come before removeBuffer deletes it. Slots index the source list directly, so they must
 * stay below the voice count given at opening.
 */
#include "engine/audio/OpenAlOutput.h"
#include <AL/efx.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// The engine's world is left-handed with +z forward; OpenAL's is right-handed with -z forward.
glm::vec3 toOpenAl(glm::vec3 v) {
    // Serves for directions as well as points: (1, 2, 3) becomes (1, 2, -3).
    return {v.x, v.y, -v.z};
}

// Sets an environment variable and puts the previous value back when it goes out of scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied, because the pointer from getenv may no longer hold once setenv changes the
        // variable. An unset variable leaves old_ empty, so the destructor removes it instead of
        // setting it to an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals passed
    // below do.
    const char* name_;
    std::optional<std::string> old_;
};

// OpenAL Soft takes the wave writer's settings from a configuration file named by ALSOFT_CONF, and
// ALSOFT_DRIVERS (set to "null" for headless test runs) overrides the backend list in it. Both are
// read once per process, at the first device opened, so they only need to hold while opening.
class WaveWriterSettings {
public:
    // The process id keeps test runs going on side by side from overwriting each other's
    // configuration. The stream is local to the constructor, so the file is flushed and closed
    // before a device is opened.
    explicit WaveWriterSettings(const std::filesystem::path& file)
        : conf_(std::filesystem::temp_directory_path() /
                ("lanechase-wave-" + std::to_string(::getpid()) + ".conf")) {
        std::ofstream out(conf_, std::ios::trunc);
        out << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
            << "[wave]\nfile=" << std::filesystem::absolute(file).string() << "\n";
        confEnv_.emplace("ALSOFT_CONF", conf_.string());
        driversEnv_.emplace("ALSOFT_DRIVERS", "wave");
    }
    WaveWriterSettings(const WaveWriterSettings&) = delete;
    WaveWriterSettings& operator=(const WaveWriterSettings&) = delete;
    ~WaveWriterSettings() {
        // With an error code the removal cannot throw out of the destructor; a file left behind is
        // tolerated.
        std::error_code ec;
        std::filesystem::remove(conf_, ec);
    }

private:
    std::filesystem::path conf_;
    // Optional, so that the variables are set in the constructor body, once the file they point to
    // is written.
    std::optional<ScopedEnv> confEnv_;
    std::optional<ScopedEnv> driversEnv_;
};

constexpr std::string_view kWaveWriterName = "Wave File Writer";

std::string deviceName(ALCdevice* device) {
    // The name may be null, from which a std::string must not be built.
    const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    return name ? name : "";
}

} // namespace

OpenAlOutput::Opened OpenAlOutput::openDefault(int voices) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return {nullptr, "audio: no sound device, running silent"};
    return finishOpening(device, voices);
}

OpenAlOutput::Opened OpenAlOutput::openWaveWriter(const std::filesystem::path& file, int voices) {
    std::error_code ec;
    // The writer creates the file on opening; finding it afterwards shows the writer is ours.
    std::filesystem::remove(file, ec);
    ALCdevice* device = nullptr;
    {
        // Lives just for the open call: at the closing brace the environment is put back and the
        // configuration file removed.
        const WaveWriterSettings settings(file);
        device = alcOpenDevice(nullptr);
    }
    if (!device)
        return {nullptr, "audio: the wave writer cannot write " + file.string() + ", running silent"};
    const std::string name = deviceName(device);
    std::string failure;
    // Opening can succeed with settings fixed earlier in the process. Another device name means
    // another backend is in force; the right name without the file means the writer still follows
    // an earlier configuration.
    if (name != kWaveWriterName)
        failure = "audio: OpenAL was set up earlier in this process (device '" + name +
                  "'), so the wave writer is unavailable; running silent";
    else if (!std::filesystem::exists(file, ec))
        failure = "audio: the wave writer was set up earlier in this process for another file, so " +
                  file.string() + " is not written; running silent";
    if (!failure.empty()) {
        alcCloseDevice(device);
        return {nullptr, failure};
    }
    return finishOpening(device, voices);
}

OpenAlOutput::Opened OpenAlOutput::finishOpening(ALCdevice* device, int voices) {
    // No sound goes through an effect, and each auxiliary send costs every one of the context's
    // voices (OpenAL Soft makes 256 whatever is asked) a set of filters: about 0.8 MB for two.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context may exist and yet fail to become current, so it is destroyed here before its
        // device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return {nullptr, "audio: the sound device refused a context, running silent"};
    }
    // A negative voice count is taken as 0.
    std::vector<ALuint> sources(static_cast<std::size_t>(std::max(voices, 0)));
    // Clears any older error, so that the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(static_cast<ALsizei>(sources.size()), sources.data());
    // On an error alGenSources makes no sources at all, so only the context and the device need
    // undoing.
    if (alGetError() != AL_NO_ERROR) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return {nullptr, "audio: the sound device has fewer than " + std::to_string(voices) +
                             " voices, running silent"};
    }
    // make_unique needs a public constructor; the private Key type keeps outside code from calling
    // it.
    return {std::make_unique<OpenAlOutput>(Key{}, device, context, std::move(sources)), ""};
}

OpenAlOutput::OpenAlOutput(Key, ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources)
    : device_(device), context_(context), sources_(std::move(sources)) {}

// The order matters: a buffer still attached to a source cannot be deleted, so the sources go
// first. Both deletions need the context current, and the device can only be closed once its
// context is gone.
OpenAlOutput::~OpenAlOutput() {
    for (const ALuint s : sources_) alSourceStop(s);
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ALuint OpenAlOutput::addBuffer(const AudioClip& clip) {
    // 0 is OpenAL's "no buffer", so it can stand for failure.
    if (clip.frames() == 0) return 0;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    const auto samples = clip.samples();
    // OpenAL copies the samples, so the clip need not outlive the call. The size is in bytes, not
    // frames. Only mono buffers are placed in space; OpenAL plays stereo ones without panning or
    // distance fading.
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), clip.sampleRate());
    // Covers both the generation and the upload; a refused buffer is never listed in buffers_.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.push_back(buffer);
    return buffer;
}

// A buffer not in the list, such as the 0 of a failed addBuffer, is ignored. No source may still
// have it attached, or OpenAL refuses the deletion.
void OpenAlOutput::removeBuffer(ALuint buffer) {
    const auto it = std::find(buffers_.begin(), buffers_.end(), buffer);
    if (it == buffers_.end()) return;
    alDeleteBuffers(1, &buffer);
    buffers_.erase(it);
}

void OpenAlOutput::start(std::uint32_t slot, ALuint buffer, const VoiceParams& params) {
    const ALuint s = sources_[slot];
    // OpenAL refuses a new buffer on a playing or paused source, so it is stopped first. All the
    // settings are then written again, because a source keeps those of the voice it sounded
    // before.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(s, AL_GAIN, params.volume);
    alSourcef(s, AL_PITCH, params.pitch);
    alSourcei(s, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // A voice without a position is made relative to the listener with a zero offset, so it stays
    // at the listener wherever that moves.
    alSourcei(s, AL_SOURCE_RELATIVE, params.positional ? AL_FALSE : AL_TRUE);
    const glm::vec3 p = params.positional ? toOpenAl(params.position) : glm::vec3(0.0f);
    alSource3f(s, AL_POSITION, p.x, p.y, p.z);
    alSourcef(s, AL_REFERENCE_DISTANCE, params.minDistance);
    alSourcef(s, AL_MAX_DISTANCE, params.maxDistance);
    alSourcePlay(s);
}

void OpenAlOutput::stop(std::uint32_t slot) {
    alSourceStop(sources_[slot]);
    // Detached, so the clip's buffer may be deleted.
    alSourcei(sources_[slot], AL_BUFFER, 0);
}

void OpenAlOutput::pause(std::uint32_t slot) {
    alSourcePause(sources_[slot]);
}

void OpenAlOutput::resume(std::uint32_t slot) {
    ALint state = AL_STOPPED;
    // alSourcePlay would restart a stopped or playing source from its beginning; only on a paused
    // one does it carry on.
    alGetSourcei(sources_[slot], AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(sources_[slot]);
}

void OpenAlOutput::setVolume(std::uint32_t slot, float volume) {
    alSourcef(sources_[slot], AL_GAIN, volume);
}

void OpenAlOutput::setPitch(std::uint32_t slot, float pitch) {
    alSourcef(sources_[slot], AL_PITCH, pitch);
}

void OpenAlOutput::setLooping(std::uint32_t slot, bool loop) {
    alSourcei(sources_[slot], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlOutput::setPosition(std::uint32_t slot, glm::vec3 position) {
    const glm::vec3 p = toOpenAl(position);
    alSource3f(sources_[slot], AL_POSITION, p.x, p.y, p.z);
}

void OpenAlOutput::setListenerGain(float gain) {
    alListenerf(AL_GAIN, gain);
}

void OpenAlOutput::setListenerPosition(glm::vec3 position) {
    const glm::vec3 p = toOpenAl(position);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
}

void OpenAlOutput::setListenerOrientation(glm::vec3 forward, glm::vec3 up) {
    const glm::vec3 f = toOpenAl(forward);
    const glm::vec3 u = toOpenAl(up);
    // OpenAL takes both directions in one array, forward first and then up.
    const ALfloat values[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, values);
}

} // namespace engine
