/*
 * Finds object templates by name, loads a missing one on demand and keeps it for later calls. A
 * loader may ask for further templates while it runs, so the names in progress form a stack that
 * exposes cycles.
 */
#include "engine/core/TemplateLibrary.h"
#include "engine/core/ContentError.h"

#include <algorithm>

namespace engine {

const GameObject* TemplateLibrary::get(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    if (!loader_) return nullptr;
    // Loading it again would never end: each load asks for the next.
    if (const auto at = std::find(loading_.begin(), loading_.end(), name); at != loading_.end()) {
        // With A and B loading, a request for A reports "A > B > A".
        std::string chain;
        for (auto n = at; n != loading_.end(); ++n) chain += *n + " > ";
        chain += name;
        throw ContentError("template " + std::string(name), "", "includes itself (" + chain + ")");
    }
    loading_.emplace_back(name);
    // Pops on a throw too; a name left behind would make its next request look like a cycle.
    struct Done {
        std::vector<std::string>& loading;
        ~Done() { loading.pop_back(); }
    } done{loading_};
    std::unique_ptr<GameObject> root = loader_(name);
    if (!root) return nullptr;
    return &add(std::string(name), std::move(root));
}

GameObject& TemplateLibrary::add(std::string name, std::unique_ptr<GameObject> root) {
    auto& slot = templates_[std::move(name)];
    slot = std::move(root);
    return *slot;
}

} // namespace engine
