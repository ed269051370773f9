/*
 * Joins the messages of the two loaders into single texts. The lines left out and the file
 * messages are separate sets: LeftOutText reads the first, while the other methods take their
 * count from FilesNotLoaded, so the message and the note agree on when there is nothing to say.
 */
#include "analysis/LoadedInputs.h"

#include "analysis/AnalysisTexts.h"

#include "FormatString.h"

#include <initializer_list>

std::string LoadedInputs::LeftOutText() const
{
    std::string text;
    for (const auto* lines : {&leftOutWaves, &leftOutUnlisted, &leftOutFrfs})
        for (const std::string& line : *lines)
            text += (text.empty() ? "" : "\n") + line;
    return text;
}

int LoadedInputs::FilesNotLoaded() const { return static_cast<int>(waveFileMessages.size() + frfFileMessages.size()); }

std::string LoadedInputs::FilesNotLoadedMessage(bool english) const
{
    const int count = FilesNotLoaded();
    if (count == 0)
        return {};
    if (count == 1)
        return waveFileMessages.empty() ? frfFileMessages.front() : waveFileMessages.front();
    // A blank line sets the count and the rest apart from the entries.
    std::string text = FormatString(AnalysisTexts::kFilesNotLoaded.In(english), count) + "\n";
    // Runs on across both lists, so they share the limit and wave files come first: with 15 wave
    // and 10 FRF messages, all 15 and then 5 FRF ones are named, and the last line counts the
    // other 5.
    int named = 0;
    for (const auto* messages : {&waveFileMessages, &frfFileMessages})
        for (const std::string& message : *messages)
            if (named++ < kFilesNamed)
                text += "\n" + message;
    if (count > kFilesNamed)
        text += "\n\n" + FormatString(AnalysisTexts::kAndMoreFiles.In(english), count - kFilesNamed);
    return text;
}

std::string LoadedInputs::FilesNotLoadedNote(bool english) const
{
    const int count = FilesNotLoaded();
    if (count == 0)
        return {};
    if (count == 1)
        return AnalysisTexts::kOneFileNotLoadedNote.In(english);
    return FormatString(AnalysisTexts::kFilesNotLoadedNote.In(english), count);
}
