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
          "选择报告文件夹")
// clang-format on

namespace DisplayTexts {
KOVU_DISPLAY_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_DISPLAY_TEXTS(KOVU_TEXT_NAMED)};
} // namespace DisplayTexts
