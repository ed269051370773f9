// The workspace's page allocator: zero-filled page-aligned rows, and no
// partly allocated array when a row cannot be had.
#include "RecordingReporter.h"

#include "analysis/TpaModel.h"
#include "analysis/Workspace.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override { m_baseRows = LiveRowCountForTest(); }
    void TearDown() override { SetRowAllocationFailureForTest(0); }

    RecordingReporter m_reporter;
    long m_baseRows = 0;
};

TEST_F(WorkspaceTest, RowsAreZeroPageAlignedAndSeparate)
{
    double** array = TpaModel::AllocRows(3, 1025, m_reporter);
    ASSERT_TRUE(array);
    EXPECT_EQ(LiveRowCountForTest(), m_baseRows + 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array[i]) % 4096, 0u) << "row " << i;
        for (int j = 0; j < 1025; ++j)
            ASSERT_EQ(array[i][j], 0.0);
        array[i][1024] = i + 1.0; // every element is writable
    }
    EXPECT_EQ(array[0][1024], 1.0);
    EXPECT_EQ(array[2][1024], 3.0);
    TpaModel::FreeRows(array, 3);
    EXPECT_EQ(array, nullptr) << "the caller's slot is emptied";
    EXPECT_EQ(LiveRowCountForTest(), m_baseRows);
    TpaModel::FreeRows(array, 3); // an empty slot is skipped
    EXPECT_TRUE(m_reporter.m_messages.empty());
}

TEST_F(WorkspaceTest, RowFailureLeavesNoPartialArray)
{
    for (int english : {1, 0}) {
        m_reporter.m_bEnglish = english != 0;
        m_reporter.m_messages.clear();
        SetRowAllocationFailureForTest(3);
        EXPECT_EQ(TpaModel::AllocRows(5, 100, m_reporter), nullptr);
        EXPECT_EQ(LiveRowCountForTest(), m_baseRows);
        ASSERT_EQ(m_reporter.m_messages.size(), 1u);
        EXPECT_EQ(m_reporter.m_messages.front(), english ? "Out of memory!" : "内存不够!");
    }
    // The hook fires once.
    double** array = TpaModel::AllocRows(5, 100, m_reporter);
    ASSERT_TRUE(array);
    TpaModel::FreeRows(array, 5);
}

// Volatile, so the compiler keeps a store it can see is out of bounds.
void WriteAt(double* row, long index) { static_cast<volatile double*>(row)[index] = 1.0; }

TEST_F(WorkspaceTest, WritingPastARowFaultsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    double** array = TpaModel::AllocRows(3, 1025, m_reporter);
    ASSERT_TRUE(array);
    const long pageElements = 4096 / sizeof(double);
    const long rowElements = (1025 + pageElements - 1) / pageElements * pageElements;
    WriteAt(array[1], 1024); // the row's last element is its own
    EXPECT_DEATH(WriteAt(array[1], rowElements), "") << "the page after a row is a guard";
    EXPECT_DEATH(WriteAt(array[2], rowElements + 3), "");
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_DEATH(WriteAt(array[0], 1025), "") << "the sanitizer build sees the row's very end";
#endif
    TpaModel::FreeRows(array, 3);
}

// Pages supplied ahead change nothing a caller can see: the rows read
// zero, take every element and keep their guard pages; no array is no harm.
TEST_F(WorkspaceTest, PrefaultedRowsAreZeroWritableAndGuarded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrefaultRow(nullptr, 0);
    double** array = TpaModel::AllocRows(3, 1025, m_reporter);
    ASSERT_TRUE(array);
    for (int i = 0; i < 3; ++i)
        PrefaultRow(array, i);
    const long pageElements = 4096 / sizeof(double);
    const long rowElements = (1025 + pageElements - 1) / pageElements * pageElements;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 1025; ++j)
            ASSERT_EQ(array[i][j], 0.0) << "row " << i;
        WriteAt(array[i], 1024);
    }
    EXPECT_DEATH(WriteAt(array[1], rowElements), "") << "the page after a row is still a guard";
    TpaModel::FreeRows(array, 3);
}

TEST_F(WorkspaceTest, AbsurdShapesGiveNoArray)
{
    EXPECT_EQ(TpaModel::AllocRows(-1, 10, m_reporter), nullptr);
    EXPECT_EQ(TpaModel::AllocRows(10, -1, m_reporter), nullptr);
    EXPECT_EQ(LiveRowCountForTest(), m_baseRows);
}

} // namespace
