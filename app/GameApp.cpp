/*
 * Turns parsed options into a configured engine and runs its frame loop. Configuration comes
 * first: paths, screen size, project settings, services, component types, stored settings, then
 * loaders for templates and the scene. The scene itself is read only when the loop's owner asks
 * for it, so everything it needs is registered by then. In each frame, input from the window, a
 * replay and the built-in player is fed in before the engine steps, and presenting and sampling
 * follow. The run ends at a frame limit or a quit request, and content errors become an exit code.
 */
#include "app/GameApp.h"
#include "app/Autoplay.h"
#include "app/Replay.h"
#include "app/Watch.h"
#include "app/WindowDriver.h"
#include "engine/ads/AdNetwork.h"
#include "engine/app/EngineComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderError.h"
#include "engine/render/ScreenPoint.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTapPoint.h"
#include "game/common/GameComponents.h"
#include "game/interface/MenuScriptCS.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/run/InGameScriptCS.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace lanechase {

namespace fs = std::filesystem;

// An environment variable that is set but empty counts as unset. The working directory is accepted
// only if it holds content/project.json; the last choice, the source tree, is returned without a
// check.
fs::path findContentDir() {
    if (const char* env = std::getenv("LANECHASE_CONTENT"); env && *env) return env;
    if (fs::exists("content/project.json")) return fs::absolute("content");
    return fs::path(LANECHASE_SOURCE_DIR) / "content";
}

// Tries XDG_DATA_HOME, then HOME, then the system's temporary directory, skipping empty values as
// well as unset ones.
fs::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "lanechase";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/lanechase";
    return fs::temp_directory_path() / "lanechase";
}

namespace {

// A relative scene path is tried from the working directory first, then beside the content folder,
// so content/scenes/game-3d.json can be found from elsewhere. If neither exists, the path comes
// back as given.
fs::path scenePath(const Options& o, const fs::path& contentDir) {
    if (o.scene.empty())
        return contentDir / "scenes" / (o.variant == "widget" ? "game-widget.json" : "game-3d.json");
    fs::path p = o.scene;
    if (p.is_relative() && !fs::exists(p) && fs::exists(contentDir.parent_path() / p))
        return contentDir.parent_path() / p;
    return p;
}

} // namespace

void configureEngine(engine::Engine& e, const Options& o, const fs::path& contentDir) {
    auto& app = e.app();
    app.setHeadless(o.headless);
    app.setEditor(o.editor);
    app.setContentDir(contentDir.string());
    e.texts().setFolder(contentDir / "text");
    const fs::path dataDir = o.dataDir.empty() ? defaultDataDir() : fs::path(o.dataDir);
    app.setDataDir(dataDir.string());
    // Width and height fall back separately: offscreen, a width of 720 alone gives 720 by 1920.
    // Both default sizes are 9:16 portrait.
    if (o.headless || o.offscreen) {
        app.screen.width = o.width > 0 ? o.width : 1080;
        app.screen.height = o.height > 0 ? o.height : 1920;
    } else {
        app.screen.width = o.width > 0 ? o.width : 540;
        app.screen.height = o.height > 0 ? o.height : 960;
    }
    // This tests whether a seed was given, not its value, so a seed of 0 is forced too.
    if (o.seed) e.random().forceSeed(*o.seed);

    e.project() = engine::Project::load(contentDir / "project.json");
    // Autoplay counts its plans in these steps: its 75 ticks make a second and a half at a step of
    // 0.02.
    e.time().fixedDeltaTime = e.project().fixedDeltaTime;

    // The services take part in the loop in this order: tweens move things before anything reads
    // them, audio follows its sources at the end of the frame.
    e.addSystem(std::make_unique<engine::TweenSystem>(e));
    e.addSystem(std::make_unique<engine::AudioSystem>(e));
    // The ads draw with the GUI's widgets, so they come before it; --ads fixes every video's outcome.
    engine::AdNetworkSettings ads;
    // Text that parses to no outcome falls back to Natural instead of stopping start-up.
    ads.outcome = engine::parseAdOutcome(o.ads).value_or(engine::AdOutcome::Natural);
    e.addSystem(std::make_unique<engine::AdNetwork>(e, std::move(ads)));
    engine::guiSystem(e); // last: it draws the immediate-mode GUI over everything

    engine::registerEngineComponents(e.registry());
    registerGameComponents(e.registry());

    // With an error code passed in, a directory that can't be created doesn't throw; runGame
    // catches only ContentError around this call.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    e.store().open(dataDir / "settings.db", e.log());
    // Applied after the store is opened, so these values replace stored ones under the same keys;
    // the save below keeps them for later runs.
    for (const auto& p : o.prefs) {
        if (p.isString)
            e.store().setString(p.key, p.text);
        else
            e.store().setInt(p.key, p.intValue);
    }
    if (!o.prefs.empty()) e.store().save();

    const fs::path templates = contentDir / "templates";
    // The loader outlives this function, so it holds its own copy of the folder path, while the
    // engine is held by reference. A name with no file yields null, not an error.
    e.templates().setLoader([&e, templates](std::string_view name) -> std::unique_ptr<engine::GameObject> {
        const fs::path file = templates / (std::string(name) + ".json");
        if (!fs::exists(file)) return nullptr;
        return engine::SceneFile(e).loadTemplate(file);
    });
    const fs::path scene = scenePath(o, contentDir);
    e.setSceneLoader([scene](engine::Engine& eng) { engine::SceneFile(eng).loadScene(scene); });
}

