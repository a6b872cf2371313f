/*
 * Turns JSON scene and template files into object trees, in two steps. First buildObject creates
 * an object or copies a template, and applyObject and applyComponent fill it in recursively,
 * checking keys and types as they go; references to other objects are only noted in pending_. Then
 * resolve looks up each noted path or template name and writes the pointer into its field. Only a
 * fully resolved scene is handed to the live one, while a template is returned to the caller. Bad
 * content throws a ContentError that names the file and the place in it.
 */
#include "engine/core/SceneFile.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// A key outside this list is an error, so a misspelt one is reported instead of being silently
// ignored.
constexpr std::array<std::string_view, 11> kObjectKeys{"name",     "tag",      "layer", "active",
                                                       "position", "rotation", "scale", "components",
                                                       "children", "template", "amend"};
// An amendment changes an object that exists: it names it by path, never renames or re-templates it.
constexpr std::array<std::string_view, 10> kAmendKeys{
    "path", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "amend"};

json parseFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file.string(), "", "cannot be opened");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        // The parser's exception is turned into a ContentError, so a syntax error names its file
        // and reaches callers as the same type as the other content errors.
        throw ContentError(file.string(), "", std::string("is not valid JSON (") + e.what() + ")");
    }
}

std::string typeOf(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

// Reads exactly n numbers and leaves the other components 0, so [1, 2, 3] with n = 3 gives (1, 2,
// 3, 0). Callers that need a shorter vector cut it down. The length is checked first, then each
// entry.
glm::vec4 readVector(const json& v, int n, const std::string& file, const std::string& where) {
    if (!v.is_array() || static_cast<int>(v.size()) != n)
        throw ContentError(file, where,
                           "expected an array of " + std::to_string(n) + " numbers, got " + typeOf(v));
    glm::vec4 out(0);
    for (int i = 0; i < n; ++i) {
        if (!v[static_cast<size_t>(i)].is_number())
            throw ContentError(file, where, "expected an array of " + std::to_string(n) + " numbers");
        out[i] = v[static_cast<size_t>(i)].get<float>();
    }
    return out;
}

} // namespace

void SceneFile::loadScene(const std::filesystem::path& file) {
    file_ = file.string();
    // A load that threw may have left entries here whose field pointers lead into objects that no
    // longer exist.
    pending_.clear();
    const json j = parseFile(file);
    // The tests run in this order because the const operator[] of the JSON library requires the
    // key to exist.
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        throw ContentError(file_, "", "a scene file needs an \"objects\" array");
    // All objects are built and resolved before the first is adopted. An error anywhere in the
    // file therefore throws before any of its objects enters the live scene, and references are
    // set by the time awake runs.
    std::vector<std::unique_ptr<GameObject>> built;
    for (const auto& o : j["objects"]) built.push_back(buildObject(o, ""));
    std::vector<GameObject*> roots;
    // These pointers stay good when the unique_ptrs move, since the objects themselves do not.
    for (auto& b : built) roots.push_back(b.get());
    resolve(roots);
    // Adopted in file order, which also decides ties in execution order. With no batch open on the
    // scene, the components of one root wake before the next root is adopted.
    for (auto& b : built) engine_.scene().adopt(std::move(b));
}

// Accepts either an "object" or an "objects" array with exactly one entry, so a scene file with a
// single root can serve as a template. The tree is not adopted; it belongs to the caller, and its
// components are not woken here.
std::unique_ptr<GameObject> SceneFile::loadTemplate(const std::filesystem::path& file) {
    file_ = file.string();
    pending_.clear();
    const json j = parseFile(file);
    const json* root = nullptr;
    if (j.is_object() && j.contains("object"))
        root = &j["object"];
    else if (j.is_object() && j.contains("objects") && j["objects"].is_array() && j["objects"].size() == 1)
        root = &j["objects"][0];
    if (!root) throw ContentError(file_, "", "a template file needs one root \"object\"");
    std::unique_ptr<GameObject> o = buildObject(*root, "");
    resolve({o.get()});
    return o;
}

