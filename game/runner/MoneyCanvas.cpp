/*
 * Hides its own object when the method registered as "Okay" is called.
 */
#include "game/runner/MoneyCanvas.h"
#include "engine/core/GameObject.h"

namespace lanechase {

void MoneyCanvas::awake() {
    defineMethod("Okay", [this] { Okay(); });
}

void MoneyCanvas::Okay() {
    gameObject().setActive(false);
}

} // namespace lanechase
