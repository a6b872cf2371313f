/*
 * Sends each line to the current stream, if there is one, and remembers it in memory for later
 * queries.
 */
#include "engine/core/Log.h"

namespace engine {

void Log::write(std::string_view line) {
    last_.assign(line);
    if (capture_) captured_.emplace_back(line);
    if (sink_) {
        std::fwrite(line.data(), 1, line.size(), sink_);
        std::fputc('\n', sink_);
        // Flushed per line, so what was logged survives a crash.
        std::fflush(sink_);
    }
}

void Log::setCapture(bool on) {
    capture_ = on;
    if (!on) captured_.clear();
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : captured_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

bool Log::openFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    // The previous file is closed only once the new one is open; a failed open leaves the log as
    // it was.
    if (ownedFile_) std::fclose(ownedFile_);
    ownedFile_ = f;
    sink_ = f;
    return true;
}

Log::~Log() {
    if (ownedFile_) std::fclose(ownedFile_);
}

} // namespace engine