// Builds one object with everything below it. parentPath is the path so far, empty for a root, and
// serves only for error messages.
std::unique_ptr<GameObject> SceneFile::buildObject(const json& j, const std::string& parentPath) {
    if (!j.is_object()) throw ContentError(file_, parentPath, "an object must be a JSON object");
    std::string name;
    if (j.contains("name")) {
        if (!j["name"].is_string()) throw ContentError(file_, parentPath, "\"name\" must be a string");
        name = j["name"].get<std::string>();
    }
    std::unique_ptr<GameObject> o;
    if (j.contains("template")) {
        if (!j["template"].is_string())
            throw ContentError(file_, parentPath, "\"template\" must be a template name");
        const std::string t = j["template"].get<std::string>();
        const GameObject* proto = engine_.templates().get(t);
        if (!proto)
            throw ContentError(file_, parentPath + "/" + (name.empty() ? t : name),
                               "unknown template \"" + t + "\"");
        // The template itself stays as it is; the keys of this object are applied to a deep copy.
        o = cloneObject(*proto);
        // The name is optional only with a template. An unnamed "Crate" below "Level/Yard" becomes
        // "Level/Yard/Crate".
        if (name.empty()) name = t;
    } else {
        if (name.empty()) throw ContentError(file_, parentPath, "an object needs a \"name\"");
        o = std::make_unique<GameObject>(name);
    }
    o->setName(name);
    const std::string where = parentPath.empty() ? name : parentPath + "/" + name;
    // Checked before anything is applied, so an unknown key is reported ahead of errors in the
    // values.
    checkKeys(j, kObjectKeys, where);
    applyObject(*o, j, where);
    return o;
}

// Taking a span lets both key lists, which differ in length, share this check.
void SceneFile::checkKeys(const json& j, std::span<const std::string_view> known, const std::string& where) {
    for (const auto& [key, value] : j.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw ContentError(file_, where, "unknown key \"" + key + "\"");
    }
}

// Applies the keys that are present and leaves the rest alone, so a template copy keeps its own
// values for whatever is not listed. New objects, template copies and amended children all come
// through here.
void SceneFile::applyObject(GameObject& o, const json& j, const std::string& where) {
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) throw ContentError(file_, where + ".tag", "must be a string");
        const std::string tag = j["tag"].get<std::string>();
        // Only tags the project declares are accepted, so a typing error shows at load and not as
        // a tag lookup that finds nothing.
        if (!engine_.project().hasTag(tag))
            throw ContentError(file_, where + ".tag", "unknown tag \"" + tag + "\"");
        o.setTag(tag);
    }
    if (j.contains("layer")) {
        const json& l = j["layer"];
        // A layer is given by number or by name. A number written as 3.0 is not an integer to the
        // JSON library and ends in the last branch.
        if (l.is_number_integer()) {
            // Wide, so that a huge number cannot wrap into the range.
            const auto v = l.get<std::int64_t>();
            if (v < 0 || v > 31) throw ContentError(file_, where + ".layer", "must be 0-31");
            o.setLayer(static_cast<int>(v));
        } else if (l.is_string()) {
            auto v = engine_.project().layer(l.get<std::string>());
            if (!v)
                throw ContentError(file_, where + ".layer", "unknown layer \"" + l.get<std::string>() + "\"");
            o.setLayer(*v);
        } else {
            throw ContentError(file_, where + ".layer", "must be a layer number or name");
        }
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) throw ContentError(file_, where + ".active", "must be true or false");
        o.setActive(j["active"].get<bool>());
    }
    Transform& t = o.transform();
    if (j.contains("position"))
        t.setLocalPosition(glm::vec3(readVector(j["position"], 3, file_, where + ".position")));
    if (j.contains("rotation"))
        t.setLocalEulerAngles(glm::vec3(readVector(j["rotation"], 3, file_, where + ".rotation")));
    if (j.contains("scale")) {
        // A single number scales all axes alike: 2 means (2, 2, 2).
        if (j["scale"].is_number())
            t.setLocalScale(glm::vec3(j["scale"].get<float>()));
        else
            t.setLocalScale(glm::vec3(readVector(j["scale"], 3, file_, where + ".scale")));
    }
    if (j.contains("components")) {
        if (!j["components"].is_array()) throw ContentError(file_, where + ".components", "must be an array");
        for (const auto& c : j["components"]) applyComponent(o, c, where);
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) throw ContentError(file_, where + ".children", "must be an array");
        // Listed children are added to those a template copy already has. To change an existing
        // child, the file has to use "amend".
        for (const auto& c : j["children"]) o.addChild(buildObject(c, where));
    }
    // Last, so that an amendment reaches the listed children as well as a template's own.
    if (j.contains("amend")) {
        if (!j["amend"].is_array()) throw ContentError(file_, where + ".amend", "must be an array");
        // Amendments run in the order listed, so a later one can override an earlier one. Each may
        // carry its own "amend", with paths that start from the child it names.
        for (std::size_t i = 0; i < j["amend"].size(); ++i) {
            const json& a = j["amend"][i];
            const std::string at = where + ".amend[" + std::to_string(i) + "]";
            if (!a.is_object() || !a.contains("path") || !a["path"].is_string())
                throw ContentError(file_, at, "an amendment needs a \"path\" below the object");
            const std::string path = a["path"].get<std::string>();
            // An empty path is refused, as the object's own keys already serve for changing the
            // object itself.
            GameObject* child = path.empty() ? nullptr : o.findChild(path);
            if (!child) throw ContentError(file_, at, "no child at \"" + path + "\" to amend");
            // Errors inside the amendment are reported under the child's path: "Hinge/Pin" below
            // "Level/Door" gives "Level/Door/Hinge/Pin".
            const std::string childWhere = where + "/" + path;
            checkKeys(a, kAmendKeys, childWhere);
            applyObject(*child, a, childWhere);
        }
    }
}

