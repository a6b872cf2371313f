/*
 * Turns a plain text resource into typed goals for its callers, keeping the readable entries and
 * collecting a reason for each stretch that is not. The text is cut into lines, then a window of
 * three lines moves over them: by three after a good entry, by one after a bad one. Loading adds
 * the resource lookup and the logging of faults around this parser.
 */
#include "game/progression/ProgressionList.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include <charconv>
#include <optional>

namespace lanechase {

namespace {

// The lines are views into the text, so the text must outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    if (text.empty()) return lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t lf = text.find('\n', from);
        std::string_view line =
            text.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        from = lf + 1;
    }
    return lines;
}

// The number must fill the whole line: "12 ", "+5", an empty line and a value too large for int
// are refused, while "-3" is accepted.
std::optional<int> parseCount(std::string_view line) {
    int value = 0;
    const char* end = line.data() + line.size();
    const auto [ptr, ec] = std::from_chars(line.data(), end, value);
    if (line.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The name must match exactly, including case and spaces. Only values from the table are returned,
// which lets the controllers use them as array indexes.
std::optional<int> parseType(std::string_view line, std::span<const engine::EnumEntry> types) {
    for (const engine::EnumEntry& t : types)
        if (t.name == line) return t.value;
    return std::nullopt;
}

// Cuts the quoted text at 40 characters so that a long description read as a count does not flood
// the log.
std::string quoted(std::string_view line) {
    constexpr std::size_t kShown = 40;
    std::string s = "\"";
    s.append(line.substr(0, kShown));
    if (line.size() > kShown) s += "...";
    s += '"';
    return s;
}

} // namespace

ProgressionList parseProgressionList(std::string_view text, std::span<const engine::EnumEntry> types) {
    ProgressionList list;
    const std::vector<std::string_view> lines = splitLines(text);
    list.entries.reserve(lines.size() / 3);
    bool inFault = false;
    std::size_t i = 0;
    while (i < lines.size()) {
        std::string reason;
        // Starts as the entry's first line counted from 1 and is moved on to the line at fault:
        // for an entry at index 3 with a bad type it becomes 4 + 2 = 6.
        int badLine = static_cast<int>(i) + 1;
        if (lines.size() - i < 3) {
            reason = "an entry needs three lines (description, count, type) but only " +
                     std::to_string(lines.size() - i) + " remain";
        } else if (const auto count = parseCount(lines[i + 1]); !count) {
            badLine += 1;
            reason = "the count " + quoted(lines[i + 1]) + " is not a whole number";
        } else if (const auto type = parseType(lines[i + 2], types); !type) {
            badLine += 2;
            reason = "the type " + quoted(lines[i + 2]) + " is not one of the known types";
        } else {
            // The description is copied, so the list stays valid after the text is gone.
            list.entries.push_back({std::string(lines[i]), *count, *type});
            inFault = false;
            i += 3;
            continue;
        }
        if (!inFault) list.faults.push_back({badLine, std::move(reason)});
        inFault = true;
        // A partial entry at the end ends the list; otherwise try one line further.
        if (lines.size() - i < 3) break;
        // With a stray line ahead of "Jump ten times", "10", "Jump", the first try fails on its
        // count, and the second, one line down, reads the entry whole.
        ++i;
    }
    return list;
}

ProgressionList loadProgressionList(const engine::Component& owner, std::string_view resource,
                                    std::span<const engine::EnumEntry> types) {
    const std::optional<std::string> text = owner.engine().texts().load(resource);
    if (!text) return {};
    ProgressionList list = parseProgressionList(*text, types);
    for (const ProgressionListFault& f : list.faults)
        owner.debugLog("EXCEPTION: the text resource \"" + std::string(resource) + "\", line " +
                       std::to_string(f.line) + ": " + f.reason +
                       "; the entry is left out. Check the user documentation.");
    return list;
}

} // namespace lanechase
