// Test hooks of the workspace's page allocator.
#pragma once

// Makes the n-th row allocation from now (1 = the next) fail; 0 disarms.
void SetRowAllocationFailureForTest(int nthRow);

// Rows of AllocRows not yet released, over all views. Rows are anonymous
// mappings, which a leak checker of the heap does not see.
long LiveRowCountForTest();
