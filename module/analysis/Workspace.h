// The workspace's page allocator: a hint for arrays about to be filled,
// and test hooks.
#pragma once

// Has the system supply the pages of one row of an array of AllocRows at
// once, for a row that is about to be written from end to end: a fifth
// cheaper than a fault per page. Where the call is unknown the pages come
// on first touch, as always; no array or a row outside it is no harm.
void PrefaultRow(double** array, int row);

// Makes the n-th row allocation from now (1 = the next) fail; 0 disarms.
void SetRowAllocationFailureForTest(int nthRow);

// Rows of AllocRows not yet released, over all models. Rows are anonymous
// mappings, which a leak checker of the heap does not see.
long LiveRowCountForTest();
