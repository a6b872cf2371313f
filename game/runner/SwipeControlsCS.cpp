/*
 * Tracks one pointer stroke at a time and turns it into a command that waits in sSwipeDirection.
 * update records the press, measures the stroke again on each tick and stops tracking once
 * swipeDirection names a direction. getSwipeDirection hands the command over and clears it, so a
 * single reader should collect it.
 */
#include "game/runner/SwipeControlsCS.h"
#include "engine/core/Engine.h"

#include <cmath>
#include <limits>

namespace lanechase {

void SwipeControlsCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("fSensitivity", fSensitivity, Access::Private);
    f("sSwipeDirection", sSwipeDirection, Access::Private);
    f("fInitialX", fInitialX, Access::Private);
    f("fInitialY", fInitialY, Access::Private);
    f("fFinalX", fFinalX, Access::Private);
    f("fFinalY", fFinalY, Access::Private);
    f("iTouchStateFlag", iTouchStateFlag, Access::Private);
    f("inputX", inputX, Access::Private);
    f("inputY", inputY, Access::Private);
    f("slope", slope, Access::Private);
    f("fDistance", fDistance, Access::Private);
}

void SwipeControlsCS::start() {
    sSwipeDirection = SwipeDirection::Null;
    fInitialX = fInitialY = fFinalX = fFinalY = 0;
    iTouchStateFlag = 0;
    inputX = inputY = 0;
}

void SwipeControlsCS::update() {
    const engine::Input& input = engine().input();
    // A new press also discards a command that nobody has collected yet.
    if (iTouchStateFlag == 0 && input.pointerPressed()) {
        fInitialX = input.pointerPosition().x;
        fInitialY = input.pointerPosition().y;
        sSwipeDirection = SwipeDirection::Null;
        iTouchStateFlag = 1;
    }
    if (iTouchStateFlag == 1) {
        fFinalX = input.pointerPosition().x;
        fFinalY = input.pointerPosition().y;
        sSwipeDirection = swipeDirection();
        if (sSwipeDirection != SwipeDirection::Null) {
            // The stroke is consumed and the recogniser idle again at once: only a new press can
            // give the next command.
            iTouchStateFlag = 0;
            return;
        }
    }
    // Tested after the stroke is measured, so the position on the release tick can still complete
    // a swipe.
    if (iTouchStateFlag != 2 && input.pointerReleased()) iTouchStateFlag = 0;
}

SwipeControlsCS::SwipeDirection SwipeControlsCS::getSwipeDirection() {
    const SwipeDirection waiting = sSwipeDirection;
    sSwipeDirection = SwipeDirection::Null;
    return waiting;
}

SwipeControlsCS::SwipeDirection SwipeControlsCS::swipeDirection() {
    inputX = fFinalX - fInitialX;
    inputY = fFinalY - fInitialY;
    // A vertical stroke has an infinite slope of the sign of its height.
    slope = inputX != 0 ? inputY / inputX : std::copysign(std::numeric_limits<float>::infinity(), inputY);
    fDistance = std::sqrt(inputX * inputX + inputY * inputY);

    // On a screen 1080 wide with sensitivity 15, a stroke must be longer than 72 pixels; a higher
    // sensitivity accepts shorter ones.
    if (fDistance <= static_cast<float>(engine().app().screen.width) / fSensitivity)
        return SwipeDirection::Null;

    // Positive y is up. A stroke of (60, 80) has slope 1.33 and is a Jump, while (-100, 30) has
    // slope -0.3 and is a Left.
    if ((inputX >= 0 && inputY > 0 && slope > 1) || (inputX <= 0 && inputY > 0 && slope < -1))
        return SwipeDirection::Jump;
    if (inputX > 0 && ((inputY >= 0 && slope >= 0 && slope < 1) || (inputY <= 0 && slope > -1 && slope <= 0)))
        return SwipeDirection::Right;
    if (inputX < 0 && ((inputY >= 0 && slope > -1 && slope <= 0) || (inputY <= 0 && slope >= 0 && slope < 1)))
        return SwipeDirection::Left;
    if ((inputX >= 0 && inputY < 0 && slope < -1) || (inputX <= 0 && inputY < 0 && slope > 1))
        return SwipeDirection::Duck;
    // An exact diagonal, slope 1 or -1, matches no case, so tracking goes on until the stroke
    // leans one way.
    return SwipeDirection::Null;
}

} // namespace lanechase
