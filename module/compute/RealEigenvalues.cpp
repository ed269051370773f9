/*
 * Finds eigenvalues in place on one row array, in stages that must run in order: balancing,
 * reduction to Hessenberg form, then shifted QR steps on an active block ending at row nn. Each
 * stage is a similarity transform, so what is done to rows is undone on columns and the
 * eigenvalues stay put. The block shrinks from the bottom as one or two roots split off. Shifts
 * taken from the diagonal add up in t and return when a root is stored.
 */
#include "compute/RealEigenvalues.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A zero sign counts as positive, so a sum such as p + WithSignOf(z, p) never cancels and is zero
// only when both parts are.
double WithSignOf(double magnitude, double sign) { return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude); }

} // namespace

// Divides row i by f and multiplies column i by f, sweeping until a whole pass changes nothing.
// With column norm 1 and row norm 16, f becomes 4 and both norms end at 4.
void BalanceMatrix(double** a, int n)
{
    constexpr double kRadix = 2.0;
    constexpr double kRadixSquared = kRadix * kRadix;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 0; i < n; ++i) {
            double cs = 0.0, rs = 0.0;
            for (int j = 0; j < n; ++j) {
                // The diagonal is left out because the two scalings cancel on it. A zero norm must
                // be skipped below: no factor could raise a zero cs to rs, and the first scaling
                // loop would not end.
                if (j != i) {
                    cs += std::fabs(a[j][i]);
                    rs += std::fabs(a[i][j]);
                }
            }
            // An infinite norm would scale for ever.
            if (cs == 0.0 || rs == 0.0 || !std::isfinite(cs) || !std::isfinite(rs))
                continue;
            double f = 1.0;
            const double s = cs + rs;
            while (cs < rs / kRadix) {
                f *= kRadix;
                // The column grows by f while the row shrinks by f, so their ratio moves by the
                // radix squared.
                cs *= kRadixSquared;
            }
            while (cs > rs * kRadix) {
                f /= kRadix;
                cs /= kRadixSquared;
            }
            // (cs + rs) / f is the sum of both norms after scaling, as cs already carries f
            // squared. Asking for a gain of over 5 percent keeps the sweeps from going on over
            // trifles.
            if ((cs + rs) / f < 0.95 * s) {
                changed = true;
                const double g = 1.0 / f;
                for (int j = 0; j < n; ++j)
                    a[i][j] *= g;
                for (int j = 0; j < n; ++j)
                    a[j][i] *= f;
            }
        }
    }
}

void ReduceToHessenberg(double** a, int n)
{
    BalanceMatrix(a, n);
    for (int m = 1; m < n - 1; ++m) {
        double x = 0.0;
        int i = m;
        for (int j = m; j < n; ++j) {
            // Taking the largest magnitude as pivot keeps every multiplier y at 1 or below.
            if (std::fabs(a[j][m - 1]) > std::fabs(x)) {
                x = a[j][m - 1];
                i = j;
            }
        }
        if (i != m) {
            // Rows and columns i and m are swapped together to keep the eigenvalues. Columns
            // before m - 1 hold only old multipliers in these rows, so the row swap leaves them
            // out.
            for (int j = m - 1; j < n; ++j)
                std::swap(a[i][j], a[m][j]);
            for (int j = 0; j < n; ++j)
                std::swap(a[j][i], a[j][m]);
        }
        if (x != 0.0) {
            for (i = m + 1; i < n; ++i) {
                double y = a[i][m - 1];
                if (y != 0.0) {
                    y /= x;
                    a[i][m - 1] = y;
                    for (int j = m; j < n; ++j)
                        a[i][j] -= y * a[m][j];
                    // The inverse of the row step, applied to columns; without it the eigenvalues
                    // would change.
                    for (int j = 0; j < n; ++j)
                        a[j][m] += y * a[j][i];
                }
            }
        }
    }
}

namespace {

// Starts each row at its subdiagonal, so the multipliers left by the reduction do not count.
double HessenbergNorm(double** a, int n)
{
    double anorm = std::fabs(a[0][0]);
    for (int i = 1; i < n; ++i)
        for (int j = i - 1; j < n; ++j)
            anorm += std::fabs(a[i][j]);
    return anorm;
}

// The largest l <= nn whose subdiagonal element is negligible, or 0.
int FindSplit(double** a, int nn, double anorm)
{
    for (int l = nn; l >= 1; --l) {
        double s = std::fabs(a[l - 1][l - 1]) + std::fabs(a[l][l]);
        // Two zero diagonal neighbours give no scale to judge the subdiagonal by, so the norm of
        // the whole matrix stands in.
        if (s == 0.0)
            s = anorm;
        // True when the element is lost in rounding against s, which needs no separate tolerance.
        if (std::fabs(a[l][l - 1]) + s == s)
            return l;
    }
    return 0;
}

// The roots the iteration could not split off: the diagonal, shifted back.
void TakeDiagonal(double** a, int nn, double t, double* wr, double* wi)
{
    for (int i = 0; i <= nn; ++i) {
        wr[i] = a[i][i] + t;
        wi[i] = 0.0;
    }
}

} // namespace

