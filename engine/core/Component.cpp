/*
 * Passes a component's requests on to its owner and the owner's scene, which runs the routines and
 * delayed calls, while the table of named methods stays in the component. The scheduling calls do
 * nothing without an owner or a scene. The transform, scene and engine accessors make no such
 * check and need an attached component. A method has to be defined before it is invoked, because
 * the scene is handed its index in the table.
 */
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

Scene& Component::scene() const {
    return *owner_->scene();
}

Engine& Component::engine() const {
    return owner_->scene()->engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Changed before the scene is told, so isActiveAndEnabled already gives the new answer during
    // the notification.
    enabled_ = on;
    if (owner_ && owner_->scene()) owner_->scene()->onComponentEnabledChanged(*this);
}

void Component::startRoutine(Routine routine, std::string_view name) {
    if (!owner_ || !owner_->scene() || !routine.valid()) return;
    // A routine cannot start on an inactive object.
    if (!owner_->activeInHierarchy() || destroyed_) return;
    owner_->scene()->startRoutine(*this, std::move(routine), name);
}

void Component::stopRoutine(std::string_view name) {
    if (owner_ && owner_->scene()) owner_->scene()->stopRoutine(*this, name);
}

void Component::stopAllRoutines() {
    if (owner_ && owner_->scene()) owner_->scene()->stopAllRoutines(*this);
}

int Component::runningRoutines() const {
    return owner_ && owner_->scene() ? owner_->scene()->routineCount(*this) : 0;
}

// Redefining a name swaps the callable in place, so an index already handed to the scene still
// means the same name.
void Component::defineMethod(std::string_view name, std::function<void()> method) {
    const int i = findMethod(name);
    if (i >= 0)
        methods_[static_cast<size_t>(i)].call = std::move(method);
    else
        methods_.push_back({std::string(name), std::move(method)});
}

int Component::findMethod(std::string_view name) const {
    for (size_t i = 0; i < methods_.size(); ++i)
        if (methods_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Component::callMethod(std::string_view name) {
    const int i = findMethod(name);
    if (i < 0) return false;
    methods_[static_cast<size_t>(i)].call();
    return true;
}

void Component::invoke(std::string_view name, float delaySeconds) {
    // The -1 fills the place of the repeat interval, as a single call has none.
    invokeRepeating(name, delaySeconds, -1);
}

void Component::invokeRepeating(std::string_view name, float delaySeconds, float rateSeconds) {
    if (!owner_ || !owner_->scene()) return;
    // The name is looked up when the call is scheduled, not when it falls due; an unknown one is
    // logged and nothing is scheduled.
    const int i = findMethod(name);
    if (i < 0) {
        debugLog("Trying to invoke method " + std::string(typeName()) + "." + std::string(name) +
                 " couldn't be called.");
        return;
    }
    owner_->scene()->invoke(*this, i, name, delaySeconds, rateSeconds);
}

void Component::cancelInvoke(std::string_view name) {
    if (owner_ && owner_->scene()) owner_->scene()->cancelInvoke(*this, name);
}

void Component::cancelInvoke() {
    if (owner_ && owner_->scene()) owner_->scene()->cancelAllInvokes(*this);
}

bool Component::isInvoking(std::string_view name) const {
    return owner_ && owner_->scene() && owner_->scene()->isInvoking(*this, name);
}

void Component::debugLog(std::string_view line) const {
    if (owner_ && owner_->scene()) owner_->scene()->engine().log().write(line);
}

} // namespace engine
