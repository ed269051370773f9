// The texts of kovu-tpa, each in English and in Chinese. Patterns take
// their values through TpaText(); %s is an option or the text given for it.
#pragma once

#include "BilingualText.h"

#include <cstdio>
#include <string>

// clang-format off
#define KOVU_TPA_TEXTS(ENTRY) \
    ENTRY(kTpaUsage, \
          "usage: kovu-tpa compute PROJECT.json [--time T0 T1] [--response N]\n" \
          "                [--inversion exact|tikhonov:ALPHA|tsvd:THRESHOLD] [--validation N,N,...]\n" \
          "                [--export DIR] [--export-uff FILE] [--json] [--threads N]\n" \
          "                [--language english|chinese]\n" \
          "       kovu-tpa --help\n" \
          "compute runs the transfer path analysis of the project without a window. Options left out\n" \
          "keep the project's own settings; the time range is then the whole wave. Responses are\n" \
          "numbered from 1. --json prints a summary of the results on standard output.\n" \
          "Exit status: 0 done, 1 the computation failed, 2 a setting or a file was refused.\n", \
          "用法: kovu-tpa compute PROJECT.json [--time T0 T1] [--response N]\n" \
          "                [--inversion exact|tikhonov:ALPHA|tsvd:THRESHOLD] [--validation N,N,...]\n" \
          "                [--export DIR] [--export-uff FILE] [--json] [--threads N]\n" \
          "                [--language english|chinese]\n" \
          "      kovu-tpa --help\n" \
          "compute 不打开窗口, 对工程做传递路径分析。未给出的选项沿用工程自身的设置, 时间段则为整个波形。\n" \
          "响应点从 1 编号。--json 在标准输出上给出结果摘要。\n" \
          "退出状态: 0 完成, 1 计算失败, 2 设置或文件被拒绝。\n") \
    ENTRY(kTpaNoCommand, \
          "No command given: the command is compute.", \
          "没有给出命令: 命令为 compute。") \
    ENTRY(kTpaUnknownCommand, \
          "Unknown command '%s': the command is compute.", \
          "未知命令 '%s': 命令为 compute。") \
    ENTRY(kTpaUnknownOption, \
          "Unknown option %s.", \
          "未知选项 %s。") \
    ENTRY(kTpaMissingValue, \
          "%s needs a value.", \
          "%s 缺少取值。") \
    ENTRY(kTpaOptionTwice, \
          "%s is given twice.", \
          "%s 给出了两次。") \
    ENTRY(kTpaNoProject, \
          "compute needs the project file PROJECT.json.", \
          "compute 需要工程文件 PROJECT.json。") \
    ENTRY(kTpaExtraArgument, \
          "Unexpected argument '%s': compute takes one project file.", \
          "多余的参数 '%s': compute 只接受一个工程文件。") \
    ENTRY(kTpaTimeNotNumber, \
          "--time needs two numbers of seconds, not '%s'.", \
          "--time 需要两个秒数, 而不是 '%s'。") \
    ENTRY(kTpaWholeNumber, \
          "%s needs a whole number from 1 to %d, not '%s'.", \
          "%s 需要 1 到 %d 的整数, 而不是 '%s'。") \
    ENTRY(kTpaInversionForm, \
          "--inversion needs exact, tikhonov:ALPHA or tsvd:THRESHOLD, not '%s'.", \
          "--inversion 需要 exact, tikhonov:ALPHA 或 tsvd:THRESHOLD, 而不是 '%s'。") \
    ENTRY(kTpaValidationForm, \
          "--validation needs response numbers from 1 separated by commas, such as 2,5, not '%s'.", \
          "--validation 需要以逗号分隔、从 1 编号的响应点号, 例如 2,5, 而不是 '%s'。") \
    ENTRY(kTpaValidationTwice, \
          "--validation names response %s twice.", \
          "--validation 两次列出响应点 %s。") \
    ENTRY(kTpaLanguageForm, \
          "--language needs english or chinese, not '%s'.", \
          "--language 需要 english 或 chinese, 而不是 '%s'。") \
    ENTRY(kTpaSeeHelp, \
          "kovu-tpa --help shows the usage.", \
          "kovu-tpa --help 显示用法。") \
    ENTRY(kTpaProgressFrames, \
          "Frames", \
          "帧") \
    ENTRY(kTpaProgressDecomposition, \
          "Force decomposition, lines", \
          "激励力分解, 谱线") \
    ENTRY(kTpaProgressComponents, \
          "Principal components, lines", \
          "主分量, 谱线") \
    ENTRY(kTpaResponseNotListed, \
          "--response %d: the responses loaded are 1 to %d.", \
          "--response %d: 已调入的响应点为 1 到 %d。")
// clang-format on

namespace TpaTexts {
// The list is expanded twice, here into the constants and below into the kAll table, so a new text
// needs a single ENTRY. Both halves of an entry must have the same conversions in the same order,
// because TpaText passes the same values to whichever half is chosen: kTpaWholeNumber takes a
// string, a number and a string in either language.
KOVU_TPA_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_TPA_TEXTS(KOVU_TEXT_NAMED)};
} // namespace TpaTexts

// One half of a text with its values put in (printf conversions).
template <class... Values>
std::string TpaText(const BilingualText& text, bool english, Values... values)
{
    // The compiler cannot check the values against a pattern chosen at run time. Each must be of
    // the type its conversion expects: an int for %d and a const char* for %s, not a std::string.
    const char* pattern = text.In(english);
    // A text without values is returned unformatted, so a percent sign in it would stand for
    // itself. if constexpr leaves the formatting calls out of that instantiation altogether.
    if constexpr (sizeof...(Values) == 0) {
        return pattern;
    } else {
        // The first pass writes nothing and returns the length needed, without the terminator. "%s
        // needs a value." with --time gives 6 + 15 = 21.
        const int size = std::snprintf(nullptr, 0, pattern, values...);
        // A formatting error, or a result with no characters, falls back to the bare pattern.
        if (size <= 0)
            return pattern;
        // One character more than the length, since snprintf also writes a terminating zero: 22
        // for the example. Without it the last character would be cut off.
        std::string out(static_cast<std::size_t>(size) + 1, '\0');
        std::snprintf(out.data(), out.size(), pattern, values...);
        // Drops the terminator, which would otherwise count as part of the string.
        out.resize(static_cast<std::size_t>(size));
        return out;
    }
}
