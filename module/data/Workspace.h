// The workspace's page allocator: a hint for arrays about to be filled,
// and test hooks.
#pragma once

// Has the system supply the pages of every row of an array of AllocRows
// at once, one call per row, for an array that is about to be written from
// end to end: a fifth cheaper than a fault per page. Where
// the call is unknown the pages come on first touch, as always.
void PrefaultRows(double** array);
// The same for one row, for rows written on threads of their own.
void PrefaultRow(double** array, int row);

// Makes the n-th row allocation from now (1 = the next) fail; 0 disarms.
void SetRowAllocationFailureForTest(int nthRow);

// Rows of AllocRows not yet released, over all views. Rows are anonymous
// mappings, which a leak checker of the heap does not see.
long LiveRowCountForTest();
