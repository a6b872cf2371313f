#pragma once
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/System.h"
#include "engine/core/TextResources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class PhysicsWorld;
class Scene;
class SettingsStore;
class TemplateLibrary;

// One running game: the services every component reaches through engine(), and the frame loop.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    const Log& log() const { return log_; }
    Input& input() { return input_; }
    Application& app() { return app_; }
    SettingsStore& store() { return *store_; }
    Scene& scene() { return *scene_; }
    ComponentRegistry& registry() { return registry_; }
    Project& project() { return project_; }
    TemplateLibrary& templates() { return *templates_; }
    PhysicsWorld& physics() { return *physics_; }
    TextResources& texts() { return texts_; }

    // Systems take part in the loop in the order they were added.
    System& addSystem(std::unique_ptr<System> system);
    template <class T> T* findSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // What builds scene 0 (and rebuilds it on reload).
    void setSceneLoader(std::function<void(Engine&)> loader) { sceneLoader_ = std::move(loader); }
    void loadFirstScene();

    // One frame of the loop with the given unscaled delta (seconds). See ORDER.md.
    void frame(float unscaledDelta);
    // The application was sent to the background (true) or came back (false).
    void notifyApplicationPause(bool paused);

private:
    void fixedSteps();
    template <class F> void eachSystem(F&& call);
    void reloadIfRequested();

    Time time_;
    Random random_;
    Log log_;
    Input input_;
    Application app_;
    ComponentRegistry registry_;
    Project project_;
    TextResources texts_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unique_ptr<Scene> scene_;
    std::function<void(Engine&)> sceneLoader_;
    double accumulator_ = 0;
    double frameClock_ = 0; // scaled game time at frame ticks
};

} // namespace engine
