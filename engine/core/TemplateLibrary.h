#pragma once
#include "engine/core/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Object templates by name. They are object trees outside the scene (never ticked); instantiate
// clones them. Unknown names are loaded on first use through the loader (content/templates/NAME.json).
class TemplateLibrary {
public:
    using Loader = std::function<std::unique_ptr<GameObject>(std::string_view name)>;
    void setLoader(Loader loader) { loader_ = std::move(loader); }

    // Null when there is no such template (the loader reports content errors itself). A template
    // that needs itself while it loads, directly or through others, throws ContentError.
    const GameObject* get(std::string_view name);
    GameObject& add(std::string name, std::unique_ptr<GameObject> root);
    bool has(std::string_view name) const { return templates_.count(name) != 0; }
    void clear() { templates_.clear(); }

private:
    Loader loader_;
    std::vector<std::string> loading_; // names whose loader is running, outermost first
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;
};

} // namespace engine
