// Test hook of the workspace's page allocator.
#pragma once

// Makes the n-th row allocation from now (1 = the next) fail; 0 disarms.
void SetRowAllocationFailureForTest(int nthRow);
