// Tables of rows laid out as the workspace lays them out, with values that
// tell where each one came from, handed to the row helpers; the storage is
// gone by the time Python reads the arrays.

#include "NumpyRows.h"
#include "ResultArrays.h"
#include "compute/TpaArrays.h"

#include <pybind11/pybind11.h>

#include <cmath>
#include <deque>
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

// Every result array of a workspace of P paths, R responses and L lines at
// fs, entry a of kTpaArrays holding a * 1e6 + table * 1e4 + row * 100 +
// column.
struct ResultWorkspace {
    TpaWorkspace ws;
    std::deque<std::vector<double>> rows;
    std::deque<std::vector<double*>> tables;
    std::deque<std::vector<double**>> families;

    ResultWorkspace(int paths, int responses, int lines, double fs)
    {
        ws.nPaths = paths;
        ws.nResponses = responses;
        ws.nLines = lines;
        ws.dSampleFreq = fs;
        const TpaExtents extents = ExtentsOf(ws);
        for (std::size_t a = 0; a < kTpaArrayCount; ++a) {
            const TpaArray& array = kTpaArrays[a];
            if (array.life != TpaLife::Result)
                continue;
            families.emplace_back();
            for (int t = 0; t < extents.Of(array.table); ++t)
                families.back().push_back(Table(static_cast<int>(a), t, extents.Of(array.rows), extents.Of(array.cols)));
            if (array.table == TpaCount::One)
                ws.*array.single = families.back()[0];
            else
                ws.*array.family = families.back().data();
        }
    }

    double** Table(int a, int t, int nRows, int nCols)
    {
        tables.emplace_back();
        for (int r = 0; r < nRows; ++r) {
            rows.emplace_back();
            for (int c = 0; c < nCols; ++c)
                rows.back().push_back(a * 1e6 + t * 1e4 + r * 100.0 + c);
            tables.back().push_back(rows.back().data());
        }
        return tables.back().data();
    }
};

pybind11::dict WorkspaceResults(int paths, int responses, int lines, double fs)
{
    return kovupy::ResultArrays(ResultWorkspace(paths, responses, lines, fs).ws);
}

// Where each array stands in kTpaArrays, by its name there.
pybind11::dict ArrayIndices()
{
    pybind11::dict indices;
    for (std::size_t a = 0; a < kTpaArrayCount; ++a)
        indices[kTpaArrays[a].name] = a;
    return indices;
}

// Diagnostics of P paths over L lines: singular value i of line l is
// l * 10 + i, condition l + 0.5 (infinite at the last line), kept l % P.
pybind11::dict Diagnostics(int paths, int lines)
{
    TpaDiagnostics diagnostics;
    diagnostics.nPaths = paths;
    diagnostics.Resize(lines);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < paths; ++i)
            diagnostics.singularValues[static_cast<std::size_t>(l) * paths + i] = l * 10.0 + i;
        diagnostics.condition[static_cast<std::size_t>(l)] = l + 1 < lines ? l + 0.5 : HUGE_VAL;
        diagnostics.kept[static_cast<std::size_t>(l)] = l % paths;
    }
    return kovupy::DiagnosticsArrays(diagnostics);
}

} // namespace

PYBIND11_MODULE(kovu_rows_probe, module)
{
    module.def("workspace_results", WorkspaceResults);
    module.def("array_indices", ArrayIndices);
    module.def("diagnostics", Diagnostics);
    module.def("rows", Rows);
    module.def("complex_rows", ComplexRows);
    module.def("family", FamilyOf);
    module.def("complex_family", ComplexFamily);
    module.def("rows_with_missing_row", RowsWithMissingRow);
    module.def("rows_of_null_table", [](int nRows, int nCols) { return kovupy::RowsArray(nullptr, nRows, nCols); });
    module.def("family_of_null_table", [](int nTables) { return kovupy::FamilyArray(nullptr, nTables, 1, 1); });
}
