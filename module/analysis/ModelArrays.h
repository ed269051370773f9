// The model's workspace members, bound to the table of workspace arrays
// (compute/TpaArrays.h) entry by entry. Allocation, release, the workspace
// handed to the engine and the presence checks go through this binding.
#pragma once

#include "compute/TpaArrays.h"
#include "analysis/TpaModel.h"

#include <iterator>
#include <string_view>

struct ModelArray {
    const char* name;                         // as in kTpaArrays
    double** TpaModel::*single;              // when the table entry is a single array
    double** (TpaModel::*family)[kTpaMaxPaths]; // otherwise
};

// In the order of kTpaArrays.
inline constexpr ModelArray kModelArrays[] = {
    {"wave", &TpaModel::m_ppWave, nullptr},
    {"frfRe", nullptr, &TpaModel::m_pppFrfRe},
    {"frfIm", nullptr, &TpaModel::m_pppFrfIm},
    {"responsePower", &TpaModel::m_ppResponsePower, nullptr},
    {"totalPower", &TpaModel::m_ppTotalPower, nullptr},
    {"totalRe", &TpaModel::m_ppTotalRe, nullptr},
    {"totalIm", &TpaModel::m_ppTotalIm, nullptr},
    {"contribPower", nullptr, &TpaModel::m_pppContribPower},
    {"contribRe", nullptr, &TpaModel::m_pppContribRe},
    {"contribIm", nullptr, &TpaModel::m_pppContribIm},
    {"compContribPower", nullptr, &TpaModel::m_pppCompContribPower},
    {"compContribRe", nullptr, &TpaModel::m_pppCompContribRe},
    {"compContribIm", nullptr, &TpaModel::m_pppCompContribIm},
    {"forcePower", &TpaModel::m_ppForcePower, nullptr},
    {"eigenValue", &TpaModel::m_ppEigenValue, nullptr},
    {"eigVecRe", nullptr, &TpaModel::m_pppEigVecRe},
    {"eigVecIm", nullptr, &TpaModel::m_pppEigVecIm},
};

constexpr bool ModelArraysMatchTheTable()
{
    if (std::size(kModelArrays) != kTpaArrayCount)
        return false;
    for (std::size_t k = 0; k < kTpaArrayCount; ++k) {
        const bool single = kTpaArrays[k].table == TpaCount::One;
        if (std::string_view(kModelArrays[k].name) != kTpaArrays[k].name ||
            single != (kModelArrays[k].single != nullptr) || single == (kModelArrays[k].family != nullptr))
            return false;
    }
    return true;
}
static_assert(ModelArraysMatchTheTable(), "every workspace array has its model member, in the table's order");

// Allocates every array of the given life at its shape for extents (zeros).
// False after the first that cannot be had (told through notifier); those
// before it stay.
bool AllocateModelArrays(TpaModel& model, TpaLife life, const TpaExtents& extents, CNotifier& notifier);
// Releases every array of the given life, in every slot of its table.
void ReleaseModelArrays(TpaModel& model, TpaLife life);
// Whether any slot of an array of the given life holds an array.
bool AnyModelArray(const TpaModel& model, TpaLife life);
// Points every array of ws at the model's members; the counts are left to
// the caller.
void BindModelArrays(TpaModel& model, TpaWorkspace& ws);
// The engine's workspace on the model's arrays, with the settings' counts,
// FRF flags, inversion and weighting (responseNumbers: the data files'
// numbers of the response list, or null).
TpaWorkspace ModelWorkspace(TpaModel& model, const AnalysisSettings& settings, const int* responseNumbers);
