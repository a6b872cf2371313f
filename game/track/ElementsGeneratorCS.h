#pragma once
#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/track/ElementType.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace lanechase {

class PowerupsMainControllerCS;
class CheckPointsMainCS;
class PatchesRandomizerCS;

// One selectable element: its ring buffer of pooled instances, its weight and kind.
struct Element {
    std::vector<engine::Transform*> tTemplateHandle; // pooled instances, reused oldest first
    int iFrequency = 0;                              // selection weight
    ElementType elementType = ElementType::Null;
    int iTemplateHandleIndex = 0; // next slot to use

    void reflect(engine::Fields& f);
};

// Obstacles, coins and power-ups on every patch. Every template is instantiated a fixed number of
// times at start-up under "PFHandlesGroup"; placing an element moves the oldest instance of its pool,
// so nothing is created or destroyed during play. The start patch is filled at creation, every new
// patch ahead one group per physics tick.
class ElementsGeneratorCS : public engine::Component {
    ENGINE_COMPONENT(ElementsGeneratorCS)
public:
    std::vector<engine::GameObject*> obstacleTemplates; // each with an ObstacleScriptCS
    std::vector<engine::GameObject*> powerupTemplates;  // each with a PowerupScriptCS
    engine::GameObject* currencyTemplate = nullptr;     // the coin, with a PowerupScriptCS
    // Obstacles in template order, then the power-ups, and the coin last.
    std::vector<Element> elements;
    engine::Transform* tTemplateHandlesParent = nullptr;
    int iObstacleCount = 0;
    int iPowerupCount = 0;
    int iTotalCount = 0;
    PowerupsMainControllerCS* hPowerupsMainControllerCS = nullptr;
    CheckPointsMainCS* hCheckPointsMainCS = nullptr;
    PatchesRandomizerCS* hPatchesRandomizerCS = nullptr;
    float fDefaultIncrement = 0.05f; // location step of obstacle groups
    int iLastPowerupGenerated = 0;   // patch passes since the last forced power-up pick
    int iForcePowerupGeneration = 2; // a power-up pick is forced once the count above exceeds this
    bool bPowerupPlaced = false;     // a power-up was already picked in this pass
    bool bGenerateElements = true;   // the next patch is to be filled, one group per physics tick

    void reflect(engine::Fields& f) override;
    void start() override;
    void fixedUpdate() override;

    // Requests elements for the patch just laid ahead.
    void generateElements() { bGenerateElements = true; }
    // Places one group of element `elementNumber` at `fLocation` of the current patch (bStartPatch)
    // or of the next one; returns how far the location moves on.
    float generateElements(int elementNumber, float fLocation, bool bStartPatch);
    int getRandomElement();
    glm::vec3 getPosition(float fLocation, bool bStartPatch);
    engine::RaycastHit getHitInfo(const glm::vec3& v3Position);
    void instantiateElement(int elementNumber, const glm::vec3& v3Position, float CurrentAngle,
                            const glm::vec3& hitInfoNormal);
    // Builds the pools; false (and a log line) when the scene or a template is not set up for it.
    bool setTemplateHandlers();
    engine::Routine generateElementsRoutine();

private:
    float placeObstacleGroup(int elementNumber, float fLocation, bool bStartPatch);
    float placeObstacle(int elementNumber, float fLocation, bool bStartPatch);
    float placeCoinRun(int elementNumber, float fLocation, bool bStartPatch);
    // Puts an instance at `point` shifted `lane` units along world z, at the height of the ground
    // found under the shifted point (probeInLane) or under the centre-line point itself.
    void placeOnGround(int elementNumber, const glm::vec3& point, float lane, bool probeInLane);
    bool addPool(engine::GameObject& tmpl, int frequency, ElementType kind, int instances);
};

} // namespace lanechase
