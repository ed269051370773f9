/*
 * Builds the matrix that turns a line's responses into path forces by filtering the singular
 * values of H, and supplies what is needed to judge and tune that inversion. Settings pass through
 * CheckInversion; then either RegularisedInverse does everything in one call, or DecomposeThin
 * runs once and RegularisedInverseOf applies a filter to its result, so trying another damping
 * needs no new decomposition. Between those two steps ChooseAlphaIndex can pick a grid point from
 * the singular values and projected powers. The validation functions express predicted against
 * measured power in dB. No state is kept between calls.
 */
#include "compute/Inversion.h"

#include "compute/ComputeTexts.h"

#include <Eigen/SVD>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

namespace {

TpaRefusal Refusal(const BilingualText& text) { return {text.english, text.chinese}; }

using EigenMatrix = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// A column-major copy, the layout the SVD works in.
Eigen::MatrixXcd FromRows(const ComplexMatrixRows& h, int rows, int cols)
{
    // The map only views h, which must hold rows * cols elements; converting it to the return type
    // makes the copy and changes the layout.
    return Eigen::Map<const EigenMatrix>(h.data(), rows, cols);
}

// With fewer responses than paths the SVD yields only min(rows, cols) values. For 3 rows and 5
// columns the result is three values and two zeros, which lets ConditionNumber see the missing
// rank.
std::vector<double> Padded(const Eigen::VectorXd& values, int cols)
{
    std::vector<double> sigma(static_cast<std::size_t>(cols), 0.0);
    for (Eigen::Index i = 0; i < values.size() && i < cols; ++i)
        sigma[static_cast<std::size_t>(i)] = values[i];
    return sigma;
}

// The filter factor of singular value s: what 1 / s becomes.
double FilterFactor(const TpaInversion& inversion, double s, double s1)
{
    // Written as a negation so that a NaN gets 0 as well; it also prevents 0 / 0 when s and the
    // damping are both zero.
    if (!(s > 0.0))
        return 0.0;
    if (inversion.method == TpaInversionMethod::Tikhonov) {
        // The damping scales with the largest singular value. With s1 = 10 and parameter 0.1, mu
        // is 1, so s = 1 gets 0.5 instead of 1, while s = 10 gets 10 / 101, almost its plain
        // inverse.
        const double mu = inversion.parameter * s1;
        return s / (s * s + mu * mu);
    }
    // The threshold itself is kept. With s1 = 10 and tau = 0.1 the limit is 1: s = 2 gives 0.5 and
    // s = 0.5 gives 0.
    return s >= inversion.parameter * s1 ? 1.0 / s : 0.0;
}

} // namespace

namespace {

// Indexed by the numeric value of TpaInversionMethod, so the order here must follow the enum.
constexpr const char* kMethodNames[] = {"exact", "tikhonov", "tsvd"};

} // namespace

const char* InversionMethodName(TpaInversionMethod method)
{
    // A negative value becomes a huge unsigned one, so the single bound check below catches values
    // outside the table on both sides.
    const auto m = static_cast<std::size_t>(method);
    return m < std::size(kMethodNames) ? kMethodNames[m] : "exact";
}

std::optional<TpaInversionMethod> InversionMethodOfName(std::string_view name)
{
    for (std::size_t m = 0; m < std::size(kMethodNames); ++m)
        if (name == kMethodNames[m])
            return static_cast<TpaInversionMethod>(m);
    return std::nullopt;
}

bool InversionParameterInRange(const TpaInversion& inversion)
{
    // Each comparison is false for a NaN, so a NaN parameter is out of range for both regularised
    // methods.
    const double a = inversion.parameter;
    switch (inversion.method) {
    case TpaInversionMethod::Tikhonov: return a >= 0.0 && std::isfinite(a);
    case TpaInversionMethod::Tsvd: return a >= 0.0 && a < 1.0;
    default: return true;
    }
}

