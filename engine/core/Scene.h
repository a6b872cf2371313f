#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// The live scene: owns the root objects, keeps every live component in execution order, runs the
// lifecycle, the routines and the delayed calls. Destruction is deferred to the end of the frame.
class Scene {
public:
    explicit Scene(Engine& engine);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return engine_; }

    // Objects.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Adds a built tree (from a scene file or a clone) as a root or under `parent`, and brings it
    // to life: awake and onEnable now, in execution order; start before its first tick.
    GameObject& adopt(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);
    // Clones any object or template; references inside the copied tree point into the copy.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // Marks for destruction at the end of the frame (objects: with their children).
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Destroys everything now (scene reload and shutdown).
    void clear();

    // Lookups, in scene order. A scene path is "Root/Child/Name"; names may hold spaces. Paths find
    // inactive objects too, and objects destroyed this frame until the frame ends.
    GameObject* find(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    std::size_t objectCount() const;
    std::size_t componentCount() const { return live_.size() + pendingLive_.size(); }

    // While a batch is open (scene load), adopted trees wait and wake together in execution order.
    void beginBatch();
    void endBatch();

    // The loop phases, in the order the engine calls them (see ORDER.md).
    void runStarts();
    void fixedUpdate();
    void resumeRoutines(WaitKind kind);
    void update();
    void runDelayedCalls();
    void lateUpdate();
    void gui(GuiPass pass);
    void notifyApplicationPause(bool paused);
    void flushDestroyed();

    // Used by Component.
    void startRoutine(Component& owner, Routine routine, std::string_view name);
    void stopRoutine(Component& owner, std::string_view name);
    void stopAllRoutines(Component& owner);
    int routineCount(const Component& owner) const;
    void invoke(Component& owner, int method, std::string_view name, float delay, float rate);
    void cancelInvoke(Component& owner, std::string_view name);
    void cancelAllInvokes(Component& owner);
    bool isInvoking(const Component& owner, std::string_view name) const;

    // Used by GameObject and Component when activity changes on a live object.
    void onAttached(Component& c);
    void onActivityChanged(GameObject& object, bool wasActive);
    void onComponentEnabledChanged(Component& c);

private:
    friend class GameObject;
    struct RoutineEntry {
        Component* owner = nullptr;
        std::uint64_t nameHash = 0;
        std::unique_ptr<RoutineRoot> root;
        bool dead = false;
    };
    struct DelayedCall {
        Component* owner = nullptr;
        std::uint64_t nameHash = 0;
        int method = -1;
        double due = 0;
        float rate = -1; // negative: once
        bool dead = false;
    };

    // The per-tick phases, each with its own list of the components whose class overrides the hook.
    enum Phase {
        PhaseFixedUpdate,
        PhaseUpdate,
        PhaseLateUpdate,
        PhaseGui,
        PhaseApplicationPause,
        PhaseCount
    };

    static bool byOrder(const Component* a, const Component* b);
    static void mergeSorted(std::vector<Component*>& list, const std::vector<Component*>& fresh,
                            std::uint32_t hook);
    void collectComponents(GameObject& o, std::vector<Component*>& out);
    void wake(Component& c);
    void enableIfActive(Component& c);
    void disable(Component& c);
    void insertLive(Component& c);
    void mergePending();
    void killRoutine(RoutineEntry& e);
    void destroyNow(GameObject& o);
    std::unique_ptr<GameObject> detach(GameObject& o);
    template <class F> void dispatch(Phase phase, F&& call);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> live_;                           // execution order, then creation order
    std::vector<Component*> pendingLive_;                    // joined at the next phase boundary
    std::array<std::vector<Component*>, PhaseCount> phases_; // live components per hook, same order
    std::vector<Component*> unstarted_;                      // live components still waiting for start
    bool startsDue_ = false; // something may have become ready to start since the last look
    std::vector<Component*> batch_;
    bool batching_ = false;
    std::int64_t nextSequence_ = 0;
    std::vector<RoutineEntry> routines_;
    std::vector<std::unique_ptr<RoutineRoot>> spareRoots_;
    RoutineRoot* running_ = nullptr; // the routine executing right now
    std::vector<DelayedCall> delayed_;
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    std::vector<GameObject*> flushTops_; // scratch lists of flushDestroyed, kept for their capacity
    std::vector<Component*> flushComponents_;
};

std::uint64_t hashName(std::string_view name);

// A deep copy outside any scene; references inside the copied tree point into the copy.
std::unique_ptr<GameObject> cloneObject(const GameObject& original);

} // namespace engine
