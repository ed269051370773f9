// The singular values, condition numbers, kept counts and regularised
// inverses of small FRF matrices whose SVDs are known in closed form.
#include "compute/Inversion.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using Complex = std::complex<double>;
const double kInf = std::numeric_limits<double>::infinity();

// h holds rows * cols elements, row after row. The condition is the largest singular value over
// the smallest, or infinity where the smallest is zero.
struct SvdCase {
    const char* name;
    int rows, cols;
    ComplexMatrixRows h;
    std::vector<double> sigma; // closed form, padded to cols
    double condition;
};

// U diag(5, 2) V^H with a real rotation U by 30 degrees and a complex unitary V.
ComplexMatrixRows RotatedFiveTwo()
{
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const Complex e = std::polar(1.0, 0.7);
    Eigen::Matrix2cd u, v;
    u << c, -s, s, c;
    v << Complex(1 / std::sqrt(2.0)), -e / std::sqrt(2.0), std::conj(e) / std::sqrt(2.0), Complex(1 / std::sqrt(2.0));
    // The columns of v are (1, conj(e)) and (-e, 1) over sqrt 2. Their inner product is -e + e =
    // 0, so v is unitary and the singular values of the product are exactly 5 and 2.
    const Eigen::Matrix2cd h = u * Eigen::Vector2cd(5.0, 2.0).asDiagonal() * v.adjoint();
    return {h(0, 0), h(0, 1), h(1, 0), h(1, 1)};
}

std::vector<SvdCase> SvdCases()
{
    const Complex j(0.0, 1.0);
    // A phase does not change a singular value, so 3j and -1 give 3 and 1. The all-ones matrix
    // acts in one direction only, with size 2. The single row (3, 4j) has length sqrt(9 + 16) = 5.
    return {
        {"diagonal with phases", 2, 2, {3.0 * j, 0.0, 0.0, -1.0}, {3.0, 1.0}, 3.0},
        {"rotated 5 and 2", 2, 2, RotatedFiveTwo(), {5.0, 2.0}, 2.5},
        {"rank one", 2, 2, {1.0, 1.0, 1.0, 1.0}, {2.0, 0.0}, kInf},
        {"tall, orthogonal columns", 3, 2, {2.0, 0.0, 0.0, 2.0 * j, 0.0, 0.0}, {2.0, 2.0}, 1.0},
        // One response for two paths: the second singular value is missing.
        {"fewer responses than paths", 1, 2, {3.0, 4.0 * j}, {5.0, 0.0}, kInf},
        {"one by one", 1, 1, {Complex(3.0, -4.0)}, {5.0}, 1.0},
        {"all zero", 2, 2, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0}, kInf},
    };
}

TEST(InversionTest, SingularValuesAndConditionOfKnownMatrices)
{
    for (const SvdCase& c : SvdCases()) {
        const std::vector<double> sigma = SingularValues(c.h, c.rows, c.cols);
        ASSERT_EQ(sigma.size(), c.sigma.size()) << c.name;
        // The tolerance scales with the largest value, so for the all-zero matrix it is 0 and the
        // result must be exactly zero.
        for (std::size_t i = 0; i < sigma.size(); ++i)
            EXPECT_NEAR(sigma[i], c.sigma[i], 1e-13 * c.sigma[0]) << c.name << " " << i;
        if (std::isinf(c.condition)) {
            EXPECT_TRUE(std::isinf(ConditionNumber(c.sigma))) << c.name;
            EXPECT_GT(ConditionNumber(sigma), 1e14) << c.name; // rounding may leave a tiny last value
        } else
            EXPECT_NEAR(ConditionNumber(sigma), c.condition, 1e-12 * c.condition) << c.name;
    }
}

