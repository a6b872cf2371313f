#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class AudioDevice;

// The clips of a game by name: added in code, or read from <content>/sounds/NAME.wav the first time
// the name is asked for and kept from then on. A file that cannot be read is told once and its name
// answers an invalid ClipId ever after, so every source using it stays silent without asking again.
class AudioClipLibrary {
public:
    using Report = std::function<void(std::string_view)>;

    AudioClipLibrary(AudioDevice& device, Report report) : device_(device), report_(std::move(report)) {}
    AudioClipLibrary(const AudioClipLibrary&) = delete;
    AudioClipLibrary& operator=(const AudioClipLibrary&) = delete;

    // Replaces a clip of the same name; the voices playing the old one stop.
    ClipId add(std::string_view name, const AudioClip& clip);
    // An empty name is no clip and is not reported.
    ClipId find(std::string_view name, std::string_view contentDir);

private:
    AudioDevice& device_;
    Report report_;
    std::map<std::string, ClipId, std::less<>> clips_;
};

} // namespace engine
