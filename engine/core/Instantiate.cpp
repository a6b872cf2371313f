/*
 * Copies an object tree and hands the copy to a scene. A first pass clones objects and components
 * and notes each original with its copy; a second pass goes through the fields of the copied
 * components and redirects references that pointed inside the original tree. Two passes are needed
 * because a component may refer to an object that is cloned after it. Name and placement are set
 * while the copy is still outside the scene.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Lookups search linearly and give null for anything outside the copied tree, which the remapper
// takes as "leave this reference alone". The raw pointers stay good while the tree is built, since
// moving a unique_ptr does not move its object.
struct CloneMap {
    std::vector<std::pair<const GameObject*, GameObject*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;

    GameObject* object(const GameObject* o) const {
        for (const auto& [from, to] : objects)
            if (from == o) return to;
        return nullptr;
    }
    Component* component(const Component* c) const {
        for (const auto& [from, to] : components)
            if (from == c) return to;
        return nullptr;
    }
};

std::unique_ptr<GameObject> cloneTree(const GameObject& src, CloneMap& map) {
    auto dst = std::make_unique<GameObject>(src.name());
    dst->setTag(src.tag());
    dst->setLayer(src.layer());
    dst->setActive(src.activeSelf());
    Transform& t = dst->transform();
    t.setLocalPosition(src.transform().localPosition());
    t.setLocalRotation(src.transform().localRotation());
    t.setLocalScale(src.transform().localScale());
    map.objects.emplace_back(&src, dst.get());
    for (const auto& c : src.components()) {
        // The copy has no scene yet, so attach only stores the component and no scene is notified
        // while the tree is half built.
        Component& copy = dst->attach(c->clone());
        map.components.emplace_back(c.get(), &copy);
    }
    // Each child arrives with its own subtree complete, and addChild then corrects the active
    // flags below an inactive parent.
    for (const auto& ch : src.children()) dst->addChild(cloneTree(*ch, map));
    return dst;
}

bool holdsReferences(FieldKind k) {
    return k == FieldKind::Object || k == FieldKind::TransformRef || k == FieldKind::ComponentRef ||
           k == FieldKind::Array || k == FieldKind::Struct;
}

// References that pointed inside the original tree now point at the same place in the copy.
class Remapper : public Fields {
public:
    explicit Remapper(const CloneMap& m) : map_(m) {}
    void visit(const FieldRef& f) override {
        switch (f.kind) {
        case FieldKind::Object: {
            auto*& p = *static_cast<GameObject**>(f.ptr);
            // Null and outside targets are not in the map and stay as they are, so original and
            // copy share an outside target.
            if (GameObject* to = map_.object(p)) p = to;
            break;
        }
        case FieldKind::TransformRef: {
            auto*& p = *static_cast<Transform**>(f.ptr);
            // A transform is part of its object and has no map entry of its own, so it is found
            // through the object; that step needs a non-null pointer.
            if (p)
                if (GameObject* to = map_.object(&p->gameObject())) p = &to->transform();
            break;
        }
        case FieldKind::ComponentRef:
            if (Component* to = map_.component(f.refGet(f.ptr))) f.refSet(f.ptr, to);
            break;
        case FieldKind::Array: {
            const std::size_t n = f.arraySize(f.ptr);
            for (std::size_t i = 0; i < n; ++i) {
                const FieldRef e = f.arrayElement(f.ptr, i);
                if (!holdsReferences(e.kind)) break; // all elements share one kind
                visit(e);
            }
            break;
        }
        case FieldKind::Struct:
            f.structFields(f.ptr, *this);
            break;
        default:
            break;
        }
    }

private:
    const CloneMap& map_;
};

} // namespace

std::unique_ptr<GameObject> cloneObject(const GameObject& original) {
    CloneMap map;
    std::unique_ptr<GameObject> tree = cloneTree(original, map);
    Remapper remap(map);
    // Only the copies are visited, which leaves the original's references untouched.
    for (const auto& [from, to] : map.components) to->reflect(remap);
    return tree;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
    std::unique_ptr<GameObject> tree = cloneObject(original);
    // Only the root is renamed: "Enemy" becomes "Enemy(Clone)", and a copy of that copy
    // "Enemy(Clone)(Clone)".
    tree->setName(original.name() + "(Clone)");
    return adopt(std::move(tree), parent);
}

GameObject& Scene::instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    std::unique_ptr<GameObject> tree = cloneObject(original);
    tree->setName(original.name() + "(Clone)");
    // Placed before it wakes, so its awake sees where it stands.
    Transform& t = tree->transform();
    if (parent) {
        const Transform& pt = parent->transform();
        // The given position and rotation are in world space, so the parent's are taken out. With
        // an unrotated, unscaled parent at (10, 0, 0), position (12, 0, 0) becomes local (2, 0,
        // 0). The 1 as fourth component makes the parent's translation count.
        t.setLocalPosition(glm::vec3(glm::inverse(pt.localToWorld()) * glm::vec4(position, 1)));
        t.setLocalRotation(glm::inverse(pt.rotation()) * rotation);
    } else {
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
    }
    return adopt(std::move(tree), parent);
}

} // namespace engine
