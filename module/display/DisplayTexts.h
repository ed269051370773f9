// The texts of the pages, the report, the printouts and the bitmaps, each in
// English and in Chinese.
#pragma once

#include "BilingualText.h"

// clang-format off
#define KOVU_DISPLAY_TEXTS(ENTRY) \
    ENTRY(kPagePrinted, \
          "Page printed to %s", \
          "页面已打印到 %s") \
    ENTRY(kPageNotPrinted, \
          "The page could not be printed to %s", \
          "无法打印到 %s") \
    ENTRY(kBitmapCopied, \
          "Bitmap of the view (%s) copied to the clipboard", \
          "视图位图 (%s) 已复制到剪贴板") \
    ENTRY(kBitmapNotCopied, \
          "The clipboard did not take the bitmap (%s)", \
          "剪贴板未接受位图 (%s)") \
    ENTRY(kBitmapSaved, \
          "Bitmap saved to %s", \
          "位图已保存到 %s") \
    ENTRY(kBitmapNotSaved, \
          "The bitmap could not be written to %s", \
          "无法将位图写入 %s") \
    ENTRY(kReportWritten, \
          "Report written: %s (%d pages) and the CSV files in %s", \
          "报告已写出: %s (%d 页), CSV 文件在 %s") \
    ENTRY(kReportFolder, \
          "Folder for the report", \
          "选择报告文件夹") \
    ENTRY(kWindowTooSmall, \
          "Window too small", \
          "窗口太小") \
    ENTRY(kForTheGraph, \
          "for the graph", \
          "无法显示图形") \
    ENTRY(kNotComputedYet, \
          "Not computed yet!", \
          "还未计算!") \
    ENTRY(kInversionQualityNeedsComputation, \
          "The inversion quality is known only after a computation.", \
          "计算之后才有求逆质量。") \
    ENTRY(kResultsOutOfDate, \
          "Results are out of date: compute again\r\n", \
          "结果已过期, 请重新计算\r\n") \
    ENTRY(kCursorValues, \
          "f=%.2fHz\r\nRotational speed=%.2f RPM\r\nTarget: %s\t\t %.2fdb\r\nTotal Sum:\t\t %.2fdB", \
          "f=%.2fHz\r\n转速=%.2f RPM\r\n目标:%s\t %.2fdb\r\n合成:\t\t %.2fdB") \
    ENTRY(kCursorAveraging, \
          "\r\nFrames averaged: %d, line spacing: %.3f Hz", \
          "\r\n平均帧数: %d, 谱线间隔: %.3f Hz") \
    ENTRY(kTargetReadout, \
          "Target: %s", \
          "目标:\u3000%s") \
    ENTRY(kValidationMark, \
          " (validation)", \
          "（验证）") \
    ENTRY(kTargetLabel, \
          "Target %s", \
          "目标 %s") \
    ENTRY(kTotalLabel, \
          "Total sum", \
          "合成") \
    ENTRY(kComponentLabel, \
          "Component %d", \
          "分量 %d") \
    ENTRY(kPathLabel, \
          "Path %s", \
          "路径 %s") \
    ENTRY(kTpaTitle, \
          "TPA of Target %s", \
          "目标%s的传递路径分析") \
    ENTRY(kFooterDateLine, \
          "Date: %s     Time: %s", \
          "日期：%s      时间：%s") \
    ENTRY(kProductTpa, \
          "KOVU  TPA(F)", \
          "KOVU TPA(F)") \
    ENTRY(kProductSourceForce, \
          "KOVU  TPA(F)\u3000Source Excitation Spectrum", \
          "KOVU TPA(F)\u3000激励源力谱") \
    ENTRY(kProductSourceDivision, \
          "KOVU  TPA(F)\u3000Source Excitation Division", \
          "KOVU TPA(F)\u3000激励源分解") \
    ENTRY(kProductInversionQuality, \
          "KOVU  TPA(F)\u3000Inversion Quality", \
          "KOVU TPA(F)\u3000求逆质量") \
    ENTRY(kForceSpectrumTitle, \
          "Force Spectrum!", \
          "激励自谱!") \
    ENTRY(kSourceDivisionTitle, \
          "Source Division!", \
          "激励源分解!") \
    ENTRY(kPositionReadout, \
          "Position:%s", \
          "位置:%s") \
    ENTRY(kSpectrumComponentLabel, \
          "Main component: %d", \
          "主分量: %d") \
    ENTRY(kSpectrumPathLabel, \
          "Path: %s", \
          "路径: %s") \
    ENTRY(kTikhonovMethod, \
          "Tikhonov, α = %g", \
          "Tikhonov 正则化, α = %g") \
    ENTRY(kTsvdMethod, \
          "Truncated SVD, τ = %g", \
          "截断奇异值分解, τ = %g") \
    ENTRY(kInversionQualityTitle, \
          "Inversion Quality: %s, %d responses for %d paths", \
          "求逆质量: %s, %d 个响应点, %d 个路径") \
    ENTRY(kNoValidationResponse, \
          "No validation response: hold some out in Inversion Settings… to check the forces.", \
          "没有验证响应点: 可在“求逆设置…”中留出响应点来检验激励力。") \
    ENTRY(kConditionNumberPanel, \
          "Condition number σ1/σP", \
          "条件数 σ1/σP") \
    ENTRY(kConditionInfinite, \
          "  (infinite: on the top edge)", \
          "  (无穷大: 画在上沿)") \
    ENTRY(kSingularValuesPanel, \
          "Singular values σ1 … σP", \
          "奇异值 σ1 … σP") \
    ENTRY(kValidationErrorPanel, \
          "Validation error 10·log10(total/target), dB", \
          "验证误差 10·log10(合成/目标), dB") \
    ENTRY(kValidationLegend, \
          "%d %s: mean %s dB", \
          "%d %s: 平均 %s dB") \
    ENTRY(kConditionReadout, \
          "Condition: %s", \
          "条件数: %s") \
    ENTRY(kKeptReadout, \
          "Kept: %d of %d", \
          "保留: %d / %d") \
    ENTRY(kResponseReadout, \
          "Response %d:", \
          "响应点 %d:") \
    ENTRY(kReportTitle, \
          "Transfer Path Analysis Report", \
          "传递路径分析报告") \
    ENTRY(kGenerateReport, \
          "Generate Report", \
          "输出报告") \
    ENTRY(kReportInversion, \
          "Inversion:", \
          "求逆方法:") \
    ENTRY(kReportValidationResponses, \
          "Validation responses:", \
          "验证响应点:") \
    ENTRY(kReportNone, \
          "none", \
          "无") \
    ENTRY(kReportSamples, \
          "%d samples", \
          "%d 点") \
    ENTRY(kReportTimeRange, \
          "%.2f s to %.2f s", \
          "%.2f 秒 至 %.2f 秒") \
    ENTRY(kReportTestName, \
          "Test name:", \
          "试验名称:") \
    ENTRY(kReportTestNumber, \
          "Test number:", \
          "试验编号:") \
    ENTRY(kReportDataFolder, \
          "Data folder:", \
          "数据文件夹:") \
    ENTRY(kReportSamplingFrequency, \
          "Sampling frequency:", \
          "采样频率:") \
    ENTRY(kReportFrameLength, \
          "Frame length:", \
          "帧长:") \
    ENTRY(kReportLineSpacing, \
          "Line spacing:", \
          "谱线间隔:") \
    ENTRY(kReportTimeRangeLabel, \
          "Time range:", \
          "分析时间段:") \
    ENTRY(kReportFramesAveraged, \
          "Frames averaged:", \
          "平均帧数:") \
    ENTRY(kReportResponsePoints, \
          "Response points:", \
          "响应点:") \
    ENTRY(kReportPaths, \
          "Paths:", \
          "路径:") \
    ENTRY(kReportSummary, \
          "Summary", \
          "汇总") \
    ENTRY(kReportResponse, \
          "Response", \
          "响应点") \
    ENTRY(kReportTarget, \
          "Target", \
          "目标") \
    ENTRY(kReportLargestContributions, \
          "Largest path contributions: overall level, share of the total sum", \
          "最大的路径贡献: 总级, 占合成的百分比") \
    ENTRY(kInversionQualitySaved, \
          "Inversion quality page saved to %s", \
          "求逆质量页已保存到 %s") \
    ENTRY(kInversionQualityNotSaved, \
          "The inversion quality page could not be written to %s", \
          "无法将求逆质量页写入 %s") \
    ENTRY(kLevelReference, \
          "dB re %s", \
          "dB（基准 %s）") \
    ENTRY(kMoreSeries, \
          "+ %d more", \
          "另有 %d 项") \
    ENTRY(kBarTargetShort, \
          "T", \
          "T") \
    ENTRY(kBarTotalShort, \
          "\u03a3", \
          "\u03a3")
// clang-format on

namespace DisplayTexts {
// Both expansions below read the one list above, so an entry added there reaches the constants and
// kAll together and in the same order. The two texts of an entry must take the same arguments in
// the same order, since a caller formats whichever one In() returns with a single argument list:
// kReportWritten takes %s, %d, %s in both languages. For kPathLabel the words before "%s" matter
// too. SeriesLabel compares them with the path's name and leaves them out when the name already
// starts with them, so rewording the label changes which names are shown bare.
KOVU_DISPLAY_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_DISPLAY_TEXTS(KOVU_TEXT_NAMED)};
} // namespace DisplayTexts