// Finds or creates the component, asks it for its fields through reflect, and writes each JSON
// value through the matching field's pointer. Fields the file does not mention keep the values
// they had.
void SceneFile::applyComponent(GameObject& o, const json& j, const std::string& objectWhere) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        throw ContentError(file_, objectWhere, "a component needs a \"type\"");
    const std::string type = j["type"].get<std::string>();
    const std::string where = objectWhere + ":" + type;
    // On a template copy, a listed component of a class it already has overrides that one's fields.
    Component* c = o.getComponent(type);
    if (!c) {
        // The registry knows classes by name and gives nothing for an unknown one. Once attached,
        // the component belongs to the object, and c is used from then on.
        std::unique_ptr<Component> made = engine_.registry().make(type);
        if (!made) throw ContentError(file_, where, "unknown component \"" + type + "\"");
        c = &o.attach(std::move(made));
    }
    FieldList fields;
    c->reflect(fields);

    // A std::function and not a plain lambda, because structs and arrays make it call itself. The
    // argument "at" grows with the depth, so an error can read "Level/Door:Mover.stops[2].x".
    std::function<void(const FieldRef&, const json&, const std::string&)> read =
        [&](const FieldRef& f, const json& v, const std::string& at) {
            switch (f.kind) {
            case FieldKind::Int: {
                // Whole numbers written as floats pass: 3.0 is taken as 3, while 3.5 is refused.
                if (!v.is_number() || (v.is_number_float() && std::floor(v.get<double>()) != v.get<double>()))
                    throw ContentError(file_, at, "expected an integer, got " + typeOf(v));
                const double d = v.get<double>();
                // Tested as a double before the cast, since converting a value that int cannot
                // hold is undefined. With a 32-bit int, 3000000000 is reported here.
                if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
                    throw ContentError(file_, at, "integer out of range");
                *static_cast<int*>(f.ptr) = static_cast<int>(d);
                break;
            }
            case FieldKind::Float:
                if (!v.is_number()) throw ContentError(file_, at, "expected a number, got " + typeOf(v));
                *static_cast<float*>(f.ptr) = v.get<float>();
                break;
            case FieldKind::Bool:
                if (!v.is_boolean())
                    throw ContentError(file_, at, "expected true or false, got " + typeOf(v));
                *static_cast<bool*>(f.ptr) = v.get<bool>();
                break;
            case FieldKind::String:
                if (!v.is_string()) throw ContentError(file_, at, "expected a string, got " + typeOf(v));
                *static_cast<std::string*>(f.ptr) = v.get<std::string>();
                break;
            case FieldKind::Vec2:
                *static_cast<glm::vec2*>(f.ptr) = glm::vec2(readVector(v, 2, file_, at));
                break;
            case FieldKind::Vec3:
                *static_cast<glm::vec3*>(f.ptr) = glm::vec3(readVector(v, 3, file_, at));
                break;
            case FieldKind::Vec4:
                *static_cast<glm::vec4*>(f.ptr) = readVector(v, 4, file_, at);
                break;
            case FieldKind::Enum: {
                if (!v.is_string())
                    throw ContentError(file_, at, "expected an enumeration name, got " + typeOf(v));
                const std::string n = v.get<std::string>();
                // Names must match exactly, including case. When none does, the error lists the
                // accepted names to choose from.
                for (const auto& e : f.enumEntries)
                    if (e.name == n) {
                        f.enumSet(f.ptr, e.value);
                        return;
                    }
                std::string names;
                for (const auto& e : f.enumEntries)
                    names += (names.empty() ? "" : ", ") + std::string(e.name);
                throw ContentError(file_, at, "\"" + n + "\" is not one of " + names);
            }
            case FieldKind::Object:
            case FieldKind::TransformRef:
            case FieldKind::ComponentRef:
                // Null needs no lookup, so it is written right away. It also lets a file clear a
                // reference that a template had set.
                if (v.is_null()) {
                    if (f.kind == FieldKind::Object)
                        *static_cast<GameObject**>(f.ptr) = nullptr;
                    else if (f.kind == FieldKind::TransformRef)
                        *static_cast<Transform**>(f.ptr) = nullptr;
                    else
                        f.refSet(f.ptr, nullptr);
                    break;
                }
                // Only the form is checked here. The object meant may stand further down in the
                // file and not be built yet, so the lookup waits for resolve.
                if (!v.is_string() && !(v.is_object() && v.contains("template")))
                    throw ContentError(file_, at,
                                       "expected an object path or {\"template\": name}, got " + typeOf(v));
                // The field's pointer leads into the component and is written through later, so
                // the component has to stay alive until resolve has run.
                pending_.push_back(PendingRef{f, v, &o, at});
                break;
            case FieldKind::Struct: {
                if (!v.is_object()) throw ContentError(file_, at, "expected an object, got " + typeOf(v));
                // The nested fields are listed for this very instance, so their pointers lead into
                // the struct inside the component. Members not mentioned keep their values.
                FieldList sub;
                f.structFields(f.ptr, sub);
                for (const auto& [k, kv] : v.items()) {
                    const FieldRef* sf = sub.find(k);
                    if (!sf) throw ContentError(file_, at, "unknown field \"" + k + "\"");
                    read(*sf, kv, at + "." + k);
                }
                break;
            }
            case FieldKind::Array: {
                if (!v.is_array()) throw ContentError(file_, at, "expected an array, got " + typeOf(v));
                // Resized before the entries are read, because arrayElement needs the slots to
                // exist. A refusal means the length is fixed, and the message gives the size it
                // must have.
                if (!f.arrayResize(f.ptr, v.size()))
                    throw ContentError(file_, at,
                                       "needs exactly " + std::to_string(f.arraySize(f.ptr)) + " entries");
                for (std::size_t i = 0; i < v.size(); ++i)
                    read(f.arrayElement(f.ptr, i), v[i], at + "[" + std::to_string(i) + "]");
                break;
            }
            }
        };

    // The JSON library's default object type sorts its keys, so fields are set in name order and
    // not in the order of the file.
    for (const auto& [key, value] : j.items()) {
        if (key == "type") continue;
        // Not a reflected field: it goes through setEnabled so that the component handles the
        // change itself.
        if (key == "enabled") {
            if (!value.is_boolean()) throw ContentError(file_, where + ".enabled", "expected true or false");
            c->setEnabled(value.get<bool>());
            continue;
        }
        const FieldRef* f = fields.find(key);
        if (!f) throw ContentError(file_, where, "unknown field \"" + key + "\"");
        // The field exists but is closed to files, so it gets a message of its own instead of
        // "unknown field".
        if (f->access == Access::Private)
            throw ContentError(file_, where + "." + key, "is not a field the scene may set");
        read(*f, value, where + "." + key);
    }
}

