/*
 * Keeps two trees in step, the owning one of game objects and the non-owning one of their
 * transforms, and caches in each object whether it and its ancestors are active. Attaching or
 * detaching a child edits both trees, then refreshes that cached flag for the moved subtree. An
 * object that belongs to a scene tells it about new components and activity changes after its own
 * state is up to date.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

int GameObject::sendMessage(std::string_view method) {
    int answered = 0;
    // By index: a method may add a component to this object.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->callMethod(method)) ++answered;
    return answered;
}

void GameObject::refreshActivity() {
    // Reads the parent's cached flag, so the parent must be refreshed before its children; the
    // recursion below runs top down for that reason.
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return; // the subtree below already agrees
    activeInHierarchy_ = now;
    for (const auto& ch : children_) ch->refreshActivity();
}

void GameObject::setActive(bool on) {
    if (active_ == on) return;
    // Taken before the change, because the scene is handed the previous effective state. Under an
    // inactive parent it is false both before and after.
    const bool was = activeInHierarchy();
    active_ = on;
    refreshActivity();
    if (scene_ && !destroyed_) scene_->onActivityChanged(*this, was);
}

std::string GameObject::path() const {
    std::string p = name_;
    // For C under B under A, p grows from "C" to "B/C" to "A/B/C".
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

int GameObject::siblingIndexInScene() const {
    if (parent_) return transform_.siblingIndex();
    if (!scene_) return 0;
    const auto& r = scene_->roots();
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].get() == this) return static_cast<int>(i);
    return 0;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (typeName == c->typeName()) return c.get();
    return nullptr;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set and the component listed before the scene hears of it, so code run from
    // onAttached can already reach its object.
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (scene_) scene_->onAttached(c);
    return c;
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
    GameObject& c = *child;
    c.parent_ = this;
    transform_.children_.push_back(&c.transform_);
    c.transform_.parent_ = &transform_;
    // The local values are kept, so the world placement changes with the new parent.
    c.transform_.markDirty();
    children_.push_back(std::move(child));
    c.refreshActivity();
    return c;
}

GameObject& GameObject::createChild(std::string name) {
    if (scene_) return scene_->createObject(std::move(name), this);
    return addChild(std::make_unique<GameObject>(std::move(name)));
}

GameObject* GameObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->gameObject() : nullptr;
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Ownership is taken out first; erasing the slot while it still held the child would destroy
    // it.
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    auto& tc = transform_.children_;
    tc.erase(std::remove(tc.begin(), tc.end(), &child.transform_), tc.end());
    child.parent_ = nullptr;
    child.transform_.parent_ = nullptr;
    owned->refreshActivity();
    return owned;
}

void GameObject::reparent(GameObject* newParent) {
    // Detaching sets the flag to active_ alone for a moment, so only the states before and after
    // the whole move are compared. An active object moved between two inactive parents goes false,
    // true, false and causes no notice here.
    const bool was = activeInHierarchy();
    std::unique_ptr<GameObject> self;
    if (parent_)
        self = parent_->detachChild(*this);
    else if (scene_)
        self = scene_->detach(*this);
    if (!self) return;
    if (newParent)
        newParent->addChild(std::move(self));
    else if (scene_)
        scene_->adopt(std::move(self));
    if (scene_ && !destroyed_ && was != activeInHierarchy()) scene_->onActivityChanged(*this, was);
}

} // namespace engine
