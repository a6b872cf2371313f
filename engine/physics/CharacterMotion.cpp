#include "engine/physics/CharacterMotion.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {
constexpr int kSlides = 3;       // a corner takes two; the third settles what is left
constexpr float kTiny = 1e-5f;   // shorter motions are no motion
constexpr float kSideRay = 0.7f; // off-centre rays, as a share of the radius
constexpr int kPastSelf = 3;     // casts past the character's own collider
} // namespace

void CharacterMotion::reflect(Fields& f) {
    f("radius", radius);
    f("height", height);
    f("center", center);
    f("stepOffset", stepOffset);
    f("skinWidth", skinWidth);
    f("layerMask", layerMask);
}

bool CharacterMotion::castSolid(glm::vec3 from, glm::vec3 dir, float length, float& distance,
                                glm::vec3& normal) {
    // The character's own collider may lie across the ray: look on past it.
    float travelled = 0;
    for (int i = 0; i < kPastSelf; ++i) {
        RaycastHit hit;
        if (!engine().physics().raycast(from, dir, hit, length - travelled,
                                        static_cast<std::uint32_t>(layerMask), false))
            return false;
        if (!hit.collider || &hit.collider->gameObject() != &gameObject()) {
            distance = travelled + hit.distance;
            normal = hit.normal;
            return true;
        }
        travelled += hit.distance + kTiny;
        from = hit.point + dir * kTiny;
    }
    return false;
}

bool CharacterMotion::sideBlock(glm::vec3 centre, glm::vec3 dir, float reach, float& allowed,
                                glm::vec3& normal) {
    const float half = std::max(height * 0.5f, radius);
    const float bottom = centre.y - half;
    const float top = centre.y + half;
    // Low rays start above a climbable step; the top one just under the head.
    const std::array<float, 3> heights{std::min(bottom + stepOffset + skinWidth, centre.y), centre.y,
                                       std::max(top - radius * 0.5f, centre.y)};
    const std::array<float, 3> laterals{0, kSideRay, -kSideRay};
    const glm::vec3 across{-dir.z, 0, dir.x};
    bool blocked = false;
    for (float y : heights)
        for (float lateral : laterals) {
            const float clearance = radius * std::sqrt(1 - lateral * lateral);
            glm::vec3 from = centre + across * (lateral * radius);
            from.y = y;
            float d = 0;
            glm::vec3 n{0};
            if (!castSolid(from, dir, reach - radius + clearance, d, n) || glm::dot(n, dir) >= 0) continue;
            const float a = d - clearance - skinWidth;
            if (!blocked || a < allowed) {
                allowed = a;
                normal = n;
            }
            blocked = true;
        }
    return blocked;
}

glm::vec3 CharacterMotion::slide(glm::vec3 centre, glm::vec3 horizontal, int& flags) {
    for (int i = 0; i < kSlides; ++i) {
        const float len = glm::length(horizontal);
        if (len < kTiny) break;
        const glm::vec3 dir = horizontal / len;
        float allowed = 0;
        glm::vec3 n{0};
        if (!sideBlock(centre, dir, len + radius + skinWidth, allowed, n) || allowed >= len) {
            centre += horizontal;
            break;
        }
        flags |= Sides;
        const float advance = std::max(allowed, 0.0f);
        centre += dir * advance;
        // What is left goes along the wall: its part into the wall is dropped.
        glm::vec3 wall{n.x, 0, n.z};
        const float wallLen = glm::length(wall);
        if (wallLen < kTiny) break;
        wall /= wallLen;
        const glm::vec3 rest = dir * (len - advance);
        horizontal = rest - glm::dot(rest, wall) * wall;
    }
    return centre;
}

int CharacterMotion::move(glm::vec3 motion) {
    const glm::vec3 start = transform().position();
    int flags = None;
    glm::vec3 centre = slide(start + center, {motion.x, 0, motion.z}, flags);

    const float half = std::max(height * 0.5f, radius);
    float d = 0;
    glm::vec3 n{0};
    if (motion.y > 0) {
        const float allowed = castSolid(centre, {0, 1, 0}, half + motion.y + skinWidth, d, n)
                                  ? std::max(d - half - skinWidth, 0.0f)
                                  : motion.y;
        if (allowed < motion.y) flags |= Above;
        centre.y += std::min(allowed, motion.y);
    } else {
        // Feet go down by the motion, or onto ground found no further than stepOffset below
        // that: the character follows slopes and steps down instead of leaving the ground.
        const float bottom = centre.y - half;
        const float target = bottom + motion.y;
        if (castSolid(centre, {0, -1, 0}, half - motion.y + stepOffset + skinWidth, d, n) &&
            centre.y - d >= target - stepOffset) {
            centre.y = centre.y - d + half;
            flags |= Below;
        } else {
            centre.y = target + half;
        }
    }

    transform().setPosition(centre - center);
    const float dt = engine().time().deltaTime;
    velocity_ = dt > 0 ? (centre - center - start) / dt : glm::vec3{0};
    lastFlags_ = flags;
    return flags;
}

} // namespace engine
