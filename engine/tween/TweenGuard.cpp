/*
 * The guard's destructor reports to the system it serves, if it has one.
 */
#include "engine/tween/TweenGuard.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

TweenGuard::TweenGuard(TweenSystem& system, GameObject& target) : system_(&system), target_(&target) {}

TweenGuard::~TweenGuard() {
    if (system_) system_->guardGone(*this);
}

} // namespace engine
