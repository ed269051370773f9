"""kovu.Analysis on small projects of kovu-synth: its arrays against the CSV
export of the same computation and against an independent least-squares
computation in numpy, and its errors."""

import os
import subprocess
import sys

import numpy as np
import pytest

import kovu

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "bench", "peer"))
import tpa_peer  # noqa: E402  (the peer's file reader)

P, R, FRAMES = 3, 5, 6


def synth(folder, *options):
    subprocess.run([os.environ["KOVU_SYNTH"], "--paths", str(P), "--responses", str(R), "--frames", str(FRAMES),
                    "--noise", "0.05", "--out", str(folder), *options], check=True, capture_output=True)
    return str(folder / "project.json")


@pytest.fixture(scope="module")
def project(tmp_path_factory):
    return synth(tmp_path_factory.mktemp("small"))


def table(path):
    return np.loadtxt(path, delimiter=",", skiprows=1, ndmin=2)


def test_the_arrays_are_the_csv_export_of_the_same_computation(project, tmp_path):
    a = kovu.Analysis(project)
    a.compute(inversion=("tikhonov", 0.01), validation=[5])
    a.export(str(tmp_path))
    L = a.frequencies.size
    assert a.target_power.shape == (R, L) and a.contribution.shape == (P, R, L)
    assert a.eigenvectors.shape == (P, P, L) and a.force_power.shape == (P, L)
    for r in range(R):
        t = table(tmp_path / f"response_{r + 1}.csv")
        np.testing.assert_array_equal(t[:, 1], a.frequencies)
        np.testing.assert_array_equal(t[:, 2], a.target_power[r])
        np.testing.assert_array_equal(t[:, 3], a.total_power[r])
        np.testing.assert_array_equal(t[:, 4] + 1j * t[:, 5], a.total[r])
        paths = t[:, 6:6 + 3 * P].reshape(L, P, 3)
        np.testing.assert_array_equal(paths[:, :, 0].T, a.contribution_power[:, r])
        np.testing.assert_array_equal((paths[:, :, 1] + 1j * paths[:, :, 2]).T, a.contribution[:, r])
    forces = table(tmp_path / "forces.csv")
    np.testing.assert_array_equal(forces[:, 2:2 + P].T, a.force_power)
    np.testing.assert_array_equal(forces[:, 2 + P:2 + 2 * P].T, a.eigenvalues)
    vectors = table(tmp_path / "eigenvectors.csv")  # line, component, path
    np.testing.assert_array_equal((vectors[:, 3] + 1j * vectors[:, 4]).reshape(L, P, P).transpose(1, 2, 0),
                                  a.eigenvectors)
    d = table(tmp_path / "diagnostics.csv")
    np.testing.assert_array_equal(d[:, 2], a.diagnostics["condition"])
    np.testing.assert_array_equal(d[:, 3:3 + P], a.diagnostics["singular_values"])
    np.testing.assert_array_equal(d[:, 3 + P], a.diagnostics["kept"])
    assert list(a.diagnostics["validation_error_db"]) == [5]
    np.testing.assert_array_equal(d[:, 4 + P], a.diagnostics["validation_error_db"][5])
    assert a.frames == FRAMES
    assert a.line_spacing == a.frequencies[1]
    assert a.paths == [f"Path {p}" for p in range(1, P + 1)]
    assert a.responses == [f"Response {r}" for r in range(1, R + 1)]


def test_the_exact_inversion_is_numpys_least_squares_per_line(project):
    a = kovu.Analysis(project)
    a.compute()
    _, _, waves, H, used = tpa_peer.load(project)
    assert used.all()
    L = H.shape[0]
    M = 2 * (L - 1)
    Y = np.fft.rfft(waves[:, :FRAMES * M].reshape(R, FRAMES, M), axis=2) / M  # [r, k, l]
    force_power = np.empty((P, L))
    total_power = np.empty((R, L))
    for line in range(L):
        F = np.linalg.lstsq(H[line], Y[:, :, line], rcond=None)[0]  # [p, k]
        force_power[:, line] = np.mean(np.abs(F) ** 2, axis=1)
        total_power[:, line] = np.mean(np.abs(H[line] @ F) ** 2, axis=1)
    np.testing.assert_allclose(a.target_power, np.mean(np.abs(Y) ** 2, axis=1), rtol=1e-12, atol=0)
    for want, got in ((force_power, a.force_power), (total_power, a.total_power)):
        np.testing.assert_allclose(got, want, rtol=1e-8, atol=1e-12 * want.max())
    # The exact inversion keeps every singular value; the condition number
    # is theirs.
    sigma = np.linalg.svd(H, compute_uv=False)
    np.testing.assert_allclose(a.diagnostics["singular_values"], sigma, rtol=1e-9)
    np.testing.assert_array_equal(a.diagnostics["kept"], np.full(L, P))


def test_a_time_range_averages_its_frames(project):
    a = kovu.Analysis(project)
    a.compute(time=(0.0, 0.3))  # frames of 0.2 s starting at 0 and 0.2 s, before the end
    assert a.frames == 2
    a.compute()
    assert a.frames == FRAMES


def test_a_refused_project_raises_the_error_naming_the_file(tmp_path):
    missing = str(tmp_path / "none.json")
    with pytest.raises(kovu.Error, match="none.json: the project file does not exist"):
        kovu.Analysis(missing)
    with pytest.raises(kovu.Error, match="项目文件不存在"):
        kovu.Analysis(missing, language="chinese")
    project = synth(tmp_path / "spoilt")
    frf = os.path.join(os.path.dirname(project), "data", "Car011#2_3.frf")
    os.remove(frf)
    with pytest.raises(kovu.Error, match="Car011#2_3.frf"):
        kovu.Analysis(project)


def test_refused_settings_and_a_failed_computation_raise_the_models_message(project, tmp_path):
    a = kovu.Analysis(project)
    with pytest.raises(kovu.Error, match="No results yet"):
        a.force_power
    for inversion in ("tikhonov", ("exact", 1.0), ("svd", 0.1), ("tsvd", "x")):
        with pytest.raises(kovu.Error, match="inversion must be"):
            a.compute(inversion=inversion)
    with pytest.raises(kovu.Error, match="alpha must be a number of 0 or more"):
        a.compute(inversion=("tikhonov", -1.0))
    with pytest.raises(kovu.Error, match="Response 6 cannot be held out"):
        a.compute(validation=[6])
    unsolvable = synth(tmp_path / "unsolvable", "--missing-frf", "2:1,2:2,2:3,2:4,2:5")
    with pytest.raises(kovu.Error, match="No Solution"):
        kovu.Analysis(unsolvable).compute()
