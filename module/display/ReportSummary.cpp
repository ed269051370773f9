/*
 * Adds up linear powers first and converts to dB or percent only afterwards, keeping no state; the
 * overall level and the ranking of the paths both rest on SumOfPowers.
 */
#include "display/ReportSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

double SumOfPowers(const double* powers, int lines)
{
    double sum = 0.0;
    if (powers)
        for (int k = 0; k < lines; ++k)
            sum += powers[k];
    return sum;
}

double OverallLevelDb(const double* powers, int lines)
{
    const double sum = SumOfPowers(powers, lines);
    return sum > 0.0 ? 10.0 * std::log10(sum) : -std::numeric_limits<double>::infinity();
}

std::vector<PathShare> LargestContributions(const double* const* pathRows, const std::vector<bool>& shown,
                                            double totalPower, int lines, int count)
{
    struct Candidate {
        int path;
        double power;
    };
    std::vector<Candidate> candidates;
    // The length of shown sets how many rows are read, so pathRows needs at least as many entries.
    for (int j = 0; j < static_cast<int>(shown.size()); ++j)
        if (shown[j] && pathRows[j])
            candidates.push_back({j, SumOfPowers(pathRows[j], lines)});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.power > b.power; });
    if (static_cast<int>(candidates.size()) > count)
        candidates.resize(std::max(count, 0));
    std::vector<PathShare> shares;
    for (const Candidate& c : candidates) {
        PathShare share;
        share.path = c.path;
        share.levelDb = c.power > 0.0 ? 10.0 * std::log10(c.power) : -std::numeric_limits<double>::infinity();
        // A power of 1 in a total of 4 gives 25. The share is not capped: 6 in 4 gives 150.
        share.sharePercent = totalPower > 0.0 ? 100.0 * c.power / totalPower : std::nan("");
        shares.push_back(share);
    }
    return shares;
}