// Fills in the noted references once all objects of the file exist. The first one that leads
// nowhere throws, so no reference is left unset without notice.
void SceneFile::resolve(std::vector<GameObject*> roots) {
    // The trees are not adopted yet, so the topmost parent is the root built from this file.
    auto rootOf = [](GameObject* o) {
        while (o->parent()) o = o->parent();
        return o;
    };
    for (const PendingRef& p : pending_) {
        GameObject* target = nullptr;
        if (p.value.is_object()) {
            const json& t = p.value["template"];
            if (!t.is_string()) throw ContentError(file_, p.where, "\"template\" must be a template name");
            const GameObject* proto = engine_.templates().get(t.get<std::string>());
            if (!proto)
                throw ContentError(file_, p.where, "unknown template \"" + t.get<std::string>() + "\"");
            // The field receives the template itself and not a copy, so that it can be handed to
            // instantiate later.
            target = const_cast<GameObject*>(proto);
        } else {
            const std::string path = p.value.get<std::string>();
            // "." is the object holding the component, "./Arm" is below it, "/" is the root of its
            // tree and "/Arm" is below that root. The bare "/" has to be tested before the prefix,
            // which it would match too. These forms depend only on the tree the object is in.
            if (path == ".") {
                target = p.owner;
            } else if (path.rfind("./", 0) == 0) {
                target = p.owner->findChild(path.substr(2));
            } else if (path == "/") {
                target = rootOf(p.owner);
            } else if (path.rfind("/", 0) == 0) {
                target = rootOf(p.owner)->findChild(path.substr(1));
            } else {
                const std::size_t slash = path.find('/');
                const std::string head = path.substr(0, slash);
                // Any other path starts with a root's name, as in "Level/Door". Roots of the same
                // name are tried in turn until one has the child.
                for (GameObject* r : roots) {
                    if (r->name() != head) continue;
                    target = slash == std::string::npos ? r : r->findChild(path.substr(slash + 1));
                    if (target) break;
                }
                // Objects of this file come first; only then is the live scene searched, which
                // lets a file refer to objects loaded earlier.
                if (!target) target = engine_.scene().find(path);
            }
            if (!target) throw ContentError(file_, p.where, "no object at \"" + path + "\"");
        }
        if (p.field.kind == FieldKind::Object) {
            *static_cast<GameObject**>(p.field.ptr) = target;
            continue;
        }
        if (p.field.kind == FieldKind::TransformRef) {
            *static_cast<Transform**>(p.field.ptr) = &target->transform();
            continue;
        }
        bool set = false;
        // Offers the target's components one by one and keeps the first that refSet accepts. A
        // target with several matching components thus gives the first in its list.
        for (const auto& c : target->components())
            if (p.field.refSet(p.field.ptr, c.get())) {
                set = true;
                break;
            }
        if (!set)
            throw ContentError(file_, p.where,
                               "\"" + target->path() + "\" has no " + std::string(p.field.componentType) +
                                   " component");
    }
    // The entries point into objects that now belong to others, so they are dropped as soon as
    // they have been used.
    pending_.clear();
}

SceneFile::~SceneFile() = default;

} // namespace engine
