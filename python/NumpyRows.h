// The workspace keeps its results as tables of rows (double** of R rows of
// L values, families double*** of P such tables, complex values as a Re and
// an Im family). These turn them into numpy arrays in C order, copying each
// value once into memory the array owns, so that Python keeps the results
// after the analysis has gone.
#pragma once

#include <pybind11/numpy.h>

#include <complex>

namespace kovupy {

using RealArray = pybind11::array_t<double>;
using ComplexArray = pybind11::array_t<std::complex<double>>;

// Every row must be there (rows of no values may be null): a null table or
// row throws std::invalid_argument (ValueError in Python), as does a
// negative count.

// (rows, cols) from rows[r][c].
RealArray RowsArray(const double* const* rows, int nRows, int nCols);
// (rows, cols) complex128 from re[r][c] + i im[r][c].
ComplexArray ComplexRowsArray(const double* const* re, const double* const* im, int nRows, int nCols);
// (tables, rows, cols) from family[t][r][c].
RealArray FamilyArray(const double* const* const* family, int nTables, int nRows, int nCols);
// (tables, rows, cols) complex128 from the two families.
ComplexArray ComplexFamilyArray(const double* const* const* re, const double* const* const* im, int nTables, int nRows,
                                int nCols);

} // namespace kovupy
