#include "compute/Matrix.h"

#include <new>

const char* OutOfMemoryMessage(bool english) { return english ? "Out of memory!" : "内存不够!"; }

double** NewMatrix(int rows, int cols)
{
    if (rows < 0 || rows > kMatrixRowSlots || cols < 0)
        return nullptr;
    double** matrix = new (std::nothrow) double*[kMatrixRowSlots];
    if (!matrix)
        return nullptr;
    for (int i = 0; i < kMatrixRowSlots; ++i)
        matrix[i] = nullptr;
    for (int i = 0; i < rows; ++i) {
        matrix[i] = new (std::nothrow) double[cols > 0 ? cols : 1];
        if (!matrix[i]) {
            FreeMatrix(matrix);
            return nullptr;
        }
    }
    return matrix;
}

void FreeMatrix(double** matrix)
{
    if (!matrix)
        return;
    for (int i = 0; i < kMatrixRowSlots; ++i)
        delete[] matrix[i];
    delete[] matrix;
}
