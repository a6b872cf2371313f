#include "engine/ui/UiButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvents.h"

namespace engine {

void UiButton::reflect(Fields& f) {
    reflectLooks(f);
    f("onClick", onClick);
    f("clicks", clicks, Access::Private);
}

void UiButton::press() {
    ++clicks;
    // By index: a handler may add components, and a click may deactivate this very button.
    const auto& components = gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (auto* h = dynamic_cast<UiClickHandler*>(components[i].get()); h && components[i]->enabled())
            h->onClick();
    for (const UiCall& call : onClick) call.fire(*this);
}

} // namespace engine