void RealEigenvalues(double** a, int n, double* wr, double* wi)
{
    if (n <= 0)
        return;
    ReduceToHessenberg(a, n);
    const double anorm = HessenbergNorm(a, n);
    double t = 0.0;
    int nn = n - 1;
    while (nn >= 0) {
        int its = 0;
        int l;
        do {
            l = FindSplit(a, nn, anorm);
            double x = a[nn][nn];
            if (l == nn) {
                wr[nn] = x + t;
                wi[nn] = 0.0;
                --nn;
                // Jumps to the loop's test, not its top. With nn lowered, l is nn + 1, so the
                // inner loop ends and the step count restarts; the pair case below leaves the same
                // way.
                continue;
            }
            double y = a[nn - 1][nn - 1];
            double w = a[nn][nn - 1] * a[nn - 1][nn];
            if (l == nn - 1) {
                // Roots of the trailing 2 x 2 block. For rows (2, 1) and (1, 2), p = 0, q = 1 and
                // z = 1, giving 2 + 1 = 3 and 2 - 1/1 = 1.
                const double p = 0.5 * (y - x);
                const double q = p * p + w;
                double z = std::sqrt(std::fabs(q));
                x += t;
                if (q >= 0.0) {
                    z = p + WithSignOf(z, p);
                    wr[nn - 1] = wr[nn] = x + z;
                    // The second root comes from the product of the two offsets, -w, which avoids
                    // subtracting nearly equal numbers. With z zero both roots are x.
                    if (z != 0.0)
                        wr[nn] = x - w / z;
                    wi[nn - 1] = wi[nn] = 0.0;
                } else {
                    wr[nn - 1] = wr[nn] = x + p;
                    wi[nn - 1] = -z;
                    wi[nn] = z;
                }
                nn -= 2;
                continue;
            }
            if (its == kMaxQrIterations) {
                TakeDiagonal(a, nn, t, wr, wi);
                return;
            }
            // After 10 and 20 steps without a split, the usual shift is replaced by one made from
            // the subdiagonal, to break a cycle. Row nn - 2 exists because l < nn - 1 here.
            if (its == 10 || its == 20) { // exceptional shift
                t += x;
                for (int i = 0; i <= nn; ++i)
                    a[i][i] -= x;
                const double s = std::fabs(a[nn][nn - 1]) + std::fabs(a[nn - 1][nn - 2]);
                y = x = 0.75 * s;
                w = -0.4375 * s * s;
            }
            ++its;
            int m;
            double p = 0.0, q = 0.0, r = 0.0, z = 0.0;
            // Looks upwards for the lowest row where the double-shift step can start, because the
            // subdiagonal element above it hardly matters. The break at l guarantees that m >= l
            // and that p, q and r belong to row m.
            for (m = nn - 2; m >= l; --m) {
                z = a[m][m];
                r = x - z;
                double s = y - z;
                p = (r * s - w) / a[m + 1][m] + a[m][m + 1];
                q = a[m + 1][m + 1] - z - r - s;
                r = a[m + 2][m + 1];
                s = std::fabs(p) + std::fabs(q) + std::fabs(r);
                // Only the ratios of p, q and r matter; scaling keeps their squares in range.
                p /= s;
                q /= s;
                r /= s;
                if (m == l)
                    break;
                const double u = std::fabs(a[m][m - 1]) * (std::fabs(q) + std::fabs(r));
                const double v =
                    std::fabs(p) * (std::fabs(a[m - 1][m - 1]) + std::fabs(z) + std::fabs(a[m + 1][m + 1]));
                if (u + v == v)
                    break;
            }
            for (int i = m + 2; i <= nn; ++i) {
                // These places still hold multipliers or leftovers of earlier steps, and the sweep
                // below would read them as matrix elements.
                a[i][i - 2] = 0.0;
                if (i != m + 2)
                    a[i][i - 3] = 0.0;
            }
            // Each k applies a reflection to three rows and then three columns, pushing the bulge
            // down one row. The last, at nn - 1, has only two of each, hence r = 0.
            for (int k = m; k <= nn - 1; ++k) {
                if (k != m) {
                    p = a[k][k - 1];
                    q = a[k + 1][k - 1];
                    r = k != nn - 1 ? a[k + 2][k - 1] : 0.0;
                    x = std::fabs(p) + std::fabs(q) + std::fabs(r);
                    if (x != 0.0) {
                        p /= x;
                        q /= x;
                        r /= x;
                    }
                }
                const double s = WithSignOf(std::sqrt(p * p + q * q + r * r), p);
                // p, q and r are all zero, so there is nothing to reflect and the divisions by s
                // and p must not run.
                if (s == 0.0)
                    continue;
                if (k == m) {
                    if (l != m)
                        a[k][k - 1] = -a[k][k - 1];
                } else {
                    // x undoes the scaling of p, q and r, giving the true subdiagonal element.
                    a[k][k - 1] = -s * x;
                }
                p += s;
                x = p / s;
                y = q / s;
                z = r / s;
                q /= p;
                r /= p;
                // Columns stop at nn, and rows below start at l: without eigenvectors, nothing
                // outside the active block is needed.
                for (int j = k; j <= nn; ++j) {
                    p = a[k][j] + q * a[k + 1][j];
                    if (k != nn - 1) {
                        p += r * a[k + 2][j];
                        a[k + 2][j] -= p * z;
                    }
                    a[k + 1][j] -= p * y;
                    a[k][j] -= p * x;
                }
                // Row k + 3 is the lowest that can have nonzeros in the three columns, so the
                // column step stops there.
                const int last = std::min(nn, k + 3);
                for (int i = l; i <= last; ++i) {
                    p = x * a[i][k] + y * a[i][k + 1];
                    if (k != nn - 1) {
                        p += z * a[i][k + 2];
                        a[i][k + 2] -= p * r;
                    }
                    a[i][k + 1] -= p * q;
                    a[i][k] -= p;
                }
            }
        } while (l < nn - 1);
    }
}
