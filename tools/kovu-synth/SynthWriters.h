// Text and binary forms of the files of a synthetic project.
#pragma once

#include "DataFiles.h"
#include "SynthModel.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Calibration of one wave (shared with the other writers of project files).
using SynthCalibration = WaveCalibration;

// For the integer types: a scale that puts the wave's peak at 80 to 90 % of the
// type's range, rounded to three significant digits; 1 and 1 otherwise.
SynthCalibration ChooseCalibration(int nSampleType, double dPeak);

// Raw little-endian samples of the wave in the given type: integer types hold
// round(value x divisor / multiplier), float types the value itself.
std::string EncodeSamples(int nSampleType, const std::vector<double>& wave, const SynthCalibration& calibration);

// The FRF file of one pair (see FrfFileText of the data files).
std::string FrfFileText(const SynthGrid& grid, const SynthCube& frf, int nPath, int nResponse,
                        std::string_view forceUnit, std::string_view responseUnit);
