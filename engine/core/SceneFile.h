#pragma once
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// Reads scene and template files (JSON). Everything is checked: a bad file throws ContentError
// naming the file, the object path and what is wrong; nothing falls back to a silent default.
//
//   {"objects": [{"name": "Player", "tag": "Player", "layer": "Default", "active": true,
//                 "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                 "template": "Coin",            // optional: start from a copy of a template
//                 "components": [{"type": "BoxCollider", "enabled": true, "size": [1, 2, 1]}],
//                 "children": [...],
//                 "amend": [{"path": "Child/Sub", "active": false, "components": [...]}]}]}
//
// "amend" changes objects already below this one (a template copy's own children, or listed ones)
// with the same keys as an object but "name" and "template"; a path that names no child is an error.
//
// Field values: numbers, booleans, strings, [x, y(, z(, w))] vectors, enumerations by name, arrays.
// Object references: "Root/Child" (scene path), "." (the owning object), "./Child/Sub" (below the
// owning object), "/Child" (below the file's root object), {"template": "Name"}, or null.
// Component references name an object the same way; its component of the field's class is taken.
class SceneFile {
public:
    explicit SceneFile(Engine& engine) : engine_(engine) {}
    ~SceneFile();

    // Builds every object of the scene file into the engine's scene.
    void loadScene(const std::filesystem::path& file);
    // A template file holds one root object: {"object": {...}} or {"objects": [one]}.
    std::unique_ptr<GameObject> loadTemplate(const std::filesystem::path& file);

private:
    // A reference field waiting for every object of the file to exist.
    struct PendingRef {
        FieldRef field;
        nlohmann::json value;
        GameObject* owner;
        std::string where;
    };
    std::unique_ptr<GameObject> buildObject(const nlohmann::json& j, const std::string& parentPath);
    void checkKeys(const nlohmann::json& j, std::span<const std::string_view> known,
                   const std::string& where);
    // Everything of an object's entry but its name and template, onto an object that exists.
    void applyObject(GameObject& o, const nlohmann::json& j, const std::string& where);
    void applyComponent(GameObject& o, const nlohmann::json& j, const std::string& where);
    void resolve(std::vector<GameObject*> roots);

    Engine& engine_;
    std::string file_;
    std::vector<PendingRef> pending_;
};

} // namespace engine
