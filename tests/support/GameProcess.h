// Runs the game binary as tools and players do, and reads its --watch samples.
#pragma once
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace testsupport {

struct GameOutput {
    int status = -1;
    std::vector<nlohmann::json> samples; // the JSON lines of stdout, in order
    std::string text;                    // all of stdout
};

// The arguments are shell-quoted by the caller; stderr is dropped.
inline GameOutput runGame(const std::string& args) {
    const std::string cmd = std::string(LANECHASE_BINARY) + " " + args + " 2>/dev/null";
    GameOutput r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.text.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream in(r.text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l.front() == '{') r.samples.push_back(nlohmann::json::parse(l));
    return r;
}

} // namespace testsupport
