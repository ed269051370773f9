// The one rule for the names of a test's data files: each starts with the
// test name and number, then the response number (and the path number of
// an FRF); the files lie directly in the project's data folder.
//   TESTNAME TESTNO #R r .tsp   the response wave's header
//   TESTNAME TESTNO #R r .sts   its raw samples
//   TESTNAME TESTNO # r _ p .frf the FRF of response r and path p
// Responses and paths are numbered from 1. Every function takes the data
// folder (where it has one), the test name, the test number, the response
// number and the path number, in that order.
#pragma once

#include <string>
#include <string_view>

inline std::string ResponseWaveHeaderName(std::string_view testName, std::string_view testNo, int response)
{
    return std::string(testName).append(testNo) + "#R" + std::to_string(response) + ".tsp";
}

inline std::string ResponseSampleName(std::string_view testName, std::string_view testNo, int response)
{
    return std::string(testName).append(testNo) + "#R" + std::to_string(response) + ".sts";
}

inline std::string FrfName(std::string_view testName, std::string_view testNo, int response, int path)
{
    return std::string(testName).append(testNo) + "#" + std::to_string(response) + "_" + std::to_string(path) + ".frf";
}

// The same names in the data folder (absolute, without a trailing separator).
inline std::string ResponseWaveHeaderFile(std::string_view dataFolder, std::string_view testName,
                                          std::string_view testNo, int response)
{
    return std::string(dataFolder) + "/" + ResponseWaveHeaderName(testName, testNo, response);
}

inline std::string ResponseSampleFile(std::string_view dataFolder, std::string_view testName, std::string_view testNo,
                                      int response)
{
    return std::string(dataFolder) + "/" + ResponseSampleName(testName, testNo, response);
}

inline std::string FrfFile(std::string_view dataFolder, std::string_view testName, std::string_view testNo,
                           int response, int path)
{
    return std::string(dataFolder) + "/" + FrfName(testName, testNo, response, path);
}
