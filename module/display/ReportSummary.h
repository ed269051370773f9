// The numbers of the report's summary table, as plain functions of power
// rows: overall levels over all lines and the largest path contributions
// with their share of the total.
#pragma once

#include <vector>

// The sum of a row's powers over lines 0 .. lines - 1; 0 for a missing row.
double SumOfPowers(const double* powers, int lines);
// 10 log10 of that sum: minus infinity when nothing is positive.
double OverallLevelDb(const double* powers, int lines);

struct PathShare {
    int path = 0;              // from 0
    double levelDb = 0.0;      // overall level of the contribution
    double sharePercent = 0.0; // 100 x its summed power / the total's; NaN for a zero total
};

// The `count` largest contributions by summed power, largest first (the
// lower path first among equals). Only paths with `shown[j]` set and a row
// take part, so a path without an FRF at the response is never listed.
std::vector<PathShare> LargestContributions(const double* const* pathRows, const std::vector<bool>& shown,
                                            double totalPower, int lines, int count);
