// The texts of the Python module, each in English and in Chinese.
#pragma once

#include "BilingualText.h"

// clang-format off
#define KOVU_PYTHON_TEXTS(ENTRY) \
    ENTRY(kPyNotComputed, \
          "No results yet: compute() has not finished a computation.", \
          "尚无结果: compute() 尚未完成计算。") \
    ENTRY(kPyInversionForm, \
          "inversion must be \"exact\", (\"tikhonov\", alpha) or (\"tsvd\", threshold).", \
          "inversion 必须是 \"exact\", (\"tikhonov\", alpha) 或 (\"tsvd\", threshold)。") \
    ENTRY(kPyLanguageForm, \
          "language must be \"english\" or \"chinese\".", \
          "language 必须是 \"english\" 或 \"chinese\"。")
// clang-format on

namespace PythonTexts {
KOVU_PYTHON_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_PYTHON_TEXTS(KOVU_TEXT_NAMED)};
} // namespace PythonTexts
