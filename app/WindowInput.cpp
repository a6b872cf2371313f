/*
 * Turns SDL events into engine input and, when a recorder is given, into replay records. handle()
 * sorts one event by type and passes it on to pointer(), key() or window(), which drop what
 * changes nothing and tell both the engine and the recorder. Pointer moves and tilts reach the
 * engine at once, but their records wait in pendingMove_ and pendingTilt_, so that a burst of them
 * leaves one entry. endEvents() has to follow the frame's last event to write out what is still
 * waiting.
 */
#include "app/WindowInput.h"
#include "app/Replay.h"
#include "app/SdlInput.h"
#include "engine/core/Engine.h"
#include "engine/gui/GuiSystem.h"

#include <cmath>
#include <string_view>

namespace lanechase {

namespace {
constexpr float tiltStep = 0.01f; // smaller changes of the tilt are not written to the record
}

WindowInput::~WindowInput() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Reads and clears the request together, so a press of F11 is reported to one caller once.
bool WindowInput::takeFullscreenToggle() {
    const bool toggle = toggleFullscreen_;
    toggleFullscreen_ = false;
    return toggle;
}

void WindowInput::endEvents(long frame, Recorder* recorder) {
    if (recorder && pendingMove_) recorder->pointer(frame, "move", *pendingMove_);
    if (recorder && pendingTilt_) recorder->tilt(frame, *pendingTilt_);
    // Cleared even without a recorder, so a position from this frame cannot be written later under
    // another frame's number.
    pendingMove_.reset();
    pendingTilt_.reset();
}

void WindowInput::pointer(const char* what, glm::vec2 p, long frame, Recorder* recorder) {
    engine::Input& input = engine_.input();
    const std::string_view kind = what;
    if (kind == "move") {
        input.pointerMove(p);
        // A move with nothing pressed reaches the engine but is not recorded.
        if (input.pointerHeld()) pendingMove_ = p;
        return;
    }
    // The waiting move is written before the press or release to keep the order of the record:
    // moves to A and B, then a release at C, become a move to B and an up at C.
    if (recorder && pendingMove_) recorder->pointer(frame, "move", *pendingMove_);
    pendingMove_.reset();
    if (kind == "down")
        input.pointerDown(p);
    else
        input.pointerUp(p);
    if (recorder) recorder->pointer(frame, what, p);
}

void WindowInput::key(engine::Key k, bool down, long frame, Recorder* recorder) {
    engine::Input& input = engine_.input();
    // A key already in the wanted state is left alone, so a second source for the same key, such
    // as a controller button, adds no second press to the engine or the record.
    if (down == input.getKey(k)) return;
    if (down)
        input.keyDown(k);
    else
        input.keyUp(k);
    if (recorder) recorder->key(frame, down ? "keydown" : "keyup", k);
}

void WindowInput::handle(const SDL_Event& e, const WindowSurface& surface, long frame, Recorder* recorder) {
    const auto mousePoint = [&](int x, int y) {
        return screenOfWindowPoint({static_cast<float>(x), static_cast<float>(y)}, surface.windowSize,
                                   surface.drawableSize);
    };
    const auto touchPoint = [&] { return screenOfTouch({e.tfinger.x, e.tfinger.y}, surface.drawableSize); };
    switch (e.type) {
    case SDL_QUIT: // the window was closed
        engine_.app().quit();
        if (recorder) recorder->simple(frame, "quit");
        break;
    case SDL_WINDOWEVENT:
        engine::guiSystem(engine_).handleEvent(e);
        window(e.window, frame, recorder);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        // The GUI is asked first, and repeats are dropped after that: a held key still repeats in
        // a text field, while the game sees a single press.
        if (engine::guiSystem(engine_).handleEvent(e) || (down && e.key.repeat)) break;
        const std::optional<engine::Key> k = keyOfKeycode(e.key.keysym.sym);
        if (!k) break;
        if (down && *k == engine::Key::F11) toggleFullscreen_ = true;
        key(*k, down, frame, recorder);
        break;
    }
    case SDL_TEXTINPUT:
    case SDL_MOUSEWHEEL:
        engine::guiSystem(engine_).handleEvent(e);
        break;
    // Touches also arrive as mouse events from SDL_TOUCH_MOUSEID; the touch events serve them.
    case SDL_MOUSEBUTTONDOWN:
        // Mouse and touch share one pointer, so a press is ignored while a finger holds it;
        // SDL_FINGERDOWN checks mouseDown_ for the same reason.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
        mouseDown_ = true;
        pointer("down", mousePoint(e.button.x, e.button.y), frame, recorder);
        break;
    case SDL_MOUSEBUTTONUP:
        // Only a release whose press was taken counts; one that began during a touch must not lift
        // the pointer.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        pointer("up", mousePoint(e.button.x, e.button.y), frame, recorder);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
        pointer("move", mousePoint(e.motion.x, e.motion.y), frame, recorder);
        break;
    case SDL_FINGERDOWN:
        if (finger_ || mouseDown_) break;
        finger_ = e.tfinger.fingerId;
        pointer("down", touchPoint(), frame, recorder);
        break;
    case SDL_FINGERMOTION:
        // An empty finger_ equals no id, so the motion of a second finger, or of one put down
        // while the mouse was pressed, is dropped here.
        if (finger_ == e.tfinger.fingerId) pointer("move", touchPoint(), frame, recorder);
        break;
    case SDL_FINGERUP:
        if (finger_ != e.tfinger.fingerId) break;
        finger_.reset();
        pointer("up", touchPoint(), frame, recorder);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // A controller sends button events only once it is opened. Here `which` is a device index,
        // but on removal it is an instance id, hence the lookup through the joystick below.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(controllers_, [&](SDL_GameController* c) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
            // Closed and erased in the same step, so the destructor cannot close it again.
            SDL_GameControllerClose(c);
            return true;
        });
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto k = keyOfButton(e.cbutton.button))
            key(*k, e.type == SDL_CONTROLLERBUTTONDOWN, frame, recorder);
        break;
    case SDL_SENSORUPDATE: {
        const float data[3] = {e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]};
        const glm::vec3 a = accelerationOfSensor(data);
        engine_.input().setAcceleration(a);
        // Compared with the last recorded tilt, not the last reading, so slow drift still adds up:
        // from 0, readings of 0.004, 0.008 and 0.012 make only the third one pending.
        if (std::abs(a.x - recordedTilt_) >= tiltStep) {
            recordedTilt_ = a.x;
            pendingTilt_ = a.x;
        }
        break;
    }
    default:
        break;
    }
}

void WindowInput::window(const SDL_WindowEvent& e, long frame, Recorder* recorder) {
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        minimised_ = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        minimised_ = false;
        break;
    default:
        return;
    }
    // Minimised or out of focus, the game is in the background.
    const bool paused = !focused_ || minimised_;
    // Losing focus and being minimised often come together; only a change of the combined state is
    // announced, so the second event does nothing, and the game resumes once both have ended.
    if (paused == paused_) return;
    paused_ = paused;
    engine_.notifyApplicationPause(paused);
    if (recorder) recorder->simple(frame, paused ? "pause" : "resume");
}

} // namespace lanechase
