/*
 * Looks up values in the running engine from text specs and prints them as one JSON line. sample
 * calls value once for each spec, and value tries the special prefixes first, then static fields,
 * then scene objects and their components. A name that can't be found gives null, so one bad spec
 * doesn't stop the others from being printed.
 */
#include "app/Watch.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldJson.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"

namespace lanechase {

using nlohmann::json;

namespace {

// "field" or "field[3]" (an array entry).
json readField(engine::Component& c, const std::string& name) {
    std::string base = name;
    // -1 means that no index was given and the field is read whole.
    long index = -1;
    if (auto lb = name.find('['); lb != std::string::npos && name.back() == ']') {
        base = name.substr(0, lb);
        try {
            index = std::stol(name.substr(lb + 1, name.size() - lb - 2));
        } catch (...) {
            return nullptr;
        }
    }
    engine::FieldList fields;
    c.reflect(fields);
    const engine::FieldRef* f = fields.find(base);
    if (!f) return nullptr;
    if (index < 0) return engine::fieldToJson(*f);
    // The kind is tested first because arraySize and arrayElement are meant for array fields.
    if (f->kind != engine::FieldKind::Array || static_cast<std::size_t>(index) >= f->arraySize(f->ptr))
        return nullptr;
    return engine::fieldToJson(f->arrayElement(f->ptr, static_cast<std::size_t>(index)));
}

} // namespace

json Watch::value(const std::string& spec, engine::Engine& engine) {
    if (spec == "log:last") return engine.log().last();
    if (spec.rfind("pref:", 0) == 0) {
        auto v = engine.store().value(spec.substr(5));
        if (!v) return nullptr;
        return std::visit([](const auto& x) { return json(x); }, *v);
    }
    // The last colon separates the object path from what to read, so a path may contain colons
    // itself.
    const std::size_t colon = spec.rfind(':');
    if (colon == std::string::npos) return nullptr;
    // In "Player::speed" the last colon is at 7 and follows another, and there is no '/', so the
    // whole spec is looked up as a static field.
    if (colon > 0 && spec[colon - 1] == ':' && spec.find('/') == std::string::npos) {
        auto f = engine.registry().findStatic(spec);
        return f ? engine::fieldToJson(*f) : json(nullptr);
    }
    engine::GameObject* o = engine.scene().find(spec.substr(0, colon));
    if (!o) return nullptr;
    const std::string what = spec.substr(colon + 1);
    const auto& t = o->transform();
    // These fixed names are tested before the split at the dot, which would otherwise take
    // "transform" for a component name.
    if (what == "active") return o->activeSelf();
    if (what == "transform.position") return engine::jsonVec(t.position());
    if (what == "transform.localPosition") return engine::jsonVec(t.localPosition());
    if (what == "transform.localScale") return engine::jsonVec(t.localScale());
    if (what == "transform.eulerAngles") return engine::jsonVec(t.eulerAngles());
    if (what == "transform.localEulerAngles") return engine::jsonVec(t.localEulerAngles());
    const std::size_t dot = what.find('.');
    if (dot == std::string::npos) return nullptr;
    engine::Component* c = o->getComponent(what.substr(0, dot));
    if (!c) return nullptr;
    // Answered by the component itself, ahead of its reflected fields, so a field called "enabled"
    // is never reached here.
    if (what.substr(dot + 1) == "enabled") return c->enabled();
    return readField(*c, what.substr(dot + 1));
}

std::string Watch::sample(long frame, engine::Engine& engine) const {
    // Built by hand so the keys keep their order: frame, time, then the specs as given.
    std::string line = "{\"frame\":" + std::to_string(frame) +
                       ",\"time\":" + json(engine::jsonFloat(engine.time().time)).dump();
    // The spec goes through json's dump as well, so quotes or backslashes in it are escaped and
    // the line stays valid JSON.
    for (const auto& s : specs_) line += "," + json(s).dump() + ":" + value(s, engine).dump();
    line += "}";
    return line;
}

} // namespace lanechase
