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

    // Every line, newline-separated; empty when nothing was left out.
    std::string LeftOutText() const;
};
