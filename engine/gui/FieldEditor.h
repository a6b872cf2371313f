#pragma once
#include "engine/core/Fields.h"

#include <string_view>

namespace engine {

// One reflected field as an inspector row: numbers, flags, vectors, strings and enumerations are
// edited in place; structs and arrays open into their members; references show what they point
// at. Private fields are listed too, their names dimmed. Call inside an ImGui window.
void editField(const FieldRef& field, std::string_view label);

} // namespace engine
