#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace testsupport {

// Writes every lifecycle call it receives to the debug log as "<label>.<hook>", so tests can
// assert on the sequence with engine.log().captured().
class Journal : public engine::Component {
    ENGINE_COMPONENT(Journal)
public:
    std::string label = "j";
    bool logTicks = false;
    void reflect(engine::Fields& f) override {
        f("label", label);
        f("logTicks", logTicks);
    }
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void fixedUpdate() override {
        if (logTicks) note("fixed");
    }
    void update() override {
        if (logTicks) note("update");
    }
    void lateUpdate() override {
        if (logTicks) note("late");
    }
    void onDestroy() override { note("destroy"); }
    void note(const char* what) { debugLog(label + "." + what); }
};

// The same, registered under another name and execution order.
class EarlyJournal : public Journal {
public:
    static constexpr const char* kTypeName = "EarlyJournal";
    const char* typeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> clone() const override {
        return std::make_unique<EarlyJournal>(*this);
    }
};

inline std::vector<std::string> linesWithPrefix(const engine::Engine& e, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : e.log().captured())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// An engine with its log captured and silenced.
inline void quiet(engine::Engine& e) {
    e.log().setSink(nullptr);
    e.log().setCapture(true);
}

} // namespace testsupport
