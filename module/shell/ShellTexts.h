// The texts of the module's frame and control panel, each in
// English and in Chinese. The menus' texts are in MenuTexts.h; the control
// panel's Chinese texts are also its dialog template's.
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
    ENTRY(kBitmapStyleButton, \
          "Bitmap", \
          "位图显示") \
    ENTRY(kSpectrumStyleButton, \
          "Spectrum", \
          "谱图显示") \
    ENTRY(kVectorStyleButton, \
          "Vector Graph", \
          "矢量图显示") \
    ENTRY(kSourceForceStyleButton, \
          "Source Force", \
          "激励谱显示") \
    ENTRY(kDecompositionStyleButton, \
          "Source Decomposition", \
          "激励源分解") \
    ENTRY(kComputeButton, \
          "Compute", \
          "计算") \
    ENTRY(kDisplayStyleGroup, \
          "Display Style", \
          "显示方式") \
    ENTRY(kResponseLabel, \
          "Response", \
          "响应点") \
    ENTRY(kTimeRangeGroup, \
          "Time District", \
          "分析时间区间") \
    ENTRY(kTimeRangeTo, \
          "to", \
          "到") \
    ENTRY(kMainComponentCheck, \
          "Main Components", \
          "主分量分析") \
    ENTRY(kDataPathLabel, \
          "Data Path", \
          "数据路径") \
    ENTRY(kTestNameLabel, \
          "Name", \
          "试验名称") \
    ENTRY(kTestNoLabel, \
          "Test No.", \
          "试验编号") \
    ENTRY(kFrameTitleOfTest, \
          "Frequency Domain Transfer Path Analysis - %s %s", \
          "频域传递路径分析 - %s %s") \
    ENTRY(kFrameTitleOfTestAgain, \
          "Frequency Domain Transfer Path Analysis - %s %s:%d", \
          "频域传递路径分析 - %s %s:%d")
// clang-format on

namespace ShellTexts {
// The table is expanded twice, here through KOVU_TEXT_CONSTANT and below through KOVU_TEXT_NAMED
// into kAll, so a text added to it reaches both the constants and the array. Callers pick a
// language at run time with In(english) and pass the same arguments either way, so both texts of
// an entry need the same printf conversions in the same order. kResponseListStops, for example,
// takes a count, a file and a reason, and is appended to one of the "found" texts: "responses 1 to
// 3 found" and " of 5; the list stops at ...". That is why it starts with a space.
KOVU_SHELL_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_SHELL_TEXTS(KOVU_TEXT_NAMED)};
} // namespace ShellTexts
