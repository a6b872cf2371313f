#pragma once
// The widget variant's game scene, loaded from its file with the game's templates, laid out on a
// portrait phone and driven by taps at the widgets' centres, as a player would press them.
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTapPoint.h"
#include "game/common/GameComponents.h"
#include "game/interface/WidgetMenuScript.h"
#include "game/run/InGameScriptCS.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace widgettest {

inline constexpr float kTick = 0.02f; // one physics tick a frame
inline const std::string kAnchor = "UI Root (2D)/Camera/Anchor/";

struct WidgetScene {
    engine::Engine e;

    explicit WidgetScene(int coins = -1) {
        namespace fs = std::filesystem;
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        const fs::path content = fs::path(LANECHASE_SOURCE_DIR) / "content";
        e.project() = engine::Project::load(content / "project.json");
        e.time().fixedDeltaTime = e.project().fixedDeltaTime;
        e.app().screen.width = 540;
        e.app().screen.height = 960;
        e.app().setHeadless(true);
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        e.templates().setLoader([this, content](std::string_view name) {
            return engine::SceneFile(e).loadTemplate(content / "templates" / (std::string(name) + ".json"));
        });
        if (coins >= 0) e.store().setInt("coins", coins);
        // A returning player: the policy notice was acknowledged on an earlier launch.
        e.store().setInt("Policy", 1);
        const fs::path scene = content / "scenes" / "game-widget.json";
        e.setSceneLoader([scene](engine::Engine& eng) { engine::SceneFile(eng).loadScene(scene); });
        engine::SceneFile(e).loadScene(scene);
        frames(2);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kTick);
    }
    engine::GameObject& object(std::string_view path) {
        engine::GameObject* o = e.scene().find(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    // Below "UI Root (2D)/Camera/Anchor/".
    engine::GameObject& ui(std::string_view path) { return object(kAnchor + std::string(path)); }
    bool shown(std::string_view path) { return ui(path).activeInHierarchy(); }
    const std::string& text(std::string_view path) { return ui(path).getComponent<engine::UiLabel>()->text; }
    // A finger press and release at the centre of a shown widget.
    void tap(std::string_view path) {
        const auto at = engine::widgetTapPoint(ui(path));
        if (!at) throw std::runtime_error("not a shown widget: " + std::string(path));
        e.input().pointerDown(*at);
        frames(1);
        e.input().pointerUp(*at);
        frames(1);
    }
    lanechase::WidgetMenuScript& menus() {
        return *object("UI Root (2D)").getComponent<lanechase::WidgetMenuScript>();
    }
    lanechase::InGameScriptCS& run() { return *object("Player").getComponent<lanechase::InGameScriptCS>(); }
};

} // namespace widgettest
