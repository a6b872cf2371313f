/*
 * Turns text into an AdOutcome by exact, case-sensitive comparison, so "Skip" yields nullopt
 * rather than falling back to Natural.
 */
#include "engine/ads/AdTypes.h"

namespace engine {

std::optional<AdOutcome> parseAdOutcome(std::string_view text) {
    if (text.empty()) return AdOutcome::Natural;
    if (text == "finish") return AdOutcome::Finish;
    if (text == "skip") return AdOutcome::Skip;
    if (text == "fail") return AdOutcome::Fail;
    if (text == "unavailable") return AdOutcome::Unavailable;
    return std::nullopt;
}

} // namespace engine
