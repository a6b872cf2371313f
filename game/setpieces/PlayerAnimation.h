#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animation;
}

namespace lanechase {

class PlayMove;

// The preview walker's link to its clip player; it holds the references and does nothing more.
class PlayerAnimation : public engine::Component {
    ENGINE_COMPONENT(PlayerAnimation)
public:
    void reflect(engine::Fields& f) override;
    void start() override;

private:
    PlayMove* playerMove = nullptr;
    engine::Animation* animation = nullptr;
};

} // namespace lanechase
