// A zone's trigger volume answers the entries of one named collider, so a rider carrying several
// colliders changes the zone once per pass; with no name, every collider entering counts.
#include "game/setpieces/CsTriggerController.h"
#include "game/setpieces/CsLightParameters.h"
#include "game/setpieces/CsLightSwitch.h"
#include "tests/game/setpieces/CsZoneRig.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

using lanechase::CsTriggerController;

// Counts the calls the volume makes, as a layer or a light switch hears them.
class ZoneCallCounter : public engine::Component {
    ENGINE_COMPONENT(ZoneCallCounter)
public:
    int calls = 0;
    void awake() override {
        defineMethod("OnTriggerCall", [this] { ++calls; });
    }
};

// A rider built the way the game builds one: a front probe, a side probe a little behind it and a
// probe far behind, each its own object with its own Rigidbody, running along x at 225 units/s.
struct RiderRig : zonetest::ZoneRig {
    static constexpr float kStep = 225 * zonetest::kFrame;
    struct Part {
        const char* name;
        float behind;
    };
    static constexpr std::array<Part, 3> kParts{
        {{"PlayerFrontCollider", 0}, {"PlayerSidesCollider", 7}, {"LaunchProbe", 57}}};
    std::array<engine::GameObject*, 3> parts{};
    engine::GameObject& trigger = volume("ZoneDoor");
    CsTriggerController& controller = trigger.addComponent<CsTriggerController>();
    ZoneCallCounter& counter = trigger.addComponent<ZoneCallCounter>();

    RiderRig() {
        // Longer than the rider moves between two physics ticks, so every part is seen inside.
        trigger.getComponent<engine::BoxCollider>()->size = {10, 4, 4};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            engine::GameObject& p = object(kParts[i].name);
            p.addComponent<engine::BoxCollider>().size = {1, 1, 1};
            p.addComponent<engine::Rigidbody>();
            parts[i] = &p;
        }
        place(-1000);
    }
    void place(float frontX) {
        for (std::size_t i = 0; i < parts.size(); ++i)
            parts[i]->transform().setPosition({frontX - kParts[i].behind, 0, 0});
    }
    // The rider's front runs from `from` to `to`, one frame a step.
    void run(float from, float to) {
        const float dir = to > from ? 1.0f : -1.0f;
        for (float x = from; dir * (to - x) > 0; x += dir * kStep) {
            place(x);
            e.frame(zonetest::kFrame);
        }
    }
};

struct FilterCase {
    const char* colliderName;
    int callsPerPass;
};

class CsTriggerControllerFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(CsTriggerControllerFilter, CountsTheEntriesOfTheNamedColliderOnly) {
    RiderRig rig;
    rig.controller.colliderName = GetParam().colliderName;
    rig.frames(2);
    rig.run(-40, 120); // the whole rider through the volume at the origin
    EXPECT_EQ(rig.counter.calls, GetParam().callsPerPass) << "one pass";
    rig.frames(10);
    EXPECT_EQ(rig.counter.calls, GetParam().callsPerPass) << "nothing inside any more";
    rig.run(120, -40); // back again: every collider enters once more
    EXPECT_EQ(rig.counter.calls, 2 * GetParam().callsPerPass) << "a second pass";
}

INSTANTIATE_TEST_SUITE_P(Names, CsTriggerControllerFilter,
                         ::testing::Values(FilterCase{"", 3}, FilterCase{"PlayerFrontCollider", 1},
                                           FilterCase{"PlayerSidesCollider", 1},
                                           FilterCase{"playerfrontcollider", 0}, FilterCase{"Player", 0}));

// How many frames the fade-in of a lamp authored at `intensity` takes when the whole rider passes.
int fadeInFrames(const std::string& colliderName, float intensity) {
    RiderRig rig;
    rig.controller.colliderName = colliderName;
    auto& lights = rig.trigger.addComponent<lanechase::CsLightSwitch>();
    engine::GameObject& lampObject = rig.object("HallLamp");
    engine::LightSource& lamp = rig.light(lampObject, intensity);
    lights.lightON = {&lampObject.addComponent<lanechase::CsLightParameters>()};
    rig.frames(2);
    lamp.intensity = 0; // faded out in the zone before
    lamp.setEnabled(false);

    int frames = 0;
    bool started = false;
    for (float x = -40; x < 2000 && (!started || lights.runningRoutines() > 0); x += RiderRig::kStep) {
        rig.place(x);
        rig.e.frame(zonetest::kFrame);
        started = started || lamp.enabled();
        if (started) ++frames;
    }
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(lamp.intensity, intensity) << "it ends at the authored intensity";
    return frames;
}

TEST(CsTriggerController, ARiderOfSeveralCollidersFadesTheZonesLightsInOverASecond) {
    for (float intensity : {0.5f, 1.5f, 4.0f}) {
        // Sixty-one steps of 1/60 s each add a sixtieth of the intensity until it is passed.
        EXPECT_NEAR(fadeInFrames("PlayerFrontCollider", intensity), 61, 2) << intensity;
        // Answering every collider, the side probe's entry two frames later doubles the speed.
        EXPECT_LT(fadeInFrames("", intensity), 40) << intensity;
    }
}

} // namespace
