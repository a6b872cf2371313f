// The settings store survives the process being killed at any moment while it saves: a child
// process saves numbered generations of a whole set of settings as fast as it can and reports
// each completed save through a pipe; the test kills it with SIGKILL after a random delay, then
// opens the file as the game would next start and checks it.
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kills = 210;
constexpr int missionKeys = 24;
// Long enough for the child to open the store and finish a few saves, so that the kill lands in
// the opening (a journal being played back), between saves and inside them.
constexpr int longestDelayMicros = 60000;

// Generation g of the settings: every value follows from g, so one read tells whether the file
// holds exactly one whole generation. Strings change length so that pages are rewritten.
void writeGeneration(engine::SettingsStore& store, int g) {
    // Now and then the whole store is emptied first, as a reset of the progress does.
    if (g % 11 == 0) store.deleteAll();
    store.setInt("generation", g);
    store.setInt("coins", g * 7);
    store.setFloat("volume", static_cast<float>(g % 1000) * 0.25f);
    store.setString("name",
                    std::string(static_cast<std::size_t>(g % 300) + 1, static_cast<char>('a' + g % 26)));
    for (int k = 0; k < missionKeys; ++k) store.setInt("mission-" + std::to_string(k), g + k);
    if (g % 2 == 1)
        store.setString("odd", std::to_string(g));
    else
        store.deleteKey("odd");
}

// Empty when the store holds generation g whole; otherwise what differs.
std::string differencesFrom(const engine::SettingsStore& store, int g) {
    std::string out;
    const auto check = [&out](bool same, const std::string& key) {
        if (!same) out += key + " ";
    };
    check(store.getInt("coins", -1) == g * 7, "coins");
    check(store.getFloat("volume", -1) == static_cast<float>(g % 1000) * 0.25f, "volume");
    check(store.getString("name") ==
              std::string(static_cast<std::size_t>(g % 300) + 1, static_cast<char>('a' + g % 26)),
          "name");
    for (int k = 0; k < missionKeys; ++k)
        check(store.getInt("mission-" + std::to_string(k), -1) == g + k, "mission-" + std::to_string(k));
    check(g % 2 == 1 ? store.getString("odd") == std::to_string(g) : !store.hasKey("odd"), "odd");
    return out;
}

// The child: saves generation after generation until it is killed; never returns.
[[noreturn]] void saveUntilKilled(const fs::path& file, int reportTo) {
    engine::Log log;
    log.setSink(nullptr);
    engine::SettingsStore store;
    if (!store.open(file, log)) ::_exit(3);
    for (int g = store.getInt("generation", 0) + 1;; ++g) {
        writeGeneration(store, g);
        if (!store.save()) ::_exit(4);
        if (::write(reportTo, &g, sizeof g) != sizeof g) ::_exit(5);
    }
}

struct Round {
    int lastReported = 0; // the last save the child said was complete; 0 when it reported none
    int exitStatus = -1;  // set when the child ended by itself (a failure), else -1
};

// With `afterFirstSave` the delay starts once the child has reported a completed save, so the kill
// lands among saves however slowly the machine starts processes; without it the kill may also come
// before the first save or inside it.
Round killWhileSaving(const fs::path& file, int delayMicros, bool afterFirstSave) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        saveUntilKilled(file, fds[1]);
    }
    ::close(fds[1]);
    Round round;
    if (child < 0) {
        ::close(fds[0]);
        return round;
    }
    int g = 0;
    if (afterFirstSave && ::read(fds[0], &g, sizeof g) == sizeof g) round.lastReported = g;
    ::usleep(static_cast<useconds_t>(delayMicros));
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) round.exitStatus = WEXITSTATUS(status);
    while (::read(fds[0], &g, sizeof g) == sizeof g) round.lastReported = std::max(round.lastReported, g);
    ::close(fds[0]);
    return round;
}

bool damagedCopyBeside(const fs::path& file) {
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

TEST(StoreCrashSafetyTest, KilledAtRandomMomentsWhileSavingKeepsEveryCompletedSave) {
    const fs::path dir = fs::temp_directory_path() / ("lanechase-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "settings.db";

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, longestDelayMicros);
    int expected = 0;     // the generation the file must hold at least
    int roundsSaving = 0; // rounds in which the child completed a save before the kill
    int inFlightKept = 0; // rounds whose save was committed but killed before it was reported
    int insideSave = 0;   // kills that left a save half done
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i) + ", seed " + std::to_string(seed));
        const Round round = killWhileSaving(file, delay(random), i % 4 != 0);
        ASSERT_EQ(round.exitStatus, -1) << "the saving process failed by itself";
        // The rollback journal is there only while a save is under way.
        if (fs::exists(dir / "settings.db-journal")) ++insideSave;
        if (round.lastReported > 0) {
            ASSERT_GE(round.lastReported, expected);
            expected = round.lastReported;
            ++roundsSaving;
        }

        engine::Log log;
        log.setSink(nullptr);
        log.setCapture(true);
        engine::SettingsStore store;
        ASSERT_TRUE(store.open(file, log)) << log.last();
        ASSERT_FALSE(damagedCopyBeside(file)) << log.last();
        ASSERT_TRUE(log.captured().empty()) << log.last();
        const int held = store.getInt("generation", 0);
        // The save under way when the kill came may have committed before it could be reported.
        ASSERT_TRUE(held == expected || held == expected + 1) << "holds " << held << ", saved " << expected;
        if (held > 0) {
            ASSERT_EQ(differencesFrom(store, held), "") << "generation " << held << " is torn";
        }
        if (held == expected + 1) ++inFlightKept;
        expected = held;
    }
    // Many kills must have cut a save short, or the kills tested nothing.
    EXPECT_GE(insideSave, kills / 10);
    std::printf("%d kills: %d after completed saves, %d inside a save, %d with the last save committed "
                "but not reported\n",
                kills, roundsSaving, insideSave, inFlightKept);
    fs::remove_all(dir);
}

} // namespace
