// The computation's heap matrices: a fixed block of kMatrixRowSlots row
// pointers, null beyond the rows in use; the rows lie in one heap block, so a
// matrix costs two allocations whatever its size.
#pragma once

constexpr int kMatrixRowSlots = 4096;

// rows x cols, contents of the rows not initialised; null if the pointer
// block cannot be had or rows is outside 0 .. kMatrixRowSlots.
double** NewMatrix(int rows, int cols);
// Releases the rows and the pointer block. Null is fine. Rows stay where
// NewMatrix put them: a caller may swap row contents, never row pointers.
void FreeMatrix(double** matrix);

// What the user is told when a matrix or other work memory cannot be had.
const char* OutOfMemoryMessage(bool english);
