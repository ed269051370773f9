#include "data/FileMessages.h"

#include "compute/ResultCheck.h"
#include "shell/HostApp.h"

#include <cmath>
#include <sys/stat.h>

std::string FileMessageText(const char* format, const CString& path) { return FormatString(format, path.GetString()); }

const double* FindTooLarge(const double* row, int count, int paths)
{
    const double limit = LargestUsableMagnitude(paths);
    for (int i = 0; i < count; ++i)
        if (std::fabs(row[i]) > limit)
            return row + i;
    return nullptr;
}

std::string TooLargeText(bool english, const CString& path, double value, int paths, bool frf)
{
    const double limit = LargestUsableMagnitude(paths);
    const BilingualText& format = frf ? AnalysisTexts::kFrfValueTooLarge : AnalysisTexts::kSampleValueTooLarge;
    return FormatString(format.In(english), path.GetString(), value, paths, limit);
}

Unopened WhyUnopened(const CString& path)
{
    struct stat info {};
    if (::stat(path, &info) != 0)
        return Unopened::kNoFile;
    return S_ISREG(info.st_mode) ? Unopened::kUnreadable : Unopened::kNotRegular;
}

std::string CannotFindFileText(bool english, const CString& path)
{
    std::string text = FileMessageText(AnalysisTexts::kCannotFindFile.In(english), path);
    switch (WhyUnopened(path)) {
    case Unopened::kNoFile: text += AnalysisTexts::kNoFileOfThatName.In(english); break;
    case Unopened::kNotRegular: text += AnalysisTexts::kNotARegularFile.In(english); break;
    case Unopened::kUnreadable: text += AnalysisTexts::kCannotOpenForReading.In(english); break;
    }
    return text;
}

std::string UnopenedLine(bool english, const CString& path)
{
    const BilingualText* why = &AnalysisTexts::kLeftOutUnreadable;
    switch (WhyUnopened(path)) {
    case Unopened::kNoFile: why = &AnalysisTexts::kLeftOutNoSuchFile; break;
    case Unopened::kNotRegular: why = &AnalysisTexts::kLeftOutNotRegularFile; break;
    case Unopened::kUnreadable: break;
    }
    return FormatString(why->In(english), path.GetString());
}

long long FileSizeOf(const CString& path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

void ReportFilesNotLoaded(bool english, const LoadedInputs& inputs)
{
    const std::string message = inputs.FilesNotLoadedMessage(english);
    if (message.empty())
        return;
    AfxMessageBox(message.c_str(), MB_OK);
    // The host puts what the control panel found of the responses after its
    // note of the loaded document; the count follows that.
    if (CHostApp* app = GetHostApp()) {
        const std::string probe = app->m_strResponseProbe.str();
        const std::string note = inputs.FilesNotLoadedNote(english);
        app->m_strResponseProbe = probe.empty() ? note : probe + "; " + note;
    }
}
