#!/usr/bin/python3
"""The analysis as an engineer would write it in numpy: the yardstick the
batch runner's speed is compared against.

    OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 /usr/bin/python3 tpa_peer.py PROJECT.json [--export DIR] [--compare DIR]

Loads the same project files, cuts the waves into frames of M = 2 (L - 1)
samples over the whole wave, transforms them (normalised by 1/M), solves
each line's forces by least squares over the available FRFs, sums the
path contributions and totals over the frames (referred to each frame's
response phase), decomposes the force cross-spectral matrix (eigenvalues
descending, unit eigenvectors with their last element real and positive)
and sums the component contributions (referred to the last frame's
response phase). --export writes the same CSV files as the batch runner's
--export; --compare reads such a folder and prints the largest relative
differences. Prints the load, compute and export times on stderr.
"""
import json
import os
import sys
import time

import numpy as np

SAMPLE_TYPES = {1: "<i1", 2: "<i2", 3: "<i4", 4: "<f4", 5: "<f8"}


def load(project_file):
    root = os.path.dirname(os.path.abspath(project_file))
    with open(project_file, encoding="utf-8") as f:
        project = json.load(f)
    data = os.path.join(root, project["data_path"])
    prefix = project["test_name"] + project["test_no"]
    P, R = len(project["paths"]), len(project["responses"])
    waves, fs = [], None
    for r in range(1, R + 1):
        with open(os.path.join(data, f"{prefix}#R{r}.tsp"), encoding="utf-8") as f:
            fields = f.read().split(",")
        fs, kind, blocks = float(fields[0]), int(fields[1]), int(fields[2])
        mult, div = float(fields[5]), float(fields[7])
        raw = np.fromfile(os.path.join(data, f"{prefix}#R{r}.sts"), dtype=SAMPLE_TYPES[kind], count=blocks * 512)
        waves.append(raw.astype(np.float64) * mult / div)
    flags = project["frf_available"]
    used = np.zeros((P, R), dtype=bool)
    frfs = None
    for p in range(P):
        for r in range(R):
            name = os.path.join(data, f"{prefix}#{r + 1}_{p + 1}.frf")
            if flags == "auto":
                if not os.path.exists(name):
                    continue
            elif not flags[p][r]:
                continue
            with open(name, encoding="utf-8") as f:
                head = f.readline()
                blocks = -int(head.split(",")[2])
                L = 512 * blocks + 1
                values = np.loadtxt(f, max_rows=4 * L)
            if frfs is None:
                frfs = np.zeros((L, R, P), dtype=complex)  # H[l, r, p]
            frfs[:, r, p] = values[:L] + 1j * values[L:2 * L]
            used[p, r] = True
    return project, fs, np.array(waves), frfs, used


def power(z):
    return z.real ** 2 + z.imag ** 2


def compute(waves, H, used):
    L, R, P = H.shape
    M = 2 * (L - 1)
    A = waves.shape[1] // M
    H = H * used.T[None, :, :]  # unavailable pairs take no part
    frames = waves[:, :A * M].reshape(R, A, M)
    Y = (np.fft.rfft(frames, axis=2) / M).transpose(2, 1, 0)  # [l, k, r]
    magnitude = np.abs(Y)
    phase = np.where(magnitude > 0, Y / np.where(magnitude > 0, magnitude, 1.0), 1.0)  # unit phasor, 1 for 0
    # Least squares per line: F = (H^H H)^-1 H^H y for every frame.
    Hh = np.conj(H).transpose(0, 2, 1)  # [l, p, r]
    F = np.linalg.solve(Hh @ H, Hh @ Y.transpose(0, 2, 1))  # [l, p, k]
    force_power = power(F).mean(axis=2)  # [l, p]
    total = H @ F  # [l, r, k]
    # Contribution of path p to response r in frame k: H[r, p] F[p, k]; its
    # average referred to the frame's response phase is H[r, p] times the
    # average of F[p, k] conj(phase[k, r]).
    Fref = F @ np.conj(phase) / A  # [l, p, r]
    result = {
        "target_power": power(Y).mean(axis=1).T,  # [r, l]
        "contrib": (H * Fref.transpose(0, 2, 1)).transpose(2, 1, 0),  # [p, r, l]
        "contrib_power": (power(H) * force_power[:, None, :]).transpose(2, 1, 0),
        "total_power": power(total).mean(axis=2).T,
        "total": np.einsum("lrk,lkr->rl", total, np.conj(phase)) / A,
        "force_power": force_power.T,  # [p, l]
    }
    S = F @ np.conj(F).transpose(0, 2, 1) / A  # [l, p, q]
    w, V = np.linalg.eigh(S)  # ascending; V[:, :, i] is eigenvector i
    w, V = w[:, ::-1], V[:, :, ::-1]
    last = V[:, -1:, :]
    V = V * (np.conj(last) / np.where(np.abs(last) > 0, np.abs(last), 1.0))  # last element real, >= 0
    result["eig"] = w.T  # [i, l]
    result["eigvec"] = V.transpose(2, 1, 0)  # [i, q, l]
    Z = np.conj(V).transpose(0, 2, 1) @ F  # component amplitudes [l, i, k]
    T = H @ V  # component transfer [l, r, i]
    ref = np.conj(phase[:, -1, :])  # the last frame's response phase, [l, r]
    result["comp"] = (T * Z.mean(axis=2)[:, None, :] * ref[:, :, None]).transpose(2, 1, 0)  # [i, r, l]
    result["comp_power"] = (power(T) * power(Z).mean(axis=2)[:, None, :]).transpose(2, 1, 0)
    return result


