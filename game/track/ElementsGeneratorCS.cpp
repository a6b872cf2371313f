/*
 * Fills the road with obstacles, coins and power-ups taken from pools built at start-up. A pass
 * repeatedly draws a weighted random element, places a group of it at a location given as a
 * fraction of the patch, and moves on by the amount the placement returns. The start patch is
 * filled in one go inside start, while later patches are filled by a routine that a flag triggers
 * from the physics tick. Positions and headings come from the checkpoint component, and its latest
 * query supplies the heading for each placement. The order of the element list is shared
 * knowledge: selection and placement tell kinds apart by index.
 */
#include "game/track/ElementsGeneratorCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/pickups/PowerupScriptCS.h"
#include "game/pickups/PowerupsMainControllerCS.h"
#include "game/track/CheckPointsMainCS.h"
#include "game/track/ObstacleScriptCS.h"
#include "game/track/PatchesRandomizerCS.h"

#include <array>
#include <ctime>

namespace lanechase {

namespace {

constexpr std::uint32_t kGroundMask = 1u << 9; // walkable ground
constexpr float kProbeReach = 100;             // the ground is looked for this far above and below
// Pooled instances wait here until they are placed for the first time.
constexpr glm::vec3 kParkedPosition{-1000, 0, 0};
constexpr float kStartPatchFrom = 0.2f; // the first fifth of the start patch stays empty
// A pass ends once its location reaches this fraction of the patch.
constexpr float kPassEnd = 0.99f;
// Spacing of neighbouring coins as a fraction of the patch, and also what each coin adds to the
// location.
constexpr float kCoinStep = 0.01f;

// Lane draws 0, 1, 2 as shifts along world z.
constexpr std::array<float, 3> kLaneShift{15, -15, 0};
// For each coin lane draw, the two lanes left for companions.
constexpr std::array<std::array<float, 2>, 3> kCompanionLanes{{{0, -15}, {15, 0}, {-15, 15}}};

std::uint32_t clockSeed() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<std::uint32_t>(local.tm_hour * local.tm_min * local.tm_sec);
}

} // namespace

void Element::reflect(engine::Fields& f) {
    f("tTemplateHandle", tTemplateHandle);
    f("iFrequency", iFrequency);
    f("elementType", elementType);
    f("iTemplateHandleIndex", iTemplateHandleIndex);
}

void ElementsGeneratorCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("obstacleTemplates", obstacleTemplates);
    f("powerupTemplates", powerupTemplates);
    f("currencyTemplate", currencyTemplate);
    f("elements", elements, Access::Private);
    f("tTemplateHandlesParent", tTemplateHandlesParent, Access::Private);
    f("iObstacleCount", iObstacleCount, Access::Private);
    f("iPowerupCount", iPowerupCount, Access::Private);
    f("iTotalCount", iTotalCount, Access::Private);
    f("hPowerupsMainControllerCS", hPowerupsMainControllerCS, Access::Private);
    f("hCheckPointsMainCS", hCheckPointsMainCS, Access::Private);
    f("hPatchesRandomizerCS", hPatchesRandomizerCS, Access::Private);
    f("fDefaultIncrement", fDefaultIncrement, Access::Private);
    f("iLastPowerupGenerated", iLastPowerupGenerated, Access::Private);
    f("iForcePowerupGeneration", iForcePowerupGeneration, Access::Private);
    f("bPowerupPlaced", bPowerupPlaced, Access::Private);
    f("bGenerateElements", bGenerateElements, Access::Private);
}

void ElementsGeneratorCS::start() {
    // A scene that authors no elements at all gets an empty road.
    if (obstacleTemplates.empty() && powerupTemplates.empty() && !currencyTemplate) {
        setEnabled(false);
        return;
    }
    iObstacleCount = static_cast<int>(obstacleTemplates.size());
    iPowerupCount = static_cast<int>(powerupTemplates.size());
    // The extra one is the coin. The counts have to be set before the pools are built, and they
    // mark the index ranges used by selection and placement.
    iTotalCount = iObstacleCount + iPowerupCount + 1;
    // The first random patch is filled at the first physics tick; the start patch gets no power-up.
    bPowerupPlaced = true;
    bGenerateElements = true;
    // Seeded before the first draw, which happens in the start patch loop below.
    engine().random().setSeed(clockSeed());
    hPowerupsMainControllerCS = getComponent<PowerupsMainControllerCS>();
    hPatchesRandomizerCS = getComponent<PatchesRandomizerCS>();
    if (engine::GameObject* player = scene().find("Player"))
        hCheckPointsMainCS = player->getComponent<CheckPointsMainCS>();
    if (!setTemplateHandlers()) {
        setEnabled(false);
        return;
    }
    if (!hCheckPointsMainCS) {
        debugLog("EXCEPTION: ElementsGeneratorCS needs \"Player\" with a CheckPointsMainCS. Check the user "
                 "documentation.");
        setEnabled(false);
        return;
    }
    // With bPowerupPlaced still true, no power-up is drawn in this loop. Single-lane groups move
    // the location by 0.15, multi-lane obstacles by 0.05 and coin runs by 0.01 per coin.
    float location = kStartPatchFrom;
    do {
        location += generateElements(getRandomElement(), location, true);
    } while (location < kPassEnd);
}

