#pragma once
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
}

namespace lanechase {

// The animation browser of the character preview: every controller under "PlayerGroup" plays the
// same state; "<" and ">" step through the seven states, wrapping at both ends.
class PlayManager : public engine::Component {
    ENGINE_COMPONENT(PlayManager)
public:
    std::vector<engine::Animator*> playerGroup;

    void reflect(engine::Fields& f) override;
    void start() override;
    void onGUI(engine::GuiPass pass) override;

    // What the buttons do.
    void previous();
    void next();
    int current() const { return currentNumber; }
    std::string_view currentName() const;

private:
    void replay();

    std::vector<std::string> animClipNameGroup;
    std::int32_t currentNumber = 0;
};

} // namespace lanechase