def export(folder, res, spacing):
    os.makedirs(folder, exist_ok=True)
    P, R, L = res["contrib"].shape
    lines = np.arange(L)
    freq = lines * spacing
    fmt = lambda row: ",".join("%.17g" % v for v in row)
    for r in range(R):
        cols = [res["target_power"][r], res["total_power"][r], res["total"][r].real, res["total"][r].imag]
        for p in range(P):
            cols += [res["contrib_power"][p, r], res["contrib"][p, r].real, res["contrib"][p, r].imag]
        for i in range(P):
            cols += [res["comp_power"][i, r], res["comp"][i, r].real, res["comp"][i, r].imag]
        table = np.column_stack([freq] + cols)
        head = "line,frequency_hz,target_power,total_power,total_re,total_im" + "".join(
            f",path{j}_power,path{j}_re,path{j}_im" for j in range(1, P + 1)) + "".join(
            f",comp{j}_power,comp{j}_re,comp{j}_im" for j in range(1, P + 1))
        with open(os.path.join(folder, f"response_{r + 1}.csv"), "w") as f:
            f.write(head + "\n")
            f.writelines(f"{l},{fmt(row)}\n" for l, row in zip(lines, table))
    table = np.column_stack([freq] + list(res["force_power"]) + list(res["eig"]))
    head = "line,frequency_hz" + "".join(f",force{j}_power" for j in range(1, P + 1)) + "".join(
        f",eig{j}" for j in range(1, P + 1))
    with open(os.path.join(folder, "forces.csv"), "w") as f:
        f.write(head + "\n")
        f.writelines(f"{l},{fmt(row)}\n" for l, row in zip(lines, table))
    vec = res["eigvec"]
    with open(os.path.join(folder, "eigenvectors.csv"), "w") as f:
        f.write("line,component,path,re,im\n")
        for l in range(L):
            f.writelines(f"{l},{i + 1},{q + 1},%.17g,%.17g\n" % (vec[i, q, l].real, vec[i, q, l].imag)
                         for i in range(P) for q in range(P))


def compare(folder, res):
    """Largest difference of each kind against a folder of the batch runner's
    CSV files, relative to the largest magnitude of that kind at the line."""
    P, R, L = res["contrib"].shape
    worst = {}

    def note(kind, ours, theirs):
        scale = np.maximum(np.max(np.abs(theirs), axis=0, keepdims=True), 1e-300)
        worst[kind] = max(worst.get(kind, 0.0), float(np.max(np.abs(ours - theirs) / scale)))

    for r in range(R):
        t = np.loadtxt(os.path.join(folder, f"response_{r + 1}.csv"), delimiter=",", skiprows=1)
        note("target power", t[:, 2], res["target_power"][r])
        note("total power", t[:, 3], res["total_power"][r])
        note("total", t[:, 4] + 1j * t[:, 5], res["total"][r])
        c = t[:, 6:6 + 3 * P].reshape(L, P, 3)
        note("path power", c[:, :, 0], res["contrib_power"][:, r].T)
        note("path contribution", c[:, :, 1] + 1j * c[:, :, 2], res["contrib"][:, r].T)
        d = t[:, 6 + 3 * P:6 + 6 * P].reshape(L, P, 3)
        note("component power", d[:, :, 0], res["comp_power"][:, r].T)
        note("component contribution", d[:, :, 1] + 1j * d[:, :, 2], res["comp"][:, r].T)
    f = np.loadtxt(os.path.join(folder, "forces.csv"), delimiter=",", skiprows=1)
    note("force power", f[:, 2:2 + P], res["force_power"].T)
    note("eigenvalue", f[:, 2 + P:2 + 2 * P], res["eig"].T)
    e = np.loadtxt(os.path.join(folder, "eigenvectors.csv"), delimiter=",", skiprows=1)
    ev = (e[:, 3] + 1j * e[:, 4]).reshape(L, P, P)  # [l, i, q]
    note("eigenvector", ev.transpose(1, 0, 2).reshape(P, -1), res["eigvec"].transpose(0, 2, 1).reshape(P, -1))
    for kind, value in worst.items():
        print(f"{kind}: largest relative difference {value:.3g}")
    return worst


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    t0 = time.perf_counter()
    project, fs, waves, H, used = load(args[0])
    t1 = time.perf_counter()
    res = compute(waves, H, used)
    t2 = time.perf_counter()
    L = H.shape[0]
    if "--export" in args:
        export(args[args.index("--export") + 1], res, fs / (2 * (L - 1)))
    t3 = time.perf_counter()
    print(f"load {t1 - t0:.3f} s, compute {t2 - t1:.3f} s, export {t3 - t2:.3f} s", file=sys.stderr)
    if "--compare" in args:
        compare(args[args.index("--compare") + 1], res)
    return 0


if __name__ == "__main__":
    sys.exit(main())
