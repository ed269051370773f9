// Crout LU factorisation with scaled partial pivoting, and the solve that
// uses it. A complex system of size n is passed in its real form of size
// 2n: blocks Re, -Im (top), Im, Re (bottom); vectors real parts first.
#pragma once

#include "compute/Notifier.h"

// Factorises the n x n matrix a in place (L below the diagonal with a unit
// diagonal not stored, U on and above it, rows permuted); indx[j] is the
// row swapped with row j at step j, d the parity (+1 or -1). A row of zeros
// is reported through notifier and gives 0 with a untouched. A pivot that
// becomes exactly zero later is replaced by 1e-20, so the solution is large
// but finite. Returns 1 otherwise.
int LuDecompose(CNotifier& notifier, double** a, int n, int* indx, double* d);

// Solves with a and indx as LuDecompose left them; b (n reals) becomes the
// solution. A factorisation may serve any number of right-hand sides.
// Always returns 1.
int LuSolve(double** a, int n, const int* indx, double* b);

// The message of a zero row, in the notifier's language.
const char* ZeroRowMessage(bool english);
