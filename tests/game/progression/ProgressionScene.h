#pragma once
// The progression controllers on "Player" beside a small "MenuGroup" (pause, missions and
// achievements texts) and "HUDMainGroup" (the mission notice), with the lists given as text.
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/common/GameComponents.h"
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace progressiontest {

inline std::filesystem::path fixture() {
    return std::filesystem::path(LANECHASE_SOURCE_DIR) /
           "tests/game/progression/fixtures/progression-menus.json";
}

// Three lines per entry, joined with line feeds and none after the last.
struct Goal {
    std::string description;
    int count;
    std::string type;
};
inline std::string listText(const std::vector<Goal>& goals) {
    std::string text;
    for (const Goal& g : goals) {
        if (!text.empty()) text += '\n';
        text += g.description + '\n' + std::to_string(g.count) + '\n' + g.type;
    }
    return text;
}

struct ProgressionScene {
    engine::Engine e;

    ProgressionScene() {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
        e.setSceneLoader([](engine::Engine& eng) { engine::SceneFile(eng).loadScene(fixture()); });
    }

    void setMissions(const std::vector<Goal>& goals) { e.texts().put("MissionsList", listText(goals)); }
    void setAchievements(const std::vector<Goal>& goals) {
        e.texts().put("GlobalAchievementsList", listText(goals));
    }

    // Builds the scene (again, as a new game scene would be) and runs its creation steps.
    void launch() {
        if (e.scene().find("Player")) {
            e.app().loadScene(0);
            e.frame(0.02f);
        } else {
            e.loadFirstScene();
        }
        e.frame(0.02f);
    }

    lanechase::MissionsControllerCS& missions() {
        return *e.scene().find("Player")->getComponent<lanechase::MissionsControllerCS>();
    }
    lanechase::GlobalAchievementControllerCS& achievements() {
        return *e.scene().find("Player")->getComponent<lanechase::GlobalAchievementControllerCS>();
    }
    const std::string& text(std::string_view path) {
        return e.scene().find(path)->getComponent<engine::TextMesh>()->text;
    }
    int stored(std::string_view key) { return e.store().getInt(key, -100); }
    int logCount(std::string_view text) const {
        int n = 0;
        for (const std::string& l : e.log().captured())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

} // namespace progressiontest
