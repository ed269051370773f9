// The texts the host and the module both show, for the same command or the
// same situation, each in English and in Chinese.
#pragma once

#include "BilingualText.h"

// clang-format off
#define KOVU_SHARED_TEXTS(ENTRY) \
    ENTRY(kNothingToExport, \
          "Nothing to export: no results have been computed yet.", \
          "没有可输出的结果: 尚未计算。") \
    ENTRY(kFolderCannotBeMade, \
          "%s: the folder cannot be made.", \
          "%s: 无法创建文件夹。") \
    ENTRY(kInversionQuality, \
          "Inversion Quality", \
          "求逆质量") \
    ENTRY(kExactMethod, \
          "Exact least squares", \
          "精确最小二乘")
// clang-format on

namespace SharedTexts {
KOVU_SHARED_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_SHARED_TEXTS(KOVU_TEXT_NAMED)};
} // namespace SharedTexts
