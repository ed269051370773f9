// The checks around a computation's results: the largest input magnitude
// the sums can take, where the first result that is no finite number lies,
// and a copy of the results to go back to when a computation must not stand.
#pragma once

#include "compute/TpaEngine.h"

#include <optional>
#include <string>
#include <vector>

// The largest magnitude of a calibrated sample or FRF value whose square,
// times the most frames a computation averages and the path count, stays
// finite: sqrt(DBL_MAX / (kTpaMaxFrames * paths)).
double LargestUsableMagnitude(int paths);

// Where a result is not a finite number: the lowest line with one, and the
// response, path and component of the first such row (-1 where a row has none).
struct NonFiniteResult {
    int line = 0;
    int response = -1;
    int path = -1;
    int component = -1;
};

std::optional<NonFiniteResult> FindNonFiniteResult(const TpaWorkspace& ws);

// The message for it, naming the response by its number (responseNumbers[r],
// or r + 1 without them), the path and component from 1, the line and its
// frequency.
std::string NonFiniteResultMessage(const NonFiniteResult& where, const TpaWorkspace& ws, bool english);

// Sets every result row to zero.
void ZeroResultRows(const TpaWorkspace& ws);

// Every result row of a workspace, copied.
class TpaResultSnapshot {
public:
    // False when the copy cannot be had.
    bool Take(const TpaWorkspace& ws);
    void Restore(const TpaWorkspace& ws) const;

private:
    std::vector<double> m_values;
};
