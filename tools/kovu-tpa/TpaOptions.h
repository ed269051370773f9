// The command line of kovu-tpa as typed values. An option left out stays
// empty, so the project's own setting applies.
#pragma once

#include "compute/Inversion.h"
#include "compute/TpaEngine.h" // kTpaMaxResponses

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TpaTimeRange {
    double start = 0.0, end = 0.0; // seconds
};

struct TpaOptions {
    std::string project;
    std::optional<TpaTimeRange> time;
    std::optional<int> response; // from 1
    std::optional<TpaInversion> inversion;
    std::optional<std::vector<int>> validation; // response numbers from 1, each once
    std::optional<std::string> exportFolder;
    std::optional<std::string> exportUff;
    bool json = false;
    std::optional<int> threads;
    std::optional<bool> english;
};

enum class TpaParseStatus { Compute, Help, Refused };

struct TpaParseResult {
    TpaParseStatus status = TpaParseStatus::Refused;
    TpaOptions options;
    TpaRefusal refusal; // why, for Refused
};

// Exit status of a refused command line.
inline constexpr int kTpaExitRefused = 2;
// The most worker threads --threads asks for. Response numbers go up to
// the engine's kTpaMaxResponses; the project's own count is checked once it
// is read.
inline constexpr int kTpaMaxThreads = 1024;

// Parses the arguments after the program name: "compute PROJECT.json" and
// its options in any order, each value the next argument, or --help
// anywhere. An argument starting with "--" is never taken as a value.
TpaParseResult ParseTpaArguments(const std::vector<std::string>& args);

// The method's name as the command line and the JSON summary write it:
// "exact", "tikhonov", "tsvd".
const char* TpaInversionName(TpaInversionMethod method);