bool ElementsGeneratorCS::setTemplateHandlers() {
    engine::GameObject* group = scene().find("PFHandlesGroup");
    if (!group) {
        debugLog(
            "EXCEPTION: ElementsGeneratorCS needs the scene object \"PFHandlesGroup\" to hold its pools. "
            "Check the user documentation.");
        return false;
    }
    tTemplateHandlesParent = &group->transform();
    // The pools must be added as obstacles, power-ups, then the coin, because getRandomElement and
    // instantiateElement use the counts as index borders. With 4 obstacles and 3 power-ups,
    // indices 4 to 6 are power-ups and 7 is the coin.
    elements.clear();
    elements.reserve(static_cast<std::size_t>(iTotalCount));
    for (engine::GameObject* tmpl : obstacleTemplates) {
        auto* record = tmpl ? tmpl->getComponent<ObstacleScriptCS>() : nullptr;
        if (!record) {
            debugLog(
                "EXCEPTION: every obstacle template of ElementsGeneratorCS needs an ObstacleScriptCS. Check "
                "the user documentation.");
            return false;
        }
        // Pools grow with the weight, since a more frequent element has more instances on the road
        // at once. A weight of 3 gives 13 instances here, 4 for a power-up and 34 for the coin.
        if (!addPool(*tmpl, record->frequency, record->obstacleAreaType, 4 * record->frequency + 1))
            return false;
    }
    for (engine::GameObject* tmpl : powerupTemplates) {
        auto* record = tmpl ? tmpl->getComponent<PowerupScriptCS>() : nullptr;
        if (!record) {
            debugLog(
                "EXCEPTION: every power-up template of ElementsGeneratorCS needs a PowerupScriptCS. Check "
                "the user documentation.");
            return false;
        }
        if (!addPool(*tmpl, record->frequency, ElementType::Powerup, record->frequency + 1)) return false;
    }
    auto* coin = currencyTemplate ? currencyTemplate->getComponent<PowerupScriptCS>() : nullptr;
    if (!coin) {
        debugLog(
            "EXCEPTION: ElementsGeneratorCS needs a coin template with a PowerupScriptCS. Check the user "
            "documentation.");
        return false;
    }
    return addPool(*currencyTemplate, coin->frequency, ElementType::Currency, 11 * coin->frequency + 1);
}

bool ElementsGeneratorCS::addPool(engine::GameObject& tmpl, int frequency, ElementType kind, int instances) {
    // The callers compute instances as a multiple of the weight plus one, so a weight of 0 still
    // gets one instance and only a negative weight ends up here.
    if (instances < 1) {
        debugLog(
            "EXCEPTION: an element template of ElementsGeneratorCS has a negative weight. Check the user "
            "documentation.");
        return false;
    }
    Element& element = elements.emplace_back();
    element.iFrequency = frequency;
    element.elementType = kind;
    element.iTemplateHandleIndex = 0;
    element.tTemplateHandle.reserve(static_cast<std::size_t>(instances));
    for (int i = 0; i < instances; ++i) {
        // Instances are created as children of the pool group, so setTemplateHandlers must have
        // stored its transform first.
        engine::GameObject& instance = scene().instantiate(tmpl, kParkedPosition, glm::quat(1, 0, 0, 0),
                                                           &tTemplateHandlesParent->gameObject());
        if (auto* pickup = instance.getComponent<PowerupScriptCS>()) pickup->setEnabled(true);
        element.tTemplateHandle.push_back(&instance.transform());
    }
    return true;
}

void ElementsGeneratorCS::fixedUpdate() {
    if (!bGenerateElements) return;
    // Both flags are reset before the routine starts: the request is used up, so it starts one
    // pass, and that pass may pick a power-up again.
    bPowerupPlaced = false;
    bGenerateElements = false;
    // Counts passes, not placements. With the default limit of 2, the third pass after a reset is
    // the first that can force a power-up.
    ++iLastPowerupGenerated;
    startRoutine(generateElementsRoutine(), "generateElementsRoutine");
}

