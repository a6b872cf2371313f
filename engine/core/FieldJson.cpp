/*
 * Turns a reflected field into JSON by switching on its kind and reading the untyped pointer as
 * the matching type, which relies on the two belonging together as makeRef sets them. Structs and
 * arrays recurse, so nested data becomes nested JSON, while references are written as a path and
 * not followed.
 */
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

double jsonFloat(float value) {
    char buf[32];
    // Printing seven significant digits and parsing them back drops the noise of widening to
    // double: a float third becomes 0.3333333. Longer values are rounded, so 16777216 becomes
    // 16777220.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return std::strtod(buf, nullptr);
}

nlohmann::json jsonVec(const glm::vec3& v) {
    return nlohmann::json::array({jsonFloat(v.x), jsonFloat(v.y), jsonFloat(v.z)});
}

nlohmann::json fieldToJson(const FieldRef& f) {
    using nlohmann::json;
    switch (f.kind) {
    case FieldKind::Int:
        return *static_cast<const int*>(f.ptr);
    case FieldKind::Float:
        return jsonFloat(*static_cast<const float*>(f.ptr));
    case FieldKind::Bool:
        return *static_cast<const bool*>(f.ptr);
    case FieldKind::String:
        return *static_cast<const std::string*>(f.ptr);
    case FieldKind::Vec2: {
        const auto& v = *static_cast<const glm::vec2*>(f.ptr);
        return json::array({jsonFloat(v.x), jsonFloat(v.y)});
    }
    case FieldKind::Vec3: {
        return jsonVec(*static_cast<const glm::vec3*>(f.ptr));
    }
    case FieldKind::Vec4: {
        const auto& v = *static_cast<const glm::vec4*>(f.ptr);
        return json::array({jsonFloat(v.x), jsonFloat(v.y), jsonFloat(v.z), jsonFloat(v.w)});
    }
    case FieldKind::Enum: {
        const int v = f.enumGet(f.ptr);
        for (const auto& e : f.enumEntries)
            if (e.value == v) return std::string(e.name);
        // A value without a named entry is written as its number.
        return v;
    }
    case FieldKind::Object: {
        const GameObject* o = *static_cast<GameObject* const*>(f.ptr);
        return o ? json(o->path()) : json(nullptr);
    }
    case FieldKind::TransformRef: {
        const Transform* t = *static_cast<Transform* const*>(f.ptr);
        return t ? json(t->gameObject().path()) : json(nullptr);
    }
    case FieldKind::ComponentRef: {
        const Component* c = f.refGet(f.ptr);
        // gameObject() dereferences the owner, so a component without one is written as null, like
        // an unset reference.
        return c && c->hasOwner() ? json(c->gameObject().path()) : json(nullptr);
    }
    case FieldKind::Struct: {
        FieldList fields;
        f.structFields(f.ptr, fields);
        json o = json::object();
        for (const auto& sub : fields.fields) o[std::string(sub.name)] = fieldToJson(sub);
        return o;
    }
    case FieldKind::Array: {
        json a = json::array();
        const std::size_t n = f.arraySize(f.ptr);
        // Element fields carry empty names; only their order counts here.
        for (std::size_t i = 0; i < n; ++i) a.push_back(fieldToJson(f.arrayElement(f.ptr, i)));
        return a;
    }
    }
    return nullptr;
}

} // namespace engine
