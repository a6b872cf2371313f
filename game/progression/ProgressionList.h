#pragma once
#include "engine/core/Fields.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
}

namespace lanechase {

// One goal of a missions or achievements list: three lines of text, the description, the count
// and the name of what is counted.
struct ProgressionEntry {
    std::string description;
    int count = 0;
    int type = 0; // the value of the named type
};

// A stretch of the list that could not be read; the entries around it are kept.
struct ProgressionListFault {
    int line = 0; // counting from 1
    std::string reason;
};

struct ProgressionList {
    std::vector<ProgressionEntry> entries;
    std::vector<ProgressionListFault> faults;
};

// Reads a list: lines split at each line feed (a carriage return before it is dropped), three
// lines per entry, types named as in `types`. After a broken entry reading goes on one line further
// until three lines make an entry again, so one missing or extra line costs only the entries it
// touches, and the whole broken stretch is one fault. An empty text is an empty list.
ProgressionList parseProgressionList(std::string_view text, std::span<const engine::EnumEntry> types);

// The named text resource read as a list; each fault goes to the owner's debug log once, with
// the resource's name and the line. A missing resource is an empty list.
ProgressionList loadProgressionList(const engine::Component& owner, std::string_view resource,
                                    std::span<const engine::EnumEntry> types);

} // namespace lanechase
