// Settings of a synthetic project and their command-line form.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SynthOptions {
    int nPaths = 3;
    int nResponses = 4;
    double dSampleFreq = 5120.0;
    int nFrfBlocks = 1; // L = 512 * blocks + 1 lines
    int nFrames = 4;
    int nSampleType = 2;
    int nSources = 0;                            // independent force sources; 0: min(2, paths)
    double dNoise = 0.0;                         // response noise RMS relative to the clean response RMS
    std::vector<std::pair<int, int>> missingFrf; // (path, response), both from 1
    bool bFrfFlagsAuto = false;                  // "frf_available": "auto" instead of the flag table
    std::uint64_t nSeed = 1;
    bool bEnglish = true;
    bool bDemo = false;
    std::string strOutDir = "demo";
    std::string strTestName = "Car01";
    std::string strTestNo = "1";
    // Names and units; filled by FinishSynthOptions when left empty.
    std::vector<std::string> pathNames;
    std::vector<std::string> responseNames;
    std::vector<std::string> responseUnits;
};

enum class SynthParseStatus { Run, Help, Error };

struct SynthParseResult {
    SynthParseStatus status = SynthParseStatus::Error;
    SynthOptions options;
    std::string message; // what was wrong, for Error
};

// Parses the arguments after the program name. "--name value" and
// "--name=value" are both accepted; --demo sets the car preset first, so the
// other options refine it wherever they stand. On success the options are
// complete (names, units and sources filled in) and consistent.
SynthParseResult ParseSynthArguments(const std::vector<std::string>& args);

// Fills names, units and the source count, then checks the whole set.
// Returns an empty text when the options are usable, else what is wrong.
std::string FinishSynthOptions(SynthOptions& options);

std::string SynthUsage();

// The demo car: its first paths are engine mounts (the rest suspension), its
// first responses microphones in Pa (the rest accelerometers in m/s^2).
inline constexpr int kSynthDemoEngineMounts = 3;
inline constexpr int kSynthDemoMicrophones = 4;

// Limits that keep a generated project within memory of a test machine.
inline constexpr int kSynthMaxPaths = 50;
inline constexpr int kSynthMaxResponses = 50;
inline constexpr int kSynthMaxFrfBlocks = 16;
inline constexpr int kSynthMaxFrames = 4096;
inline constexpr double kSynthMaxSampleFreq = 200000.0;
inline constexpr double kSynthMaxNoise = 10.0;
inline constexpr long long kSynthMaxSpectrumValues = 1ll << 23; // paths x frames x lines, paths x responses x lines
inline constexpr long long kSynthMaxWaveSamples = 1ll << 25;    // responses x samples
