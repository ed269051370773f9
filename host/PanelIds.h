// Control ids of the analysis module's control panel (dialog 72), as the
// host drives it like a user: by the ids of its controls.
#pragma once

#include "afx/types.h"

#include <array>
#include <string_view>

namespace panel {

constexpr UINT kDataPath = 1008;
constexpr UINT kTestName = 1001;
constexpr UINT kTestNo = 1003;
constexpr UINT kProgress = 16001;
constexpr UINT kCompute = 1301;
constexpr UINT kResponseCombo = 16053;
constexpr UINT kStatus = 16018;
constexpr UINT kTimeStart = 16021;
constexpr UINT kTimeEnd = 16022;
constexpr UINT kMainComponent = 15000;
constexpr UINT kPathList = 15002;
constexpr UINT kReadout = 15006;

struct DisplayStyle {
    std::string_view name; // as the batch runner and the panel dump spell it
    UINT radioId;
};

// In the order of the panel's style values 0 to 4.
constexpr std::array<DisplayStyle, 5> kDisplayStyles{{
    {"bitmap", 16003},
    {"spectrum", 16004},
    {"vector", 16005},
    {"force", 16006},
    {"decomposition", 16008},
}};

} // namespace panel
