/*
 * Tests one life's pointers for null, first the family tables, then each array and its rows,
 * reading no values.
 */
#include "compute/TpaArrays.h"

namespace {

bool RowsPresent(double** array, int rows)
{
    if (!array)
        return false;
    for (int i = 0; i < rows; ++i)
        if (!array[i])
            return false;
    return true;
}

} // namespace

bool TpaArraysPresent(const TpaWorkspace& ws, TpaLife life)
{
    bool present = true;
    // With nPaths 0 the walk below visits no family array, so only this loop notices a missing
    // table.
    for (const TpaArray& a : kTpaArrays)
        if (a.life == life && a.table != TpaCount::One && !(ws.*a.family))
            present = false;
    if (!present)
        return false;
    ForEachTpaArray(ws, life, [&](const TpaArray&, int, double** rows, int rowCount) {
        present = present && RowsPresent(rows, rowCount);
    });
    return present;
}
