// Mission and achievement lists: every text reads into entries and faults, never more entries than
// whole three-line groups, every fault on a line of the text, in order, each with its reason.
#include "game/progression/GlobalAchievementControllerCS.h"
#include "game/progression/MissionsControllerCS.h"
#include "game/progression/ProgressionList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

namespace {

void check(std::string_view text, std::span<const engine::EnumEntry> types) {
    const lanechase::ProgressionList list = lanechase::parseProgressionList(text, types);
    const std::size_t lines =
        text.empty() ? 0 : static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (list.entries.size() * 3 > lines) std::abort();
    int lastFault = 0;
    for (const lanechase::ProgressionListFault& f : list.faults) {
        if (f.line <= lastFault || static_cast<std::size_t>(f.line) > lines || f.reason.empty()) std::abort();
        lastFault = f.line;
    }
    for (const lanechase::ProgressionEntry& e : list.entries)
        if (std::none_of(types.begin(), types.end(),
                         [&e](const engine::EnumEntry& t) { return t.value == e.type; }))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(text, engine::EnumNames<lanechase::MissionsControllerCS::MissionTypes>::entries);
    check(text, engine::EnumNames<lanechase::GlobalAchievementControllerCS::GlobalAchievementTypes>::entries);
    return 0;
}
