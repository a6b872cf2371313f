/*
 * Holds two tables keyed by name: component classes with their order and factory, and getters for
 * class-wide fields. An unknown name gives an empty result, not an error.
 */
#include "engine/core/Registry.h"

namespace engine {

void ComponentRegistry::add(std::string_view name, int order,
                            std::function<std::unique_ptr<Component>()> make) {
    // Registering a name again replaces its earlier entry.
    entries_[std::string(name)] = Entry{std::string(name), order, std::move(make)};
}

void ComponentRegistry::addStatic(std::string_view qualifiedName, StaticField get) {
    statics_[std::string(qualifiedName)] = get;
}

std::optional<FieldRef> ComponentRegistry::findStatic(std::string_view qualifiedName) const {
    auto it = statics_.find(qualifiedName);
    if (it == statics_.end()) return std::nullopt;
    return it->second();
}

const ComponentRegistry::Entry* ComponentRegistry::find(std::string_view name) const {
    auto it = entries_.find(name);
    // The pointer stays valid as more classes are added, because map entries do not move.
    return it == entries_.end() ? nullptr : &it->second;
}

int ComponentRegistry::orderOf(std::string_view name) const {
    const Entry* e = find(name);
    // An unknown class sorts like one registered with the default order.
    return e ? e->order : 0;
}

std::unique_ptr<Component> ComponentRegistry::make(std::string_view name) const {
    const Entry* e = find(name);
    return e ? e->make() : nullptr;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    // The map's order makes the names come out sorted.
    for (const auto& [k, v] : entries_) out.push_back(k);
    return out;
}

} // namespace engine
