// The texts of the loaders and the exports, each in English and in Chinese.
// Most of them name the file they are about.
#pragma once

#include "BilingualText.h"

// clang-format off
#define KOVU_DATA_TEXTS(ENTRY) \
    ENTRY(kFrfValueTooLarge, \
          "FRF file %s holds the value %g: the largest magnitude the computation can take with %d " \
          "paths is %g; the FRF is not loaded", \
          "频响函数文件 %s 中的数值 %g 太大: %d 条路径时计算所能承受的最大绝对值为 %g, 此频响函数不调入") \
    ENTRY(kSampleValueTooLarge, \
          "The sample file %s holds the calibrated value %g: the largest magnitude the computation can " \
          "take with %d paths is %g; the response is not loaded", \
          "样本文件 %s 中标定后的数值 %g 太大: %d 条路径时计算所能承受的最大绝对值为 %g, 此响应不调入") \
    ENTRY(kCannotFindFile, \
          "Can't find file %s", \
          "找不到文件 %s") \
    ENTRY(kNoFileOfThatName, \
          "\nThere is no file of that name.", \
          "\n没有这个名字的文件。") \
    ENTRY(kNotARegularFile, \
          "\nThat name is not a regular file (it is a folder, a device or a pipe).", \
          "\n该名字不是普通文件 (而是文件夹、设备或管道)。") \
    ENTRY(kCannotOpenForReading, \
          "\nThe file cannot be opened for reading.", \
          "\n该文件无法打开读取。") \
    ENTRY(kFrfFrequencyRangeUnusable, \
          "FRF file %s: the frequency range is not usable; the FRF is not loaded", \
          "频响函数文件 %s 的频率范围无效, 此频响函数不调入") \
    ENTRY(kSampleFrequencyDiffersFromFrf, \
          "Response wave sampling frequency is not in accordance with FRF", \
          "响应波形的采样频率和频响函数的频率不一致") \
    ENTRY(kFrfHeaderBad, \
          "FRF file %s: the header does not match the format; the FRF is not loaded", \
          "频响函数文件 %s 的文件头格式不对, 此频响函数不调入") \
    ENTRY(kFrfBlockCountNotNegative, \
          "FRF file %s: block count %d is not negative; the FRF is not loaded", \
          "频响函数文件 %s 的块数 %d 不是负数, 此频响函数不调入") \
    ENTRY(kLoadFrf, \
          "Load FRF", \
          "调入频响函数") \
    ENTRY(kFrfNotFinite, \
          "FRF file %s holds values that are not finite numbers; the FRF is not loaded", \
          "频响函数文件 %s 中有非有限数值, 此频响函数不调入") \
    ENTRY(kWaveSampleFrequencyNotPositive, \
          "Wave header %s: the sampling frequency is not a positive number; the response is not loaded", \
          "波形文件头 %s 的采样频率不是正数, 此响应不调入") \
    ENTRY(kWaveScaleUnusable, \
          "Wave header %s: the scale multiplier or divisor is not usable; the response is not loaded", \
          "波形文件头 %s 的标定系数无效, 此响应不调入") \
    ENTRY(kWaveDataTypeUnknown, \
          "Wave header %s: unknown data type %d; the response is not loaded", \
          "波形文件头 %s 的数据类型 %d 未知, 此响应不调入") \
    ENTRY(kWaveBlockCountNotPositive, \
          "Wave header %s: block count %d is not positive; the response is not loaded", \
          "波形文件头 %s 的块数 %d 无效, 此响应不调入") \
    ENTRY(kSampleFileTooShort, \
          "CreateFileMapping Error!\nThe sample file %s holds %lld bytes; its header needs %lld.", \
          "CreateFileMapping Error!\n样本文件 %s 有 %lld 字节; 其文件头需要 %lld 字节。") \
    ENTRY(kMapViewOfFileError, \
          "MapViewOfFile Error!", \
          "MapViewOfFile Error!") \
    ENTRY(kSampleFileShrank, \
          "The sample file %s became shorter while it was read; loading stops", \
          "样本文件 %s 在读取时变短了, 停止调入") \
    ENTRY(kLoadResponseWave, \
          "Load Response Wave", \
          "调入响应波形") \
    ENTRY(kWaveHeaderBad, \
          "Wave header %s does not match the format; the response is not loaded", \
          "波形文件头 %s 的格式不对, 此响应不调入") \
    ENTRY(kWaveBlockCountAbsurd, \
          "Wave header %s: block count %d is absurd: a wave holds at most %d blocks; the response " \
          "is not loaded", \
          "波形文件头 %s 的块数 %d 不合理: 一个波形最多 %d 块, 此响应不调入") \
    ENTRY(kWaveBlockCountDiffers, \
          "Wave header %s: block count %d differs from %d of the first response; the response " \
          "is not loaded", \
          "波形文件头 %s 的块数 %d 和第一个响应的块数 %d 不同, 此响应不调入") \
    ENTRY(kWaveSampleFrequencyDiffers, \
          "Wave header %s: sampling frequency %g Hz differs from %g Hz of %s; the last one loaded " \
          "is used", \
          "波形文件头 %s 的采样频率 %g Hz 和 %g Hz (%s) 不同; 使用最后调入的采样频率") \
    ENTRY(kSampleNotFinite, \
          "The sample file %s holds values that are not finite numbers; the response is not loaded", \
          "样本文件 %s 中有非有限数值, 此响应不调入") \
    ENTRY(kCannotWriteFile, \
          "Cannot write the file %s.", \
          "无法写入文件 %s。") \
    ENTRY(kResultsFolder, \
          "Folder for the results", \
          "选择结果文件夹") \
    ENTRY(kResultsWritten, \
          "Results written to %s: response_<n>.csv, forces.csv, eigenvectors.csv", \
          "结果已写入 %s: response_<n>.csv, forces.csv, eigenvectors.csv") \
    ENTRY(kUniversalFileFilter, \
          "Universal files (*.uff)|*.uff||", \
          "通用文件 (*.uff)|*.uff||") \
    ENTRY(kUniversalFileWritten, \
          "Universal file written: %s (%d records)", \
          "通用文件已写出: %s (%d 条记录)") \
    ENTRY(kPhaseFrames, \
          "Load Response Wave", \
          "计算激励力") \
    ENTRY(kPhaseDecomposition, \
          "Force Dicomposition", \
          "激励力进行正交分解") \
    ENTRY(kPhaseComponents, \
          "Computate Main Component", \
          "计算主分量") \
    ENTRY(kFewFrames, \
          "Only %d frames were averaged for %d paths: the principal components beyond %d carry no " \
          "information and are shown as -inf.", \
          "平均帧数 %d 少于路径数 %d: 第 %d 个以后的主分量没有信息, 显示为 -inf。") \
    ENTRY(kWaveSampleFrequencyOutOfRange, \
          "Wave header %s: sampling frequency %g Hz is beyond the range the program can work with; the " \
          "response is not loaded", \
          "波形文件头 %s 的采样频率 %g Hz 超出程序所能处理的范围, 此响应不调入") \
    ENTRY(kFrfUpperFrequencyOutOfRange, \
          "FRF file %s: upper frequency %g Hz is beyond the range the program can work with; the FRF " \
          "is not loaded", \
          "频响函数文件 %s 的上限频率 %g Hz 超出程序所能处理的范围, 此频响函数不调入") \
    ENTRY(kFrfTooShortForItsLines, \
          "FRF file %s holds %lld bytes, too few for the %d lines its header declares, and the " \
          "response waves are too short for them; the FRF is not loaded", \
          "频响函数文件 %s 只有 %lld 字节, 容纳不下其文件头声明的 %d 条谱线, 响应波形也不够长, " \
          "此频响函数不调入") \
    ENTRY(kLeftOutNoSuchFile, \
          "%s: there is no file of that name", \
          "%s: 没有这个名字的文件") \
    ENTRY(kLeftOutNotRegularFile, \
          "%s: the name is not a regular file (it is a folder, a device or a pipe)", \
          "%s: 该名字不是普通文件 (而是文件夹、设备或管道)") \
    ENTRY(kLeftOutUnreadable, \
          "%s: the file cannot be opened for reading", \
          "%s: 该文件无法打开读取") \
    ENTRY(kLeftOutHeaderBad, \
          "%s: the header does not match the format", \
          "%s: 文件头格式不对") \
    ENTRY(kLeftOutSampleFrequency, \
          "%s: the sampling frequency %g Hz is not usable", \
          "%s: 采样频率 %g Hz 无效") \
    ENTRY(kLeftOutScale, \
          "%s: the scale multiplier or divisor is not usable", \
          "%s: 标定系数无效") \
    ENTRY(kLeftOutDataType, \
          "%s: unknown data type %d", \
          "%s: 数据类型 %d 未知") \
    ENTRY(kLeftOutBlockCount, \
          "%s: block count %d is not usable", \
          "%s: 块数 %d 无效") \
    ENTRY(kLeftOutBlockCountDiffers, \
          "%s: block count %d differs from %d of the first response", \
          "%s: 块数 %d 和第一个响应的块数 %d 不同") \
    ENTRY(kLeftOutShorterThanHeader, \
          "%s: the file is shorter than its header says", \
          "%s: 文件比其文件头所说的短") \
    ENTRY(kLeftOutShrank, \
          "%s: the file became shorter while it was read", \
          "%s: 文件在读取时变短了") \
    ENTRY(kLeftOutNotMapped, \
          "%s: the file could not be mapped into memory", \
          "%s: 文件无法映射到内存") \
    ENTRY(kLeftOutSampleNotFinite, \
          "%s: sample %d (counted from 0) is not a finite number", \
          "%s: 第 %d 个样本 (从 0 数起) 不是有限数值") \
    ENTRY(kLeftOutValueTooLarge, \
          "%s: the value %g is too large for the computation", \
          "%s: 数值 %g 太大, 计算无法承受") \
    ENTRY(kLeftOutUpperFrequency, \
          "%s: the upper frequency %g Hz is not usable", \
          "%s: 上限频率 %g Hz 无效") \
    ENTRY(kLeftOutFrfNotFinite, \
          "%s: line %d holds a value that is not a finite number", \
          "%s: 第 %d 行有非有限数值") \
    ENTRY(kLeftOutNoMemory, \
          "%s: not read: there was not enough memory", \
          "%s: 未读取: 内存不够") \
    ENTRY(kLeftOutAfterStop, \
          "%s: not read: loading stopped at %s", \
          "%s: 未读取: 调入止于 %s") \
    ENTRY(kLeftOutNotListed, \
          "%s: not listed: the response list stops at %s", \
          "%s: 未列入: 响应点列表止于 %s") \
    ENTRY(kFewFramesOne, \
          "Only %d frame was averaged for %d paths: the principal components beyond %d carry no " \
          "information and are shown as -inf.", \
          "平均帧数 %d 少于路径数 %d: 第 %d 个以后的主分量没有信息, 显示为 -inf。") \
    ENTRY(kFilesNotLoaded, \
          "%d files were not loaded:", \
          "有 %d 个文件未调入:") \
    ENTRY(kAndMoreFiles, \
          "and %d more", \
          "另有 %d 个") \
    ENTRY(kFilesNotLoadedNote, \
          "%d files not loaded", \
          "%d 个文件未调入") \
    ENTRY(kOneFileNotLoadedNote, \
          "1 file not loaded", \
          "1 个文件未调入") \
    ENTRY(kValidationNotListed, \
          "Response %d cannot be held out for validation: the responses loaded are 1 to %d.", \
          "响应点 %d 不能留作验证: 已调入的响应点为 1 到 %d。")
// clang-format on

namespace AnalysisTexts {
// The one list is expanded twice, into the constants the loaders use, such as
// AnalysisTexts::kCannotFindFile, and into the entries of kAll, so a text added to the list
// reaches both. Either language of an entry is formatted with the same arguments, so the
// placeholders of the two must agree in type and order: kFrfValueTooLarge takes %s, %g, %d, %g in
// both. Where word order differs, the sentence has to bend, as the Chinese
// kWaveSampleFrequencyDiffers does by putting the other file's name in brackets after both
// frequencies. Texts that begin with a line break are appended to another message, as
// CannotFindFileText does.
KOVU_DATA_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_DATA_TEXTS(KOVU_TEXT_NAMED)};
} // namespace AnalysisTexts
