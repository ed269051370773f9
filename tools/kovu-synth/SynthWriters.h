// Text and binary forms of the files of a synthetic project.
#pragma once

#include "SynthModel.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Shortest decimal text that reads back (strtod, scanf "%lf") as exactly the
// same double; independent of the C locale.
std::string FormatReal(double value);

// JSON string literal of UTF-8 text, quotes included.
std::string JsonQuote(std::string_view text);

// Writes bytes to path, replacing the file. Returns an empty text on success,
// else a message naming the file.
std::string WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Calibration of one wave: calibrated value = raw x dMultiplier / dDivisor.
// Both are short decimals (they are written as text and read back exactly).
struct SynthCalibration {
    double dMultiplier = 1.0;
    double dDivisor = 1.0;
};

// For the integer types: a scale that puts the wave's peak at 80 to 90 % of the
// type's range, rounded to three significant digits; 1 and 1 otherwise.
SynthCalibration ChooseCalibration(int nSampleType, double dPeak);

// Raw little-endian samples of the wave in the given type: integer types hold
// round(value x divisor / multiplier), float types the value itself.
std::string EncodeSamples(int nSampleType, const std::vector<double>& wave, const SynthCalibration& calibration);

// "fs,type,blocks,0,0,multiplier,0,divisor,"unit" token" and a new line.
std::string TspHeaderText(double dSampleFreq, int nSampleType, int nWaveBlocks, const SynthCalibration& calibration,
                          std::string_view unit, std::string_view token);

// Header "fs/2,0,-B,0", then L real parts, L imaginary parts, L coherences
// (1), L magnitudes, one value a line, then "forceUnit  responseUnit  x".
std::string FrfFileText(const SynthGrid& grid, const SynthCube& frf, int nPath, int nResponse,
                        std::string_view forceUnit, std::string_view responseUnit);
