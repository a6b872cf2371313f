#pragma once
#include "engine/core/Fields.h"

#include <nlohmann/json.hpp>

namespace engine {

// A reflected field as JSON: vectors are arrays, enumerations their names, references the scene
// path of what they point at (null when unset).
nlohmann::json fieldToJson(const FieldRef& field);

// A float as JSON with the digits a float holds (0.1f prints as 0.1, not 0.10000000149011612).
double jsonFloat(float value);
nlohmann::json jsonVec(const glm::vec3& v);

} // namespace engine