// Fills the next patch, not the one being run on. Each group waits for its own physics tick, which
// spreads the raycasts and moves over several ticks.
engine::Routine ElementsGeneratorCS::generateElementsRoutine() {
    float location = 0;
    co_await engine::WaitForFixedUpdate{};
    for (;;) {
        location += generateElements(getRandomElement(), location, false);
        if (location >= kPassEnd) co_return;
        co_await engine::WaitForFixedUpdate{};
    }
}

// Each candidate scores its weight times a fresh random value. A weight of 4 drawing 0.5 scores
// 2.0 and beats a weight of 2 drawing 0.9, which scores 1.8. If no score rises above 0, index 0 is
// returned.
int ElementsGeneratorCS::getRandomElement() {
    engine::Random& random = engine().random();
    const bool powerupActive = hPowerupsMainControllerCS && hPowerupsMainControllerCS->isPowerupActive();
    const int firstPowerup = iObstacleCount;
    const int endPowerup = iObstacleCount + iPowerupCount;
    const int count = static_cast<int>(elements.size());
    int best = 0;
    float bestScore = 0;
    auto draw = [&](int i) {
        // Highest weighted draw wins; ties keep the earlier entry.
        const float score =
            static_cast<float>(elements[static_cast<std::size_t>(i)].iFrequency) * random.value();
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    };
    // While a power-up is active the forced pick is put off and the counter keeps growing, so it
    // comes due once the effect has ended. Only this branch resets the counter; an ordinary
    // power-up pick leaves it alone.
    if (iLastPowerupGenerated > iForcePowerupGeneration && !powerupActive && !bPowerupPlaced) {
        for (int i = firstPowerup; i < endPowerup && i < count; ++i) draw(i);
        iLastPowerupGenerated = 0;
    } else {
        const bool powerupsAllowed = !powerupActive && !bPowerupPlaced;
        for (int i = 0; i < count; ++i)
            if (powerupsAllowed || i < firstPowerup || i >= endPowerup) draw(i);
    }
    // Set for companion draws in a coin run as well, so these count towards the limit of one
    // power-up pick per pass.
    if (best < count && elements[static_cast<std::size_t>(best)].elementType == ElementType::Powerup)
        bPowerupPlaced = true;
    return best;
}

// The returned value is an amount to add to the location, not a new location.
float ElementsGeneratorCS::generateElements(int elementNumber, float fLocation, bool bStartPatch) {
    if (elementNumber < 0 || elementNumber >= static_cast<int>(elements.size()) || !hCheckPointsMainCS)
        return fLocation;
    switch (elements[static_cast<std::size_t>(elementNumber)].elementType) {
    case ElementType::SingleLaneObstacle:
        return placeObstacleGroup(elementNumber, fLocation, bStartPatch);
    case ElementType::MultiLaneObstacle:
        return placeObstacle(elementNumber, fLocation, bStartPatch);
    case ElementType::Currency:
        return placeCoinRun(elementNumber, fLocation, bStartPatch);
    case ElementType::Powerup:
    case ElementType::Null:
        break;
    }
    // Nothing placed: the next group starts at twice this location.
    return fLocation;
}

float ElementsGeneratorCS::placeObstacleGroup(int elementNumber, float fLocation, bool bStartPatch) {
    engine::Random& random = engine().random();
    // The first draw only decides that there is a group; every obstacle after the first needs a
    // fresh draw above the number placed so far.
    int wanted = random.range(1, 9);
    int placed = 0;
    do {
        const float lane = kLaneShift[static_cast<std::size_t>(random.range(0, 3))];
        // Spreads the group over three rows: 0 gives one increment ahead, 1 gives two, and 2 stays
        // at the start. From 0.30 with the default increment these are 0.35, 0.40 and 0.30.
        const int step = random.range(0, 3);
        const float at = step == 0 ? fLocation + fDefaultIncrement
                                   : (step == 1 ? fLocation + 2 * fDefaultIncrement : fLocation);
        placeOnGround(elementNumber, getPosition(at, bStartPatch), lane, false);
        ++placed;
        // If this draws 5 after the first obstacle, a second follows; if the next draw is 2, the
        // group ends at two.
        wanted = random.range(1, 9);
    } while (placed < wanted);
    // Covers all three rows, so the next group starts beyond the last of them, however many
    // obstacles were placed.
    return 3 * fDefaultIncrement;
}

float ElementsGeneratorCS::placeObstacle(int elementNumber, float fLocation, bool bStartPatch) {
    placeOnGround(elementNumber, getPosition(fLocation, bStartPatch), 0, false);
    return fDefaultIncrement;
}

