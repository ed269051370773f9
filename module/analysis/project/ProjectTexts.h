// The texts of the project file's reader and writer, each in English and
// in Chinese: "%1" is the project file, "%2" on the arguments in order.
#pragma once

#include "BilingualText.h"

// clang-format off
#define KOVU_PROJECT_TEXTS(ENTRY) \
    ENTRY(kProjectFileDoesNotExist, \
          "%1: the project file does not exist", \
          "%1: 项目文件不存在") \
    ENTRY(kProjectNotAFile, \
          "%1: not a file", \
          "%1: 不是文件") \
    ENTRY(kProjectTooLarge, \
          "%1: too large for a project file (%2 bytes)", \
          "%1: 文件过大, 不是项目文件 (%2 字节)") \
    ENTRY(kProjectCannotBeRead, \
          "%1: cannot be read (%2)", \
          "%1: 无法读取 (%2)") \
    ENTRY(kProjectEmpty, \
          "%1: the file is empty", \
          "%1: 文件是空的") \
    ENTRY(kProjectNotJson, \
          "%1: not valid JSON (%2 at byte %3)", \
          "%1: 不是有效的 JSON (%2, 位于第 %3 字节)") \
    ENTRY(kProjectNotAnObject, \
          "%1: the project must be a JSON object { ... }", \
          "%1: 项目必须是 JSON 对象 { ... }") \
    ENTRY(kKeyHasControlCharacter, \
          "%1: \"%2\" contains a control character", \
          "%1: \"%2\" 含有控制字符") \
    ENTRY(kKeyHasSlash, \
          "%1: \"%2\" is part of the data file names and must not contain \"/\"", \
          "%1: \"%2\" 是数据文件名的一部分, 不能含有 \"/\"") \
    ENTRY(kMissingRequiredKey, \
          "%1: missing required key \"%2\"", \
          "%1: 缺少必需的键 \"%2\"") \
    ENTRY(kKeyMustBeText, \
          "%1: \"%2\" must be a text", \
          "%1: \"%2\" 必须是文本") \
    ENTRY(kKeyMustNotBeEmpty, \
          "%1: \"%2\" must not be empty", \
          "%1: \"%2\" 不能为空") \
    ENTRY(kKeyMustBeNameList, \
          "%1: \"%2\" must be a list of names [\"...\", ...]", \
          "%1: \"%2\" 必须是名称列表 [\"...\", ...]") \
    ENTRY(kKeyHasTooManyEntries, \
          "%1: \"%2\" has %3 entries; at most %4 are allowed", \
          "%1: \"%2\" 有 %3 项, 最多允许 %4 项") \
    ENTRY(kEntryMustBeText, \
          "%1: entry %3 of \"%2\" must be a text", \
          "%1: \"%2\" 的第 %3 项必须是文本") \
    ENTRY(kLanguageInvalid, \
          "%1: \"language\" must be \"english\" or \"chinese\"", \
          "%1: \"language\" 必须是 \"english\" 或 \"chinese\"") \
    ENTRY(kDataFolderDoesNotExist, \
          "%1: the data folder \"%2\" does not exist", \
          "%1: 数据目录 \"%2\" 不存在") \
    ENTRY(kFrfAvailableInvalid, \
          "%1: \"frf_available\" must be \"auto\" or a list of rows [[0, 1, ...], ...]", \
          "%1: \"frf_available\" 必须是 \"auto\" 或行列表 [[0, 1, ...], ...]") \
    ENTRY(kFrfAvailableRowCount, \
          "%1: \"frf_available\" has %2 rows, one per path is needed (%3 paths)", \
          "%1: \"frf_available\" 有 %2 行, 每个路径需要一行 (共 %3 个路径)") \
    ENTRY(kFrfAvailableRowLength, \
          "%1: row %2 of \"frf_available\" must hold one 0 or 1 per response (%3 responses)", \
          "%1: \"frf_available\" 的第 %2 行必须对每个响应点给出 0 或 1 (共 %3 个响应点)") \
    ENTRY(kFrfAvailableEntryInvalid, \
          "%1: entry %3 of row %2 of \"frf_available\" must be 0 or 1", \
          "%1: \"frf_available\" 第 %2 行的第 %3 项必须是 0 或 1") \
    ENTRY(kColorsInvalid, \
          "%1: \"colors\" must be a list of %2 colours \"#RRGGBB\"", \
          "%1: \"colors\" 必须是 %2 个颜色 \"#RRGGBB\" 的列表") \
    ENTRY(kColorInvalid, \
          "%1: colour %2 of \"colors\" is not of the form \"#RRGGBB\"", \
          "%1: \"colors\" 的第 %2 个颜色不是 \"#RRGGBB\" 形式") \
    ENTRY(kInversionNotAnObject, \
          "%1: \"inversion\" must be an object {\"method\": \"exact\" | \"tikhonov\" | \"tsvd\", ...}", \
          "%1: \"inversion\" 必须是对象 {\"method\": \"exact\" | \"tikhonov\" | \"tsvd\", ...}") \
    ENTRY(kInversionMethodInvalid, \
          "%1: \"inversion\": \"method\" must be \"exact\", \"tikhonov\" or \"tsvd\"", \
          "%1: \"inversion\": \"method\" 必须是 \"exact\"、\"tikhonov\" 或 \"tsvd\"") \
    ENTRY(kInversionUnknownKey, \
          "%1: \"inversion\": unknown key \"%2\" for the method \"%3\"", \
          "%1: \"inversion\": 方法 \"%3\" 没有键 \"%2\"") \
    ENTRY(kInversionParameterMissing, \
          "%1: \"inversion\": \"%2\" is missing; \"%3\" needs %4", \
          "%1: \"inversion\": 缺少 \"%2\"; \"%3\" 需要%4") \
    ENTRY(kInversionParameterInvalid, \
          "%1: \"inversion\": \"%2\" must be %3", \
          "%1: \"inversion\": \"%2\" 必须是%3") \
    ENTRY(kValidationResponsesInvalid, \
          "%1: \"validation_responses\" must be a list of response numbers [1, ...]", \
          "%1: \"validation_responses\" 必须是响应点编号的列表 [1, ...]") \
    ENTRY(kValidationResponseInvalid, \
          "%1: entry %2 of \"validation_responses\" must be a response number from 1 to %3", \
          "%1: \"validation_responses\" 的第 %2 项必须是 1 到 %3 之间的响应点编号") \
    ENTRY(kValidationHoldsOutEvery, \
          "%1: \"validation_responses\" holds out every loaded response (%2): none is left to identify the forces", \
          "%1: \"validation_responses\" 留出了所有已载入的响应点 (%2 个), 没有响应点可用于识别激励力") \
    ENTRY(kDofsInvalid, \
          "%1: \"%2\" must be a list of %3 pairs [node, direction], one per %4", \
          "%1: \"%2\" 必须是 %3 个 [节点, 方向] 对的列表, 每个%4一对") \
    ENTRY(kDofInvalid, \
          "%1: entry %3 of \"%2\" must be [node, direction]: a whole number node of 0 or more and a " \
          "direction from -6 to 6", \
          "%1: \"%2\" 的第 %3 项必须是 [节点, 方向]: 节点为不小于 0 的整数, 方向为 -6 到 6 的整数") \
    ENTRY(kFrfBandInvalid, \
          "%1: \"frf_band_hz\" must be [first, last] in Hz with 0 <= first <= last", \
          "%1: \"frf_band_hz\" 必须是 [起始, 结束] (Hz), 且 0 <= 起始 <= 结束") \
    ENTRY(kDofOfResponse, \
          "response", \
          "响应点") \
    ENTRY(kDofOfPath, \
          "path", \
          "路径") \
    ENTRY(kSaveCannotRead, \
          "%1: %3 cannot be saved: the project file cannot be read (%2)", \
          "%1: 无法保存%3: 项目文件无法读取 (%2)") \
    ENTRY(kSaveNotAnObject, \
          "%1: %3 cannot be saved: the project file is no longer a JSON object (%2)", \
          "%1: 无法保存%3: 项目文件已不是 JSON 对象 (%2)") \
    ENTRY(kInversionSettingsChange, \
          "the inversion settings", \
          "求逆设置") \
    ENTRY(kColoursChange, \
          "the colours", \
          "颜色") \
    ENTRY(kNotARegularFile, \
          "not a regular file", \
          "不是普通文件") \
    ENTRY(kUnknownKeyIgnored, \
          "%1: the key %2 is not one this program knows: it is ignored, and kept in the file", \
          "%1: 本程序不认识键 %2: 已忽略, 并保留在文件中") \
    ENTRY(kUnknownKeysIgnored, \
          "%1: the keys %2 are not ones this program knows: they are ignored, and kept in the file", \
          "%1: 本程序不认识键 %2: 已忽略, 并保留在文件中") \
    ENTRY(kPathColorsInvalid, \
          "%1: \"path_colors\" must be a list of 1 to %2 colours \"#RRGGBB\"", \
          "%1: \"path_colors\" 必须是 1 到 %2 个颜色 \"#RRGGBB\" 的列表") \
    ENTRY(kPathColorInvalid, \
          "%1: colour %2 of \"path_colors\" is not of the form \"#RRGGBB\"", \
          "%1: \"path_colors\" 的第 %2 个颜色不是 \"#RRGGBB\" 形式") \
    ENTRY(kPaletteInvalid, \
          "%1: \"palette\" must be \"distinct\" or \"classic\"", \
          "%1: \"palette\" 必须是 \"distinct\" 或 \"classic\"") \
    ENTRY(kTikhonovRange, \
          "a number of 0 or more", \
          "不小于 0 的数") \
    ENTRY(kTsvdRange, \
          "a number from 0 up to (not including) 1", \
          "0 (含) 到 1 (不含) 之间的数") \
    ENTRY(kAlphaRuleInvalid, \
          "%1: \"inversion\": \"alpha\" must be a number of 0 or more, \"gcv\" or \"lcurve\", not \"%2\"", \
          "%1: \"inversion\": \"alpha\" 必须是不小于 0 的数、\"gcv\" 或 \"lcurve\", 而不是 \"%2\"") \
    ENTRY(kResponseWeightingInvalid, \
          "%1: \"response_weighting\" must be \"none\", \"rms\" or a list of %2 weights, one per response", \
          "%1: \"response_weighting\" 必须是 \"none\"、\"rms\" 或 %2 个权重的列表, 每个响应点一个") \
    ENTRY(kResponseWeightInvalid, \
          "%1: entry %2 of \"response_weighting\" must be a finite number greater than 0", \
          "%1: \"response_weighting\" 的第 %2 项必须是大于 0 的有限数") \
    ENTRY(kMinCoherenceInvalid, \
          "%1: \"min_coherence\" must be a number from 0 to 1", \
          "%1: \"min_coherence\" 必须是 0 到 1 之间的数")
// clang-format on

namespace ProjectTexts {
// The list is expanded twice, here and for kAll, so a text added to or removed from
// KOVU_PROJECT_TEXTS changes both together and the two keep the same entries in the same order.
// The list puts nothing between its entries, so the macro passed as ENTRY has to supply any
// semicolon or comma itself. An argument is tied to its number, not to its place in the sentence:
// kInversionUnknownKey names the key %2 before the method %3 in English and after it in Chinese,
// so renumbering one language means renumbering the other. Entries without %1, such as
// kTikhonovRange, are bare phrases, not whole messages.
KOVU_PROJECT_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_PROJECT_TEXTS(KOVU_TEXT_NAMED)};
} // namespace ProjectTexts
