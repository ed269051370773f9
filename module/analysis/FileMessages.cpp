/*
 * Builds the loaders' texts about single files and answers the questions behind them: why a file
 * did not open, how large it is, and which value of a row is beyond the computation's limit. A
 * refused file gets two texts, a full message and a short line for the list of inputs left out;
 * CannotFindFileText and UnopenedLine give these for a file that did not open, both resting on
 * WhyUnopened. The file system is asked afresh at each call and no state is kept, so the functions
 * can be called in any order.
 */
#include "analysis/FileMessages.h"

#include "compute/ResultCheck.h"

#include "FormatString.h"

#include <cmath>
#include <sys/stat.h>

// Only path is passed on, so a text with further placeholders, such as kLeftOutBlockCount with its
// %s and %d, has to go through FormatString directly.
std::string FileMessageText(const char* format, const std::string& path) { return FormatString(format, path.c_str()); }

// The result points into the row itself, so the value has to be read before the row changes:
// TakeBody copies it first and sets the rows to zero afterwards.
const double* FindTooLarge(const double* row, int count, int paths)
{
    const double limit = LargestUsableMagnitude(paths);
    // A value equal to the limit still passes. A NaN compares false and is passed over too, which
    // is why TakeBody turns away rows that are not finite before it asks here.
    for (int i = 0; i < count; ++i)
        if (std::fabs(row[i]) > limit)
            return row + i;
    return nullptr;
}

std::string TooLargeText(bool english, const std::string& path, double value, int paths, bool frf)
{
    // The limit depends on the number of paths, so paths must be the count given to FindTooLarge;
    // otherwise the message could name a limit that the value does not exceed.
    const double limit = LargestUsableMagnitude(paths);
    const BilingualText& format = frf ? AnalysisTexts::kFrfValueTooLarge : AnalysisTexts::kSampleValueTooLarge;
    return FormatString(format.In(english), path.c_str(), value, paths, limit);
}

// Meant for after a failed open: it does not try to open the file itself, so a regular file that
// reads well would also come out as kUnreadable.
Unopened WhyUnopened(const std::string& path)
{
    // The word struct is needed, as the function stat hides the type of the same name. The call
    // follows symbolic links: a link to a folder counts as not regular, and one whose target is
    // gone as no file.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return Unopened::kNoFile;
    return S_ISREG(info.st_mode) ? Unopened::kUnreadable : Unopened::kNotRegular;
}

std::string CannotFindFileText(bool english, const std::string& path)
{
    std::string text = FileMessageText(AnalysisTexts::kCannotFindFile.In(english), path);
    // Each reason's text starts with its own line break, so it lands on a second line: for a
    // folder, "Can't find file PATH" is followed by "That name is not a regular file ...".
    switch (WhyUnopened(path)) {
    case Unopened::kNoFile: text += AnalysisTexts::kNoFileOfThatName.In(english); break;
    case Unopened::kNotRegular: text += AnalysisTexts::kNotARegularFile.In(english); break;
    case Unopened::kUnreadable: text += AnalysisTexts::kCannotOpenForReading.In(english); break;
    }
    return text;
}

std::string UnopenedLine(bool english, const std::string& path)
{
    // Starting from the unreadable text means the pointer is set whichever case is met;
    // kUnreadable below has nothing left to do.
    const BilingualText* why = &AnalysisTexts::kLeftOutUnreadable;
    switch (WhyUnopened(path)) {
    case Unopened::kNoFile: why = &AnalysisTexts::kLeftOutNoSuchFile; break;
    case Unopened::kNotRegular: why = &AnalysisTexts::kLeftOutNotRegularFile; break;
    case Unopened::kUnreadable: break;
    }
    return FormatString(why->In(english), path.c_str());
}

long long FileSizeOf(const std::string& path)
{
    // An empty file gives 0, so a caller can tell it from the -1 of a failed stat. The size is
    // that of the moment of the call and may change while the file is read.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}
