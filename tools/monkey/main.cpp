// lanechase-monkey [--seed N] [--seeds K] [--events N] [--variant 3d|widget] [--record FILE]
// Runs K seeds from N, each with its own fresh settings store, and prints one line a seed and the
// screens covered. Exit status 1 names the first failing seed and how to replay it.
#include "app/Monkey.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace {

// True only if the whole text is a number that fits T. "12x" fails because parsing stops before
// the end, and "-1" fails for unsigned types. `out` may already be changed on failure, so callers
// give up at once.
template <class T> bool number(std::string_view text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Returns the exit status, so a caller can print and leave in one statement; 2 keeps a bad command
// line apart from a failed seed, which is 1.
int usage(const char* why) {
    std::fprintf(stderr,
                 "lanechase-monkey: %s\nusage: lanechase-monkey [--seed N] [--seeds K] [--events N] "
                 "[--variant 3d|widget] [--record FILE]\n",
                 why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    lanechase::MonkeyOptions options;
    unsigned seeds = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An option that comes last without its value matches no branch below and is reported as
        // unknown.
        const bool hasValue = i + 1 < argc;
        if (a == "--seed" && hasValue) {
            if (!number(argv[++i], options.seed)) return usage("--seed takes a number");
        } else if (a == "--seeds" && hasValue) {
            if (!number(argv[++i], seeds) || seeds == 0) return usage("--seeds takes a positive number");
        } else if (a == "--events" && hasValue) {
            if (!number(argv[++i], options.events) || options.events <= 0)
                return usage("--events takes a positive number");
        } else if (a == "--variant" && hasValue) {
            options.variant = argv[++i];
            if (options.variant != "3d" && options.variant != "widget")
                return usage("--variant is 3d or widget");
        } else if (a == "--record" && hasValue) {
            options.record = argv[++i];
        } else {
            // The temporary string lives until usage() has returned, so the pointer stays valid.
            return usage(("unknown argument " + std::string(a)).c_str());
        }
    }
    // Kept apart because the loop overwrites options.seed.
    const unsigned first = options.seed;
    long events = 0, frames = 0, checks = 0, reloads = 0;
    std::map<std::string, long> screens;
    // With --seed 5 --seeds 3 this runs 5, 6 and 7.
    for (unsigned seed = first; seed < first + seeds; ++seed) {
        options.seed = seed;
        const lanechase::MonkeyReport r = lanechase::runMonkey(options);
        events += r.events;
        frames += r.frames;
        checks += r.checks;
        reloads += r.reloads;
        // A screen seen for the first time starts at zero; the map prints them in name order.
        for (const auto& [name, n] : r.screenFrames) screens[name] += n;
        std::printf(
            "seed %u: %ld events, %ld frames, %ld checks, %ld reloads, %ld sessions, most patches %d, "
            "most energy %d: %s\n",
            seed, r.events, r.frames, r.checks, r.reloads, r.sessions, r.mostPatches, r.mostEnergy,
            r.ok() ? "ok" : "FAILED");
        // The first failure ends the run, so later seeds are not tried. The printed command
        // repeats this one seed with the same events and variant.
        if (!r.ok()) {
            std::printf("lanechase-monkey: seed %u failed at frame %ld: %s\n"
                        "replay it: lanechase-monkey --seed %u --events %ld --variant %s\n",
                        seed, r.failureFrame, r.failure.c_str(), seed, options.events,
                        options.variant.c_str());
            return 1;
        }
        // Shows each seed's line at once, even when output goes to a pipe.
        std::fflush(stdout);
    }
    // Reached only when every seed passed, hence the fixed "0 failures".
    std::printf("total: %u seeds, %ld events, %ld frames, %ld checks, %ld reloads, 0 failures\nscreens "
                "(frames shown):",
                seeds, events, frames, checks, reloads);
    for (const auto& [name, n] : screens) std::printf(" %s %ld;", name.c_str(), n);
    std::printf("\n");
    return 0;
}