// The first failing test decides the text: the method and its parameter, then the lack of
// responses, then too few responses for the exact method.
TpaRefusal CheckInversion(const TpaInversion& inversion, int inversionResponses, int paths)
{
    const bool inRange = InversionParameterInRange(inversion);
    switch (inversion.method) {
    case TpaInversionMethod::Exact: break;
    case TpaInversionMethod::Tikhonov:
        if (!inRange)
            return Refusal(ComputeTexts::kTikhonovAlphaInvalid);
        break;
    case TpaInversionMethod::Tsvd:
        if (!inRange)
            return Refusal(ComputeTexts::kTsvdTauInvalid);
        break;
    default: return Refusal(ComputeTexts::kUnknownInversionMethod);
    }
    if (inversionResponses < 1)
        return Refusal(ComputeTexts::kEveryResponseHeldOut);
    // Fewer equations than unknowns leave the least-squares solution undetermined. The regularised
    // methods accept this case, since their filter gives missing singular values no weight.
    if (inversion.method == TpaInversionMethod::Exact && inversionResponses < paths) {
        char english[320], chinese[320];
        const BilingualText& text = ComputeTexts::kExactNeedsResponses;
        // Both texts serve as format strings and receive the response count first and the path
        // count second, so a changed text must keep two integer conversions in that order.
        std::snprintf(english, sizeof english, text.english, inversionResponses, paths);
        std::snprintf(chinese, sizeof chinese, text.chinese, inversionResponses, paths);
        return {english, chinese};
    }
    return {};
}

