#include "app/Monkey.h"
#include "app/GameApp.h"
#include "app/MonkeyScreens.h"
#include "app/Replay.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/render/ScreenPoint.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiTapPoint.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/runner/ControllerScriptCS.h"
#include "game/track/PatchesRandomizerCS.h"

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <unistd.h>
#include <vector>

namespace lanechase {

namespace {

namespace fs = std::filesystem;
using Type = ReplayEvent::Type;

// Every key the game reads, but the back key, which has an action of its own.
constexpr std::array<engine::Key, 14> kKeys{
    engine::Key::W,      engine::Key::A,      engine::Key::S,        engine::Key::D,    engine::Key::Q,
    engine::Key::C,      engine::Key::Up,     engine::Key::Down,     engine::Key::Left, engine::Key::Right,
    engine::Key::Return, engine::Key::PageUp, engine::Key::PageDown, engine::Key::Space};
constexpr int kMostPatches = 3;
constexpr int kMostEnergy = 100;

// The settings-store entries that hold money.
struct Balances {
    int coins = 0;     // the coins of the run under way (or the last one)
    int shopCoins = 0; // what the shop spends
    int total = 0;     // every coin ever banked
};

Balances readBalances(engine::SettingsStore& store) {
    return {store.getInt("coins", 0), store.getInt("shopCoins", 0), store.getInt("Totalcoins", 0)};
}

std::optional<glm::vec2> tapPoint(engine::Engine& e, engine::GameObject& object) {
    if (auto p = engine::widgetTapPoint(object)) return p;
    return engine::screenPointOf(e, object);
}

class Monkey {
public:
    Monkey(const MonkeyOptions& options, fs::path dataDir, MonkeyReport& report)
        : options_(options), dataDir_(std::move(dataDir)), report_(report), rng_(options.seed),
          screens_(monkeyScreens(options.variant)) {
        showing_.resize(screens_.size());
        wasShowing_.resize(screens_.size());
    }

    void run() {
        if (!options_.record.empty() && !recorder_.open(options_.record)) {
            fail(0, "cannot write the record file " + options_.record);
            return;
        }
        while (report_.ok() && (report_.events < options_.events || (player_ && !player_->finished()))) {
            if (!e_ && !startSession()) return;
            step();
        }
        if (e_) e_->store().save();
    }

private:
    bool startSession() {
        e_ = std::make_unique<engine::Engine>();
        e_->log().setSink(nullptr);
        Options o;
        o.variant = options_.variant;
        o.headless = true;
        o.seed = options_.seed + static_cast<unsigned>(report_.sessions);
        o.dataDir = dataDir_.string();
        if (report_.sessions == 0) {
            // Money to spend, so the shop's rules are exercised from the first visit.
            o.prefs.push_back({"shopCoins", false, std::uniform_int_distribution<int>(0, 3000)(rng_), {}});
        }
        const fs::path contentDir = findContentDir();
        const fs::path scene =
            contentDir / "scenes" / (options_.variant == "widget" ? "game-widget.json" : "game-3d.json");
        try {
            configureEngine(*e_, o, contentDir);
            e_->setSceneLoader([this, scene](engine::Engine& eng) {
                engine::SceneFile(eng).loadScene(scene);
                sceneLoaded(eng.scene().objectCount());
            });
            ++report_.sessions;
            sessionLoads_ = 0;
            e_->loadFirstScene();
        } catch (const engine::ContentError& err) {
            fail(frame_, std::string("the game could not start: ") + err.what());
            return false;
        }
        player_.reset();
        balances_ = readBalances(e_->store());
        sessionFrame_ = 0;
        nextAction_ = 0;
        return true;
    }

    void sceneLoaded(std::size_t objects) {
        if (sessionLoads_++ > 0) ++report_.reloads;
        if (!firstLoadObjects_) {
            firstLoadObjects_ = objects;
            return;
        }
        if (objects != *firstLoadObjects_)
            fail(frame_, "a scene reload left " + std::to_string(objects) + " objects, the first load " +
                             std::to_string(*firstLoadObjects_));
    }

