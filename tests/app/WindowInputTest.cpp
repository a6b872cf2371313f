/*
 * Feeds hand-made SDL events to the window input and checks two results: the state of the engine's
 * input, and the lines written to the record. Events go in through feed with a frame number, and
 * endEvents closes a frame, which lets several moves in it become one line. The engine, the window
 * input and the recorder are shared by the steps of a test, so their order matters. The record is
 * read last, since reading it closes the recorder.
 */
#include "app/WindowInput.h"
#include "app/Replay.h"
#include "app/SdlInput.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::Key;
using lanechase::WindowInput;
using lanechase::WindowSurface;

// Keeps each pause callback in order, so a doubled or lost call shows up and not just the final
// state.
class PauseLog : public engine::Component {
    ENGINE_COMPONENT(PauseLog)
public:
    std::vector<bool> calls;
    void onApplicationPause(bool paused) override { calls.push_back(paused); }
};

// The last argument is the id of the mouse. SDL_TOUCH_MOUSEID there marks a mouse event that SDL
// made up from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// SDL gives touch positions as fractions of the window from its top left corner, not in points as
// it does for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event keyboard(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event button(Uint32 type, Uint8 b) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = b;
    return e;
}
// SDL reports acceleration in metres per second squared, so the tests below scale their values by
// standard gravity.
SDL_Event accelerometer(float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.data[0] = x;
    e.sensor.data[1] = y;
    e.sensor.data[2] = z;
    return e;
}

// A portrait window on a high-density screen: 540 x 960 points, 1080 x 1920 pixels.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setSink(nullptr);
        recorder->open(file.string());
    }
    void TearDown() override { fs::remove(file); }
    void feed(const SDL_Event& event, long frame = 0) { input.handle(event, surface, frame, recorder.get()); }
    void endEvents(long frame) { input.endEvents(frame, recorder.get()); }
    // The record's lines, comments left out (the record is closed).
    std::vector<std::string> recorded() {
        // Destroying the recorder closes the file, so all its lines can be read. Events fed after
        // this would no longer be recorded.
        recorder.reset();
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#') lines.push_back(l);
        return lines;
    }

    engine::Engine e;
    // Declared after the engine it works on, so it is built later and destroyed earlier.
    WindowInput input{e};
    // The size in points comes first, then the size in pixels. The two differ by a factor of 2, so
    // a forgotten conversion shows in the numbers.
    WindowSurface surface{{540, 960}, {1080, 1920}};
    fs::path file = fs::temp_directory_path() / ("lanechase-window-input-" + std::to_string(::getpid()));
    std::unique_ptr<lanechase::Recorder> recorder = std::make_unique<lanechase::Recorder>();
};

TEST_F(WindowInputTest, theMouseIsThePointerInPixelsFromTheBottomLeft) {
    feed(mouseMotion(100, 100));
    // The x is 100 * 2 = 200. The y is turned over, as SDL counts from the top: 1920 - 100 * 2 =
    // 1720.
    EXPECT_EQ(e.input().pointerPosition(), glm::vec2(200, 1720));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    EXPECT_TRUE(e.input().pointerPressed());
    EXPECT_EQ(e.input().pointerPosition(), glm::vec2(20, 1880));
    feed(mouseMotion(30, 20));
    feed(mouseMotion(40, 25));
    // Two moves were made in this frame and only the last is recorded: (40, 25) becomes 80 and
    // 1920 - 50 = 1870. The move before the press changed the position but leaves no line.
    endEvents(0);
    // The right button is not the pointer, so this press neither moves it nor reaches the record.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 90, 90, SDL_BUTTON_RIGHT), 1);
    feed(mouseButton(SDL_MOUSEBUTTONUP, 50, 30), 1);
    EXPECT_FALSE(e.input().pointerHeld());
    EXPECT_EQ(e.input().pointerPosition(), glm::vec2(100, 1860));
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"0 down 20.0 1880.0", "0 move 80.0 1870.0", "1 up 100.0 1860.0"}));
}

TEST_F(WindowInputTest, theFirstTouchIsThePointerAndItsMouseEchoIsIgnored) {
    feed(finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    // A quarter of 1080 is 270, and 0.75 from the top leaves 0.25 * 1920 = 480 from the bottom.
    // The echo at (500, 500) would have moved the pointer elsewhere.
    EXPECT_EQ(e.input().pointerPosition(), glm::vec2(270, 480));
    feed(finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));
    feed(finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f));
    EXPECT_EQ(e.input().pointerPosition(), glm::vec2(270, 480));
    // Lifting the second finger must not release the pointer, which belongs to finger 7 until that
    // one is lifted.
    feed(finger(SDL_FINGERUP, 8, 0.8f, 0.1f));
    EXPECT_TRUE(e.input().pointerHeld());
    feed(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    // No endEvents came after the last move, so the release writes the waiting move first, under
    // its own frame 2. A replay then passes through the same positions in the same order.
    feed(finger(SDL_FINGERUP, 7, 0.5f, 0.5f), 2);
    EXPECT_FALSE(e.input().pointerHeld());
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"0 down 270.0 480.0", "2 move 540.0 960.0", "2 up 540.0 960.0"}));
}

