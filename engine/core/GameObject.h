#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// An object of the scene (or of a template, when it belongs to no scene). It owns its components
// and its children; the scene owns the roots.
class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    // Kept up to date on every (de)activation and reparenting, so the per-tick checks cost nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // The live scene it belongs to; null for template objects.
    Scene* scene() const { return scene_; }
    bool isDestroyed() const { return destroyed_; }
    // "Parent/Child/Name" from the root.
    std::string path() const;
    int siblingIndexInScene() const;

    // Components.
    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Calls the method defined under this name (Component::defineMethod) on every component that has
    // one, enabled or not; returns how many answered.
    int sendMessage(std::string_view method);

    // Adds a component; on a live object it wakes at once (and starts before its first tick).
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);

    // Children (owned), in order.
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject& child(int i) const { return *children_[static_cast<size_t>(i)]; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parent() const { return parent_; }
    GameObject& addChild(std::unique_ptr<GameObject> child);
    GameObject& createChild(std::string name);
    // Finds below this object by a path of names ("HUDGroup/HUDPause").
    GameObject* findChild(std::string_view path) const;

private:
    friend class Scene;
    friend class Transform;
    void reparent(GameObject* newParent);
    std::unique_ptr<GameObject> detachChild(GameObject& child);
    void refreshActivity();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true; // active_ here and on every ancestor
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& c : children_)
        if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& c : children_) c->getComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* Component::getComponent() const {
    return owner_ ? owner_->getComponent<T>() : nullptr;
}

} // namespace engine
