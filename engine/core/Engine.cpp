/*
 * Owns the game's services and drives them one frame at a time. Each frame adds the scaled delta
 * to two clocks: accumulator_, which fixedSteps spends in whole ticks, and frameClock_, which
 * gives the time seen by the per-frame phases. A requested scene reload waits until the end of the
 * frame, when the update phases are over.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/SettingsStore.h"

#include <cmath>

namespace engine {

// Members are built in declaration order, so PhysicsWorld receives this engine before scene_
// exists.
Engine::Engine()
    : store_(std::make_unique<SettingsStore>()), templates_(std::make_unique<TemplateLibrary>()),
      physics_(std::make_unique<PhysicsWorld>(*this)), scene_(std::make_unique<Scene>(*this)) {}

Engine::~Engine() {
    // Components unregister from the services while the services still exist.
    scene_->clear();
    scene_.reset();
    systems_.clear();
}

System& Engine::addSystem(std::unique_ptr<System> system) {
    systems_.push_back(std::move(system));
    return *systems_.back();
}

void Engine::loadFirstScene() {
    if (!sceneLoader_) return;
    scene_->beginBatch();
    sceneLoader_(*this);
    scene_->endBatch();
}

template <class F> void Engine::eachSystem(F&& call) {
    // By index: a system may be added while the systems run (a component asking for one the first time).
    for (std::size_t i = 0; i < systems_.size(); ++i) call(*systems_[i]);
}

void Engine::fixedSteps() {
    const double step = time_.fixedDeltaTime;
    int ticks = 0;
    // The small margin lets a tick run when rounding has left the accumulator a hair short of a
    // full step.
    while (accumulator_ + 1e-9 >= step) {
        if (ticks == time_.maxTicksPerFrame) {
            // At the tick limit the backlog is dropped and only the part below one step is kept:
            // with a step of 0.02 and 0.05 waiting, 0.01 stays.
            accumulator_ = std::fmod(accumulator_, step);
            break;
        }
        accumulator_ -= step;
        ++ticks;
        ++time_.fixedTickCount;
        time_.inFixedStep = true;
        // Computed from the tick count rather than summed, so rounding errors do not build up.
        time_.time = static_cast<float>(static_cast<double>(time_.fixedTickCount) * step);
        time_.deltaTime = time_.fixedDeltaTime;
        scene_->fixedUpdate();
        scene_->resumeRoutines(WaitKind::FixedUpdate);
        physics_->step();
        eachSystem([](System& s) { s.afterFixedUpdate(); });
        time_.inFixedStep = false;
    }
}

void Engine::frame(float unscaledDelta) {
    const float scaled = unscaledDelta * time_.timeScale;
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaledDelta;
    time_.unscaledTime += unscaledDelta;
    time_.realtimeSinceStartup += unscaledDelta;
    frameClock_ += scaled;
    accumulator_ += scaled;

    eachSystem([](System& s) { s.frameBegin(); });
    fixedSteps();

    // Fixed ticks overwrite time and deltaTime, so the frame's own values are set again before
    // update.
    time_.time = static_cast<float>(frameClock_);
    time_.deltaTime = scaled;
    scene_->update();
    scene_->resumeRoutines(WaitKind::NextFrame);
    scene_->runDelayedCalls();
    scene_->lateUpdate();
    eachSystem([](System& s) { s.render(); });
    for (GuiPass pass : {GuiPass::Layout, GuiPass::Repaint}) {
        scene_->gui(pass);
        eachSystem([pass](System& s) { s.gui(pass); });
    }
    scene_->resumeRoutines(WaitKind::EndOfFrame);
    scene_->flushDestroyed();
    eachSystem([](System& s) { s.frameEnd(); });
    input_.endFrame();
    reloadIfRequested();
}

void Engine::reloadIfRequested() {
    const int index = app_.pendingScene();
    if (index < 0) return;
    // Cleared before the load, so a request made while the scene is being built is kept for the
    // next frame.
    app_.clearPendingScene();
    // Only scene 0 exists: the scene given at start.
    scene_->clear();
    loadFirstScene();
}

void Engine::notifyApplicationPause(bool paused) {
    scene_->notifyApplicationPause(paused);
}

} // namespace engine
