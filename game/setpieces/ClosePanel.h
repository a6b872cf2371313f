#pragma once
#include "engine/core/Component.h"

namespace lanechase {

// The close control of a panel: its "close" method (sent by the control's tap) hides `panel`.
class ClosePanel : public engine::Component {
    ENGINE_COMPONENT(ClosePanel)
public:
    engine::GameObject* panel = nullptr;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void close();
};

} // namespace lanechase
