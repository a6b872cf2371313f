/*
 * Reads timed input events from text, plays them into the engine and writes input back out in the
 * same format. parseReplayText yields events sorted by frame, which ReplayPlayer relies on as it
 * moves through them with a single index. Its apply is to be called with a rising frame number: it
 * takes the events that have come due, breaks taps, swipes and key presses into separate press and
 * release steps in a queue, then hands the due steps to deliver. That passes them to the engine
 * and, if there is a Recorder, logs them, so a replayed tap is recorded as its pointer steps.
 */
#include "app/Replay.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace lanechase {

using engine::ContentError;

namespace {

// from_chars also reads "nan" and "inf", so isfinite is needed to keep them out of positions and
// tilts.
bool toFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

} // namespace

// Blank and comment lines are skipped but still counted, so the line number in an error matches
// the file. The first bad line throws and no events are returned.
std::vector<ReplayEvent> parseReplayText(std::string_view text, const std::string& fileName) {
    std::vector<ReplayEvent> out;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Cuts at the first '#' anywhere in the line, so a tap's object path can't contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream ls(raw);
        std::string frameText, what;
        if (!(ls >> frameText)) continue;
        const std::string where = "line " + std::to_string(lineNo);
        ReplayEvent e;
        e.line = lineNo;
        {
            const char* end = frameText.data() + frameText.size();
            auto r = std::from_chars(frameText.data(), end, e.frame);
            // The whole word has to be a number: "12x" is refused rather than read as 12.
            if (r.ec != std::errc() || r.ptr != end || e.frame < 0)
                throw ContentError(fileName, where, "\"" + frameText + "\" is not a frame number");
        }
        if (!(ls >> what)) throw ContentError(fileName, where, "an event name must follow the frame number");
        std::vector<std::string> args;
        for (std::string a; ls >> a;) args.push_back(a);
        // A tap's path may hold spaces: the rest of the line is the path.
        auto need = [&](std::size_t n) {
            if (args.size() != n)
                throw ContentError(fileName, where,
                                   "\"" + what + "\" takes " + std::to_string(n) + " argument" +
                                       (n == 1 ? "" : "s"));
        };
        auto point = [&] {
            need(2);
            if (!toFloat(args[0], e.point.x) || !toFloat(args[1], e.point.y))
                throw ContentError(fileName, where, "\"" + what + "\" takes X Y in screen pixels");
        };
        auto key = [&] {
            need(1);
            auto k = engine::keyFromName(args[0]);
            if (!k) throw ContentError(fileName, where, "unknown key \"" + args[0] + "\"");
            e.key = *k;
        };
        if (what == "down") {
            e.type = ReplayEvent::Type::Down;
            point();
        } else if (what == "move") {
            e.type = ReplayEvent::Type::Move;
            point();
        } else if (what == "up") {
            e.type = ReplayEvent::Type::Up;
            point();
        } else if (what == "key") {
            e.type = ReplayEvent::Type::Key;
            key();
        } else if (what == "keydown") {
            e.type = ReplayEvent::Type::KeyDown;
            key();
        } else if (what == "keyup") {
            e.type = ReplayEvent::Type::KeyUp;
            key();
        } else if (what == "tilt") {
            e.type = ReplayEvent::Type::Tilt;
            need(1);
            if (!toFloat(args[0], e.tilt)) throw ContentError(fileName, where, "\"tilt\" takes a number");
        } else if (what == "pause" || what == "resume" || what == "quit") {
            need(0);
            e.type = what == "pause"    ? ReplayEvent::Type::Pause
                     : what == "resume" ? ReplayEvent::Type::Resume
                                        : ReplayEvent::Type::Quit;
        } else if (what == "tap") {
            e.type = ReplayEvent::Type::Tap;
            // The word before the event has already parsed as a number, so the first "tap" in the
            // line is the event name, even if the path contains "tap" too. "30 tap Menu/Play
            // Button" gives the path "Menu/Play Button", inner space kept. Trimming '\r' lets
            // files with Windows line ends name the same object.
            const std::size_t at = raw.find("tap");
            std::string path = raw.substr(at + 3);
            path.erase(0, path.find_first_not_of(" \t"));
            path.erase(path.find_last_not_of(" \t\r") + 1);
            if (path.empty()) throw ContentError(fileName, where, "\"tap\" takes an object path");
            e.path = path;
        } else if (what == "swipe") {
            e.type = ReplayEvent::Type::Swipe;
            need(1);
            const std::string& d = args[0];
            if (d == "up")
                e.swipe = {0, 1};
            else if (d == "down")
                e.swipe = {0, -1};
            else if (d == "left")
                e.swipe = {-1, 0};
            else if (d == "right")
                e.swipe = {1, 0};
            else
                throw ContentError(fileName, where, "\"swipe\" takes up, down, left or right");
        } else {
            throw ContentError(fileName, where, "unknown event \"" + what + "\"");
        }
        out.push_back(std::move(e));
    }
    // Lines may be out of frame order in the file. The sort has to be stable so that events of one
    // frame, such as a down and a move, keep the order in which they were written.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return out;
}

