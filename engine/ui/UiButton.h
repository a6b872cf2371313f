#pragma once
#include "engine/ui/UiCall.h"
#include "engine/ui/UiSelectable.h"

#include <vector>

namespace engine {

// A button: a click tells every UiClickHandler on its object, then makes the authored calls.
class UiButton : public UiSelectable {
    ENGINE_COMPONENT(UiButton)
public:
    std::vector<UiCall> onClick;
    int clicks = 0; // clicks delivered so far, for the inspector and --watch

    void reflect(Fields& f) override;
    void press() override;
};

} // namespace engine
