// Tables of rows laid out as the workspace lays them out, with values that
// tell where each one came from, handed to the row helpers; the storage is
// gone by the time Python reads the arrays.

#include "NumpyRows.h"

#include <pybind11/pybind11.h>

#include <vector>

namespace {

// Value at table t, row r, column c: its indices as decimal digits, and a
// second kind for the imaginary parts.
double Real(int t, int r, int c) { return t * 1e6 + r * 1e3 + c; }
double Imaginary(int t, int r, int c) { return -(t * 1e6 + r * 1e3 + c) - 0.5; }

struct Table {
    std::vector<std::vector<double>> values;
    std::vector<const double*> rows;

    Table(int t, int nRows, int nCols, double (*value)(int, int, int))
    {
        for (int r = 0; r < nRows; ++r) {
            values.emplace_back();
            for (int c = 0; c < nCols; ++c)
                values.back().push_back(value(t, r, c));
        }
        for (const auto& row : values)
            rows.push_back(row.data());
    }
};

struct Family {
    std::vector<Table> tables;
    std::vector<const double* const*> pointers;

    Family(int nTables, int nRows, int nCols, double (*value)(int, int, int))
    {
        for (int t = 0; t < nTables; ++t)
            tables.emplace_back(t, nRows, nCols, value);
        for (const Table& table : tables)
            pointers.push_back(table.rows.data());
    }
};

kovupy::RealArray Rows(int nRows, int nCols) { return kovupy::RowsArray(Table(0, nRows, nCols, Real).rows.data(), nRows, nCols); }

kovupy::ComplexArray ComplexRows(int nRows, int nCols)
{
    const Table re(0, nRows, nCols, Real), im(0, nRows, nCols, Imaginary);
    return kovupy::ComplexRowsArray(re.rows.data(), im.rows.data(), nRows, nCols);
}

kovupy::RealArray FamilyOf(int nTables, int nRows, int nCols)
{
    return kovupy::FamilyArray(Family(nTables, nRows, nCols, Real).pointers.data(), nTables, nRows, nCols);
}

kovupy::ComplexArray ComplexFamily(int nTables, int nRows, int nCols)
{
    const Family re(nTables, nRows, nCols, Real), im(nTables, nRows, nCols, Imaginary);
    return kovupy::ComplexFamilyArray(re.pointers.data(), im.pointers.data(), nTables, nRows, nCols);
}

// A table whose row `missing` is absent.
kovupy::RealArray RowsWithMissingRow(int nRows, int nCols, int missing)
{
    Table table(0, nRows, nCols, Real);
    table.rows.at(static_cast<std::size_t>(missing)) = nullptr;
    return kovupy::RowsArray(table.rows.data(), nRows, nCols);
}

} // namespace

PYBIND11_MODULE(kovu_rows_probe, module)
{
    module.def("rows", Rows);
    module.def("complex_rows", ComplexRows);
    module.def("family", FamilyOf);
    module.def("complex_family", ComplexFamily);
    module.def("rows_with_missing_row", RowsWithMissingRow);
    module.def("rows_of_null_table", [](int nRows, int nCols) { return kovupy::RowsArray(nullptr, nRows, nCols); });
    module.def("family_of_null_table", [](int nTables) { return kovupy::FamilyArray(nullptr, nTables, 1, 1); });
}
