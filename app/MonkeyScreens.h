#pragma once
#include <span>
#include <string_view>

namespace lanechase {

// What the monkey may tap on one screen: the screen shows while `shownWhen` is active in the
// hierarchy; `taps` are the object paths a finger can press there. A new screen is one more row.
struct MonkeyScreen {
    std::string_view name;
    std::string_view shownWhen;
    std::span<const std::string_view> taps;
};

// The screens of the interface variant ("3d" or "widget"); empty for an unknown variant.
std::span<const MonkeyScreen> monkeyScreens(std::string_view variant);

} // namespace lanechase
