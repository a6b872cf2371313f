#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

// Where a banner sits on the screen; the values are the ones callers pass as numbers.
enum class AdPosition : int {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// A banner's size in density-independent pixels (scaled to the screen when drawn).
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize banner() { return {320, 50}; }
};

enum class AdGender : int { Unknown = 0, Male = 1, Female = 2 };

// What a display ad tells its listeners, in the order they usually come.
enum class DisplayAdEvent { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeavingApplication };

// How a shown video ended.
enum class ShowResult : int { Finished = 0, Skipped = 1, Failed = 2 };

// What the local network does with requests: serve ads and let the viewer decide (Natural), or fix
// the result of every shown video (Finish, Skip, Fail), or have nothing to serve (Unavailable).
enum class AdOutcome : int { Natural = 0, Finish = 1, Skip = 2, Fail = 3, Unavailable = 4 };

// "finish", "skip", "fail", "unavailable", or empty for Natural; nothing for anything else.
std::optional<AdOutcome> parseAdOutcome(std::string_view text);

// A rewarded video's reward.
struct Reward {
    std::string type;
    double amount = 0;
};

// The network's own settings. The sample identifiers answer test-mode requests; an ad unit that is
// empty fails to load.
struct AdNetworkSettings {
    AdOutcome outcome = AdOutcome::Natural;
    std::string sampleAppId = "local-sample-app";
    std::string sampleBannerId = "local-sample-banner";
    std::string sampleInterstitialId = "local-sample-interstitial";
    std::string sampleRewardedVideoId = "local-sample-rewarded-video";
    float videoSeconds = 5;       // a video left to play to its end, in unscaled seconds
    float fixedResultSeconds = 1; // how long a video or interstitial stays when the outcome is fixed
    Reward reward{"coins", 10};   // what the display-ads rewarded video grants
};

} // namespace engine

template <> struct engine::EnumNames<engine::ShowResult> {
    static constexpr std::array<engine::EnumEntry, 3> entries{
        {{"Finished", 0}, {"Skipped", 1}, {"Failed", 2}}};
};
template <> struct engine::EnumNames<engine::AdOutcome> {
    static constexpr std::array<engine::EnumEntry, 5> entries{
        {{"Natural", 0}, {"Finish", 1}, {"Skip", 2}, {"Fail", 3}, {"Unavailable", 4}}};
};
