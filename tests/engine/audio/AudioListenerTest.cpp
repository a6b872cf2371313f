/*
 * Checks which listener component sets the device's ear position, and when. The position is read
 * from the device itself, so a move of an object shows up only once a frame has carried it over.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/support/Journal.h"
#include <gtest/gtest.h>

namespace engine {
namespace {

class AudioListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::quiet(e);
        e.app().setHeadless(true);
    }
    glm::vec3 ears() { return audio(e).device().listenerPosition(); }
    // Comparing axis by axis allows for rounding and names the axis that is off.
    void expectEars(glm::vec3 want) {
        const glm::vec3 got = ears();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "axis " << i;
    }

    Engine e;
};

TEST_F(AudioListenerTest, theEarsFollowTheObjectAtTheEndOfEachFrame) {
    GameObject& rig = e.scene().createObject("Rig");
    rig.transform().setPosition({10, 0, 0});
    GameObject& camera = e.scene().createObject("Main Camera", &rig);
    camera.transform().setLocalPosition({0, 2, -5});
    camera.addComponent<AudioListener>();
    e.frame(1.0f / 60);
    // The camera sits at (0, 2, -5) within a rig at (10, 0, 0), so the ears must take the world
    // position and not the local one.
    expectEars({10, 2, -5});
    rig.transform().setPosition({10, 0, 40});
    // The rig has moved but no frame has run, so the old position still holds.
    expectEars({10, 2, -5});
    e.frame(1.0f / 60);
    expectEars({10, 2, 35});
}

TEST_F(AudioListenerTest, theListenerEnabledLastIsHeardAndTheOtherTakesOverWhenItGoes) {
    GameObject& a = e.scene().createObject("A");
    a.transform().setPosition({1, 0, 0});
    a.addComponent<AudioListener>();
    GameObject& b = e.scene().createObject("B");
    b.transform().setPosition({2, 0, 0});
    auto& bEars = b.addComponent<AudioListener>();
    e.frame(1.0f / 60);
    expectEars({2, 0, 0});
    bEars.setEnabled(false);
    e.frame(1.0f / 60);
    expectEars({1, 0, 0});
    // Enabling it again makes it the latest once more, so it wins although the other listener was
    // active in between.
    bEars.setEnabled(true);
    e.frame(1.0f / 60);
    expectEars({2, 0, 0});
    e.scene().destroy(b);
    e.frame(1.0f / 60);
    e.frame(1.0f / 60);
    expectEars({1, 0, 0});
    SCOPED_TRACE("with no listener the ears stay where they were");
    a.setActive(false);
    // The object moves away after its deactivation, so ears that still followed it would be
    // noticed.
    a.transform().setPosition({7, 7, 7});
    e.frame(1.0f / 60);
    expectEars({1, 0, 0});
}

} // namespace
} // namespace engine
