#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class LightSource;
class MeshRenderer;
} // namespace engine

namespace lanechase {

// The pursuer's roof light: spins its object about its own vertical axis and flashes the red and
// the blue lamp in turn, with an optional point light taking the colour of the lit lamp.
class SirenRotateCS : public engine::Component {
    ENGINE_COMPONENT(SirenRotateCS)
public:
    float fRotationSpeed = 360;             // degrees per second about the local y axis
    float fFlashInterval = 0.25f;           // seconds each lamp stays lit
    engine::MeshRenderer* mrRed = nullptr;  // the red lamp
    engine::MeshRenderer* mrBlue = nullptr; // the blue lamp
    engine::LightSource* lFlash = nullptr;  // a point light taking the lit lamp's colour
    glm::vec4 v4RedColour{1, 0.08f, 0.08f, 1};
    glm::vec4 v4BlueColour{0.1f, 0.3f, 1, 1};
    float fDimFactor = 0.2f; // brightness of the unlit lamp
    float fFlashClock = 0;   // seconds into the current flash
    bool bRedLit = true;     // which lamp is lit
    glm::vec3 v3Angles{0};   // local Euler angles now; only the yaw turns

    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

private:
    void showFlash();
};

} // namespace lanechase