TEST(InversionTest, KeptSingularValuesPerMethod)
{
    const std::vector<double> sigma = {10.0, 1.0, 0.01, 0.0};
    struct Case {
        TpaInversion inversion;
        int rows;
        int kept;
    };
    // The exact method keeps no more values than there are rows, here 3 of 4. Tikhonov damps
    // rather than drops, so even the zero counts. TSVD keeps values from the parameter times the
    // largest upwards: 0.001 * 10 = 0.01 still admits 0.01, and 0.5 * 10 = 5 leaves only 10.
    const Case cases[] = {
        {{TpaInversionMethod::Exact, 0.0}, 4, 4},
        {{TpaInversionMethod::Exact, 0.0}, 3, 3},
        {{TpaInversionMethod::Tikhonov, 0.5}, 6, 4},
        {{TpaInversionMethod::Tsvd, 0.0}, 4, 3}, // a zero singular value is never kept
        {{TpaInversionMethod::Tsvd, 0.001}, 4, 3},
        {{TpaInversionMethod::Tsvd, 0.1}, 4, 2}, // 1.0 >= 0.1 * 10 counts
        {{TpaInversionMethod::Tsvd, 0.5}, 4, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptSingularValues(c.inversion, sigma, c.rows), c.kept)
            << static_cast<int>(c.inversion.method) << " " << c.inversion.parameter;
}

// A random complex 4 x 3 matrix, row-major, and its Eigen copy.
Eigen::MatrixXcd RandomMatrix(ComplexMatrixRows& rows)
{
    Eigen::MatrixXcd h = Eigen::MatrixXcd::Random(4, 3);
    rows.resize(12);
    for (int i = 0; i < 4; ++i)
        for (int p = 0; p < 3; ++p)
            rows[i * 3 + p] = h(i, p);
    return h;
}

TEST(InversionTest, TikhonovInverseIsTheDampedNormalEquations)
{
    ComplexMatrixRows rows;
    const Eigen::MatrixXcd h = RandomMatrix(rows);
    for (double alpha : {0.0, 0.05, 1.0}) {
        ComplexMatrixRows x;
        std::vector<double> sigma;
        ASSERT_TRUE(RegularisedInverse(rows, 4, 3, {TpaInversionMethod::Tikhonov, alpha}, x, sigma));
        // alpha is relative to the largest singular value, so mu can be worked out only after the
        // call has filled sigma. With alpha 0 the formula below is the plain least-squares
        // inverse.
        const double mu = alpha * sigma[0];
        const Eigen::MatrixXcd expected =
            (h.adjoint() * h + mu * mu * Eigen::MatrixXcd::Identity(3, 3)).inverse() * h.adjoint();
        // The inverse has one row per path and one column per response, so its index is p * 4 + i
        // where the matrix itself uses i * 3 + p.
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(std::abs(x[p * 4 + i] - expected(p, i)), 0.0, 1e-12 * expected.norm()) << alpha;
    }
}

TEST(InversionTest, TsvdKeepsOnlyTheLargeSingularValues)
{
    // diag(4, 1, 1e-3) behind two unitary factors that are permutations with phases.
    const Complex j(0.0, 1.0);
    // Each row and each column has a single nonzero element, so the singular values are the
    // magnitudes 4, 1 and 0.001. The bound is 0.01 * 4 = 0.04, which drops the last.
    const ComplexMatrixRows h = {0.0, 4.0 * j, 0.0, 0.0, 0.0, 1e-3, -1.0, 0.0, 0.0};
    ComplexMatrixRows x;
    std::vector<double> sigma;
    ASSERT_TRUE(RegularisedInverse(h, 3, 3, {TpaInversionMethod::Tsvd, 1e-2}, x, sigma));
    // Expected: the pseudo-inverse of h with the 1e-3 value dropped.
    const ComplexMatrixRows expected = {0.0, 0.0, -1.0, -0.25 * j, 0.0, 0.0, 0.0, 0.0, 0.0};
    // A kept element is inverted and moves to the transposed place: 4j at (0, 1) gives -0.25j at
    // (1, 0). The dropped one would have put 1000 at (2, 1).
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(std::abs(x[i] - expected[i]), 0.0, 1e-14) << i;
    EXPECT_EQ(KeptSingularValues({TpaInversionMethod::Tsvd, 1e-2}, sigma, 3), 2);
}

// The names the project file and the panel dump use, and the parameter
// range each method takes, with the edges of each range.
TEST(InversionTest, MethodNamesAndParameterRanges)
{
    using M = TpaInversionMethod;
    struct Name {
        const char* text;
        std::optional<M> method;
    };
    // Names match whole and by case: a capital letter or a trailing space already makes a name
    // unknown.
    const Name names[] = {{"exact", M::Exact},        {"tikhonov", M::Tikhonov}, {"tsvd", M::Tsvd},
                          {"Tikhonov", std::nullopt}, {"", std::nullopt},        {"tsvd ", std::nullopt},
                          {"ridge", std::nullopt}};
    for (const Name& n : names) {
        EXPECT_EQ(InversionMethodOfName(n.text), n.method) << n.text;
        if (n.method) {
            EXPECT_STREQ(InversionMethodName(*n.method), n.text);
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Range {
        TpaInversion inversion;
        bool inRange;
    };
    // The exact method ignores its parameter, so even -5 passes. Tikhonov takes a finite value
    // from 0 up, TSVD one from 0 to below 1; at 1 the bound would equal the largest singular value
    // itself.
    const Range ranges[] = {
        {{M::Exact, -5.0}, true},        {{M::Tikhonov, 0.0}, true},  {{M::Tikhonov, 1e300}, true},
        {{M::Tikhonov, -1e-300}, false}, {{M::Tikhonov, inf}, false}, {{M::Tikhonov, nan}, false},
        {{M::Tsvd, 0.0}, true},          {{M::Tsvd, 0.999999}, true}, {{M::Tsvd, 1.0}, false},
        {{M::Tsvd, -1e-3}, false},       {{M::Tsvd, nan}, false},
    };
    // Three responses for two paths meet the other demands of each method, so here only the
    // parameter can cause a refusal.
    for (const Range& r : ranges) {
        EXPECT_EQ(InversionParameterInRange(r.inversion), r.inRange)
            << InversionMethodName(r.inversion.method) << " " << r.inversion.parameter;
        // The engine refuses exactly the settings out of range.
        EXPECT_EQ(CheckInversion(r.inversion, 3, 2).Refused(), !r.inRange)
            << InversionMethodName(r.inversion.method) << " " << r.inversion.parameter;
    }
}

TEST(InversionTest, SettingsThatCannotBeUsedAreRefusedInBothLanguages)
{
    struct Case {
        TpaInversion inversion;
        int responses, paths;
        bool refused;
        const char* fragment;
    };
    // Having fewer responses than paths stops only the exact method; TSVD still needs at least one
    // response. The value 7 names no method and is refused rather than treated as one of the
    // three.
    const Case cases[] = {
        {{TpaInversionMethod::Exact, 0.0}, 3, 3, false, ""},
        {{TpaInversionMethod::Exact, 0.0}, 2, 3, true, "2 responses and 3 paths"},
        {{TpaInversionMethod::Tikhonov, 0.0}, 2, 3, false, ""},
        {{TpaInversionMethod::Tsvd, 0.5}, 1, 3, false, ""},
        {{TpaInversionMethod::Tikhonov, -0.1}, 3, 3, true, "alpha"},
        {{TpaInversionMethod::Tikhonov, kInf}, 3, 3, true, "alpha"},
        {{TpaInversionMethod::Tsvd, 1.0}, 3, 3, true, "tau"},
        {{TpaInversionMethod::Tsvd, -0.5}, 3, 3, true, "tau"},
        {{TpaInversionMethod::Tsvd, 0.1}, 0, 3, true, "held out"},
        {{static_cast<TpaInversionMethod>(7), 0.0}, 3, 3, true, "Unknown"},
    };
    for (const Case& c : cases) {
        const TpaRefusal refusal = CheckInversion(c.inversion, c.responses, c.paths);
        EXPECT_EQ(refusal.Refused(), c.refused) << c.fragment;
        EXPECT_NE(refusal.english.find(c.fragment), std::string::npos) << refusal.english;
        EXPECT_EQ(refusal.chinese.empty(), !c.refused);
    }
    EXPECT_NE(CheckInversion({}, 2, 3).chinese.find("2 个响应点和 3 个路径"), std::string::npos);
}

TEST(InversionTest, ValidationErrorAndItsMean)
{
    EXPECT_NEAR(ValidationErrorDb(2.0, 1.0), 10.0 * std::log10(2.0), 1e-15);
    EXPECT_TRUE(std::isinf(ValidationErrorDb(1.0, 0.0)));
    const double total[] = {0.0, 10.0, 1.0, 5.0, 0.0};
    const double target[] = {1.0, 1.0, 10.0, 0.0, 0.0};
    // Lines 1 and 2 only are finite: +10 and -10 dB.
    EXPECT_NEAR(MeanValidationErrorDb(total, target, 1, 4), 0.0, 1e-14);
    EXPECT_NEAR(MeanValidationErrorDb(total, target, 1, 1), 10.0, 1e-14);
    EXPECT_TRUE(std::isnan(MeanValidationErrorDb(total, target, 3, 4)));
}

// Responses 0 and 2 are held out; 1 is not counted. Finite errors:
// +10, 0 (response 0) and -10, +20 dB (response 2): RMS sqrt(600 / 4).
TEST(InversionTest, ValidationSummedUpIsTheRmsOfTheFiniteErrors)
{
    const double total0[] = {10.0, 1.0, 0.0}, target0[] = {1.0, 1.0, 1.0};
    // These errors are 90 dB on each line, so counting response 1 by mistake would show at once.
    const double total1[] = {1e9, 1e9, 1e9}, target1[] = {1.0, 1.0, 1.0};
    const double total2[] = {1.0, 100.0, 5.0}, target2[] = {10.0, 1.0, 0.0};
    const double* total[] = {total0, total1, total2};
    const double* target[] = {target0, target1, target2};
    EXPECT_NEAR(ValidationRmsErrorDb(total, target, {0, 2}, 3), std::sqrt(150.0), 1e-12);
    EXPECT_NEAR(ValidationRmsErrorDb(total, target, {0}, 2), std::sqrt(50.0), 1e-12);
    // With no response held out, or no line to count, there is no error to average, and the result
    // is NaN rather than a perfect 0 dB.
    EXPECT_TRUE(std::isnan(ValidationRmsErrorDb(total, target, {}, 3)));
    EXPECT_TRUE(std::isnan(ValidationRmsErrorDb(total, target, {0}, 0)));
}

} // namespace
