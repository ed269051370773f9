// Eigenvalues and unit eigenvectors of a Hermitian matrix S = Sre + j Sim
// (n x n row arrays), through the real form of S.
#pragma once

#include "compute/Notifier.h"

#include <vector>

// All eigenvalues in descending order into lambda (n reals), with the
// unit eigenvector of eigenvalue i in row i of Vre and Vim. Zero
// eigenvalues sort last; an eigenvalue below -1e10 is never picked. The
// vectors are those of HermitianEigenvector; from twelve paths on, their
// reduced systems are solved on one Hessenberg form of the shared matrix
// (the same vectors within rounding, at a fraction of the work).
// Returns 0 only when its work matrices cannot be had.
int HermitianEigen(CNotifier& notifier, double** Sre, double** Sim, int n, double** Vre, double** Vim, double* lambda);

// Work memory for HermitianEigen, kept between calls so that a loop over
// many matrices has it once instead of per matrix and per eigenvector.
struct HermitianEigenWork {
    double** matrix = nullptr;  // 2 size x 2 size
    double** shifted = nullptr; // the same, for each eigenvector's system
    int size = 0;
    std::vector<double> wr, wi, rhs, tau, reflectors;
    std::vector<int> indx;
    HermitianEigenWork() = default;
    ~HermitianEigenWork();
    HermitianEigenWork(const HermitianEigenWork&) = delete;
    HermitianEigenWork& operator=(const HermitianEigenWork&) = delete;
    // Room for matrices up to n x n; false when it cannot be had.
    bool Reserve(int n);
};

// The same, with work memory the caller keeps.
int HermitianEigen(CNotifier& notifier, double** Sre, double** Sim, int n, double** Vre, double** Vim, double* lambda,
                   HermitianEigenWork& work);

// One unit eigenvector for lambda into xr, xi (n reals each): its last
// element is fixed at 1 before normalising, and the others solve the
// reduced system (S' - lambda I) y = -s by LU. When the reduced matrix has
// a zero row i (the notifier is told), the result is the unit vector along
// element i, an exact eigenvector for that case; when the solve gives no
// finite vector (a singular system), it is the unit vector along the last
// element. Returns 0 only when its work matrix cannot be had.
int HermitianEigenvector(CNotifier& notifier, double** Sre, double** Sim, int n, double* xr, double* xi, double lambda);
