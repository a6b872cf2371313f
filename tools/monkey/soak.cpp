// lanechase-soak [--minutes M] [--seed N] [--sample-every S]
// The launched game played by the autoplay for M minutes of game time, headless, run after run:
// when the rider falls it takes the revive the dialog offers (a rewarded video that finishes), and
// at the game over it taps Play, which reloads the scene and starts the next run. Resident memory
// is sampled every S seconds of game time; the curve, its start and its end are printed. Exit
// status 1 when memory grew beyond start-up noise or the run broke.
#include "app/Autoplay.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/render/ScreenPoint.h"
#include "game/interface/MenuScriptCS.h"
#include "game/run/InGameScriptCS.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;
// Growth past start-up allowed at the end: allocator and sanitizer pools settle in the first runs.
constexpr double kNoiseMb = 8.0;

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

template <class T> bool number(std::string_view text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool shown(engine::Engine& e, std::string_view path) {
    const engine::GameObject* o = e.scene().find(path);
    return o && o->activeInHierarchy();
}

// Launches the run as the tap-to-play button does, from the menu layer start-up brought up.
bool launch(engine::Engine& e) {
    engine::GameObject* player = e.scene().find("Player");
    auto* run = player ? player->getComponent<lanechase::InGameScriptCS>() : nullptr;
    if (!run) return false;
    run->launchGame();
    if (auto* menus = lanechase::MenuScriptCS::_share) {
        menus->CloseMenu(static_cast<int>(lanechase::MenuScriptCS::MenuIDs::MainMenu));
        menus->setMenuScriptStatus(false);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    double minutes = 60;
    double sampleEvery = 60;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view a = argv[i];
        const bool ok = a == "--minutes"        ? number(argv[i + 1], minutes) && minutes > 0
                        : a == "--seed"         ? number(argv[i + 1], seed)
                        : a == "--sample-every" ? number(argv[i + 1], sampleEvery) && sampleEvery > 0
                                                : false;
        if (!ok) {
            std::fprintf(stderr, "usage: lanechase-soak [--minutes M] [--seed N] [--sample-every S]\n");
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "usage: lanechase-soak [--minutes M] [--seed N] [--sample-every S]\n");
        return 2;
    }
    const fs::path data = fs::temp_directory_path() / ("lanechase-soak-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(data, ec);

    long runs = 0, revives = 0, reloads = 0, frames = 0;
    std::vector<double> curve;
    int status = 0;
    {
        engine::Engine e;
        e.log().setSink(nullptr);
        lanechase::Options o;
        o.headless = true;
        o.seed = seed;
        o.dataDir = data.string();
        o.ads = "finish";
        const fs::path content = lanechase::findContentDir();
        bool loaded = false;
        try {
            lanechase::configureEngine(e, o, content);
            e.setSceneLoader([&loaded, scene = content / "scenes/game-3d.json"](engine::Engine& eng) {
                engine::SceneFile(eng).loadScene(scene);
                loaded = true;
            });
            e.loadFirstScene();
        } catch (const engine::ContentError& err) {
            std::fprintf(stderr, "lanechase-soak: %s\n", err.what());
            return 3;
        }
        lanechase::Autoplay bot(e);
        std::unique_ptr<lanechase::ReplayPlayer> taps;
        auto tap = [&](const char* path) {
            lanechase::ReplayEvent t;
            t.type = lanechase::ReplayEvent::Type::Tap;
            t.frame = frames;
            t.path = path;
            taps = std::make_unique<lanechase::ReplayPlayer>(
                std::vector<lanechase::ReplayEvent>{t}, "soak",
                [&e](engine::GameObject& object) { return engine::screenPointOf(e, object); });
        };
        bool tapped = false; // the revive dialog shown now was answered
        const long total = static_cast<long>(minutes * 60.0 / kFrame);
        const long every = std::max(1L, static_cast<long>(sampleEvery / kFrame));
        try {
            for (; frames < total; ++frames) {
                if (loaded) {
                    // A fresh scene: the first frame brings up the menus, then the run is launched.
                    e.frame(kFrame);
                    ++frames;
                    if (!launch(e)) throw engine::ContentError("game-3d.json", "Player", "no run to launch");
                    loaded = false;
                    ++runs;
                }
                const bool idle = !taps || taps->finished();
                const bool offered =
                    shown(e, "SaveMe/SaveMeDia/VideoButton") &&
                    engine::screenPointOf(e, *e.scene().find("SaveMe/SaveMeDia/VideoButton"));
                if (idle && offered && !tapped) {
                    // One tap a dialog: the video plays while the dialog is still up.
                    tap("SaveMe/SaveMeDia/VideoButton");
                    tapped = true;
                    ++revives;
                } else if (idle && shown(e, "MenuGroup/GameOver/Buttons/Button_Play") &&
                           engine::screenPointOf(e,
                                                 *e.scene().find("MenuGroup/GameOver/Buttons/Button_Play"))) {
                    tap("MenuGroup/GameOver/Buttons/Button_Play");
                    ++reloads;
                }
                if (!offered) tapped = false;
                if (taps) taps->apply(frames, e, nullptr);
                bot.apply();
                e.frame(kFrame);
                if (frames % every == 0) {
                    curve.push_back(residentMb());
                    std::printf("soak: %6.1f min game time, %7.1f MB resident, %ld runs, %ld revives\n",
                                static_cast<double>(frames) * kFrame / 60.0, curve.back(), runs, revives);
                    std::fflush(stdout);
                }
                if (e.app().quitRequested()) break;
            }
        } catch (const engine::ContentError& err) {
            std::fprintf(stderr, "lanechase-soak: %s\n", err.what());
            status = 3;
        }
    }
    fs::remove_all(data, ec);
    if (curve.size() < 2) {
        std::printf("soak: too short to sample twice\n");
        return status ? status : 1;
    }
    // The first sample after start-up is the baseline; the end is the last sample.
    const double start = curve[1 < curve.size() - 1 ? 1 : 0], end = curve.back();
    double peak = 0;
    for (double mb : curve) peak = std::max(peak, mb);
    std::printf("soak: %.1f min game time, %ld runs, %ld revives, %ld reloads; resident start %.1f MB, "
                "end %.1f MB, peak %.1f MB, growth %.1f MB: %s\n",
                static_cast<double>(frames) * kFrame / 60.0, runs, revives, reloads, start, end, peak,
                end - start, end - start <= kNoiseMb ? "ok" : "GROWS");
    if (status) return status;
    return end - start <= kNoiseMb ? 0 : 1;
}