std::vector<ReplayEvent> parseReplay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), "", "cannot be opened");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseReplayText(ss.str(), file.string());
}

// Replaces an existing file. If opening fails, file_ stays null and the writing methods do
// nothing, so callers may go on using the recorder. The header line starts with '#', which the
// parser skips.
bool Recorder::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (file_) std::fputs("# lanechase replay: FRAME EVENT ARGS\n", file_);
    return file_ != nullptr;
}

// what must be an event name that the parser knows with two arguments: "down", "move" or "up".
// Positions are rounded to a tenth of a pixel, as in "12 down 270.0 480.0".
void Recorder::pointer(long frame, const char* what, glm::vec2 p) {
    if (file_) std::fprintf(file_, "%ld %s %.1f %.1f\n", frame, what, p.x, p.y);
}

void Recorder::key(long frame, const char* what, engine::Key k) {
    // The std::string supplies the terminated text that %s needs, and it lives until fprintf
    // returns.
    if (file_) std::fprintf(file_, "%ld %s %s\n", frame, what, std::string(engine::keyName(k)).c_str());
}

void Recorder::tilt(long frame, float x) {
    if (file_) std::fprintf(file_, "%ld tilt %.4f\n", frame, x);
}

void Recorder::simple(long frame, const char* what) {
    if (file_) std::fprintf(file_, "%ld %s\n", frame, what);
}

// Closing also flushes the buffered lines to the file.
Recorder::~Recorder() {
    if (file_) std::fclose(file_);
}

ReplayPlayer::ReplayPlayer(std::vector<ReplayEvent> events, std::string fileName, ScreenPointOf screenPointOf)
    : events_(std::move(events)), fileName_(std::move(fileName)), screenPointOf_(std::move(screenPointOf)) {}

