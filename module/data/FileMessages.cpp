#include "data/FileMessages.h"

#include "compute/ResultCheck.h"

#include <cmath>
#include <sys/stat.h>

const double* FindTooLarge(const double* row, int count, int paths)
{
    const double limit = LargestUsableMagnitude(paths);
    for (int i = 0; i < count; ++i)
        if (std::fabs(row[i]) > limit)
            return row + i;
    return nullptr;
}

void ShowTooLargeMessage(bool english, const CString& path, double value, int paths, bool frf)
{
    const double limit = LargestUsableMagnitude(paths);
    CString text;
    if (frf)
        text.Format(Choose(english, "频响函数文件 %s 中的数值 %g 太大: %d 条路径时计算所能承受的最大绝对值为 %g, 此频响函数不调入",
                           "FRF file %s holds the value %g: the largest magnitude the computation can take with %d "
                           "paths is %g; the FRF is not loaded"),
                    path.GetString(), value, paths, limit);
    else
        text.Format(Choose(english, "样本文件 %s 中标定后的数值 %g 太大: %d 条路径时计算所能承受的最大绝对值为 %g, 此响应不调入",
                           "The sample file %s holds the calibrated value %g: the largest magnitude the computation can "
                           "take with %d paths is %g; the response is not loaded"),
                    path.GetString(), value, paths, limit);
    AfxMessageBox(text, MB_OK);
}

void ShowCannotFindFile(bool english, const CString& path)
{
    struct stat info {};
    const bool exists = ::stat(path, &info) == 0;
    CString text;
    text.Format(Choose(english, "找不到文件 %s", "Can't find file %s"), path.GetString());
    if (!exists)
        text += Choose(english, "\n没有这个名字的文件。", "\nThere is no file of that name.");
    else if (!S_ISREG(info.st_mode))
        text += Choose(english, "\n该名字不是普通文件 (而是文件夹、设备或管道)。",
                       "\nThat name is not a regular file (it is a folder, a device or a pipe).");
    else
        text += Choose(english, "\n该文件无法打开读取。", "\nThe file cannot be opened for reading.");
    AfxMessageBox(text, MB_OK);
}

long long FileSizeOf(const CString& path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}
