/*
 * Flattens the scene's object trees into text by a depth-first walk in which a parent's row
 * precedes its children's and every call appends to one shared vector.
 */
#include "engine/gui/SceneTreeRows.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

void addRows(const GameObject& object, int depth, std::vector<std::string>& rows) {
    std::string row(static_cast<std::size_t>(depth) * 2, ' ');
    row += object.name();
    // Children of a switched-off object get no mark from it.
    if (!object.activeSelf()) row += " (inactive)";
    rows.push_back(std::move(row));
    for (const auto& child : object.children()) addRows(*child, depth + 1, rows);
}

} // namespace

std::vector<std::string> sceneTreeRows(const Scene& scene) {
    std::vector<std::string> rows;
    for (const auto& root : scene.roots()) addRows(*root, 0, rows);
    return rows;
}

} // namespace engine
