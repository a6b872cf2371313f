/*
 * Adds the UI component types to a registry, so that code holding it can work with them without
 * including each widget's header.
 */
#include "engine/ui/UiComponents.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCheckBox.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiWidget.h"

namespace engine {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<UiRoot>(0);
    registry.add<UiWidget>(0);
    registry.add<UiImage>(0);
    registry.add<UiLabel>(0);
    registry.add<UiButton>(0);
    registry.add<UiCheckBox>(0);
    registry.add<UiSlider>(0);
}

} // namespace engine
