/*
 * Checks loaded rows against the magnitude the computation can take, and tells the user in a
 * message box why a file was refused or not found. A loader runs FindTooLarge on a row and, when
 * it gets a value back, hands that value to ShowTooLargeMessage. The limit is worked out from the
 * path count in both, so both need the same count for the message to agree with the check. Nothing
 * is kept between calls.
 */
#include "data/FileMessages.h"

#include "compute/ResultCheck.h"

#include <cmath>
#include <sys/stat.h>

// The result points into row itself, so the value must be copied or shown before the row is
// cleared. A magnitude equal to the limit passes. So does a NaN, because its comparison is false,
// which is why the loaders test for finite values first.
const double* FindTooLarge(const double* row, int count, int paths)
{
    const double limit = LargestUsableMagnitude(paths);
    for (int i = 0; i < count; ++i)
        if (std::fabs(row[i]) > limit)
            return row + i;
    return nullptr;
}

void ShowTooLargeMessage(bool english, const CString& path, double value, int paths, bool frf)
{
    const double limit = LargestUsableMagnitude(paths);
    CString text;
    if (frf)
        text.Format(DataTexts::kFrfValueTooLarge.In(english), path.GetString(), value, paths, limit);
    else
        text.Format(DataTexts::kSampleValueTooLarge.In(english), path.GetString(), value, paths, limit);
    AfxMessageBox(text, MB_OK);
}

void ShowCannotFindFile(bool english, const CString& path)
{
    struct stat info {};
    // stat follows symbolic links: a link to a regular file counts as regular, and a dangling one
    // as no file.
    const bool exists = ::stat(path, &info) == 0;
    CString text;
    text.Format(DataTexts::kCannotFindFile.In(english), path.GetString());
    // The reason is appended after Format has run, so its text is not read as a format. The last
    // branch is left for a regular file that exists and yet did not open.
    if (!exists)
        text += DataTexts::kNoFileOfThatName.In(english);
    else if (!S_ISREG(info.st_mode))
        text += DataTexts::kNotARegularFile.In(english);
    else
        text += DataTexts::kCannotOpenForReading.In(english);
    AfxMessageBox(text, MB_OK);
}

long long FileSizeOf(const CString& path)
{
    struct stat info {};
    // -1 keeps a failed query apart from an empty file, whose size is 0.
    return ::stat(path, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}
