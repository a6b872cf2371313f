#pragma once
// The median of timed samples, for benchmarks that time each iteration themselves.
#include <algorithm>
#include <vector>

namespace benchsupport {

inline double median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

} // namespace benchsupport
