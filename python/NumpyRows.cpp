/*
 * Copies tables of row pointers into numpy arrays that own their memory. Each public function
 * first sizes its array through Count, which rejects negative counts, and then fills it front to
 * back with CopyRows or CopyComplexRows, which check pointers through Present before reading them.
 * The family versions repeat this table by table at increasing offsets.
 */
#include "NumpyRows.h"

#include <algorithm>
#include <stdexcept>

namespace kovupy {
namespace {

pybind11::ssize_t Count(int n)
{
    if (n < 0)
        throw std::invalid_argument("a negative count of rows or values");
    return n;
}

template <class Pointer>
Pointer Present(Pointer p)
{
    if (!p)
        throw std::invalid_argument("a result table or row is missing");
    return p;
}

void CopyRows(const double* const* rows, int nRows, int nCols, double* out)
{
    if (nRows > 0)
        Present(rows);
    // Rows may lie anywhere in memory; copy_n returns the position after the last value written,
    // which is where the next row starts.
    for (int r = 0; r < nRows; ++r)
        if (nCols > 0)
            out = std::copy_n(Present(rows[r]), nCols, out);
}

void CopyComplexRows(const double* const* re, const double* const* im, int nRows, int nCols,
                     std::complex<double>* out)
{
    if (nRows > 0) {
        Present(re);
        Present(im);
    }
    // With no columns the loop is skipped, so null rows are accepted then.
    for (int r = 0; r < nRows && nCols > 0; ++r) {
        const double* rowRe = Present(re[r]);
        const double* rowIm = Present(im[r]);
        for (int c = 0; c < nCols; ++c)
            *out++ = {rowRe[c], rowIm[c]};
    }
}

} // namespace

RealArray RowsArray(const double* const* rows, int nRows, int nCols)
{
    RealArray array({Count(nRows), Count(nCols)});
    CopyRows(rows, nRows, nCols, array.mutable_data());
    return array;
}

ComplexArray ComplexRowsArray(const double* const* re, const double* const* im, int nRows, int nCols)
{
    ComplexArray array({Count(nRows), Count(nCols)});
    CopyComplexRows(re, im, nRows, nCols, array.mutable_data());
    return array;
}

RealArray FamilyArray(const double* const* const* family, int nTables, int nRows, int nCols)
{
    RealArray array({Count(nTables), Count(nRows), Count(nCols)});
    if (nTables > 0)
        Present(family);
    // Multiplied as size_t because the product can exceed int: 50000 rows of 50000 values are
    // 2500000000. The casts cannot wrap, since Count has already refused negative counts.
    const std::size_t table = static_cast<std::size_t>(nRows) * static_cast<std::size_t>(nCols);
    for (int t = 0; t < nTables; ++t)
        CopyRows(family[t], nRows, nCols, array.mutable_data() + t * table);
    return array;
}

ComplexArray ComplexFamilyArray(const double* const* const* re, const double* const* const* im, int nTables, int nRows,
                                int nCols)
{
    ComplexArray array({Count(nTables), Count(nRows), Count(nCols)});
    if (nTables > 0) {
        Present(re);
        Present(im);
    }
    const std::size_t table = static_cast<std::size_t>(nRows) * static_cast<std::size_t>(nCols);
    for (int t = 0; t < nTables; ++t)
        CopyComplexRows(re[t], im[t], nRows, nCols, array.mutable_data() + t * table);
    return array;
}

} // namespace kovupy
