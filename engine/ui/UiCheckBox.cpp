/*
 * Holds a box's checked state and keeps its checkmark and handlers in step with it. Clicks go
 * through press() to setChecked(), which clears group partners found through the root, then
 * changes this box and reports.
 */
#include "engine/ui/UiCheckBox.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRoot.h"

namespace engine {

void UiCheckBox::reflect(Fields& f) {
    reflectLooks(f);
    f("checked", checked);
    f("group", group);
    f("checkmark", checkmark);
}

// Shows the authored state without reporting it as a change.
void UiCheckBox::awake() {
    if (checkmark) checkmark->setActive(checked);
}

void UiCheckBox::press() {
    if (group != 0 && checked) return;
    setChecked(!checked);
}

void UiCheckBox::setChecked(bool on) {
    if (on == checked) return;
    // Partners are unchecked and report first, while this box still reads unchecked. Their calls
    // pass false, so they skip this branch and do not recurse.
    if (on && group != 0)
        if (UiRoot* r = root())
            r->eachCheckBox([this](UiCheckBox& other) {
                if (&other != this && other.group == group && other.checked) other.setChecked(false);
            });
    checked = on;
    if (checkmark) checkmark->setActive(on);
    report();
}

void UiCheckBox::report() {
    const auto& components = gameObject().components();
    // By index, because a handler may add components to the object.
    for (std::size_t i = 0; i < components.size(); ++i)
        if (auto* h = dynamic_cast<UiCheckHandler*>(components[i].get()); h && components[i]->enabled())
            h->onCheckChanged(*this, checked);
}

UiRoot* UiCheckBox::root() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* r = o->getComponent<UiRoot>()) return r;
    return nullptr;
}

} // namespace engine
