#include "data/FileMessages.h"

#include "compute/ResultCheck.h"

#include <cmath>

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