std::vector<double> SingularValues(const ComplexMatrixRows& h, int rows, int cols)
{
    if (rows < 1 || cols < 1)
        return std::vector<double>(static_cast<std::size_t>(std::max(cols, 0)), 0.0);
    try {
        // Without the U and V options only the singular values are computed, which is less work
        // than a full decomposition.
        const Eigen::BDCSVD<Eigen::MatrixXcd> svd(FromRows(h, rows, cols));
        return Padded(svd.singularValues(), cols);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

double ConditionNumber(const std::vector<double>& sigma)
{
    if (sigma.empty())
        return std::numeric_limits<double>::infinity();
    // A zero last value gives infinity or NaN here, and the test below turns both into infinity,
    // as it does a ratio too large for a double. Values 8 and 2 give 4.
    const double ratio = sigma.front() / sigma.back();
    return sigma.back() > 0.0 && std::isfinite(ratio) ? ratio : std::numeric_limits<double>::infinity();
}

int KeptSingularValues(const TpaInversion& inversion, const std::vector<double>& sigma, int rows)
{
    const int cols = static_cast<int>(sigma.size());
    if (inversion.method != TpaInversionMethod::Tsvd)
        return std::min(rows, cols);
    const double s1 = sigma.empty() ? 0.0 : sigma.front();
    // Counting through FilterFactor keeps this number in step with what the inverse really uses.
    // With values 10, 2, 0.5 and tau = 0.1 the count is 2; padded zeros are not counted even when
    // tau is 0.
    return static_cast<int>(
        std::count_if(sigma.begin(), sigma.end(), [&](double s) { return FilterFactor(inversion, s, s1) > 0.0; }));
}

bool RegularisedInverse(const ComplexMatrixRows& h, int rows, int cols, const TpaInversion& inversion,
                        ComplexMatrixRows& x, std::vector<double>& sigma)
{
    try {
        // x is overwritten before h is read, so the two must be different objects. The zeros are
        // also the finished result when there are no rows.
        x.assign(static_cast<std::size_t>(cols) * rows, 0.0);
        if (rows < 1 || cols < 1) {
            sigma.assign(static_cast<std::size_t>(std::max(cols, 0)), 0.0);
            return true;
        }
        const Eigen::BDCSVD<Eigen::MatrixXcd> svd(FromRows(h, rows, cols), Eigen::ComputeThinU | Eigen::ComputeThinV);
        const Eigen::VectorXd& s = svd.singularValues();
        sigma = Padded(s, cols);
        Eigen::VectorXd f(s.size());
        for (Eigen::Index i = 0; i < s.size(); ++i)
            f[i] = FilterFactor(inversion, s[i], s[0]);
        Eigen::Map<EigenMatrix> out(x.data(), cols, rows);
        // With H = U S V^H, replacing S by the filter factors and swapping the outer matrices
        // gives the inverse. The product is written straight into x through the map, which is why
        // x had to be sized first.
        out.noalias() = svd.matrixV() * f.asDiagonal() * svd.matrixU().adjoint();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

double ValidationErrorDb(double totalPower, double targetPower) { return 10.0 * std::log10(totalPower / targetPower); }

double MeanValidationErrorDb(const double* totalPower, const double* targetPower, int first, int last)
{
    double sum = 0.0;
    int count = 0;
    // A null array skips the loop and so gives NaN, as an empty range does. The last line is
    // included.
    for (int l = first; totalPower && targetPower && l <= last; ++l) {
        const double e = ValidationErrorDb(totalPower[l], targetPower[l]);
        if (std::isfinite(e)) {
            // Errors keep their sign, so +3 dB and -3 dB average to 0; ValidationRmsErrorDb does
            // not let them cancel.
            sum += e;
            ++count;
        }
    }
    return count > 0 ? sum / count : std::numeric_limits<double>::quiet_NaN();
}

namespace {

constexpr const char* kAlphaRuleNames[] = {"", "gcv", "lcurve"};

// 1 - s f(s) and f(s) of the Tikhonov filter with mu = alpha sigma_1.
double ResidualFactor(double s, double mu2) { return mu2 > 0.0 ? mu2 / (s * s + mu2) : (s > 0.0 ? 0.0 : 1.0); }
double SolutionFactor(double s, double mu2) { return s > 0.0 ? s / (s * s + mu2) : 0.0; }
double Mu2(const AlphaChoiceInput& in, double alpha)
{
    // sigma[0] is taken as the largest value, so the array must be sorted in descending order; it
    // is not read when count is 0.
    const double mu = in.count > 0 ? alpha * in.sigma[0] : 0.0;
    return mu * mu;
}

// Where the curve hardly moves between grid points (where alpha is far
// below every singular value, or far above), its differences are rounding,
// whose curvature means nothing: such points are no corner.
constexpr double kLeastLogStep = 1e-6;

int LargestCurvatureIndex(const AlphaChoiceInput& in)
{
    double x[kAlphaGridSize], y[kAlphaGridSize];
    for (int k = 0; k < kAlphaGridSize; ++k) {
        x[k] = std::log(TikhonovResidualPower(in, AlphaGridValue(k)));
        y[k] = std::log(TikhonovSolutionPower(in, AlphaGridValue(k)));
    }
    // Index 30, alpha = 10^-3, stands when no point qualifies.
    int best = kAlphaGridSize / 2;
    double bestCurvature = -std::numeric_limits<double>::infinity();
    for (int k = 1; k + 1 < kAlphaGridSize; ++k) {
        const double dx = (x[k + 1] - x[k - 1]) / 2.0, dy = (y[k + 1] - y[k - 1]) / 2.0;
        const double ddx = x[k + 1] - 2.0 * x[k] + x[k - 1], ddy = y[k + 1] - 2.0 * y[k] + y[k - 1];
        // Signed curvature with the grid index as the curve's parameter. As alpha grows the
        // residual rises and the solution shrinks, so the corner of the L turns in the positive
        // direction: x = 0, 0, 1 and y = 1, 0, 0 give 1 / 0.5^1.5, about 2.83.
        const double curvature = (dx * ddy - ddx * dy) / std::pow(dx * dx + dy * dy, 1.5);
        const bool moves = dx * dx + dy * dy >= kLeastLogStep * kLeastLogStep;
        // A power of zero has an infinite logarithm, and the finiteness test drops the points it
        // touches. The strict comparison keeps the smaller alpha among equals.
        if (moves && std::isfinite(curvature) && curvature > bestCurvature) {
            bestCurvature = curvature;
            best = k;
        }
    }
    return best;
}

int SmallestGcvIndex(const AlphaChoiceInput& in)
{
    int best = kAlphaGridSize / 2;
    double bestValue = std::numeric_limits<double>::infinity();
    for (int k = 0; k < kAlphaGridSize; ++k) {
        const double mu2 = Mu2(in, AlphaGridValue(k));
        double influence = 0.0;
        for (int i = 0; i < in.count; ++i)
            influence += in.sigma[i] * in.sigma[i] / (in.sigma[i] * in.sigma[i] + mu2);
        // The influence is the effective number of fitted parameters: near the count of nonzero
        // singular values for tiny alpha, falling as alpha grows. ChooseAlphaIndex comes here only
        // with rows > count, which keeps the freedom positive; 6 rows and 2 undamped values leave
        // 4.
        const double freedom = in.rows - influence;
        const double value = TikhonovResidualPower(in, AlphaGridValue(k)) / (freedom * freedom);
        if (std::isfinite(value) && value < bestValue) {
            bestValue = value;
            best = k;
        }
    }
    return best;
}

} // namespace

const char* AlphaRuleName(TpaAlphaRule rule)
{
    const auto r = static_cast<std::size_t>(rule);
    return r < std::size(kAlphaRuleNames) ? kAlphaRuleNames[r] : "";
}

std::optional<TpaAlphaRule> AlphaRuleOfName(std::string_view name)
{
    // Entry 0 is skipped, so Fixed is never returned from a name.
    for (std::size_t r = 1; r < std::size(kAlphaRuleNames); ++r)
        if (name == kAlphaRuleNames[r])
            return static_cast<TpaAlphaRule>(r);
    return std::nullopt;
}

// Ten steps per decade: k = 0 gives 10^-6, 30 gives 10^-3 and 60 gives 1. The divisor must stay
// floating point, or integer division would give ten neighbouring indices the same alpha.
double AlphaGridValue(int k) { return std::pow(10.0, -6.0 + k / 10.0); }

double TikhonovResidualPower(const AlphaChoiceInput& in, double alpha)
{
    const double mu2 = Mu2(in, alpha);
    double inside = 0.0;
    for (int i = 0; i < in.count; ++i) {
        const double factor = ResidualFactor(in.sigma[i], mu2);
        // Factors act on amplitudes, so powers take their square: s = 1 with mu^2 = 1 leaves a
        // quarter of that projection's power in the residual. A zero singular value leaves its
        // whole power.
        inside += factor * factor * in.projectionPower[i];
    }
    return in.outsidePower + inside;
}

double TikhonovSolutionPower(const AlphaChoiceInput& in, double alpha)
{
    const double mu2 = Mu2(in, alpha);
    double power = 0.0;
    for (int i = 0; i < in.count; ++i) {
        const double factor = SolutionFactor(in.sigma[i], mu2);
        // The columns of V are orthonormal, so the squared norm of the forces is the sum of the
        // filtered projection powers and V itself is not needed.
        power += factor * factor * in.projectionPower[i];
    }
    return power;
}

int ChooseAlphaIndex(const AlphaChoiceInput& in, TpaAlphaRule rule, bool& usedLCurve)
{
    // Set for a requested L-curve as well as for the fallback, so a caller counting fallbacks must
    // also look at the rule.
    usedLCurve = rule == TpaAlphaRule::LCurve || in.rows <= in.count;
    return usedLCurve ? LargestCurvatureIndex(in) : SmallestGcvIndex(in);
}

bool DecomposeThin(const ComplexMatrixRows& h, int rows, int cols, ThinSvd& svd)
{
    try {
        svd.rows = rows;
        svd.cols = cols;
        svd.count = std::max(0, std::min(rows, cols));
        svd.sigma.assign(static_cast<std::size_t>(std::max(cols, 0)), 0.0);
        // The maps below write into this storage and cannot resize it, so the sizes must match
        // theirs exactly. A 5 x 3 matrix has count 3, a 3 x 5 U^H and a 3 x 3 V.
        svd.uAdjoint.assign(static_cast<std::size_t>(svd.count) * std::max(rows, 0), 0.0);
        svd.v.assign(static_cast<std::size_t>(std::max(cols, 0)) * svd.count, 0.0);
        if (svd.count == 0)
            return true;
        const Eigen::BDCSVD<Eigen::MatrixXcd> d(FromRows(h, rows, cols), Eigen::ComputeThinU | Eigen::ComputeThinV);
        svd.sigma = Padded(d.singularValues(), cols);
        Eigen::Map<EigenMatrix>(svd.uAdjoint.data(), svd.count, rows) = d.matrixU().adjoint();
        Eigen::Map<EigenMatrix>(svd.v.data(), cols, svd.count) = d.matrixV();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool RegularisedInverseOf(const ThinSvd& svd, const TpaInversion& inversion, ComplexMatrixRows& x)
{
    try {
        x.assign(static_cast<std::size_t>(svd.cols) * svd.rows, 0.0);
        if (svd.count == 0)
            return true;
        Eigen::VectorXd f(svd.count);
        // Only the method and parameter are read, not alphaRule, so an alpha chosen for the line
        // must be placed in the parameter before the call. The zeros padded onto sigma beyond
        // count are not used.
        for (int i = 0; i < svd.count; ++i)
            f[i] = FilterFactor(inversion, svd.sigma[static_cast<std::size_t>(i)], svd.sigma[0]);
        const Eigen::Map<const EigenMatrix> uAdjoint(svd.uAdjoint.data(), svd.count, svd.rows);
        const Eigen::Map<const EigenMatrix> v(svd.v.data(), svd.cols, svd.count);
        Eigen::Map<EigenMatrix>(x.data(), svd.cols, svd.rows).noalias() = v * f.asDiagonal() * uAdjoint;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

double ValidationRmsErrorDb(const double* const* totalPower, const double* const* targetPower,
                            const std::vector<int>& responses, int lines)
{
    double sum = 0.0;
    int count = 0;
    // Finite errors of the listed responses share one sum, so a response with more usable lines
    // weighs more. Each listed index needs a valid row in both arrays.
    for (int r : responses)
        for (int l = 0; l < lines; ++l) {
            const double e = ValidationErrorDb(totalPower[r][l], targetPower[r][l]);
            if (std::isfinite(e)) {
                sum += e * e;
                ++count;
            }
        }
    return count > 0 ? std::sqrt(sum / count) : std::numeric_limits<double>::quiet_NaN();
}
