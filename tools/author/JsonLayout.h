#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace lanechase::author {

// The one layout every authored template file is written in, so that rewriting a file changes
// only the lines of the values that changed: objects one key per line, short arrays of numbers on
// one line, long ones wrapped, arrays of vectors one vector per line. Ends with a newline.
std::string layoutJson(const nlohmann::ordered_json& value);

} // namespace lanechase::author