// Works in two stages: due events are expanded into queued_, then the queued steps that are due
// are delivered. Steps set for later frames wait there for later calls, which is why finished()
// also looks at the queue.
void ReplayPlayer::apply(long frame, engine::Engine& engine, Recorder* recorder) {
    using T = ReplayEvent::Type;
    // Comparing with <= means that an event whose frame was passed over is played late instead of
    // being lost.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        ReplayEvent e = events_[next_++];
        // Rebased to the current frame, so the later steps of a tap, swipe or key are spaced from
        // when it really starts.
        e.frame = frame;
        if (e.type == T::Tap) {
            // The path is looked up only when the tap is due, so the object may have been created
            // or moved during the run. Both steps use the point found now, even if the object
            // moves before the release.
            engine::GameObject* o = engine.scene().find(e.path);
            std::optional<glm::vec2> p;
            if (o && screenPointOf_) p = screenPointOf_(*o);
            if (!p)
                throw ContentError(fileName_, "line " + std::to_string(e.line),
                                   o ? "no camera sees \"" + e.path + "\""
                                     : "no object at \"" + e.path + "\"");
            ReplayEvent down = e, up = e;
            down.type = T::Down;
            down.point = *p;
            up.type = T::Up;
            up.point = *p;
            // A tap at frame 30 presses at 30 and releases at 32, at the same point.
            up.frame = frame + 2;
            queued_.push_back(down);
            queued_.push_back(up);
        } else if (e.type == T::Swipe) {
            const auto& s = engine.app().screen;
            const glm::vec2 centre(s.width * 0.5f, s.height * 0.5f);
            // The stroke is a fifth of the screen's width in each direction, vertical ones
            // included. On a 1080 x 1920 screen, "up" at frame 30 presses at (540, 960), moves to
            // (540, 1068) at 31 and releases at (540, 1176) at 32.
            const glm::vec2 stroke = e.swipe * (s.width / 5.0f);
            ReplayEvent a = e, b = e, c = e;
            a.type = T::Down;
            a.point = centre;
            b.type = T::Move;
            b.point = centre + stroke * 0.5f;
            b.frame = frame + 1;
            c.type = T::Up;
            c.point = centre + stroke;
            c.frame = frame + 2;
            queued_.push_back(a);
            queued_.push_back(b);
            queued_.push_back(c);
        } else if (e.type == T::Key) {
            ReplayEvent down = e, up = e;
            down.type = T::KeyDown;
            up.type = T::KeyUp;
            // The release comes one frame later, so the key is held from one frame to the next.
            up.frame = frame + 1;
            queued_.push_back(down);
            queued_.push_back(up);
        } else {
            queued_.push_back(e);
        }
    }
    // Newly queued steps may be due before older ones. With a stable sort, steps left from earlier
    // calls go first within a frame: a release due at 32 is delivered before a new press at 32.
    std::stable_sort(queued_.begin(), queued_.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    while (!queued_.empty() && queued_.front().frame <= frame) {
        deliver(queued_.front(), engine, recorder);
        queued_.pop_front();
    }
}

void ReplayPlayer::deliver(const ReplayEvent& e, engine::Engine& engine, Recorder* recorder) {
    using T = ReplayEvent::Type;
    auto& in = engine.input();
    // Recorded under the step's own frame, which is lower than the current one if apply skipped
    // frames.
    const long f = e.frame;
    switch (e.type) {
    case T::Down:
        in.pointerDown(e.point);
        if (recorder) recorder->pointer(f, "down", e.point);
        break;
    case T::Move:
        in.pointerMove(e.point);
        if (recorder) recorder->pointer(f, "move", e.point);
        break;
    case T::Up:
        in.pointerUp(e.point);
        if (recorder) recorder->pointer(f, "up", e.point);
        break;
    case T::KeyDown:
        in.keyDown(e.key);
        if (recorder) recorder->key(f, "keydown", e.key);
        break;
    case T::KeyUp:
        in.keyUp(e.key);
        if (recorder) recorder->key(f, "keyup", e.key);
        break;
    case T::Tilt:
        // Only x comes from the replay; y stays at -1, the pull of gravity on an upright device.
        in.setAcceleration({e.tilt, -1, 0});
        if (recorder) recorder->tilt(f, e.tilt);
        break;
    case T::Pause:
        engine.notifyApplicationPause(true);
        if (recorder) recorder->simple(f, "pause");
        break;
    case T::Resume:
        engine.notifyApplicationPause(false);
        if (recorder) recorder->simple(f, "resume");
        break;
    case T::Quit:
        // The loop in apply doesn't stop here, so steps queued behind the quit for the same frame
        // are still delivered.
        engine.app().quit();
        if (recorder) recorder->simple(f, "quit");
        break;
    case T::Key:
    case T::Tap:
    case T::Swipe:
        break; // expanded in apply
    }
}

} // namespace lanechase
