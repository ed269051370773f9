// The analysis view's workspace members, bound to the table of workspace
// arrays (compute/TpaArrays.h) entry by entry. Allocation, release, the
// workspace handed to the engine and the presence checks of the view go
// through this binding.
#pragma once

#include "compute/TpaArrays.h"
#include "display/TULOView.h"

#include <iterator>
#include <string_view>

struct ViewArray {
    const char* name;                         // as in kTpaArrays
    double** CTULOView::*single;              // when the table entry is a single array
    double** (CTULOView::*family)[kMaxPaths]; // otherwise
};

// In the order of kTpaArrays.
inline constexpr ViewArray kViewArrays[] = {
    {"wave", &CTULOView::m_ppWave, nullptr},
    {"frfRe", nullptr, &CTULOView::m_pppFrfRe},
    {"frfIm", nullptr, &CTULOView::m_pppFrfIm},
    {"responsePower", &CTULOView::m_ppResponsePower, nullptr},
    {"totalPower", &CTULOView::m_ppTotalPower, nullptr},
    {"totalRe", &CTULOView::m_ppTotalRe, nullptr},
    {"totalIm", &CTULOView::m_ppTotalIm, nullptr},
    {"contribPower", nullptr, &CTULOView::m_pppContribPower},
    {"contribRe", nullptr, &CTULOView::m_pppContribRe},
    {"contribIm", nullptr, &CTULOView::m_pppContribIm},
    {"compContribPower", nullptr, &CTULOView::m_pppCompContribPower},
    {"compContribRe", nullptr, &CTULOView::m_pppCompContribRe},
    {"compContribIm", nullptr, &CTULOView::m_pppCompContribIm},
    {"forcePower", &CTULOView::m_ppForcePower, nullptr},
    {"eigenValue", &CTULOView::m_ppEigenValue, nullptr},
    {"eigVecRe", nullptr, &CTULOView::m_pppEigVecRe},
    {"eigVecIm", nullptr, &CTULOView::m_pppEigVecIm},
};

constexpr bool ViewArraysMatchTheTable()
{
    if (std::size(kViewArrays) != kTpaArrayCount)
        return false;
    for (std::size_t k = 0; k < kTpaArrayCount; ++k) {
        const bool single = kTpaArrays[k].table == TpaCount::One;
        if (std::string_view(kViewArrays[k].name) != kTpaArrays[k].name ||
            single != (kViewArrays[k].single != nullptr) || single == (kViewArrays[k].family != nullptr))
            return false;
    }
    return true;
}
static_assert(ViewArraysMatchTheTable(), "every workspace array has its view member, in the table's order");

// The view's counts: the host's paths and the panel's responses (within
// the tables), its samples and lines; no frames outside a computation.
TpaExtents ViewExtents(const CTULOView& view);

// Allocates every array of the given life at its shape for extents (zeros).
// False after the first that cannot be had; those before it stay.
bool AllocateViewArrays(CTULOView& view, TpaLife life, const TpaExtents& extents);
// Releases every array of the given life, in every slot of its table.
void ReleaseViewArrays(CTULOView& view, TpaLife life);
// Whether any slot of an array of the given life holds an array.
bool AnyViewArray(const CTULOView& view, TpaLife life);
// Points every array of ws at the view's members; the counts are left to
// the caller.
void BindViewArrays(CTULOView& view, TpaWorkspace& ws);