TEST_F(WindowInputTest, keysAndControllerButtonsAreTheGamesKeys) {
    const std::vector<std::pair<SDL_Keycode, Key>> keys = {
        {SDLK_w, Key::W},           {SDLK_a, Key::A},           {SDLK_s, Key::S},
        {SDLK_d, Key::D},           {SDLK_q, Key::Q},           {SDLK_c, Key::C},
        {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},     {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},   {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
        {SDLK_RETURN, Key::Return}, {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_SPACE, Key::Space},   {SDLK_F1, Key::F1},         {SDLK_F11, Key::F11}};
    // Each key is pressed and released before the next, so two codes for the same key, such as
    // escape and the back button, are tested apart.
    for (const auto& [sdl, key] : keys) {
        SCOPED_TRACE(std::string(engine::keyName(key)));
        EXPECT_EQ(lanechase::keyOfKeycode(sdl), key);
        feed(keyboard(SDL_KEYDOWN, sdl));
        EXPECT_TRUE(e.input().getKey(key));
        feed(keyboard(SDL_KEYUP, sdl));
        EXPECT_FALSE(e.input().getKey(key));
    }
    EXPECT_FALSE(lanechase::keyOfKeycode(SDLK_z));
    const std::vector<std::pair<Uint8, Key>> buttons = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_A, Key::Space},        {SDL_CONTROLLER_BUTTON_B, Key::Escape},
        {SDL_CONTROLLER_BUTTON_START, Key::Escape}};
    for (const auto& [b, key] : buttons) {
        SCOPED_TRACE(std::string(engine::keyName(key)));
        feed(button(SDL_CONTROLLERBUTTONDOWN, b));
        EXPECT_TRUE(e.input().getKey(key));
        feed(button(SDL_CONTROLLERBUTTONUP, b));
        EXPECT_FALSE(e.input().getKey(key));
    }
    EXPECT_FALSE(lanechase::keyOfButton(SDL_CONTROLLER_BUTTON_X));
    // The F11 press in the loop above has left a request for full screen. Taking it clears it, so
    // the second call finds none.
    EXPECT_TRUE(input.takeFullscreenToggle());
    EXPECT_FALSE(input.takeFullscreenToggle());
}

TEST_F(WindowInputTest, keyRepeatsAreNotNewPressesAndTheRecordHasEachChangeOnce) {
    feed(keyboard(SDL_KEYDOWN, SDLK_LEFT), 3);
    // Ends the frame in which the key went down, so getKeyDown could be true below only if the
    // repeat counted as a new press.
    e.input().endFrame();
    feed(keyboard(SDL_KEYDOWN, SDLK_LEFT, 1), 4);
    EXPECT_FALSE(e.input().getKeyDown(Key::Left));
    EXPECT_TRUE(e.input().getKey(Key::Left));
    feed(keyboard(SDL_KEYUP, SDLK_LEFT), 5);
    // A key that the game does not know leaves no line in the record.
    feed(keyboard(SDL_KEYDOWN, SDLK_z), 5);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"3 keydown left", "5 keyup left"}));
}

TEST_F(WindowInputTest, leavingTheWindowPausesTheGameAndComingBackResumesIt) {
    auto& log = e.scene().createObject("o").addComponent<PauseLog>();
    e.frame(1.0f / 60);
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), 10);
    // The loss of focus has already paused the game, so minimising adds neither a second callback
    // nor a second line.
    feed(windowEvent(SDL_WINDOWEVENT_MINIMIZED), 11);
    // The game goes on only when the window has the focus and is not minimised; here one of the
    // two is still lacking.
    feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), 12); // still minimised
    EXPECT_TRUE(input.paused());
    feed(windowEvent(SDL_WINDOWEVENT_RESTORED), 13);
    EXPECT_FALSE(input.paused());
    // This time the focus stays and minimising alone pauses, so restoring alone is enough to
    // resume.
    feed(windowEvent(SDL_WINDOWEVENT_MINIMIZED), 14);
    feed(windowEvent(SDL_WINDOWEVENT_RESTORED), 15);
    EXPECT_EQ(log.calls, (std::vector<bool>{true, false, true, false}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    feed(quit, 16);
    EXPECT_TRUE(e.app().quitRequested());
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"10 pause", "13 resume", "14 pause", "15 resume", "16 quit"}));
}

TEST_F(WindowInputTest, theAccelerometerIsTheTilt) {
    const float g = SDL_STANDARD_GRAVITY;
    feed(accelerometer(0, g, 0));
    // A device held upright reads +g along y. The engine wants the pull of gravity in units of g,
    // so the sign is turned and the value becomes -1.
    EXPECT_NEAR(e.input().acceleration().y, -1, 1e-5f);
    EXPECT_NEAR(e.input().acceleration().x, 0, 1e-5f);
    endEvents(0);
    // Tilted to the right: the reading away from the earth leans to the device's left.
    feed(accelerometer(-0.3f * g, 0.95f * g, 0), 1);
    // The live tilt follows to 0.305, but the record keeps 0.3000: a change of 0.005 is too small
    // for a new line.
    feed(accelerometer(-0.305f * g, 0.95f * g, 0), 1);
    endEvents(1);
    EXPECT_NEAR(e.input().acceleration().x, 0.305f, 1e-5f);
    // This reading is 0.004 from the recorded value, so it adds no line either, and sensor noise
    // does not fill the record.
    feed(accelerometer(-0.304f * g, 0.95f * g, 0), 2);
    endEvents(2);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"1 tilt 0.3000"}));
}

} // namespace
