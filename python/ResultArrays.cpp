/*
 * Turns a computed workspace and its diagnostics into dictionaries of numpy arrays. ResultArrays
 * takes the path, response and line counts from the workspace and passes its tables to the row
 * copiers, while DiagnosticsArrays copies flat buffers directly.
 */
#include "ResultArrays.h"

#include <algorithm>

namespace kovupy {

RealArray LineFrequencies(const TpaWorkspace& ws)
{
    const int lines = std::max(ws.nLines, 0);
    RealArray frequencies(lines);
    const double spacing = lines > 1 ? ws.dSampleFreq / (2.0 * (lines - 1)) : 0.0;
    double* out = frequencies.mutable_data();
    for (int l = 0; l < lines; ++l)
        out[l] = l * spacing;
    return frequencies;
}

pybind11::dict ResultArrays(const TpaWorkspace& ws)
{
    const int P = ws.nPaths, R = ws.nResponses, L = ws.nLines;
    pybind11::dict results;
    results["frequencies"] = LineFrequencies(ws);
    results["target_power"] = RowsArray(ws.responsePower, R, L);
    results["total_power"] = RowsArray(ws.totalPower, R, L);
    results["total"] = ComplexRowsArray(ws.totalRe, ws.totalIm, R, L);
    results["contribution_power"] = FamilyArray(ws.contribPower, P, R, L);
    results["contribution"] = ComplexFamilyArray(ws.contribRe, ws.contribIm, P, R, L);
    results["force_power"] = RowsArray(ws.forcePower, P, L);
    results["eigenvalues"] = RowsArray(ws.eigenValue, P, L);
    results["eigenvectors"] = ComplexFamilyArray(ws.eigVecRe, ws.eigVecIm, P, P, L);
    return results;
}

pybind11::dict DiagnosticsArrays(const TpaDiagnostics& diagnostics)
{
    const pybind11::ssize_t L = diagnostics.nLines, P = diagnostics.nPaths;
    RealArray condition(L);
    std::copy_n(diagnostics.condition.data(), L, condition.mutable_data());
    RealArray singularValues({L, P});
    // The buffer is already row by row, line l starting at l * P, so one copy fills the array.
    std::copy_n(diagnostics.singularValues.data(), L * P, singularValues.mutable_data());
    pybind11::array_t<int> kept(L);
    std::copy_n(diagnostics.kept.data(), L, kept.mutable_data());
    pybind11::dict arrays;
    arrays["condition"] = condition;
    arrays["singular_values"] = singularValues;
    arrays["kept"] = kept;
    return arrays;
}

} // namespace kovupy
