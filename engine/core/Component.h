#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Collider;
class Component;
class Engine;
class GameObject;
class Scene;
class Transform;
struct Collision;

enum class GuiPass { Layout, Repaint };

// The per-tick hooks a class overrides; the scene runs each phase over only those components.
enum Hook : std::uint32_t {
    HookFixedUpdate = 1u << 0,
    HookUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookGui = 1u << 3,
    HookApplicationPause = 1u << 4,
    HookAll = (1u << 5) - 1,
};

// A hook is overridden when the member it names is no longer the base class's own.
template <class Fixed, class Upd, class Late, class Gui, class Pause>
constexpr std::uint32_t overriddenHooks(Fixed, Upd, Late, Gui, Pause) {
    using Base = Component;
    std::uint32_t m = 0;
    if (!std::is_same_v<Fixed, void (Base::*)()>) m |= HookFixedUpdate;
    if (!std::is_same_v<Upd, void (Base::*)()>) m |= HookUpdate;
    if (!std::is_same_v<Late, void (Base::*)()>) m |= HookLateUpdate;
    if (!std::is_same_v<Gui, void (Base::*)(GuiPass)>) m |= HookGui;
    if (!std::is_same_v<Pause, void (Base::*)(bool)>) m |= HookApplicationPause;
    return m;
}

// Declares the component's registered name and its clone; put it first in a component class.
#define ENGINE_COMPONENT(Class)                                                                              \
public:                                                                                                      \
    static constexpr const char* kTypeName = #Class;                                                         \
    const char* typeName() const override {                                                                  \
        return kTypeName;                                                                                    \
    }                                                                                                        \
    std::unique_ptr<::engine::Component> clone() const override {                                            \
        return std::make_unique<Class>(*this);                                                               \
    }                                                                                                        \
    std::uint32_t hooks() const override {                                                                   \
        return ::engine::overriddenHooks(&Class::fixedUpdate, &Class::update, &Class::lateUpdate,            \
                                         &Class::onGUI, &Class::onApplicationPause);                         \
    }

// The base of every component. The scene calls the hooks; see engine/core/ORDER.md for when.
class Component {
public:
    Component() = default;
    // Copies configuration (for instantiate); the copy starts life fresh: no owner, no routines.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual const char* typeName() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual void reflect(Fields&) {}
    // The tick hooks this class overrides (ENGINE_COMPONENT fills it in; every hook otherwise).
    virtual std::uint32_t hooks() const { return HookAll; }

    // Lifecycle.
    // When the component joins a live scene (loaded, instantiated or added), before any awake of
    // that tree and whether or not its object is active: the place to build what a first
    // activation during play would otherwise build then. Other components may not be awake yet.
    virtual void prepare() {}
    virtual void awake() {}
    virtual void start() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI(GuiPass) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onApplicationPause(bool) {}
    virtual void onDestroy() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    bool hasOwner() const { return owner_ != nullptr; }
    // Destroyed this frame (alone or with its object); freed at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    // Components on the same object.
    template <class T> T* getComponent() const;

    // Timed routines, owned by this component: they end when it is destroyed or its object is
    // deactivated. A routine runs to its first wait inside startRoutine.
    void startRoutine(Routine routine, std::string_view name = {});
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    int runningRoutines() const;

    // Delayed calls by method name, through the table filled by defineMethod.
    void defineMethod(std::string_view name, std::function<void()> method);
    void invoke(std::string_view name, float delaySeconds);
    void invokeRepeating(std::string_view name, float delaySeconds, float rateSeconds);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    // Calls a defined method now (false when it is not defined).
    bool callMethod(std::string_view name);

    void debugLog(std::string_view line) const;

private:
    friend class Scene;
    friend class GameObject;
    int findMethod(std::string_view name) const;

    bool enabled_ = true;
    GameObject* owner_ = nullptr;
    std::int64_t sequence_ = 0; // creation order within the scene, breaks execution-order ties
    int order_ = 0;             // the class's execution order from the registry
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // onEnable was delivered and onDisable not yet
    bool destroyed_ = false;
    std::uint32_t hooks_ = HookAll; // hooks(), read once when it joins a scene
    struct Method {
        std::string name;
        std::function<void()> call;
    };
    std::vector<Method> methods_;
};

} // namespace engine
