#include "tools/author/JsonLayout.h"

#include <algorithm>

namespace lanechase::author {

namespace {

constexpr std::size_t kLineWidth = 110;
constexpr std::size_t kIndent = 2;

using json = nlohmann::ordered_json;

bool isScalar(const json& v) {
    return !v.is_array() && !v.is_object();
}

bool isScalarArray(const json& v) {
    return v.is_array() && std::all_of(v.begin(), v.end(), [](const json& e) { return isScalar(e); });
}

// The one-line form of a scalar, a scalar array, or an object whose values are either; false for
// anything deeper (arrays of vectors, nested objects), which always spread over lines.
bool inlineText(const json& v, std::string& text) {
    if (isScalar(v)) {
        text = v.dump();
        return true;
    }
    if (v.is_array()) {
        if (!isScalarArray(v)) return false;
        text = "[";
        for (std::size_t i = 0; i < v.size(); ++i) text += (i ? ", " : "") + v[i].dump();
        text += "]";
        return true;
    }
    text = "{";
    bool first = true;
    for (const auto& [key, item] : v.items()) {
        std::string part;
        if (!(isScalar(item) || isScalarArray(item)) || !inlineText(item, part)) return false;
        text += (first ? "" : ", ") + json(key).dump() + ": " + part;
        first = false;
    }
    text += "}";
    return true;
}

// Writes `v` starting at column `column` (what the line already holds) with the given indent.
void write(const json& v, std::size_t indent, std::size_t column, std::string& out) {
    std::string text;
    if (inlineText(v, text) && column + text.size() <= kLineWidth) {
        out += text;
        return;
    }
    const std::string pad(indent, ' ');
    const std::string inner(indent + kIndent, ' ');
    if (v.is_object()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, item] : v.items()) {
            if (!first) out += ",\n";
            first = false;
            const std::string head = inner + json(key).dump() + ": ";
            out += head;
            write(item, indent + kIndent, head.size(), out);
        }
        out += "\n" + pad + "}";
        return;
    }
    if (isScalarArray(v)) {
        // A long run of numbers: as many to a line as fit.
        out += "[\n" + inner;
        std::size_t at = inner.size();
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string item = v[i].dump() + (i + 1 < v.size() ? "," : "");
            if (at > inner.size() && at + 1 + item.size() > kLineWidth) {
                out += "\n" + inner;
                at = inner.size();
            } else if (at > inner.size()) {
                out += " ";
                ++at;
            }
            out += item;
            at += item.size();
        }
        out += "\n" + pad + "]";
        return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < v.size(); ++i) {
        out += inner;
        write(v[i], indent + kIndent, inner.size(), out);
        out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += pad + "]";
}

} // namespace

std::string layoutJson(const nlohmann::ordered_json& value) {
    std::string out;
    write(value, 0, 0, out);
    out += "\n";
    return out;
}

} // namespace lanechase::author
