#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Fields;
class Transform;

enum class Access { Public, Private };

// Enumerations reflect as their names. A game enum opts in by specialising EnumNames:
//   template <> struct EnumNames<SwipeDirection> { static constexpr std::array<EnumEntry, 5> entries{...}; };
struct EnumEntry {
    std::string_view name;
    int value;
};
template <class E> struct EnumNames;
template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::entries;
};

template <ReflectedEnum E> std::string_view enumName(E v) {
    for (const auto& e : EnumNames<E>::entries)
        if (e.value == static_cast<int>(v)) return e.name;
    return {};
}

enum class FieldKind {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Vec4,
    Enum,
    Object,
    TransformRef,
    ComponentRef,
    Array,
    Struct
};

// A type-erased view of one reflected field, so the scene loader, --watch, the inspector and tests
// all read and write components the same way.
struct FieldRef {
    FieldKind kind = FieldKind::Int;
    std::string_view name;
    Access access = Access::Public;
    void* ptr = nullptr;

    // Enum: its names; the value is read and written as int through these.
    std::span<const EnumEntry> enumEntries;
    int (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int) = nullptr;

    // ComponentRef: a T* slot; `accepts` checks that a component is a T.
    const char* componentType = nullptr;
    Component* (*refGet)(const void*) = nullptr;
    bool (*refSet)(void*, Component*) = nullptr;

    // Array: a std::vector<T> or std::array<T, N>; the element is described by elementOf(ptr, i).
    std::size_t (*arraySize)(const void*) = nullptr;
    bool (*arrayResize)(void*, std::size_t) = nullptr; // false when the size is fixed and differs
    FieldRef (*arrayElement)(void*, std::size_t) = nullptr;

    // Struct: a value type with its own `void reflect(Fields&)`; its fields are listed through this.
    void (*structFields)(void*, Fields&) = nullptr;
};

namespace detail {
template <class T> struct IsStdVector : std::false_type {};
template <class T, class A> struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T> FieldRef makeRef(std::string_view name, T& v, Access a);

template <class T> struct ComponentPtrTraits {
    static Component* get(const void* p) { return *static_cast<T* const*>(p); }
    static bool set(void* p, Component* c) {
        if (!c) {
            *static_cast<T**>(p) = nullptr;
            return true;
        }
        T* t = dynamic_cast<T*>(c);
        if (!t) return false;
        *static_cast<T**>(p) = t;
        return true;
    }
};
} // namespace detail

// Each component lists its fields here once, by their game names:
//   void reflect(Fields& f) override { f("CurrentEnergy", CurrentEnergy); f("iPauseStatus", iPauseStatus,
//   Access::Private); }
class Fields {
public:
    virtual ~Fields() = default;
    virtual void visit(const FieldRef& field) = 0;

    template <class T> void operator()(std::string_view name, T& value, Access access = Access::Public) {
        visit(detail::makeRef(name, value, access));
    }
};

// Collects the fields of a component (for lookups by name).
class FieldList : public Fields {
public:
    void visit(const FieldRef& field) override { fields.push_back(field); }
    const FieldRef* find(std::string_view name) const {
        for (const auto& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }
    std::vector<FieldRef> fields;
};

namespace detail {

template <class T> FieldRef makeRef(std::string_view name, T& v, Access a) {
    FieldRef r;
    r.name = name;
    r.access = a;
    r.ptr = &v;
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, int>) {
        r.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<U, float>) {
        r.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<U, bool>) {
        r.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<U, std::string>) {
        r.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<U, glm::vec2>) {
        r.kind = FieldKind::Vec2;
    } else if constexpr (std::is_same_v<U, glm::vec3>) {
        r.kind = FieldKind::Vec3;
    } else if constexpr (std::is_same_v<U, glm::vec4>) {
        r.kind = FieldKind::Vec4;
    } else if constexpr (ReflectedEnum<U>) {
        r.kind = FieldKind::Enum;
        r.enumEntries = std::span<const EnumEntry>(EnumNames<U>::entries);
        r.enumGet = [](const void* p) { return static_cast<int>(*static_cast<const U*>(p)); };
        r.enumSet = [](void* p, int x) { *static_cast<U*>(p) = static_cast<U>(x); };
    } else if constexpr (std::is_same_v<U, GameObject*>) {
        r.kind = FieldKind::Object;
    } else if constexpr (std::is_same_v<U, Transform*>) {
        r.kind = FieldKind::TransformRef;
    } else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Component, std::remove_pointer_t<U>>) {
        using C = std::remove_pointer_t<U>;
        r.kind = FieldKind::ComponentRef;
        r.componentType = C::kTypeName;
        r.refGet = &ComponentPtrTraits<C>::get;
        r.refSet = &ComponentPtrTraits<C>::set;
    } else if constexpr (requires(U & u, Fields & f) { u.reflect(f); } && !std::is_base_of_v<Component, U>) {
        r.kind = FieldKind::Struct;
        r.structFields = [](void* p, Fields& f) { static_cast<U*>(p)->reflect(f); };
    } else if constexpr (IsStdVector<U>::value) {
        using E = typename U::value_type;
        static_assert(!std::is_same_v<E, bool>, "use std::vector<int> or a struct for flags");
        r.kind = FieldKind::Array;
        r.arraySize = [](const void* p) { return static_cast<const U*>(p)->size(); };
        r.arrayResize = [](void* p, std::size_t n) {
            static_cast<U*>(p)->resize(n);
            return true;
        };
        r.arrayElement = [](void* p, std::size_t i) {
            return makeRef(std::string_view{}, (*static_cast<U*>(p))[i], Access::Public);
        };
    } else if constexpr (IsStdArray<U>::value) {
        r.kind = FieldKind::Array;
        r.arraySize = [](const void*) { return std::tuple_size_v<U>; };
        r.arrayResize = [](void*, std::size_t n) { return n == std::tuple_size_v<U>; };
        r.arrayElement = [](void* p, std::size_t i) {
            return makeRef(std::string_view{}, (*static_cast<U*>(p))[i], Access::Public);
        };
    } else {
        static_assert(sizeof(U) == 0, "this field type cannot be reflected");
    }
    return r;
}

} // namespace detail

// A field view of any reflectable variable (class-wide fields, tests).
template <class T> FieldRef makeFieldRef(std::string_view name, T& value, Access access = Access::Public) {
    return detail::makeRef(name, value, access);
}

} // namespace engine
