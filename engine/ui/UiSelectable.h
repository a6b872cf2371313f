#pragma once
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class UiImage;

// What a button and a check box share: they can be pressed, and tint the image on their object by
// their state. The root decides the state from the pointer and the keyboard focus.
class UiSelectable : public Component {
public:
    enum class Look { Normal, Hover, Pressed, Disabled };

    bool interactable = true;
    glm::vec4 normalColour{1};
    glm::vec4 hoverColour{0.92f, 0.92f, 0.92f, 1};
    glm::vec4 pressedColour{0.75f, 0.75f, 0.75f, 1};
    glm::vec4 disabledColour{0.6f, 0.6f, 0.6f, 0.6f};

    void start() override;
    // A click: the press was released inside (or the focused one was activated by a key).
    virtual void press() = 0;
    void showLook(Look look);
    Look look() const { return look_; }

protected:
    void reflectLooks(Fields& f);

private:
    Look look_ = Look::Normal;
    UiImage* image_ = nullptr;
};

} // namespace engine
