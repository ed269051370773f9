// The texts the computation shows, each in English and in Chinese.
#pragma once

#include "BilingualText.h"

// clang-format off
#define KOVU_COMPUTE_TEXTS(ENTRY) \
    ENTRY(kNoResponseWave, \
          "No response wave is loaded: nothing can be computed.", \
          "没有装入响应波形, 无法计算。") \
    ENTRY(kNoFrf, \
          "No FRF is loaded: nothing can be computed.", \
          "没有装入频响函数, 无法计算。") \
    ENTRY(kResultArraysMissing, \
          "The result arrays are missing: nothing can be computed.", \
          "结果数组不全, 无法计算。") \
    ENTRY(kFrameLengthNotPowerOfTwo, \
          "The frame length of %lld samples is not a power of two: the spectra cannot be computed.", \
          "帧长 %lld 点不是 2 的整数次幂, 无法计算频谱。") \
    ENTRY(kStartTimeNegative, \
          "The start time must not be negative.", \
          "起始时间不能为负。") \
    ENTRY(kFramesPastWaveEnd, \
          "The frames of the time range reach past the end of the response waves.", \
          "分析时间段的帧超出了响应波形的末尾。") \
    ENTRY(kTimeRangeBackwards, \
          "The time range ends before it starts.", \
          "分析时间段的终点在起点之前。") \
    ENTRY(kTooManyFrames, \
          "The time range holds %lld frames; at most %d can be averaged.", \
          "分析时间段有 %lld 帧, 最多只能平均 %d 帧。") \
    ENTRY(kNoSolution, \
          "No Solution", \
          "No Solution") \
    ENTRY(kFirstAtLineZeroFrf, \
          "First at line %d (%.2f Hz): every FRF of path %d is zero there.", \
          "首先出现在第 %d 条谱线 (%.2f Hz): 路径 %d 的频响函数在此全为零。") \
    ENTRY(kFirstAtLine, \
          "First at line %d (%.2f Hz).", \
          "首先出现在第 %d 条谱线 (%.2f Hz)。") \
    ENTRY(kFirstAtLineZeroForce, \
          "\nFirst at line %d (%.2f Hz): the force of path %d is zero there in every frame.", \
          "\n首先出现在第 %d 条谱线 (%.2f Hz): 路径 %d 的激励力在此各帧全为零。") \
    ENTRY(kOutOfMemory, \
          "Out of memory!", \
          "内存不够!") \
    ENTRY(kNoNonzeroMaxElement, \
          "No nonzero max element!", \
          "没有非零最大元素") \
    ENTRY(kNonFiniteAtResponse, \
          "response %d, ", \
          "响应点 %d, ") \
    ENTRY(kNonFiniteAtPath, \
          "path %d, ", \
          "路径 %d, ") \
    ENTRY(kNonFiniteAtComponent, \
          "component %d, ", \
          "主分量 %d, ") \
    ENTRY(kNonFiniteResults, \
          "The computation gave values that are not finite numbers (%sfirst at line %d, %.2f Hz): " \
          "the inversion overflowed. The previous results are kept.", \
          "计算结果中有非有限数值 (%s首先出现在第 %d 条谱线, %.2f Hz): 求逆溢出。保留以前的结果。") \
    ENTRY(kTikhonovAlphaInvalid, \
          "The Tikhonov parameter alpha must be a number of 0 or more.", \
          "Tikhonov 参数 alpha 必须是不小于 0 的数。") \
    ENTRY(kTsvdTauInvalid, \
          "The TSVD threshold tau must lie from 0 up to (not including) 1.", \
          "TSVD 阈值 tau 必须在 0 (含) 到 1 (不含) 之间。") \
    ENTRY(kUnknownInversionMethod, \
          "Unknown inversion method.", \
          "未知的求逆方法。") \
    ENTRY(kEveryResponseHeldOut, \
          "Every response is held out for validation: no response is left to identify the forces.", \
          "所有响应点都留作验证, 没有响应点可用于识别激励力。") \
    ENTRY(kExactNeedsResponses, \
          "The exact inversion needs at least as many responses as paths: %d responses and %d paths " \
          "are used. Hold out fewer responses, or choose Tikhonov or TSVD.", \
          "精确求逆所用的响应点数不能少于路径数: 现用 %d 个响应点和 %d 个路径。" \
          "请少留验证响应点, 或选用 Tikhonov 或 TSVD。") \
    ENTRY(kGcvFallsBackToLCurve, \
          "At %d lines no more responses than paths are used, so generalised cross-validation is undefined " \
          "there: those lines choose alpha by the L-curve.", \
          "有 %d 条谱线所用的响应点数不多于路径数, 广义交叉验证在这些谱线上无定义: 这些谱线改用 L 曲线选择 alpha。")
// clang-format on

namespace ComputeTexts {
// The list is expanded twice, here with one macro and below into the elements of kAll, so an entry
// added to or removed from it changes both together, and kAll keeps the order of the list. Both
// languages of an entry carry the same conversions in the same order, for instance %lld then %d in
// kTooManyFrames, so one set of printf-style arguments fits either; a translation that reordered
// them would read the wrong types. %lld needs a long long, %d an int. The kNonFiniteAt pieces end
// in a comma and a space, so they can run straight into the words after %s in kNonFiniteResults.
KOVU_COMPUTE_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_COMPUTE_TEXTS(KOVU_TEXT_NAMED)};
} // namespace ComputeTexts
