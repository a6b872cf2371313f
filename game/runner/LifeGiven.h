#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class TextMesh;
} // namespace engine

namespace lanechase {

class MenuScriptCS;

// The revive offer's countdown, on the offer: shows the seconds left (5 down to 1), pulses the
// watch-video button, and when the time is up (or Skip is pressed) closes the offer and brings up
// the game-over screen.
class LifeGiven : public engine::Component {
    ENGINE_COMPONENT(LifeGiven)
public:
    engine::TextMesh* timeText = nullptr;         // shows the seconds left
    engine::GameObject* giveLifeCanvas = nullptr; // the offer to close when the time is up
    float endTimer = 6;                           // seconds left, counting down
    int showtime = 0;                             // endTimer truncated toward zero, as shown
    bool showCanvas = true;                       // the offer has not yet timed out or been skipped
    MenuScriptCS* hMenuScript = nullptr;          // the 3D menu of "MenuGroup"; none with the widget menus
    engine::GameObject* videoBtn = nullptr;       // the watch-video button, which pulses

    void reflect(engine::Fields& f) override;
    void prepare() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void SkipButton();

private:
    void closeIfTimeIsUp();
    void showSecondsLeft();
};

} // namespace lanechase
