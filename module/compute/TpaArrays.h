// Every row array of a workspace, described once: where it lives in
// TpaWorkspace, what its table, rows and columns count, and when it is
// there. Allocation, release, presence checks, zeroing, the copy a
// computation may go back to, the workspace the view hands in, the columns
// of the exported files and the test fixtures all go through this table
// (the view's members are bound to it in analysis/ModelArrays.h), so a new
// result is a line here and one there, its members, and its computation.
#pragma once

#include "compute/TpaEngine.h"

#include <cstddef>

// What an index of an array counts. A table of paths or components holds
// kTpaMaxPaths arrays, the first P of them used.
enum class TpaCount { One, Responses, Paths, Components, Frames, Samples, Lines };

// When an array is there.
enum class TpaLife {
    Wave,  // loaded with the response waves
    Frf,   // loaded with the FRFs
    Result // allocated with the FRFs, written by a computation
};

struct TpaArray {
    const char* name;
    TpaLife life;
    TpaCount table; // One: a single array; Paths or Components: a table of them
    TpaCount rows;
    TpaCount cols;
    // A running sum over the frames, zeroed before the frame loop; the other
    // results are written whole.
    bool summed;
    // Its column in the exported files, %d the path or component number;
    // null when it is not exported. Where rows count responses it goes to
    // the file of each response, where a single array's rows count paths
    // or components to forces.csv, and the eigenvectors' rows of paths go
    // to eigenvectors.csv; the columns follow the order of this table.
    const char* column;
    double** TpaWorkspace::*single;  // when table is One
    double*** TpaWorkspace::*family; // otherwise
};

// Index order: contributions [path][response][line], component
// contributions [component][response][line], eigenvectors
// [component][path][line], forces and component amplitudes [path or
// component][frame][line].
// clang-format off
inline constexpr TpaArray kTpaArrays[] = {
    // name              life                table                 rows                  cols               summed column
    {"wave",             TpaLife::Wave,      TpaCount::One,        TpaCount::Responses,  TpaCount::Samples, false, nullptr,
     &TpaWorkspace::wave, nullptr},
    {"frfRe",            TpaLife::Frf,       TpaCount::Paths,      TpaCount::Responses,  TpaCount::Lines,   false, nullptr,
     nullptr, &TpaWorkspace::frfRe},
    {"frfIm",            TpaLife::Frf,       TpaCount::Paths,      TpaCount::Responses,  TpaCount::Lines,   false, nullptr,
     nullptr, &TpaWorkspace::frfIm},
    {"responsePower",    TpaLife::Result,    TpaCount::One,        TpaCount::Responses,  TpaCount::Lines,   true,  "target_power",
     &TpaWorkspace::responsePower, nullptr},
    {"totalPower",       TpaLife::Result,    TpaCount::One,        TpaCount::Responses,  TpaCount::Lines,   true,  "total_power",
     &TpaWorkspace::totalPower, nullptr},
    {"totalRe",          TpaLife::Result,    TpaCount::One,        TpaCount::Responses,  TpaCount::Lines,   true,  "total_re",
     &TpaWorkspace::totalRe, nullptr},
    {"totalIm",          TpaLife::Result,    TpaCount::One,        TpaCount::Responses,  TpaCount::Lines,   true,  "total_im",
     &TpaWorkspace::totalIm, nullptr},
    {"contribPower",     TpaLife::Result,    TpaCount::Paths,      TpaCount::Responses,  TpaCount::Lines,   true,  "path%d_power",
     nullptr, &TpaWorkspace::contribPower},
    {"contribRe",        TpaLife::Result,    TpaCount::Paths,      TpaCount::Responses,  TpaCount::Lines,   true,  "path%d_re",
     nullptr, &TpaWorkspace::contribRe},
    {"contribIm",        TpaLife::Result,    TpaCount::Paths,      TpaCount::Responses,  TpaCount::Lines,   true,  "path%d_im",
     nullptr, &TpaWorkspace::contribIm},
    {"compContribPower", TpaLife::Result,    TpaCount::Components, TpaCount::Responses,  TpaCount::Lines,   true,  "comp%d_power",
     nullptr, &TpaWorkspace::compContribPower},
    {"compContribRe",    TpaLife::Result,    TpaCount::Components, TpaCount::Responses,  TpaCount::Lines,   true,  "comp%d_re",
     nullptr, &TpaWorkspace::compContribRe},
    {"compContribIm",    TpaLife::Result,    TpaCount::Components, TpaCount::Responses,  TpaCount::Lines,   true,  "comp%d_im",
     nullptr, &TpaWorkspace::compContribIm},
    {"forcePower",       TpaLife::Result,    TpaCount::One,        TpaCount::Paths,      TpaCount::Lines,   false, "force%d_power",
     &TpaWorkspace::forcePower, nullptr},
    {"eigenValue",       TpaLife::Result,    TpaCount::One,        TpaCount::Components, TpaCount::Lines,   false, "eig%d",
     &TpaWorkspace::eigenValue, nullptr},
    {"eigVecRe",         TpaLife::Result,    TpaCount::Components, TpaCount::Paths,      TpaCount::Lines,   false, "re",
     nullptr, &TpaWorkspace::eigVecRe},
    {"eigVecIm",         TpaLife::Result,    TpaCount::Components, TpaCount::Paths,      TpaCount::Lines,   false, "im",
     nullptr, &TpaWorkspace::eigVecIm},
};
// clang-format on

inline constexpr std::size_t kTpaArrayCount = sizeof kTpaArrays / sizeof kTpaArrays[0];

// The sizes of a workspace's counts; frames is A, known during a computation.
struct TpaExtents {
    int paths = 0, responses = 0, samples = 0, lines = 0, frames = 0;

    int Of(TpaCount count) const
    {
        switch (count) {
        case TpaCount::One: return 1;
        case TpaCount::Responses: return responses;
        case TpaCount::Paths:
        case TpaCount::Components: return paths;
        case TpaCount::Frames: return frames;
        case TpaCount::Samples: return samples;
        case TpaCount::Lines: return lines;
        }
        return 0;
    }
};

inline TpaExtents ExtentsOf(const TpaWorkspace& ws)
{
    return TpaExtents{ws.nPaths, ws.nResponses, ws.nSamples, ws.nLines, 0};
}

// Array i of table entry a in ws (i = 0 for a single array); null when the
// table itself is absent.
inline double** TpaArrayIn(const TpaWorkspace& ws, const TpaArray& a, int i)
{
    if (a.table == TpaCount::One)
        return ws.*a.single;
    double*** family = ws.*a.family;
    return family ? family[i] : nullptr;
}

// Calls visit(a, i, rows, rowCount) for array i of every table entry a of
// the given life; rows may be null. Temporaries have no frames outside a
// computation, so they are visited with no rows.
template <class Visit>
void ForEachTpaArray(const TpaWorkspace& ws, TpaLife life, Visit visit)
{
    const TpaExtents extents = ExtentsOf(ws);
    for (const TpaArray& a : kTpaArrays)
        if (a.life == life)
            for (int i = 0; i < extents.Of(a.table); ++i)
                visit(a, i, TpaArrayIn(ws, a, i), extents.Of(a.rows));
}

// Whether every array of the given life is there with all its rows.
bool TpaArraysPresent(const TpaWorkspace& ws, TpaLife life);
