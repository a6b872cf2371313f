/*
 * Tracks a selectable's look and paints it as a tint on the UiImage of the same object. start()
 * finds that image and resets the look from interactable, replacing any look set earlier.
 */
#include "engine/ui/UiSelectable.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiImage.h"

namespace engine {

void UiSelectable::reflectLooks(Fields& f) {
    f("interactable", interactable);
    f("normalColour", normalColour);
    f("hoverColour", hoverColour);
    f("pressedColour", pressedColour);
    f("disabledColour", disabledColour);
}

void UiSelectable::start() {
    image_ = getComponent<UiImage>();
    showLook(interactable ? Look::Normal : Look::Disabled);
}

void UiSelectable::showLook(Look look) {
    look_ = look;
    // Without an image the look is still recorded, so look() stays correct.
    if (!image_) return;
    switch (look) {
    case Look::Normal:
        image_->setTint(normalColour);
        break;
    case Look::Hover:
        image_->setTint(hoverColour);
        break;
    case Look::Pressed:
        image_->setTint(pressedColour);
        break;
    case Look::Disabled:
        image_->setTint(disabledColour);
        break;
    }
}

} // namespace engine
