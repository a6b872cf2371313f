#pragma once
#include "engine/ui/UiSelectable.h"

namespace engine {

class GameObject;
class UiRoot;

// A box that is checked or not; `checkmark` is shown while it is checked. Boxes of the same
// nonzero `group` under one root are exclusive: checking one unchecks the one that was checked, and
// both changes reach the UiCheckHandlers on their objects. A click on a grouped box that is already
// checked leaves it checked.
class UiCheckBox : public UiSelectable {
    ENGINE_COMPONENT(UiCheckBox)
public:
    bool checked = false;
    int group = 0;
    GameObject* checkmark = nullptr;

    void reflect(Fields& f) override;
    void awake() override;
    void press() override;

    // Changes the state and reports the change (nothing happens when it is already so).
    void setChecked(bool on);

private:
    void report();
    UiRoot* root() const;
};

} // namespace engine
