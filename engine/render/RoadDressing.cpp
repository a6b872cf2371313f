/*
 * Lists the dressing's fields for reflection and writes its values out as a text key, so that
 * equal dressings give equal keys.
 */
#include "engine/render/RoadDressing.h"

#include <charconv>
#include <initializer_list>

namespace engine {

namespace {

void appendNumbers(std::string& out, std::initializer_list<float> values) {
    for (float v : values) {
        char buffer[32];
        // Writes the shortest text that reads back as the same float, whatever the locale, so
        // different values never share a text. The comma after each keeps 1 and 23 apart from 12
        // and 3.
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        out.append(buffer, r.ptr);
        out += ',';
    }
}

void appendColour(std::string& out, const glm::vec4& c) {
    appendNumbers(out, {c.r, c.g, c.b, c.a});
}

} // namespace

void RoadLine::reflect(Fields& f) {
    f("offset", offset);
    f("width", width);
    f("dash", dash);
    f("gap", gap);
}

void RoadDressing::reflect(Fields& f) {
    f("surfaceColour", surfaceColour);
    f("lineColour", lineColour);
    f("lines", lines);
    f("postSpacing", postSpacing);
    f("postOffset", postOffset);
    f("postSize", postSize);
    f("postColour", postColour);
    f("railDepth", railDepth);
    f("railColour", railColour);
}

void RoadDressing::appendKey(std::string& out) const {
    appendColour(out, surfaceColour);
    appendColour(out, lineColour);
    // The letters fence off the list of lines, whose length varies, from the fixed numbers around
    // it.
    out += 'L';
    for (const RoadLine& l : lines) appendNumbers(out, {l.offset, l.width, l.dash, l.gap});
    out += 'P';
    appendNumbers(out, {postSpacing, postOffset, postSize.x, postSize.y, postSize.z, railDepth});
    appendColour(out, postColour);
    appendColour(out, railColour);
}

} // namespace engine
