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
    return Eigen::Map<const EigenMatrix>(h.data(), rows, cols);
}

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
    if (!(s > 0.0))
        return 0.0;
    if (inversion.method == TpaInversionMethod::Tikhonov) {
        const double mu = inversion.parameter * s1;
        return s / (s * s + mu * mu);
    }
    return s >= inversion.parameter * s1 ? 1.0 / s : 0.0;
}

} // namespace

namespace {

constexpr const char* kMethodNames[] = {"exact", "tikhonov", "tsvd"};

} // namespace

const char* InversionMethodName(TpaInversionMethod method)
{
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
    const double a = inversion.parameter;
    switch (inversion.method) {
    case TpaInversionMethod::Tikhonov: return a >= 0.0 && std::isfinite(a);
    case TpaInversionMethod::Tsvd: return a >= 0.0 && a < 1.0;
    default: return true;
    }
}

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
    if (inversion.method == TpaInversionMethod::Exact && inversionResponses < paths) {
        char english[320], chinese[320];
        const BilingualText& text = ComputeTexts::kExactNeedsResponses;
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
    const double ratio = sigma.front() / sigma.back();
    return sigma.back() > 0.0 && std::isfinite(ratio) ? ratio : std::numeric_limits<double>::infinity();
}

int KeptSingularValues(const TpaInversion& inversion, const std::vector<double>& sigma, int rows)
{
    const int cols = static_cast<int>(sigma.size());
    if (inversion.method != TpaInversionMethod::Tsvd)
        return std::min(rows, cols);
    const double s1 = sigma.empty() ? 0.0 : sigma.front();
    return static_cast<int>(
        std::count_if(sigma.begin(), sigma.end(), [&](double s) { return FilterFactor(inversion, s, s1) > 0.0; }));
}

bool RegularisedInverse(const ComplexMatrixRows& h, int rows, int cols, const TpaInversion& inversion,
                        ComplexMatrixRows& x, std::vector<double>& sigma)
{
    try {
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
    for (int l = first; totalPower && targetPower && l <= last; ++l) {
        const double e = ValidationErrorDb(totalPower[l], targetPower[l]);
        if (std::isfinite(e)) {
            sum += e;
            ++count;
        }
    }
    return count > 0 ? sum / count : std::numeric_limits<double>::quiet_NaN();
}
