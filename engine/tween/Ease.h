#pragma once
#include "engine/core/Fields.h"

namespace engine {

// How a tween moves between its start and its target over its time.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    OutBack // overshoots the target a little before settling on it
};
template <> struct EnumNames<Ease> {
    static constexpr std::array<EnumEntry, 14> entries{{{"Linear", 0},
                                                        {"InQuad", 1},
                                                        {"OutQuad", 2},
                                                        {"InOutQuad", 3},
                                                        {"InCubic", 4},
                                                        {"OutCubic", 5},
                                                        {"InOutCubic", 6},
                                                        {"InSine", 7},
                                                        {"OutSine", 8},
                                                        {"InOutSine", 9},
                                                        {"InExpo", 10},
                                                        {"OutExpo", 11},
                                                        {"InOutExpo", 12},
                                                        {"OutBack", 13}}};
};

// The eased fraction of the way for a fraction t of the time (clamped to 0..1); 0 and 1 map to
// themselves.
float ease(Ease e, float t);

} // namespace engine
