// The computation's heap matrices: every row usable and apart from the
// others, the slots beyond them empty.
#include "compute/Matrix.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(MatrixTest, RowsAreSeparateAndTheOtherSlotsEmpty)
{
    // Eight doubles fill 64 bytes, so 7, 8 and 1025 columns test a row just short of the alignment
    // step, exactly on it and just past a multiple.
    for (int cols : {1, 7, 8, 1025}) {
        double** m = NewMatrix(5, cols);
        ASSERT_TRUE(m) << cols;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(m[i]) % 64, 0u) << cols << " row " << i;
            // Every value is unique because the column stays below 10000, and all rows are written
            // before any is read back, so overlapping rows would show.
            for (int j = 0; j < cols; ++j)
                m[i][j] = i * 10000.0 + j;
        }
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < cols; ++j)
                ASSERT_EQ(m[i][j], i * 10000.0 + j) << cols << " " << i << " " << j;
        for (int i = 5; i < kMatrixRowSlots; ++i)
            ASSERT_EQ(m[i], nullptr) << i;
        FreeMatrix(m);
    }
    FreeMatrix(nullptr);
}

TEST(MatrixTest, ShapesOutsideTheSlotsGiveNoMatrix)
{
    EXPECT_EQ(NewMatrix(-1, 3), nullptr);
    EXPECT_EQ(NewMatrix(kMatrixRowSlots + 1, 3), nullptr);
    EXPECT_EQ(NewMatrix(2, -1), nullptr);
    // Zero rows is a valid shape: the slot table exists, is empty and still has to be freed.
    double** empty = NewMatrix(0, 3);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty[0], nullptr);
    FreeMatrix(empty);
}

#if defined(__SANITIZE_ADDRESS__)
// The volatile access keeps the compiler from dropping a store whose value is never read.
void WriteAt(double* row, long index) { static_cast<volatile double*>(row)[index] = 1.0; }

TEST(MatrixTest, TheSanitizerBuildSeesAWritePastARow)
{
    // The threadsafe style starts the test program afresh for the dying child instead of
    // continuing in a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int cols : {7, 8}) {
        double** m = NewMatrix(3, cols);
        ASSERT_TRUE(m);
        EXPECT_DEATH(WriteAt(m[1], cols), "") << cols;
        FreeMatrix(m);
    }
}
#endif

} // namespace