float ElementsGeneratorCS::placeCoinRun(int elementNumber, float fLocation, bool bStartPatch) {
    engine::Random& random = engine().random();
    const auto laneDraw = static_cast<std::size_t>(random.range(0, 3));
    const float coinLane = kLaneShift[laneDraw];
    // Leaves out the coins' own lane. Lane draw 0 puts the coins at 15 and leaves 0 and -15 for
    // companions.
    const auto& companionLanes = kCompanionLanes[laneDraw];
    const int coins = random.range(3, 7);
    float at = fLocation;
    for (int k = 0; k < coins; ++k) {
        placeOnGround(elementNumber, getPosition(at, bStartPatch), coinLane, true);
        const int companion = getRandomElement();
        // Multi-lane obstacles are dropped as companions, leaving that spot with just its coin.
        // Other kinds pass, including a second coin, and this is how a drawn power-up gets onto
        // the road.
        if (elements[static_cast<std::size_t>(companion)].elementType != ElementType::MultiLaneObstacle) {
            const glm::vec3 point = getPosition(at, bStartPatch);
            placeOnGround(companion, point, companionLanes[static_cast<std::size_t>(random.range(0, 2))],
                          true);
        }
        at += kCoinStep;
        // A run is cut at the patch end but still moves the location on by its full length.
        if (at >= 1.0f) break;
    }
    // Uses the drawn count even after a cut, so a run of 5 adds 0.05.
    return static_cast<float>(coins) * kCoinStep;
}

void ElementsGeneratorCS::placeOnGround(int elementNumber, const glm::vec3& point, float lane,
                                        bool probeInLane) {
    // Reads the heading left by the latest point query, so the getPosition call for this point
    // must come right before. It grows from +x towards +z and is passed on negated as the turn
    // about y.
    const float heading = hCheckPointsMainCS->WaypointAngle;
    // The lane shift follows world z whatever the heading, so lanes are not turned with the road
    // in a bend.
    const glm::vec3 shifted = point + glm::vec3(0, 0, lane);
    const engine::RaycastHit hit = getHitInfo(probeInLane ? shifted : point);
    instantiateElement(elementNumber, {shifted.x, hit.point.y, shifted.z}, -heading, hit.normal);
}

glm::vec3 ElementsGeneratorCS::getPosition(float fLocation, bool bStartPatch) {
    return bStartPatch ? hCheckPointsMainCS->getCurrentWSPointBasedOnPercent(fLocation)
                       : hCheckPointsMainCS->getNextWSPointBasedOnPercent(fLocation);
}

engine::RaycastHit ElementsGeneratorCS::getHitInfo(const glm::vec3& v3Position) {
    engine::RaycastHit hit;
    const glm::vec3 reach(0, kProbeReach, 0);
    // A point at height 5 is probed from 105 down to -95. On a miss the result is reset to a
    // default hit, and placeOnGround then takes its height from that.
    if (!engine().physics().linecast(v3Position + reach, v3Position - reach, hit, kGroundMask))
        hit = engine::RaycastHit{};
    return hit;
}

void ElementsGeneratorCS::instantiateElement(int elementNumber, const glm::vec3& v3Position,
                                             float CurrentAngle, const glm::vec3&) {
    // The upper border is inclusive because the coin sits at exactly iObstacleCount +
    // iPowerupCount.
    if (elementNumber < 0 || elementNumber > iObstacleCount + iPowerupCount ||
        elementNumber >= static_cast<int>(elements.size()))
        return;
    Element& element = elements[static_cast<std::size_t>(elementNumber)];
    if (element.tTemplateHandle.empty()) return;
    engine::Transform& instance =
        *element.tTemplateHandle[static_cast<std::size_t>(element.iTemplateHandleIndex)];
    // Advances round the ring: in a pool of 5, slot 4 is followed by slot 0. The reused instance
    // is moved even if it is still on the road, so a pool that is too small would take elements
    // away from patches in use.
    element.iTemplateHandleIndex =
        (element.iTemplateHandleIndex + 1) % static_cast<int>(element.tTemplateHandle.size());
    // The instance may have been switched off since its last use, so it is activated again on each
    // placement.
    instance.gameObject().setActive(true);
    instance.setPosition(v3Position);
    instance.setLocalEulerAngles({0, CurrentAngle, 0});
    // Indices from iObstacleCount on are power-ups and the coin. Their pickup script is
    // initialised again on each placement, after the instance has been moved, because the same
    // instance serves many times.
    if (elementNumber >= iObstacleCount)
        if (auto* pickup = instance.gameObject().getComponent<PowerupScriptCS>()) pickup->initPowerupScript();
}

} // namespace lanechase
