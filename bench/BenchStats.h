#pragma once
// The figures a benchmark prints for a line: the median of its timed rounds, with the fastest and the slowest
// beside it, so that one disturbed round neither hides nor makes a result.

#include <algorithm>
#include <vector>

namespace wexbench {

struct Stats {
    double median = 0, min = 0, max = 0;
};

// The rounds' times in any order; no rounds gives zeros.
inline Stats stats(std::vector<double> v)
{
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

}  // namespace wexbench
