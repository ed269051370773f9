// A computed workspace's results as the numpy arrays of kovu.Analysis, under
// their Python names; P paths, R responses, L lines. Powers are per line,
// in the square of the response's unit (forces: of the force's unit);
// complex values are the averaged cross-spectral terms whose powers those
// are.
#pragma once

#include "NumpyRows.h"
#include "compute/TpaEngine.h"

#include <pybind11/pybind11.h>

namespace kovupy {

// frequencies (L): line l at l fs / M Hz, frames of M = 2 (L - 1) samples.
RealArray LineFrequencies(const TpaWorkspace& ws);

// target_power (R, L), total_power (R, L), total complex (R, L),
// contribution_power (P, R, L), contribution complex (P, R, L),
// force_power (P, L), eigenvalues (P, L), eigenvectors complex (P, P, L)
// indexed [component][path][line], frequencies (L).
pybind11::dict ResultArrays(const TpaWorkspace& ws);

// condition (L), infinite where the smallest singular value is 0;
// singular_values (L, P), largest first, zeros beyond the rank; kept (L),
// how many of them the inversion used. Empty arrays (0 lines) before the
// diagnostics are computed.
pybind11::dict DiagnosticsArrays(const TpaDiagnostics& diagnostics);

} // namespace kovupy
