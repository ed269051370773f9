// The texts of the module's frame, menu commands and control panel, each in
// English and in Chinese. The dialog templates' and the Chinese menus' own
// texts stay with the resources.
#pragma once

#include "BilingualText.h"

// clang-format off
#define KOVU_SHELL_TEXTS(ENTRY) \
    ENTRY(kFrameTitle, \
          "Frequency Domain Transfer Path Analysis", \
          "频域传递路径分析") \
    ENTRY(kNoResponseFound, \
          "no response found", \
          "没有找到响应点") \
    ENTRY(kResponseOneFound, \
          "response 1 found", \
          "找到响应点 1") \
    ENTRY(kResponsesFound, \
          "responses 1 to %d found", \
          "找到响应点 1 到 %d") \
    ENTRY(kResponseListStops, \
          " of %d; the list stops at %s, which %s", \
          " (共 %d 个); 列表止于 %s, %s") \
    ENTRY(kStopIsNotRegularFile, \
          "is not a regular file", \
          "它不是普通文件") \
    ENTRY(kStopIsMissing, \
          "is missing", \
          "该文件不存在") \
    ENTRY(kPathColumn, \
          "Path", \
          "路径") \
    ENTRY(kValueColumn, \
          "Value(dB)", \
          "大小(dB)") \
    ENTRY(kPhaseColumn, \
          "Phase", \
          "相位") \
    ENTRY(kForceColumn, \
          "Force(dB)", \
          "激励(dB)") \
    ENTRY(kMainComponentName, \
          "Main component: %d", \
          "分量 %d") \
    ENTRY(kInversionSettingsMenu, \
          "Inversion Settings…", \
          "求逆设置…") \
    ENTRY(kPrintBlackMenu, \
          "Print in &Black", \
          "黑白打印(&K)")
// clang-format on

namespace ShellTexts {
KOVU_SHELL_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_SHELL_TEXTS(KOVU_TEXT_NAMED)};
} // namespace ShellTexts
