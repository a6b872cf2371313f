/*
 * Turns the object by elapsed time, so a 0.02 s frame adds 2 degrees.
 */
#include "game/setpieces/rotateTiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace lanechase {

namespace {
constexpr float kDegreesPerSecond = 100;
}

void rotateTiles::update() {
    transform().rotate({0, kDegreesPerSecond * engine().time().deltaTime, 0});
}

} // namespace lanechase
