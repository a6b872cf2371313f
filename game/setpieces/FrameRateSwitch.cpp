/*
 * Keeps a read-out object's active state in step with a stored setting: start applies the stored
 * value, and each F3 press flips the object and stores the result.
 */
#include "game/setpieces/FrameRateSwitch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"

namespace lanechase {

void FrameRateSwitch::reflect(engine::Fields& f) {
    f("readout", readout);
}

void FrameRateSwitch::start() {
    if (!readout) {
        debugLog("EXCEPTION: FrameRateSwitch on \"" + gameObject().path() +
                 "\" has no readout. Check the user documentation.");
        return;
    }
    // A missing key reads as 0, so the read-out starts hidden.
    readout->setActive(engine().store().getInt("ShowFrameRate", 0) != 0);
}

void FrameRateSwitch::update() {
    if (!readout || !engine().input().getKeyDown(engine::Key::F3)) return;
    // Flips the object's own state, not the stored number, so the key still works as a toggle if
    // something else has shown or hidden the read-out.
    const bool show = !readout->activeSelf();
    readout->setActive(show);
    engine().store().setInt("ShowFrameRate", show ? 1 : 0);
}

} // namespace lanechase
