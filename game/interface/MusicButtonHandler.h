#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiEvents.h"

#include <array>

namespace engine {
class UiCheckBox;
}

namespace lanechase {

class SoundManagerCS;

// One box of the settings panel's music pair: the box named "On" switches the music on when it
// becomes checked, the other one switches it off. A box that becomes unchecked (its partner was
// checked) does nothing, so one check means one call into the sound manager.
class MusicButtonHandler : public engine::Component, public engine::UiCheckHandler {
    ENGINE_COMPONENT(MusicButtonHandler)
public:
    enum class State : int { On = 0, Off = 1 };

    void reflect(engine::Fields& f) override;
    void start() override;
    void onCheckChanged(engine::UiCheckBox& box, bool checked) override;

private:
    engine::UiCheckBox* uiCheckBox = nullptr;
    State eState = State::On;
    SoundManagerCS* hSoundManagerCS = nullptr;
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::MusicButtonHandler::State> {
    static constexpr std::array<engine::EnumEntry, 2> entries{{{"On", 0}, {"Off", 1}}};
};
