#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: every line goes to stderr (or a file), the last one is kept for --watch log:last,
// and tests may capture all of them.
class Log {
public:
    void write(std::string_view line);

    const std::string& last() const { return last_; }
    // Lines written since capture was switched on (tests read them).
    void setCapture(bool on);
    const std::vector<std::string>& captured() const { return captured_; }
    bool contains(std::string_view text) const;

    // nullptr silences the output; the last line and the capture still work.
    void setSink(std::FILE* sink) { sink_ = sink; }
    bool openFile(const std::string& path);
    ~Log();

private:
    std::FILE* sink_ = stderr;
    std::FILE* ownedFile_ = nullptr;
    std::string last_;
    bool capture_ = false;
    std::vector<std::string> captured_;
};

} // namespace engine
