// The two workloads the speed figures are quoted for: projects of 1025
// lines (two FRF blocks), paths x responses, and frames of the waves.
#pragma once

struct Workload {
    const char* name;
    int paths, responses, frames;
};
constexpr Workload kW1{"W1", 6, 12, 75};
constexpr Workload kW2{"W2", 50, 50, 20};
constexpr int kWorkloadFrfBlocks = 2;
