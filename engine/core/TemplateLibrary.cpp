#include "engine/core/TemplateLibrary.h"

namespace engine {

const GameObject* TemplateLibrary::get(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    if (!loader_) return nullptr;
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
