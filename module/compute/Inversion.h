// How the forces of one line are identified from its FRF matrix H (rows:
// the responses used for the identification, columns: the paths), and how
// well that matrix can be inverted. The exact least-squares solution goes
// through the normal equations and the LU solver; the regularised ones
// (Tikhonov, truncated SVD) through the singular value decomposition.
#pragma once

#include <complex>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TpaInversionMethod { Exact = 0, Tikhonov = 1, Tsvd = 2 };
// How the Tikhonov alpha is had: the parameter, or chosen line by line by
// generalised cross-validation or the L-curve.
enum class TpaAlphaRule { Fixed = 0, Gcv = 1, LCurve = 2 };
// How each response's row of H and Y is scaled before the inversion.
enum class TpaWeighting { None = 0, Rms = 1, Given = 2 };

struct TpaInversion {
    TpaInversionMethod method = TpaInversionMethod::Exact;
    // Tikhonov: alpha >= 0, the damping relative to the largest singular
    // value. TSVD: 0 <= tau < 1, the smallest kept singular value relative
    // to the largest.
    double parameter = 0.0;
    // Tikhonov only; any other rule than Fixed ignores the parameter.
    TpaAlphaRule alphaRule = TpaAlphaRule::Fixed;
    bool operator==(const TpaInversion&) const = default;
    bool AlphaPerLine() const { return method == TpaInversionMethod::Tikhonov && alphaRule != TpaAlphaRule::Fixed; }
};

// The rule's name as the project file writes it: "gcv", "lcurve"; nothing
// for Fixed, which is written as its number.
const char* AlphaRuleName(TpaAlphaRule rule);
std::optional<TpaAlphaRule> AlphaRuleOfName(std::string_view name);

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
    // The weight of each workspace response's row; empty: unweighted.
    std::vector<double> responseWeights;
    // [l]: the Tikhonov alpha chosen at the line (relative to sigma_1);
    // empty unless the inversion chooses it per line.
    std::vector<double> alpha;
    // The lines at which GCV had no residual degrees of freedom and the
    // L-curve chose instead.
    int nLCurveFallbackLines = 0;
    // The RMS over the held-out responses and lines of their prediction
    // errors in dB; NaN without held-out responses.
    double validationRmsErrorDb = std::numeric_limits<double>::quiet_NaN();

    // No line's values yet (before a computation, or after an exact one
    // until they are computed).
    bool Empty() const { return nLines == 0; }
    // May throw std::bad_alloc.
    void Resize(int lines)
    {
        singularValues.assign(static_cast<std::size_t>(lines) * nPaths, 0.0);
        condition.assign(static_cast<std::size_t>(lines), 0.0);
        kept.assign(static_cast<std::size_t>(lines), 0);
        if (inversion.AlphaPerLine())
            alpha.assign(static_cast<std::size_t>(lines), 0.0);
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
// The root mean square of the finite errors of the given responses over
// lines 0 .. lines - 1 (rows [response][line]): the whole test in one
// figure. NaN when there is none.
double ValidationRmsErrorDb(const double* const* totalPower, const double* const* targetPower,
                            const std::vector<int>& responses, int lines);

// The grid alpha is chosen from per line: 10^(-6 + k / 10), k = 0 .. 60.
constexpr int kAlphaGridSize = 61;
double AlphaGridValue(int k);

// What a line's SVD and its frames' spectra give for choosing alpha: the
// singular values s_i (k of them), the summed powers |u_i^H y|^2 over the
// frames of the projections on the left singular vectors, and the summed
// ||y - U U^H y||^2, the part of the residual no alpha changes; rows is
// the number of responses the line's inversion uses.
struct AlphaChoiceInput {
    const double* sigma = nullptr;
    const double* projectionPower = nullptr;
    int count = 0;
    double outsidePower = 0.0;
    int rows = 0;
};
// The residual sum rho(alpha) = sum over frames of ||y - H F(alpha)||^2 and
// the solution sum eta(alpha) = sum over frames of ||F(alpha)||^2.
double TikhonovResidualPower(const AlphaChoiceInput& in, double alpha);
double TikhonovSolutionPower(const AlphaChoiceInput& in, double alpha);
// The grid index GCV or the L-curve (largest curvature of (log rho,
// log eta) over the grid index, central differences at the inner points)
// chooses; GCV falls back to the L-curve when rows <= count (usedLCurve is
// then set).
int ChooseAlphaIndex(const AlphaChoiceInput& in, TpaAlphaRule rule, bool& usedLCurve);

// The thin SVD of a rows x cols matrix: k = min(rows, cols) singular
// values (sigma padded with zeros to cols), U^H (k x rows) and V (cols x k),
// both row-major.
struct ThinSvd {
    int rows = 0, cols = 0, count = 0;
    std::vector<double> sigma;
    ComplexMatrixRows uAdjoint, v;
};
// False when the memory cannot be had.
bool DecomposeThin(const ComplexMatrixRows& h, int rows, int cols, ThinSvd& svd);
// The cols x rows matrix X of RegularisedInverse, from the decomposition.
bool RegularisedInverseOf(const ThinSvd& svd, const TpaInversion& inversion, ComplexMatrixRows& x);
