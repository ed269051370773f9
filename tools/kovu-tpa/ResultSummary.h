// The content of kovu-tpa's --json document: overall levels per response,
// the paths ranked by their overall contribution, and the condition number
// of the inversion by frequency band. It reads the result rows as the
// workspace holds them (power per line), so a computation hands them in
// without copying.
#pragma once

#include "compute/Inversion.h"
#include "compute/TpaEngine.h"

#include <string>
#include <vector>

struct SummaryInput {
    int lines = 0; // L
    double lineSpacing = 0.0;
    double firstFrequency = 0.0; // of line 0; line l lies at first + l * spacing
    double lastFrequency = 0.0;
    int frames = 0; // averaged
    TpaInversion inversion;

    struct Response {
        std::string name;
        const double* targetPower = nullptr; // L values
        const double* totalPower = nullptr;  // L values
    };
    std::vector<Response> responses;

    struct Path {
        std::string name;
        std::vector<const double*> contributionPower; // per response, L values each
    };
    std::vector<Path> paths;

    // L values; null when the computation made no diagnostics.
    const double* condition = nullptr;
};

// The input for a computed workspace: its power rows, its inversion, the
// lines at fs / M apart from 0 Hz (frames of M = 2 (L - 1) samples, as the
// computation has them), the names given (one per response and per path of
// ws), and the condition numbers when diagnostics holds a value for each
// line (it may be null). The input points into ws and diagnostics.
SummaryInput SummaryInputOf(const TpaWorkspace& ws, const TpaDiagnostics* diagnostics, int frames,
                            const std::vector<std::string>& responseNames, const std::vector<std::string>& pathNames);

struct PathShare {
    int path = 0; // index into SummaryInput::paths
    std::string name;
    double power = 0.0; // contribution power summed over the lines
    double levelDb = 0.0;
    // power / the response's total power summed over the lines. The paths'
    // contributions interfere, so the shares of a response need not add up
    // to 1.
    double share = 0.0;
};

struct ResponseSummary {
    int number = 0; // from 1, its place in SummaryInput::responses
    std::string name;
    double targetPower = 0.0, totalPower = 0.0; // summed over the lines
    double targetLevelDb = 0.0, totalLevelDb = 0.0;
    std::vector<PathShare> paths; // largest power first; NaN last
};

// The condition numbers of a run of lines: their median (of an even count
// the mean of the middle two) and their largest, infinite ones included,
// NaN ones left out; NaN when the band has no other.
struct ConditionBand {
    int firstLine = 0, lastLine = 0;
    double firstFrequency = 0.0, lastFrequency = 0.0;
    double median = 0.0, max = 0.0;
};

// The lines fall into n = min(10, L) bands of nearly equal line count:
// band b holds lines floor(b L / n) to floor((b + 1) L / n) - 1. Equal
// bands, not octaves: line 0 is at 0 Hz, and the low octaves would hold a
// line or two each.
inline constexpr int kSummaryConditionBands = 10;

struct ResultSummary {
    int lines = 0;
    double lineSpacing = 0.0, firstFrequency = 0.0, lastFrequency = 0.0;
    int frames = 0;
    TpaInversion inversion;
    std::vector<ResponseSummary> responses;
    std::vector<ConditionBand> conditionBands; // none without diagnostics
};

// 10 log10(power); -inf for 0, NaN for a negative or NaN power.
double PowerLevelDb(double power);

ResultSummary SummariseResults(const SummaryInput& input);

// The document, indented, with a final newline. Numbers that are not
// finite (a level of zero power, an infinite condition number, NaN) are
// written as null, since JSON has no such numbers (nlohmann-json's own
// rule for them). Names that are not
// valid UTF-8 have their bad bytes replaced by U+FFFD.
std::string SummaryJson(const ResultSummary& summary);
