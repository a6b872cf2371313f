#pragma once
#include "engine/core/Component.h"

#include <array>

namespace lanechase {

// Turns strokes of the primary pointer into one of four commands. A stroke is measured from where
// the finger went down and recognised on the first frame tick on which it is long enough and
// clearly points one way; the stroke is then spent until the next press. The runner collects the
// waiting command once per frame tick.
class SwipeControlsCS : public engine::Component {
    ENGINE_COMPONENT(SwipeControlsCS)
public:
    enum class SwipeDirection : int { Null = 0, Duck = 1, Jump = 2, Right = 3, Left = 4 };

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    // The waiting command, which is cleared; Null when none is waiting.
    SwipeDirection getSwipeDirection();
    // Classifies the stroke from the initial to the final position.
    SwipeDirection swipeDirection();

private:
    float fSensitivity = 15; // the minimum stroke length is the screen width divided by this
    SwipeDirection sSwipeDirection = SwipeDirection::Null; // recognised, waiting to be collected
    float fInitialX = 0;                                   // screen pixels where the stroke began
    float fInitialY = 0;
    float fFinalX = 0; // screen pixels at the latest evaluation
    float fFinalY = 0;
    int iTouchStateFlag = 0; // 0 idle, 1 tracking a stroke, 2 stroke consumed
    float inputX = 0;        // stroke vector: final minus initial
    float inputY = 0;
    float slope = 0;     // inputY / inputX; infinite with the sign of inputY for a vertical stroke
    float fDistance = 0; // stroke length
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::SwipeControlsCS::SwipeDirection> {
    static constexpr std::array<engine::EnumEntry, 5> entries{
        {{"Null", 0}, {"Duck", 1}, {"Jump", 2}, {"Right", 3}, {"Left", 4}}};
};
