/*
 * Maps sound names to the device's clip ids, loading a file on the first request for its name.
 * Both successes and failures are stored, so later lookups stay off the disk. add overwrites a
 * stored entry, which also lets code supply a sound whose file failed to load.
 */
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioDevice.h"
#include <exception>
#include <filesystem>

namespace engine {

ClipId AudioClipLibrary::add(std::string_view name, const AudioClip& clip) {
    const auto it = clips_.find(name);
    if (it != clips_.end()) {
        // Removing the old clip first stops its voices and frees its table entry, which addClip
        // may reuse.
        device_.removeClip(it->second);
        return it->second = device_.addClip(clip);
    }
    return clips_.emplace(std::string(name), device_.addClip(clip)).first->second;
}

ClipId AudioClipLibrary::find(std::string_view name, std::string_view contentDir) {
    if (name.empty()) return {};
    if (const auto it = clips_.find(name); it != clips_.end()) return it->second;
    ClipId id;
    const std::filesystem::path file =
        std::filesystem::path(contentDir) / "sounds" / (std::string(name) + ".wav");
    try {
        id = device_.addClip(AudioClip::load(file));
    } catch (const std::exception& e) {
        // A damaged sound file must never stop the game: the message names the file and the fault.
        if (report_)
            report_("audio: " + std::string(e.what()) + "; the sound '" + std::string(name) +
                    "' stays silent");
    }
    // After a failure id is still the default one, and storing it keeps the file from being tried
    // and reported again.
    clips_.emplace(std::string(name), id);
    return id;
}

} // namespace engine
