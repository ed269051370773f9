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
          "精确最小二乘") \
    ENTRY(kCannotWriteBecause, \
          "%s: the file cannot be written (%s); the old file is left as it was.", \
          "%s: 无法写入文件（%s）; 原有文件保持不变。") \
    ENTRY(kFolderBusy, \
          "%s: another program is writing into this folder; try again when it has finished.", \
          "%s: 另一个程序正在向此文件夹写入; 请在其完成后重试。") \
    ENTRY(kNoSpaceLeft, "no space left on the disk", "磁盘空间不足") \
    ENTRY(kNoPermission, "no permission", "没有权限") \
    ENTRY(kReadOnlyDisk, "the disk is read-only", "磁盘为只读") \
    ENTRY(kNoSuchFolder, "the folder does not exist", "文件夹不存在") \
    ENTRY(kIsFolder, "a folder has that name", "已有同名文件夹") \
    ENTRY(kFileTooLarge, "the file would be too large", "文件过大") \
    ENTRY(kInputOutputError, "input/output error", "输入/输出错误") \
    ENTRY(kQuotaExceeded, "the disk quota is used up", "磁盘配额已用完") \
    ENTRY(kWriteIncomplete, "the writer stopped before the end", "写入未完成") \
    ENTRY(kNothingToPrint, \
          "Nothing to print: no results have been computed yet.", \
          "没有可打印的结果: 尚未计算。")
// clang-format on

namespace SharedTexts {
// The entry list is expanded twice: into constants that code uses by name, as in
// SharedTexts::kFolderBusy.In(english), and into the kAll array of NamedText. An entry added to
// the list thus lands in both, and the two cannot drift apart. Entries with %s serve as printf
// formats, so both languages must take the same arguments in the same order: kCannotWriteBecause
// gets the path first and the reason second whichever language is picked, and a swap in one of
// them would print the reason where the path belongs.
KOVU_SHARED_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_SHARED_TEXTS(KOVU_TEXT_NAMED)};
} // namespace SharedTexts
