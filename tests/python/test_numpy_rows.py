"""The row helpers: workspace tables of rows become numpy arrays in C order,
each value where its indices say, in memory the array owns."""

import numpy as np
import pytest

import kovu_rows_probe as probe


def real(t, r, c):
    return t * 1e6 + r * 1e3 + c


def imaginary(t, r, c):
    return -(t * 1e6 + r * 1e3 + c) - 0.5


def expected(shape, value):
    grid = np.indices(shape, dtype=float)
    if len(shape) == 2:
        return value(0, grid[0], grid[1])
    return value(grid[0], grid[1], grid[2])


def assert_owned(array, dtype, shape):
    assert array.dtype == dtype
    assert array.shape == shape
    assert array.flags.c_contiguous
    assert array.flags.owndata
    assert array.base is None
    assert array.flags.writeable


@pytest.mark.parametrize("rows, cols", [(3, 5), (1, 1), (4, 1025), (0, 7), (2, 0)])
def test_rows_become_a_two_dimensional_array(rows, cols):
    array = probe.rows(rows, cols)
    assert_owned(array, np.float64, (rows, cols))
    np.testing.assert_array_equal(array, expected((rows, cols), real))


@pytest.mark.parametrize("rows, cols", [(3, 5), (1, 1), (0, 4), (2, 0)])
def test_re_and_im_rows_become_one_complex_array(rows, cols):
    array = probe.complex_rows(rows, cols)
    assert_owned(array, np.complex128, (rows, cols))
    np.testing.assert_array_equal(array.real, expected((rows, cols), real))
    np.testing.assert_array_equal(array.imag, expected((rows, cols), imaginary))


@pytest.mark.parametrize("tables, rows, cols", [(2, 3, 5), (6, 4, 1), (1, 1, 1), (0, 3, 4), (3, 0, 4)])
def test_a_family_becomes_a_three_dimensional_array(tables, rows, cols):
    array = probe.family(tables, rows, cols)
    assert_owned(array, np.float64, (tables, rows, cols))
    np.testing.assert_array_equal(array, expected((tables, rows, cols), real))


@pytest.mark.parametrize("tables, rows, cols", [(2, 3, 5), (1, 1, 1), (0, 2, 2)])
def test_two_families_become_one_complex_array(tables, rows, cols):
    array = probe.complex_family(tables, rows, cols)
    assert_owned(array, np.complex128, (tables, rows, cols))
    np.testing.assert_array_equal(array.real, expected((tables, rows, cols), real))
    np.testing.assert_array_equal(array.imag, expected((tables, rows, cols), imaginary))


def test_arrays_are_independent_of_each_other():
    first, second = probe.rows(2, 3), probe.rows(2, 3)
    first[0, 0] = 42.0
    assert second[0, 0] == 0.0


@pytest.mark.parametrize(
    "make",
    [
        lambda: probe.rows_with_missing_row(3, 4, 1),
        lambda: probe.rows_with_missing_row(3, 4, 2),
        lambda: probe.rows_of_null_table(2, 3),
        lambda: probe.family_of_null_table(2),
        lambda: probe.rows(-1, 3),
        lambda: probe.family(2, 2, -3),
    ],
)
def test_a_missing_row_or_a_negative_count_is_refused(make):
    with pytest.raises(ValueError):
        make()


def test_an_empty_table_needs_no_rows():
    assert probe.rows_of_null_table(0, 5).shape == (0, 5)
    assert probe.family_of_null_table(0).shape == (0, 1, 1)
