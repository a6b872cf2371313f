/*
 * Builders and a recorder for physics tests. The builders place an object in the engine's scene
 * and give it a box, with a Rigidbody and a ContactLog on top where it should report contacts.
 * Tests then run frames and compare the log's lines, whose order is the order in which the events
 * arrived.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Journal.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace physicstest {

// Records every contact event it receives as "<kind> <other object's name>".
class ContactLog : public engine::Component {
    ENGINE_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    // Overwritten by each collision, so it shows the latest one only. It refers to the other
    // object by pointer, so read it while that object lives.
    engine::Collision lastCollision;

    void onTriggerEnter(engine::Collider& other) override {
        // The name goes into a new string, so the line stays readable after the other object is
        // destroyed.
        events.push_back("enter " + other.gameObject().name());
    }
    void onTriggerExit(engine::Collider& other) override {
        events.push_back("exit " + other.gameObject().name());
    }
    void onCollisionEnter(const engine::Collision& c) override {
        events.push_back("collide " + c.gameObject->name());
        lastCollision = c;
    }
    long count(std::string_view line) const { return std::count(events.begin(), events.end(), line); }
};

// The parent is given at creation, before the position is set. The size is written after the
// collider has joined, through the reference addComponent returns.
inline engine::GameObject& boxObject(engine::Engine& e, const std::string& name, glm::vec3 position,
                                     glm::vec3 size = glm::vec3(1), engine::GameObject* parent = nullptr) {
    engine::GameObject& o = e.scene().createObject(name, parent);
    o.transform().setPosition(position);
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
}

// A box that reports contacts, with a log.
inline engine::GameObject& bodyObject(engine::Engine& e, const std::string& name, glm::vec3 position,
                                      glm::vec3 size = glm::vec3(1)) {
    engine::GameObject& o = boxObject(e, name, position, size);
    o.addComponent<engine::Rigidbody>();
    o.addComponent<ContactLog>();
    return o;
}

} // namespace physicstest
