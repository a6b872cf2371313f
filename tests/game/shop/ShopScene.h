/*
 * Runs the engine inside the test process and drives it with pointer and key events, each followed
 * by frames that let the game react. SetUp() prepares only the log and an empty data folder, so a
 * test must call load() before it uses shop, menu or run, which are null until then. openPage()
 * then opens the shop and taps a button on its home page. From there the tests address objects by
 * path and read back their heights, texts, active flags and stored settings.
 */
#pragma once
// The game's own scene with its shop, loaded headless, opened from the main menu as a player would.
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ScreenPoint.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/interface/MenuScriptCS.h"
#include "game/launch/Launcher.h"
#include "game/run/InGameScriptCS.h"
#include "game/shop/ShopScriptCS.h"
#include "game/track/ElementsGeneratorCS.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <utility>

namespace shoptest {

namespace fs = std::filesystem;
using Page = lanechase::ShopScriptCS::ShopMenus;

// Seconds per frame, so 50 frames make one second of game time.
constexpr float kFrame = 0.02f;

inline int pageId(Page p) {
    return static_cast<int>(p);
}

// A reflected field of a component, by its name.
template <class T> T& field(engine::Component& c, std::string_view name) {
    // The component lists its fields by name with an untyped pointer. T must be exactly the
    // field's own type, since the cast cannot check it.
    engine::FieldList fields;
    c.reflect(fields);
    const engine::FieldRef* f = fields.find(name);
    EXPECT_NE(f, nullptr) << name;
    return *static_cast<T*>(f->ptr);
}

struct ShopScene : ::testing::Test {
    engine::Engine e;
    fs::path data;
    lanechase::ShopScriptCS* shop = nullptr;
    lanechase::MenuScriptCS* menu = nullptr;
    lanechase::InGameScriptCS* run = nullptr;

    void SetUp() override {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        // The process id keeps test processes that run at the same time out of each other's
        // settings.
        data = fs::temp_directory_path() / ("lanechase-shop-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    // Stored settings are written before the scene is built, as --pref does.
    void load(int shopCoins = 0, std::initializer_list<std::pair<const char*, int>> prefs = {}) {
        lanechase::Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.width = 1080;
        o.height = 1920;
        lanechase::configureEngine(e, o, fs::path(LANECHASE_SOURCE_DIR) / "content");
        // The store is filled after configureEngine() has set the engine up and before the scene
        // loads, because items read their settings at creation. A level stored later would not
        // show in its label.
        e.store().setInt("shopCoins", shopCoins);
        for (const auto& [key, value] : prefs) e.store().setInt(key, value);
        e.loadFirstScene();
        // Adds a Launcher object only when the scene does not bring its own.
        if (!e.scene().find("Launcher"))
            e.scene().createObject("Launcher").addComponent<lanechase::Launcher>();
        engine::GameObject* player = e.scene().find("Player");
        ASSERT_NE(player, nullptr);
        auto* elements = player->getComponent<lanechase::ElementsGeneratorCS>();
        ASSERT_NE(elements, nullptr);
        // Without templates the track has no obstacles, power-ups or coins to place, so the run
        // does not disturb the coin counts the tests compare.
        elements->obstacleTemplates.clear();
        elements->powerupTemplates.clear();
        elements->currencyTemplate = nullptr;
        run = player->getComponent<lanechase::InGameScriptCS>();
        menu = object("MenuGroup").getComponent<lanechase::MenuScriptCS>();
        shop = object("MenuGroup/Shop").getComponent<lanechase::ShopScriptCS>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(shop, nullptr);
        engine::GameObject& main = object("MenuGroup/MainMenu");
        // The intro shows the main menu a little after the scene starts.
        for (int i = 0; i < 300 && !main.activeSelf(); ++i) frames(1);
        // The wait is limited to 300 frames, or 6 seconds of game time, so a menu that does not
        // appear fails here instead of looping forever.
        ASSERT_TRUE(main.activeSelf());
        ASSERT_EQ(main.transform().position().y, 0.0f);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = e.scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    template <class T> T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    std::string text(const std::string& path) { return component<engine::TextMesh>(path).text; }
    float heightOf(const std::string& path) { return object(path).transform().position().y; }
    float localHeightOf(const std::string& path) { return object(path).transform().localPosition().y; }
    bool shown(const std::string& path) { return object(path).activeSelf(); }
    // Gives the object's place on the screen. If it has none, the test fails and the point (-1,
    // -1) is returned, so the caller still gets a value.
    glm::vec2 pointOf(const std::string& path) {
        const auto point = engine::screenPointOf(e, object(path));
        EXPECT_TRUE(point.has_value()) << path << " is not on the screen";
        return point.value_or(glm::vec2(-1));
    }
    // A finger on the screen: down, a frame held, up, and a frame after.
    void tapAt(glm::vec2 point) {
        e.input().pointerDown(point);
        frames(2);
        e.input().pointerUp(point);
        frames(2);
    }
    void tap(const std::string& path) { tapAt(pointOf(path)); }
    void backKey() {
        e.input().keyDown(engine::Key::Escape);
        frames(1);
        e.input().keyUp(engine::Key::Escape);
        frames(2);
    }
    // What the main menu's Shop button does: its menu goes away and the shop takes the input.
    void openShop() {
        // Calls the two scripts directly, so the shop's tests do not depend on how the main menu
        // handles a tap. The menu script is switched off last, after it has closed its own page.
        menu->CloseMenu(static_cast<int>(lanechase::MenuScriptCS::MenuIDs::MainMenu));
        shop->setShopScriptEnabled(true);
        shop->ShowMenu(pageId(Page::ShopHome));
        menu->setMenuScriptStatus(false);
        frames(1);
        ASSERT_EQ(shop->getCurrentMenu(), pageId(Page::ShopHome));
    }
    void openPage(Page page, const char* button) {
        openShop();
        // A real tap on the home page, so the shop's own page change is exercised on the way to
        // every item.
        tap(std::string("MenuGroup/Shop/ShopHome/Buttons/") + button);
        ASSERT_EQ(shop->getCurrentMenu(), pageId(page));
    }
    bool logged(std::string_view line) {
        // Searches everything captured since SetUp() for a line that contains the text, so a
        // message from scene creation counts as well as one from the last tap.
        const auto& lines = e.log().captured();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(line) != std::string::npos; });
    }
    // Tells whether the key exists at all, whatever its value or type.
    bool stored(const std::string& key) { return e.store().value(key).has_value(); }
};

} // namespace shoptest
