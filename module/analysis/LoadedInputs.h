// What the loaders took of a document's inputs and what they left out. The
// lines left out are complete texts in the host's language, one per input,
// naming the file and why; scripts and the batch runner read them.
#pragma once

#include <string>
#include <vector>

struct LoadedInputs {
    std::vector<std::string> leftOutWaves;    // responses the wave loader did not load
    std::vector<std::string> leftOutUnlisted; // responses the panel's list does not hold
    std::vector<std::string> leftOutFrfs;     // flagged FRF files the FRF loader did not load
    int nWavesLoaded = 0;                     // responses whose samples the wave rows hold
    // The message of each file a loader found missing or refused, in the
    // order of the load: shown together once the document is loaded, so that
    // a folder of missing files makes one message, not one per file.
    std::vector<std::string> waveFileMessages;
    std::vector<std::string> frfFileMessages;

    // Every line, newline-separated; empty when nothing was left out.
    std::string LeftOutText() const;
    // How many files the file messages are about.
    int FilesNotLoaded() const;
    // The one message of them all: a file's own message when it is the only
    // one; otherwise their count, the messages of the first kFilesNamed one
    // a line and "and N more". Empty when there is none.
    std::string FilesNotLoadedMessage(bool english) const;
    // "48 files not loaded", for the status bar; empty when there is none.
    std::string FilesNotLoadedNote(bool english) const;

    static constexpr int kFilesNamed = 20;
};
