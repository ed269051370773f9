// All eigenvalues of a general real square matrix, without eigenvectors:
// balancing by powers of two, reduction to upper Hessenberg form by
// elimination with pivoting, and the Francis double-shift QR iteration.
// Every routine works in place on an n x n row array and destroys it.
#pragma once

// Scales rows and columns by powers of two (exact) so that each row and
// column have norms of the same size; the eigenvalues do not change.
// Rows or columns holding infinities or NaNs are left alone.
void BalanceMatrix(double** a, int n);

// Balances a, then reduces it to upper Hessenberg form; the multipliers
// are left below the subdiagonal.
void ReduceToHessenberg(double** a, int n);

// Reduces a and fills wr and wi (n each) with the real and imaginary parts
// of its eigenvalues, each at the row where the iteration split it off (not
// sorted); a complex pair takes two neighbouring indices, the negative
// imaginary part first. An eigenvalue that needs more than
// kMaxQrIterations steps stops the iteration: the diagonal of the part not
// yet split is taken as the remaining eigenvalues (wi 0).
void RealEigenvalues(double** a, int n, double* wr, double* wi);

constexpr int kMaxQrIterations = 60;
