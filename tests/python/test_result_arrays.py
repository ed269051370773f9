"""A computed workspace's results under their Python names: each array is the
workspace array of that name, in its documented shape."""

import numpy as np
import pytest

import kovu_rows_probe as probe

P, R, L, FS = 3, 2, 5, 1024.0


@pytest.fixture(scope="module")
def results():
    return probe.workspace_results(P, R, L, FS)


def workspace_values(name, shape):
    """The probe's values of workspace array `name`: a * 1e6 + table * 1e4 +
    row * 100 + column, a its place in the table of arrays."""
    a = probe.array_indices()[name]
    grid = np.indices(shape, dtype=float)
    if len(shape) == 2:
        return a * 1e6 + grid[0] * 100 + grid[1]
    return a * 1e6 + grid[0] * 1e4 + grid[1] * 100 + grid[2]


@pytest.mark.parametrize(
    "key, name, shape",
    [
        ("target_power", "responsePower", (R, L)),
        ("total_power", "totalPower", (R, L)),
        ("contribution_power", "contribPower", (P, R, L)),
        ("force_power", "forcePower", (P, L)),
        ("eigenvalues", "eigenValue", (P, L)),
    ],
)
def test_real_results(results, key, name, shape):
    assert results[key].dtype == np.float64
    np.testing.assert_array_equal(results[key], workspace_values(name, shape))


@pytest.mark.parametrize(
    "key, re, im, shape",
    [
        ("total", "totalRe", "totalIm", (R, L)),
        ("contribution", "contribRe", "contribIm", (P, R, L)),
        ("eigenvectors", "eigVecRe", "eigVecIm", (P, P, L)),
    ],
)
def test_complex_results(results, key, re, im, shape):
    assert results[key].dtype == np.complex128
    np.testing.assert_array_equal(results[key].real, workspace_values(re, shape))
    np.testing.assert_array_equal(results[key].imag, workspace_values(im, shape))


def test_frequencies_are_the_lines_of_the_frames(results):
    # Frames of M = 2 (L - 1) = 8 samples at 1024 Hz: lines 128 Hz apart.
    np.testing.assert_array_equal(results["frequencies"], [0.0, 128.0, 256.0, 384.0, 512.0])


def test_nothing_else_is_given(results):
    assert set(results) == {
        "frequencies", "target_power", "total_power", "total", "contribution_power", "contribution",
        "force_power", "eigenvalues", "eigenvectors",
    }


def test_diagnostics_by_line():
    diagnostics = probe.diagnostics(2, 4)
    np.testing.assert_array_equal(diagnostics["condition"], [0.5, 1.5, 2.5, np.inf])
    np.testing.assert_array_equal(diagnostics["singular_values"], [[0, 1], [10, 11], [20, 21], [30, 31]])
    np.testing.assert_array_equal(diagnostics["kept"], [0, 1, 0, 1])
    assert diagnostics["singular_values"].shape == (4, 2)


def test_diagnostics_not_yet_computed_are_empty():
    diagnostics = probe.diagnostics(3, 0)
    assert diagnostics["condition"].shape == (0,)
    assert diagnostics["singular_values"].shape == (0, 3)
    assert diagnostics["kept"].shape == (0,)
