#pragma once
#include "engine/core/Component.h"

#include <string>

namespace lanechase {

// The screenshot key: Return saves a numbered picture, five times the screen's resolution, in the
// game's data directory; the next number is kept in the settings store as "Screen".
class ScreenCap : public engine::Component {
    ENGINE_COMPONENT(ScreenCap)
public:
    void update() override;
    // Where screenshot number n goes.
    std::string fileFor(int n) const;
};

} // namespace lanechase
