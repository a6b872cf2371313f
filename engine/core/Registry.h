#pragma once
#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every component class the scene files may name, with its execution order: lower runs first at
// creation and in every tick; ties go by scene order. The game's start-up orders live in one
// place, where the game registers its classes.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        int order = 0;
        std::function<std::unique_ptr<Component>()> make;
    };

    template <class T> void add(int order = 0) {
        add(T::kTypeName, order, [] { return std::make_unique<T>(); });
    }
    void add(std::string_view name, int order, std::function<std::unique_ptr<Component>()> make);

    // Class-wide fields, readable by --watch as "Class::field":
    //   registry.addStatic<&InGameScriptCS::_share>("InGameScriptCS::_share");
    using StaticField = FieldRef (*)();
    template <auto* Variable> void addStatic(std::string_view qualifiedName) {
        addStatic(qualifiedName, [] { return makeFieldRef({}, *Variable); });
    }
    void addStatic(std::string_view qualifiedName, StaticField get);
    std::optional<FieldRef> findStatic(std::string_view qualifiedName) const;

    const Entry* find(std::string_view name) const;
    int orderOf(std::string_view name) const;
    std::unique_ptr<Component> make(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
    std::map<std::string, StaticField, std::less<>> statics_;
};

} // namespace engine