    void step() {
        engine::Engine& e = *e_;
        if (sessionFrame_ >= nextAction_ && (!player_ || player_->finished())) nextAction();
        try {
            if (player_) player_->apply(sessionFrame_, e, report_.sessions == 1 ? &recorder_ : nullptr);
        } catch (const engine::ContentError& err) {
            fail(frame_, std::string("the replay path refused an event: ") + err.what());
            return;
        }
        e.frame(1.0f / 60.0f);
        ++report_.frames;
        if (options_.afterFrame) options_.afterFrame(e, frame_);
        check();
        ++frame_;
        ++sessionFrame_;
        if (report_.ok() && e.app().quitRequested()) {
            // The game quit (a back key on a screen that quits): start it again on the same store.
            e.store().save();
            e_.reset();
        }
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    ReplayEvent event(Type type, long frame) {
        ReplayEvent r;
        r.type = type;
        r.frame = frame;
        return r;
    }

    glm::vec2 randomPoint() {
        const auto& s = e_->app().screen;
        return {uniform(0, static_cast<float>(s.width)), uniform(0, static_cast<float>(s.height))};
    }

    // A target on a screen that shows now and that a finger can reach.
    const std::string_view* tapTarget() {
        candidates_.clear();
        for (std::size_t i = 0; i < screens_.size(); ++i) {
            if (!showing_[i]) continue;
            for (const std::string_view& path : screens_[i].taps) {
                engine::GameObject* o = e_->scene().find(path);
                if (o && o->activeInHierarchy() && tapPoint(*e_, *o)) candidates_.push_back(&path);
            }
        }
        return candidates_.empty()
                   ? nullptr
                   : candidates_[static_cast<std::size_t>(pick(static_cast<int>(candidates_.size())))];
    }

    void nextAction() {
        const long f = sessionFrame_;
        std::vector<ReplayEvent> events;
        const int roll = pick(100);
        if (roll < 35) {
            if (const std::string_view* path = tapTarget()) {
                ReplayEvent tap = event(Type::Tap, f);
                tap.path = std::string(*path);
                events.push_back(tap);
                report_.events += 2;
            }
        }
        if (events.empty() && roll < 45) {
            ReplayEvent down = event(Type::Down, f), up = event(Type::Up, f + 1 + pick(3));
            down.point = up.point = randomPoint();
            events = {down, up};
        } else if (events.empty() && roll < 70) {
            // A stroke of a few moves, in any direction and of any length.
            const auto& s = e_->app().screen;
            const float angle = uniform(0, 6.2831853f);
            const float length = uniform(0.02f, 0.5f) * static_cast<float>(s.width);
            const glm::vec2 from = randomPoint(), dir(std::cos(angle), std::sin(angle));
            const int moves = 1 + pick(4);
            events.push_back(event(Type::Down, f));
            events.back().point = from;
            for (int m = 1; m <= moves; ++m) {
                events.push_back(event(Type::Move, f + m));
                events.back().point =
                    from + dir * (length * static_cast<float>(m) / static_cast<float>(moves));
            }
            events.push_back(event(Type::Up, f + moves + 1));
            events.back().point = from + dir * length;
        } else if (events.empty() && roll < 75) {
            static constexpr std::array<glm::vec2, 4> ways{glm::vec2{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
            events.push_back(event(Type::Swipe, f));
            events.back().swipe = ways[static_cast<std::size_t>(pick(4))];
        } else if (events.empty() && roll < 87) {
            const engine::Key key = kKeys[static_cast<std::size_t>(pick(static_cast<int>(kKeys.size())))];
            ReplayEvent down = event(Type::KeyDown, f), up = event(Type::KeyUp, f + 1 + pick(4));
            down.key = up.key = key;
            events = {down, up};
        } else if (events.empty() && roll < 89) {
            ReplayEvent back = event(Type::Key, f);
            back.key = engine::Key::Escape;
            events.push_back(back);
        } else if (events.empty() && roll < 96) {
            events = {event(Type::Pause, f), event(Type::Resume, f + 1 + pick(60))};
        } else if (events.empty()) {
            events.push_back(event(Type::Tilt, f));
            events.back().tilt = uniform(-1, 1);
        }
        for (const ReplayEvent& r : events)
            report_.events += r.type == Type::Swipe ? 3
                              : r.type == Type::Key ? 2
                              : r.type == Type::Tap ? 0
                                                    : 1;
        // Mostly quick fingers; now and then a long look, so runs go on until they end.
        nextAction_ = events.back().frame + (pick(20) == 0 ? 30 + pick(300) : pick(8));
        player_ =
            std::make_unique<ReplayPlayer>(std::move(events), "monkey seed " + std::to_string(options_.seed),
                                           [this](engine::GameObject& o) { return tapPoint(*e_, o); });
    }

    void check() {
        ++report_.checks;
        engine::Scene& scene = e_->scene();
        for (std::size_t i = 0; i < screens_.size(); ++i) {
            wasShowing_[i] = showing_[i];
            // Menus of the 3D interface stay active when hidden: a screen shows when a camera sees it.
            engine::GameObject* o = scene.find(screens_[i].shownWhen);
            showing_[i] = o && o->activeInHierarchy() && tapPoint(*e_, *o);
            if (showing_[i]) ++report_.screenFrames[std::string(screens_[i].name)];
        }

        engine::GameObject* player = scene.find("Player");
        const int patches = patchesOut(player);
        report_.mostPatches = std::max(report_.mostPatches, patches);
        if (patches > kMostPatches) return fail(frame_, std::to_string(patches) + " patches are out");

        const auto* run = player ? player->getComponent<InGameScriptCS>() : nullptr;
        const auto* pickups = player ? player->getComponent<PowerupsMainControllerCS>() : nullptr;
        if (run) {
            report_.mostEnergy = std::max(report_.mostEnergy, run->getCurrentEnergy());
            if (run->getCurrentEnergy() > kMostEnergy)
                return fail(frame_, "the energy is " + std::to_string(run->getCurrentEnergy()));
        }
        checkBalances(run, pickups, player ? player->getComponent<ControllerScriptCS>() : nullptr);
    }

    // Patches are copies of the patch templates the randomizer draws from, out on the road while active.
    int patchesOut(const engine::GameObject* player) const {
        const auto* randomizer = player ? player->getComponent<PatchesRandomizerCS>() : nullptr;
        if (!randomizer) return 0;
        // A copy is named after its template, with "(Clone)" after it.
        auto isPatch = [randomizer](const engine::GameObject& o) {
            std::string_view name = o.name();
            if (name.ends_with("(Clone)")) name.remove_suffix(7);
            if (randomizer->startPatchTemplate && name == randomizer->startPatchTemplate->name()) return true;
            for (const engine::GameObject* t : randomizer->patchesTemplates)
                if (t && name == t->name()) return true;
            return false;
        };
        int n = 0;
        auto count = [&](auto& self, const engine::GameObject& o) -> void {
            if (!o.activeInHierarchy()) return;
            if (isPatch(o)) {
                ++n;
                return;
            }
            for (const auto& child : o.children()) self(self, *child);
        };
        for (const auto& root : e_->scene().roots()) count(count, *root);
        return n;
    }

    bool shopShowing() const {
        for (std::size_t i = 0; i < screens_.size(); ++i)
            if ((showing_[i] || wasShowing_[i]) && screens_[i].name.starts_with("shop")) return true;
        return false;
    }

    // Money moves only as the game's rules move it: coins count the run's pickups (less what a revive
    // or the shop took), the shop's balance grows only by banking a run's coins at its end (the
    // lifetime total grows with it) and shrinks only by a purchase made in the shop. The run's count
    // has no floor: a revive paid with more coins than the run picked up leaves the pickup count
    // below zero, and a power-up bought in the 3D shop takes its price off the run's count as well
    // as the shop's balance. Such a debt is never banked; the other balances are never negative.
    void checkBalances(const InGameScriptCS* run, const PowerupsMainControllerCS* pickups,
                       const ControllerScriptCS* runner) {
        const Balances now = readBalances(e_->store());
        const Balances was = balances_;
        balances_ = now;
        // A revive paid this frame doubled the price after taking the old one off the coins.
        const int paidRevives = runner ? runner->givelifeCount : 0;
        const bool paidARevive =
            paidRevives == paidRevives_ + 1 && was.coins - now.coins == runner->DiamondRange / 2;
        paidRevives_ = paidRevives;
        auto say = [](const char* key, int from, int to) {
            return std::string("\"") + key + "\" went from " + std::to_string(from) + " to " +
                   std::to_string(to);
        };
        const auto everything = [&] {
            return say("coins", was.coins, now.coins) + ", " +
                   say("shopCoins", was.shopCoins, now.shopCoins) + ", " +
                   say("Totalcoins", was.total, now.total);
        };
        const bool counted = (pickups && now.coins == pickups->getCurrencyUnits()) ||
                             (run && now.coins == run->getCurrencyCount());
        const int spent = was.shopCoins - now.shopCoins;
        const bool shopDebt = now.coins == was.coins || (spent > 0 && was.coins - now.coins == spent);
        if ((now.coins < 0 && !shopDebt && !counted) || now.shopCoins < 0 || now.total < 0)
            return fail(frame_, "a balance is negative: " + everything());
        if (now.coins != was.coins && !paidARevive && !counted)
            return fail(frame_, say("coins", was.coins, now.coins) + ", which neither the run's pickups (" +
                                    std::to_string(pickups ? pickups->getCurrencyUnits() : -1) +
                                    ") nor its coin count (" +
                                    std::to_string(run ? run->getCurrencyCount() : -1) + ") explain");
        if (now.total < was.total) return fail(frame_, say("Totalcoins", was.total, now.total));
        const int banked = now.total - was.total;
        if (banked > 0 && banked != now.coins)
            return fail(frame_, say("Totalcoins", was.total, now.total) + " while the run holds " +
                                    std::to_string(now.coins) + " coins");
        const int gained = now.shopCoins - was.shopCoins;
        if (gained > 0 && gained != banked)
            return fail(frame_, say("shopCoins", was.shopCoins, now.shopCoins) + " but " +
                                    std::to_string(banked) + " coins were banked");
        if (gained < 0 && !shopShowing())
            return fail(frame_, say("shopCoins", was.shopCoins, now.shopCoins) + " with no shop open");
    }

    void fail(long frame, std::string what) {
        if (!report_.ok()) return;
        report_.failure = std::move(what);
        report_.failureFrame = frame;
    }

    const MonkeyOptions& options_;
    fs::path dataDir_;
    MonkeyReport& report_;
    std::mt19937 rng_;
    std::span<const MonkeyScreen> screens_;
    std::vector<bool> showing_, wasShowing_;
    std::vector<const std::string_view*> candidates_;
    std::unique_ptr<engine::Engine> e_;
    std::unique_ptr<ReplayPlayer> player_;
    Recorder recorder_;
    Balances balances_;
    int paidRevives_ = 0;
    std::optional<std::size_t> firstLoadObjects_;
    long sessionLoads_ = 0; // scene loads of the session under way
    long frame_ = 0;        // frames over every session
    long sessionFrame_ = 0; // frames of the session under way (the replay's frame numbers)
    long nextAction_ = 0;
};

} // namespace

MonkeyReport runMonkey(const MonkeyOptions& options) {
    MonkeyReport report;
    report.seed = options.seed;
    fs::path dataDir = options.dataDir;
    const bool temporary = dataDir.empty();
    if (temporary)
        dataDir = fs::temp_directory_path() /
                  ("lanechase-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(options.seed));
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir, ec);
    Monkey(options, dataDir, report).run();
    if (temporary) fs::remove_all(dataDir, ec);
    return report;
}

} // namespace lanechase