// Fails only when there is no Player or it has no InGameScriptCS. The widget menu is looked for
// only when no MenuScriptCS is registered, and finding neither menu still counts as a launch.
bool launchRun(engine::Engine& e) {
    engine::GameObject* player = e.scene().find("Player");
    auto* run = player ? player->getComponent<InGameScriptCS>() : nullptr;
    if (!run) return false;
    run->launchGame();
    if (auto* menus = MenuScriptCS::_share) {
        menus->CloseMenu(static_cast<int>(MenuScriptCS::MenuIDs::MainMenu));
        menus->setMenuScriptStatus(false);
    } else if (engine::GameObject* ui = e.scene().find("UI Root (2D)")) {
        if (auto* widgets = ui->getComponent<WidgetMenuScript>()) {
            widgets->CloseMenu(WidgetMenuScript::WidgetMenus::MainMenu);
            widgets->WidgetMenuScriptEnabled(false);
        }
    }
    return true;
}

// Returns 0 after a normal run, help or version, 1 when rendering can't be set up, 2 when the log
// or record file can't be opened, and 3 on a content error.
int runGame(const Options& o) {
    if (o.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("lanechase %s\n", LANECHASE_VERSION);
        return 0;
    }
    // Declared before the window, replay and autoplay so that it is destroyed after them; Autoplay
    // keeps a reference to it.
    engine::Engine e;
    if (!o.logFile.empty() && !e.log().openFile(o.logFile)) {
        std::fprintf(stderr, "lanechase: cannot write the log file %s\n", o.logFile.c_str());
        return 2;
    }
    try {
        configureEngine(e, o, findContentDir());
        // Headless, frames advance by --frame-dt and nothing is drawn; otherwise a window (or an
        // offscreen context) draws them.
        std::unique_ptr<WindowDriver> window;
        if (!o.headless) {
            try {
                window = std::make_unique<WindowDriver>(e, o);
            } catch (const engine::GlContextError& err) {
                std::fprintf(stderr, "lanechase: cannot render: %s\n", err.what());
                return 1;
            } catch (const engine::RenderError& err) {
                std::fprintf(stderr, "lanechase: cannot render: %s\n", err.what());
                return 1;
            }
        }
        std::unique_ptr<ReplayPlayer> replay;
        std::unique_ptr<Autoplay> autoplay;
        if (o.autoplay) autoplay = std::make_unique<Autoplay>(e);
        if (!o.replay.empty())
            replay = std::make_unique<ReplayPlayer>(parseReplay(o.replay), o.replay,
                                                    [&e](engine::GameObject& object) {
                                                        // A widget's own tap point wins; other objects fall
                                                        // back to their point on the screen.
                                                        if (auto p = engine::widgetTapPoint(object)) return p;
                                                        return engine::screenPointOf(e, object);
                                                    });
        Recorder recorder;
        if (!o.record.empty() && !recorder.open(o.record)) {
            std::fprintf(stderr, "lanechase: cannot write the record file %s\n", o.record.c_str());
            return 2;
        }
        Recorder* record = o.record.empty() ? nullptr : &recorder;
        const Watch watch(o.watches);
        e.loadFirstScene();
        // A negative frame count runs until a quit is requested; 0 loads the scene but steps no
        // frame.
        for (long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
            if (window) window->pollEvents(frame, record);
            if (replay) replay->apply(frame, e, record);
            // Called exactly once per frame, because a stroke is spread over successive calls:
            // down, then moved and lifted, then a pause.
            if (autoplay) autoplay->apply();
            for (const ScreenshotRequest& shot : o.screenshots)
                if (shot.frame == frame) e.app().captureScreenshot(shot.file);
            e.frame(window ? window->frameDelta() : o.frameDt);
            if (window) window->present();
            // Sampled after the step, so values are those the frame left behind. An interval of 10
            // prints frames 0, 10 and 20; it must not be zero when there are watches.
            if (!watch.empty() && frame % o.watchEvery == 0) std::cout << watch.sample(frame, e) << '\n';
            if (o.launch && frame == 0) {
                // Start-up has brought up the menu layer; launch as the tap-to-play button does.
                if (!launchRun(e))
                    throw engine::ContentError(scenePath(o, findContentDir()).string(), "Player",
                                               "no InGameScriptCS to launch (--launch)");
            }
            // Checked last, so the frame that asks to quit is still presented and sampled.
            if (e.app().quitRequested()) break;
        }
        std::cout.flush();
        e.store().save();
    } catch (const engine::ContentError& err) {
        std::fprintf(stderr, "lanechase: %s\n", err.what());
        return 3;
    }
    return 0;
}

} // namespace lanechase
