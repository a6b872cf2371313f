/*
 * Runs the real game binary as a child process and judges it by its exit status, its printed
 * output and the files it leaves. The helper lanechase goes through the shell and collects the
 * text, and jsonLines picks the watch records out of it. The fixture gives each test a directory
 * of its own, where replay, record, log and saved data live. Launches within one test share the
 * saved data, which the test of stored prefs relies on.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    // Stays at -1 when the binary could not be started through popen or was ended by a signal, so
    // it cannot be mistaken for a normal exit code.
    int status = -1;
    std::string out;
};

// Runs the game binary with the arguments (shell-quoted by the caller); stderr joins stdout.
RunResult lanechase(const std::string& args) {
    // With stderr joined to stdout, the tests can search error messages in the same string as the
    // watch output.
    const std::string cmd = std::string(LANECHASE_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // The output is read to its end before pclose, so a child that prints more than the pipe holds
    // is not left blocked. What pclose returns is a wait status and has to be unpacked to get the
    // exit code.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Only lines that begin with a brace are parsed, so log text mixed into the output is passed over.
// A broken record makes parse throw, which fails the test.
std::vector<nlohmann::json> jsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l.front() == '{') lines.push_back(nlohmann::json::parse(l));
    return lines;
}

struct CommandLineTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("lanechase-cli-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string common() const { return "--headless --data-dir " + (dir / "data").string(); }
};

TEST_F(CommandLineTest, SmokeSceneWatchPrintsOneLineAFrameAndIsDeterministic) {
    const std::string args = common() +
                             " --scene content/scenes/engine-smoke.json --frames 120 --watch "
                             "Runner:transform.position --watch Runner:SmokeTriggerLogger.enters "
                             "--watch log:last --log " +
                             (dir / "log.txt").string();
    // Both launches get the same arguments and the same data directory, so their output has to
    // match byte for byte.
    const RunResult a = lanechase(args);
    const RunResult b = lanechase(args);
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    const auto lines = jsonLines(a.out);
    ASSERT_EQ(lines.size(), 120u);
    EXPECT_EQ(lines.front()["frame"], 0);
    EXPECT_EQ(lines.back()["frame"], 119);
    // 2 units a second from x = -4: two seconds later it stands in the gate at x = 0.
    const float x = lines.back()["Runner:transform.position"][0].get<float>();
    EXPECT_NEAR(x, 0.0f, 0.05f);
    EXPECT_EQ(lines.back()["Runner:SmokeTriggerLogger.enters"], 1);
    std::ifstream log(dir / "log.txt");
    std::stringstream ss;
    ss << log.rdbuf();
    EXPECT_NE(ss.str().find("trigger enter Gate"), std::string::npos);
    EXPECT_NE(ss.str().find("one second of game time has passed"), std::string::npos);
    // The routine logs once a second of game time has passed: frame 59 or 60 at 60 frames a second.
    bool seenAt60 = false;
    // Only the first frame showing the message is checked, since later frames may still show it as
    // the last log line. The flag catches the case where it never appears.
    for (const auto& l : lines)
        if (l["log:last"] == "one second of game time has passed") {
            EXPECT_GE(l["frame"].get<int>(), 59);
            seenAt60 = true;
            break;
        }
    EXPECT_TRUE(seenAt60);
}

TEST_F(CommandLineTest, ReplayDrivesThePointerAndKeys) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game opens it.
    std::ofstream(dir / "r.txt") << "3 down 100 200\n5 up 140 200\n7 key return\n";
    const RunResult r =
        lanechase(common() + " --scene content/scenes/engine-smoke.json --frames 10 --replay " +
                  (dir / "r.txt").string() + " --record " + (dir / "rec.txt").string() +
                  " --watch log:last --watch Timer:SmokeInputEcho.presses");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[3]["log:last"], "pointer down 100 200");
    EXPECT_EQ(lines[5]["log:last"], "pointer up 140 200");
    EXPECT_EQ(lines[7]["log:last"], "key down return");
    EXPECT_EQ(lines[9]["Timer:SmokeInputEcho.presses"], 1);
    std::ifstream rec(dir / "rec.txt");
    std::stringstream ss;
    ss << rec.rdbuf();
    EXPECT_NE(ss.str().find("3 down 100.0 200.0"), std::string::npos) << ss.str();
    // The script presses return on frame 7 with a plain key event, which lasts one frame, so the
    // record holds its release on frame 8.
    EXPECT_NE(ss.str().find("8 keyup return"), std::string::npos) << ss.str();
}

TEST_F(CommandLineTest, PrefsAreStoredAndWatched) {
    // A value with the prefix s: is stored as text without the prefix, and a bare 42 is stored as
    // an integer.
    const RunResult r =
        lanechase(common() + " --scene content/scenes/engine-smoke.json --frames 2 --pref coins=42 "
                             "--pref EquipedPlayer=s:Rider --watch pref:coins --watch pref:EquipedPlayer "
                             "--watch pref:missing --watch Nobody:active");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["pref:coins"], 42);
    EXPECT_EQ(lines[1]["pref:EquipedPlayer"], "Rider");
    // A missing pref or object gives null in the record; it does not end the run.
    EXPECT_TRUE(lines[1]["pref:missing"].is_null());
    EXPECT_TRUE(lines[1]["Nobody:active"].is_null());
    // This launch passes no pref, so 42 can only come from what the first launch saved in the
    // shared data directory.
    const RunResult again =
        lanechase(common() + " --scene content/scenes/engine-smoke.json --frames 1 --watch pref:coins");
    EXPECT_EQ(jsonLines(again.out).at(0)["pref:coins"], 42) << "kept in the store between launches";
}

// Scripts can tell the two failures apart by the code: 3 for content that is missing or malformed,
// 2 for arguments that cannot be read.
TEST_F(CommandLineTest, ContentErrorsExitThreeAndUsageErrorsTwo) {
    std::ofstream(dir / "bad.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": "big"}]}]})";
    const RunResult bad = lanechase(common() + " --scene " + (dir / "bad.json").string() + " --frames 1");
    EXPECT_EQ(bad.status, 3);
    // The message leads from the file to the object, its component and the field, so an author can
    // find the wrong value.
    EXPECT_NE(bad.out.find("bad.json: A:BoxCollider.size"), std::string::npos) << bad.out;
    const RunResult missing =
        lanechase(common() + " --scene " + (dir / "none.json").string() + " --frames 1");
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.out.find("none.json"), std::string::npos);
    const RunResult usage = lanechase("--frames banana");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.out.find("--frames"), std::string::npos);
    const RunResult version = lanechase("--version");
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the version itself open.
    EXPECT_EQ(version.out.rfind("lanechase ", 0), 0u);
}

} // namespace
