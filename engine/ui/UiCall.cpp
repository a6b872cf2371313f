/*
 * Sends an authored message to its target and logs the target's path when the call returns 0;
 * without a target it does nothing.
 */
#include "engine/ui/UiCall.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

void UiCall::reflect(Fields& f) {
    f("target", target);
    f("method", method);
}

void UiCall::fire(const Component& from) const {
    if (!target) return;
    if (target->sendMessage(method) == 0)
        from.debugLog("UI: no component of \"" + target->path() + "\" answers \"" + method + "\"");
}

} // namespace engine
