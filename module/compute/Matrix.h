// The computation's heap matrices: a fixed block of kMatrixRowSlots row
// pointers, null beyond the rows in use, and one heap row per used row.
#pragma once

constexpr int kMatrixRowSlots = 4096;

// rows x cols, contents of the rows not initialised; null if the pointer
// block cannot be had or rows is outside 0 .. kMatrixRowSlots.
double** NewMatrix(int rows, int cols);
// Releases every non-null row among all slots, then the block. Null is fine.
void FreeMatrix(double** matrix);

// What the user is told when a matrix or other work memory cannot be had.
const char* OutOfMemoryMessage(bool english);
