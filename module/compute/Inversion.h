// How the forces of one line are identified from its FRF matrix H (rows:
// the responses used for the identification, columns: the paths), and how
// well that matrix can be inverted. The exact least-squares solution goes
// through the normal equations and the LU solver; the regularised ones
// (Tikhonov, truncated SVD) through the singular value decomposition.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TpaInversionMethod { Exact = 0, Tikhonov = 1, Tsvd = 2 };

struct TpaInversion {
    TpaInversionMethod method = TpaInversionMethod::Exact;
    // Tikhonov: alpha >= 0, the damping relative to the largest singular
    // value. TSVD: 0 <= tau < 1, the smallest kept singular value relative
    // to the largest.
    double parameter = 0.0;
    bool operator==(const TpaInversion&) const = default;
};

// The method's name as the project file and the panel dump write it:
// "exact", "tikhonov", "tsvd".
const char* InversionMethodName(TpaInversionMethod method);
// The method of such a name; nothing for any other text.
std::optional<TpaInversionMethod> InversionMethodOfName(std::string_view name);
// Whether the parameter lies in the method's range: any for the exact
// inversion, which takes none; a finite alpha >= 0; 0 <= tau < 1.
bool InversionParameterInRange(const TpaInversion& inversion);

// Why the settings cannot be used, as an English and a Chinese text; both
// empty when they can.
struct TpaRefusal {
    std::string english, chinese;
    bool Refused() const { return !english.empty(); }
    const std::string& In(bool inEnglish) const { return inEnglish ? english : chinese; }
};
TpaRefusal CheckInversion(const TpaInversion& inversion, int inversionResponses, int paths);

// Per line: the singular values of H, largest first, padded with zeros to
// the path count; the condition number; how many singular values the
// inversion uses.
struct TpaDiagnostics {
    int nPaths = 0;
    int nLines = 0;
    int nInversionResponses = 0;
    TpaInversion inversion;
    std::vector<double> singularValues; // [l * nPaths + i]
    std::vector<double> condition;      // [l]; infinite when the smallest singular value is 0
    std::vector<int> kept;              // [l]

    // No line's values yet (before a computation, or after an exact one
    // until they are computed).
    bool Empty() const { return nLines == 0; }
    // May throw std::bad_alloc.
    void Resize(int lines)
    {
        singularValues.assign(static_cast<std::size_t>(lines) * nPaths, 0.0);
        condition.assign(static_cast<std::size_t>(lines), 0.0);
        kept.assign(static_cast<std::size_t>(lines), 0);
        nLines = lines;
    }
    double SingularValue(int l, int i) const { return singularValues[static_cast<std::size_t>(l) * nPaths + i]; }
};

using ComplexMatrixRows = std::vector<std::complex<double>>; // row-major

// The singular values of the rows x cols matrix h, largest first, padded
// with zeros to cols values; none when the memory cannot be had.
std::vector<double> SingularValues(const ComplexMatrixRows& h, int rows, int cols);
// sigma_1 / sigma_P of values padded to P; infinite when sigma_P is 0.
double ConditionNumber(const std::vector<double>& sigma);
// The number of singular values the method uses: min(rows, cols) for the
// exact and Tikhonov inversions; for TSVD those that are positive and at
// least tau sigma_1.
int KeptSingularValues(const TpaInversion& inversion, const std::vector<double>& sigma, int rows);

// The cols x rows matrix X with F = X Y for the regularised methods:
// V diag(f_i) U^H with f_i = s_i / (s_i^2 + (alpha s_1)^2) (Tikhonov) or
// 1 / s_i for the kept values and 0 for the others (TSVD); a zero singular
// value always gets 0. sigma receives the singular values padded to cols.
// Returns false when the memory cannot be had.
bool RegularisedInverse(const ComplexMatrixRows& h, int rows, int cols, const TpaInversion& inversion,
                        ComplexMatrixRows& x, std::vector<double>& sigma);

// How far a held-out response's prediction is off at one line:
// 10 log10(total power / measured power) in dB; infinite or NaN where
// either power is zero.
double ValidationErrorDb(double totalPower, double targetPower);
// The mean of the finite errors over lines first .. last; NaN when there
// is none.
double MeanValidationErrorDb(const double* totalPower, const double* targetPower, int first, int last);
