/*
 * Turns the command line into an Options value, or into an error message for the first argument
 * that doesn't fit. parseOptions walks the arguments once from left to right, and each branch
 * checks its text before moving on; numbers go through parseNumber, which accepts a text only as a
 * whole. Settings start from the defaults in Options, a repeated single-value option keeps its
 * last value, and the list options add one entry each time. Rules that involve two options wait
 * until the walk is over, so the order of the arguments doesn't matter to them.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace lanechase {

namespace {

// Succeeds only when from_chars consumes the whole text, so "12" passes while "12x", " 12" and
// "+12" fail. A number too large for T also fails, through r.ec. The type of out decides what is
// allowed: an unsigned target refuses a minus sign, and a float target accepts "nan" and "inf", so
// callers must check the range themselves.
template <class T> bool parseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

} // namespace

// The text is kept in step with the branches of parseOptions by hand, so a new option needs an
// entry in both. It is a string literal: callers must not free it.
const char* usageText() {
    return "usage: lanechase [--variant 3d|widget] [--scene FILE] [--data-dir DIR] [--size WxH]\n"
           "                 [--headless] [--offscreen] [--frames N] [--frame-dt S] [--seed N]\n"
           "                 [--replay FILE] [--record FILE] [--autoplay] [--launch]\n"
           "                 [--watch SPEC]... [--watch-every N] [--log FILE]\n"
           "                 [--pref KEY=INT | --pref KEY=s:TEXT]... [--ads finish|skip|fail|unavailable]\n"
           "                 [--screenshot FRAME:FILE]... [--editor] [--fullscreen] [--version] [--help]\n"
           "\n"
           "  --headless        no window, GPU or sound device; each frame advances --frame-dt (1/60 s)\n"
           "  --offscreen       real rendering without a window (screenshots)\n"
           "  --frames N        run N frames, then quit\n"
           "  --watch SPEC      print one JSON line per frame: OBJECT_PATH:Component.field,\n"
           "                    OBJECT_PATH:transform.position|localPosition|localScale|eulerAngles,\n"
           "                    OBJECT_PATH:active, Class::staticField, pref:KEY, log:last\n"
           "  --replay FILE     input events, one a line: FRAME EVENT ARGS\n"
           "  --record FILE     write what the player did in the replay format\n"
           "  --launch          start the run on the first frame, skipping the menus\n"
           "  --autoplay        a built-in player runs the track\n"
           "Exit status: 0 done, 1 no window or GL context could be made, 2 usage error, 3 content error.\n";
}

ParseResult parseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of r with the message set. The options read before the failure are still in
    // it, so a caller has to test error before using them.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument whatever it looks like, so "--scene --headless" names a file
        // called "--headless". Advancing i here keeps the loop from reading the value as an option
        // of its own.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--launch") {
            o.launch = true;
        } else if (a == "--editor") {
            o.editor = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--variant") {
            if (!value(v) || (v != "3d" && v != "widget")) return fail("--variant takes 3d or widget");
            o.variant = v;
        } else if (a == "--scene") {
            if (!value(v)) return fail("--scene takes a file");
            o.scene = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return fail("--data-dir takes a directory");
            o.dataDir = v;
        } else if (a == "--size") {
            // A missing value and a missing 'x' both end up as npos, so one test below covers
            // them. "540x960" splits at index 3 into 540 and 960; a second 'x' would stay in the
            // height and make parseNumber fail.
            const std::size_t x = value(v) ? v.find('x') : std::string_view::npos;
            if (x == std::string_view::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width <= 0 || o.height <= 0 || o.width > 16384 ||
                o.height > 16384)
                return fail("--size takes WIDTHxHEIGHT, e.g. 540x960");
        } else if (a == "--frames") {
            if (!value(v) || !parseNumber(v, o.frames) || o.frames < 0) return fail("--frames takes a count");
        } else if (a == "--frame-dt") {
            // Written as !(frameDt > 0) rather than frameDt <= 0 so that NaN, which fails every
            // comparison, is refused too.
            if (!value(v) || !parseNumber(v, o.frameDt) || !(o.frameDt > 0) || o.frameDt > 1)
                return fail("--frame-dt takes seconds, above 0 and at most 1");
        } else if (a == "--seed") {
            // Parsed into a local first, since o.seed is an optional that stays empty unless the
            // option was given; a seed of 0 therefore differs from no seed.
            unsigned s = 0;
            if (!value(v) || !parseNumber(v, s)) return fail("--seed takes a non-negative integer");
            o.seed = s;
        } else if (a == "--replay") {
            if (!value(v)) return fail("--replay takes a file");
            o.replay = v;
        } else if (a == "--record") {
            if (!value(v)) return fail("--record takes a file");
            o.record = v;
        } else if (a == "--watch") {
            if (!value(v) || v.empty()) return fail("--watch takes a spec");
            o.watches.emplace_back(v);
        } else if (a == "--watch-every") {
            if (!value(v) || !parseNumber(v, o.watchEvery) || o.watchEvery < 1)
                return fail("--watch-every takes a positive count");
        } else if (a == "--log") {
            if (!value(v)) return fail("--log takes a file");
            o.logFile = v;
        } else if (a == "--pref") {
            // Splits at the first '=', so a text value may itself contain '='. An eq of 0 means an
            // empty key and is refused.
            const std::size_t eq = value(v) ? v.find('=') : std::string_view::npos;
            if (eq == std::string_view::npos || eq == 0) return fail("--pref takes KEY=INT or KEY=s:TEXT");
            PrefSetting p;
            p.key = v.substr(0, eq);
            const std::string_view rhs = v.substr(eq + 1);
            // The "s:" prefix decides the type: "name=s:5" stores the text "5", while "name=5"
            // stores the integer 5. "name=s:" is a valid empty text, but "name=" fails as a
            // number.
            if (rhs.substr(0, 2) == "s:") {
                p.isString = true;
                p.text = rhs.substr(2);
            } else if (!parseNumber(rhs, p.intValue)) {
                return fail("--pref " + std::string(v) +
                            ": the value is not an integer (use s:TEXT for text)");
            }
            o.prefs.push_back(std::move(p));
        } else if (a == "--ads") {
            if (!value(v) || (v != "finish" && v != "skip" && v != "fail" && v != "unavailable"))
                return fail("--ads takes finish, skip, fail or unavailable");
            o.ads = v;
        } else if (a == "--screenshot") {
            // Splits at the first ':', so "120:out.png" asks for frame 120 in out.png and the file
            // name may contain further colons. The c + 1 test refuses an empty file name.
            const std::size_t c = value(v) ? v.find(':') : std::string_view::npos;
            ScreenshotRequest s;
            if (c == std::string_view::npos || !parseNumber(v.substr(0, c), s.frame) || s.frame < 0 ||
                c + 1 >= v.size())
                return fail("--screenshot takes FRAME:FILE");
            s.file = v.substr(c + 1);
            o.screenshots.push_back(std::move(s));
        } else {
            return fail("unknown option " + std::string(a));
        }
    }
    // Checked after the loop because either option may come first.
    if (o.headless && o.offscreen) return fail("--headless and --offscreen cannot be combined");
    if (o.headless && !o.screenshots.empty())
        return fail("--screenshot needs rendering: use --offscreen, not --headless");
    return r;
}

} // namespace lanechase
