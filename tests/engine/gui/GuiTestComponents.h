#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/gui/Gui.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::testing {

// Draws one button per rect in both GUI passes and counts the clicks each pass reports.
class ButtonPanel : public Component {
    ENGINE_COMPONENT(ButtonPanel)
public:
    std::vector<Rect> rects;
    std::vector<int> clicks;               // per rect, Repaint pass
    std::vector<std::int64_t> clickFrames; // frame numbers of all Repaint clicks
    int layoutClicks = 0;

    void onGUI(GuiPass pass) override {
        clicks.resize(rects.size());
        Gui& g = gui(engine());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (!g.button(rects[i], "press")) continue;
            if (pass == GuiPass::Layout) {
                ++layoutClicks;
            } else {
                ++clicks[i];
                clickFrames.push_back(engine().time().frameCount);
            }
        }
    }
};

// Runs any drawing code in each GUI pass (or in the Repaint pass only).
class Painter : public Component {
    ENGINE_COMPONENT(Painter)
public:
    std::function<void(Gui&)> paint;
    bool repaintOnly = false;

    void onGUI(GuiPass pass) override {
        if (paint && (!repaintOnly || pass == GuiPass::Repaint)) paint(gui(engine()));
    }
};

// A headless engine for GUI tests: silent log, the default 1080 x 1920 screen.
struct GuiTestEngine {
    Engine e;
    GuiTestEngine() { e.log().setSink(nullptr); }

    // A point given from the top left, as the GUI's rects are, turned into Input's bottom-left.
    glm::vec2 fromTop(float x, float y) { return {x, static_cast<float>(e.app().screen.height) - y}; }
    void frame() { e.frame(1.0f / 60); }
};

} // namespace engine::testing
