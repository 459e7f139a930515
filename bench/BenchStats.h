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

// The ratios of two sides' rounds taken side by side: the line's i-th round over the base's i-th. A shared host
// changes this machine's speed for a second or two at a time (a plain loop takes 19 ms, then 37), so the two
// medians can each fall in another spell; a pair run within the same moment meets one speed. Zeros when the
// counts differ.
inline Stats pairedRatios(const std::vector<double>& line, const std::vector<double>& base)
{
    if (line.size() != base.size())
        return {};
    std::vector<double> ratios;
    for (size_t i = 0; i < line.size(); ++i)
        if (base[i] > 0)
            ratios.push_back(line[i] / base[i]);
    return stats(ratios);
}

}  // namespace wexbench
