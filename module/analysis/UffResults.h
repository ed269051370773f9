// The results of a computation as dataset 58 records of a universal file.
#pragma once

#include "uff/Uff.h"

#include <string>
#include <vector>

class TpaModel;
struct AnalysisSettings;

// For every loaded response R: "Target: R", "Total: R", "Path: P -> R" for
// every path P with an FRF at R, "Component k -> R" for k = 1 .. paths;
// then "Force: P" for every path. Only once the model has results.
std::vector<uff::Record58> UffResultRecords(const TpaModel& model, const AnalysisSettings& settings);

// The unit of a power: "Pa" -> "Pa^2", "m/s^2" -> "(m/s^2)^2"; "NONE"
// where the unit is not known.
std::string SquaredUnit(const std::string& unit);
