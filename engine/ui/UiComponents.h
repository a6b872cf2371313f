/*
 * Declares the function that adds the UI component types to a registry.
 */
#pragma once

namespace engine {
class ComponentRegistry;

void registerUiComponents(ComponentRegistry& registry);
} // namespace engine
