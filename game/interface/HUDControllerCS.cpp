#include "game/interface/HUDControllerCS.h"

namespace lanechase {

engine::Routine HUDControllerCS::displayMissionDescriptionDropDown(std::string_view) {
    co_return;
}

} // namespace lanechase
