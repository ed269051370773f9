/*
 * Screens loaded rows for values too large for the computation and words the messages about files
 * that cannot be used. The file texts share one classification, made by asking the file system
 * again after an open has failed. Two functions show message boxes; the others only return a
 * result for the caller to use.
 */
#include "data/FileMessages.h"

#include "compute/ResultCheck.h"

#include <cmath>
#include <sys/stat.h>

// NaN compares false and slips through, so non-finite rows must be rejected first, as LoadFrfs
// does.
const double* FindTooLarge(const double* row, int count, int paths)
{
    const double limit = LargestUsableMagnitude(paths);
    for (int i = 0; i < count; ++i)
        if (std::fabs(row[i]) > limit)
            return row + i;
    return nullptr;
}

// Pass the same paths as to FindTooLarge, since the limit shown is recomputed from it.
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

Unopened WhyUnopened(const CString& path)
{
    struct stat info {};
    if (::stat(path, &info) != 0)
        return Unopened::kNoFile;
    // An existing regular file counts as unreadable only because the caller's open already failed;
    // a directory gives kNotRegular.
    return S_ISREG(info.st_mode) ? Unopened::kUnreadable : Unopened::kNotRegular;
}

CString CannotFindFileText(bool english, const CString& path)
{
    CString text;
    text.Format(DataTexts::kCannotFindFile.In(english), path.GetString());
    switch (WhyUnopened(path)) {
    case Unopened::kNoFile: text += DataTexts::kNoFileOfThatName.In(english); break;
    case Unopened::kNotRegular: text += DataTexts::kNotARegularFile.In(english); break;
    case Unopened::kUnreadable: text += DataTexts::kCannotOpenForReading.In(english); break;
    }
    return text;
}

void ShowCannotFindFile(bool english, const CString& path) { AfxMessageBox(CannotFindFileText(english, path), MB_OK); }

std::string UnopenedLine(bool english, const CString& path)
{
    const BilingualText* why = &DataTexts::kLeftOutUnreadable;
    switch (WhyUnopened(path)) {
    case Unopened::kNoFile: why = &DataTexts::kLeftOutNoSuchFile; break;
    case Unopened::kNotRegular: why = &DataTexts::kLeftOutNotRegularFile; break;
    case Unopened::kUnreadable: break;
    }
    return FormatString(why->In(english), path.GetString());
}

long long FileSizeOf(const CString& path)
{
    struct stat info {};
    // -1 marks failure, as 0 is an empty file's size.
    return ::stat(path, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}
