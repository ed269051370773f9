/*
 * Condenses the per-line powers of a transfer path analysis into levels for each response, a
 * ranking of its paths and condition figures by frequency band, and writes them as JSON.
 * SummaryInputOf gathers the workspace's rows without reducing them, SummariseResults does the
 * arithmetic, and SummaryJson only formats. The input refers to the workspace's and diagnostics'
 * data, so both must stay alive and unchanged until SummariseResults has run. Values that cannot
 * be computed travel as NaN and come out as null.
 */
#include "ResultSummary.h"

#include "TpaOptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One NaN line makes the whole sum NaN, which marks that response or path as broken; no lines give
// 0.
double SumOverLines(const double* row, int lines)
{
    double sum = 0.0;
    for (int l = 0; l < lines; ++l)
        sum += row[l];
    return sum;
}

// Largest first; NaN after every number, so a broken path sinks.
bool LargerPower(const PathShare& a, const PathShare& b)
{
    // Also false when both are NaN, which makes them equivalent. The sort needs such a consistent
    // order, and a bare > would not give it: powers 2, NaN, 5 must come out as 5, 2, NaN.
    if (std::isnan(a.power))
        return false;
    if (std::isnan(b.power))
        return true;
    return a.power > b.power;
}

// Powers are summed over the lines first and turned into decibels afterwards, as levels cannot be
// added. The response number is left for SummariseResults to set.
ResponseSummary SummariseResponse(const SummaryInput& input, std::size_t r)
{
    const SummaryInput::Response& response = input.responses[r];
    ResponseSummary summary;
    summary.name = response.name;
    summary.targetPower = SumOverLines(response.targetPower, input.lines);
    summary.totalPower = SumOverLines(response.totalPower, input.lines);
    summary.targetLevelDb = PowerLevelDb(summary.targetPower);
    summary.totalLevelDb = PowerLevelDb(summary.totalPower);
    for (std::size_t p = 0; p < input.paths.size(); ++p) {
        PathShare share;
        share.path = static_cast<int>(p);
        share.name = input.paths[p].name;
        share.power = SumOverLines(input.paths[p].contributionPower[r], input.lines);
        share.levelDb = PowerLevelDb(share.power);
        // Relative to the computed total, not the target: 2 out of 8 gives 0.25. A total of 0
        // gives infinity or NaN. Nothing here makes the shares add up to 1.
        share.share = share.power / summary.totalPower;
        summary.paths.push_back(share);
    }
    // Paths of equal power keep their input order. Each share carries its own path index, so the
    // number survives the sorting.
    std::stable_sort(summary.paths.begin(), summary.paths.end(), LargerPower);
    return summary;
}

// Both end lines belong to the band.
ConditionBand SummariseBand(const SummaryInput& input, int firstLine, int lastLine)
{
    ConditionBand band;
    band.firstLine = firstLine;
    band.lastLine = lastLine;
    band.firstFrequency = input.firstFrequency + firstLine * input.lineSpacing;
    band.lastFrequency = input.firstFrequency + lastLine * input.lineSpacing;
    // NaN lines are left out, as they would upset the sort and spoil the median.
    std::vector<double> values;
    for (int l = firstLine; l <= lastLine; ++l)
        if (!std::isnan(input.condition[l]))
            values.push_back(input.condition[l]);
    // A band without any usable line is still listed with its frequencies; values.back() below
    // needs at least one value.
    if (values.empty()) {
        band.median = band.max = kNaN;
        return band;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // The middle value, or the mean of the middle two: 1, 3, 10 give 3, and 1, 3, 10, 20 give 6.5.
    band.median = n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    band.max = values.back();
    return band;
}

std::vector<ConditionBand> SummariseCondition(const SummaryInput& input)
{
    std::vector<ConditionBand> bands;
    if (!input.condition || input.lines < 1)
        return bands;
    const long long lines = input.lines;
    // No more bands than lines, so that no band is empty.
    const long long count = std::min<long long>(kSummaryConditionBands, lines);
    // Each band ends one line before the next begins, so there are no gaps or overlaps: 10 lines
    // in 4 bands give 0-1, 2-4, 5-6 and 7-9. The products are formed in long long to rule out int
    // overflow.
    for (long long b = 0; b < count; ++b)
        bands.push_back(SummariseBand(input, static_cast<int>(b * lines / count),
                                      static_cast<int>((b + 1) * lines / count - 1)));
    return bands;
}

nlohmann::json InversionJson(const TpaInversion& inversion)
{
    nlohmann::json json = {{"method", TpaInversionName(inversion.method)}};
    // The exact method has no parameter entry, so a reader must not expect the key.
    if (inversion.method != TpaInversionMethod::Exact)
        json["parameter"] = inversion.parameter;
    return json;
}

nlohmann::json ResponseJson(const ResponseSummary& response)
{
    nlohmann::json paths = nlohmann::json::array();
    // Keeps the ranking by power; the number, counted from 1, tells which path it is.
    for (const PathShare& path : response.paths)
        paths.push_back({{"number", path.path + 1},
                         {"name", path.name},
                         {"level_db", path.levelDb},
                         {"share", path.share}});
    return {{"number", response.number},
            {"name", response.name},
            {"target_level_db", response.targetLevelDb},
            {"total_level_db", response.totalLevelDb},
            {"paths", paths}};
}

nlohmann::json BandJson(const ConditionBand& band)
{
    // Line numbers count from 0 here, unlike the path and response numbers.
    return {{"first_line", band.firstLine},
            {"last_line", band.lastLine},
            {"first_frequency", band.firstFrequency},
            {"last_frequency", band.lastFrequency},
            {"median", band.median},
            {"max", band.max}};
}

} // namespace

SummaryInput SummaryInputOf(const TpaWorkspace& ws, const TpaDiagnostics* diagnostics, int frames,
                            const std::vector<std::string>& responseNames, const std::vector<std::string>& pathNames)
{
    SummaryInput input;
    input.lines = ws.nLines;
    // The lines run from 0 to half the sample rate, so there is one interval fewer than lines: 513
    // lines at 5120 Hz are 5 Hz apart and end at 2560 Hz. A single line would divide by zero,
    // hence the 0.
    input.lineSpacing = ws.nLines > 1 ? ws.dSampleFreq / (2.0 * (ws.nLines - 1)) : 0.0;
    input.lastFrequency = (ws.nLines - 1) * input.lineSpacing;
    input.frames = frames;
    input.inversion = ws.inversion;
    // at() throws if there are fewer names than responses; surplus names are ignored.
    for (int r = 0; r < ws.nResponses; ++r)
        input.responses.push_back({responseNames.at(static_cast<std::size_t>(r)), ws.responsePower[r], ws.totalPower[r]});
    for (int p = 0; p < ws.nPaths; ++p) {
        SummaryInput::Path path{pathNames.at(static_cast<std::size_t>(p)), {}};
        for (int r = 0; r < ws.nResponses; ++r)
            path.contributionPower.push_back(ws.contribPower[p][r]);
        input.paths.push_back(std::move(path));
    }
    // Diagnostics with another line count are ignored, because SummariseBand indexes the condition
    // values by the workspace's lines.
    if (diagnostics && diagnostics->nLines == ws.nLines && !diagnostics->Empty())
        input.condition = diagnostics->condition.data();
    return input;
}

// Ten times the logarithm because the input is already a power: 100 gives 20 dB. Zero gives minus
// infinity, and NaN stays NaN.
double PowerLevelDb(double power) { return power < 0.0 ? kNaN : 10.0 * std::log10(power); }

ResultSummary SummariseResults(const SummaryInput& input)
{
    ResultSummary summary;
    summary.lines = input.lines;
    summary.lineSpacing = input.lineSpacing;
    summary.firstFrequency = input.firstFrequency;
    summary.lastFrequency = input.lastFrequency;
    summary.frames = input.frames;
    summary.inversion = input.inversion;
    for (std::size_t r = 0; r < input.responses.size(); ++r) {
        summary.responses.push_back(SummariseResponse(input, r));
        summary.responses.back().number = static_cast<int>(r) + 1;
    }
    summary.conditionBands = SummariseCondition(input);
    return summary;
}

std::string SummaryJson(const ResultSummary& summary)
{
    nlohmann::json responses = nlohmann::json::array();
    for (const ResponseSummary& response : summary.responses)
        responses.push_back(ResponseJson(response));
    nlohmann::json bands = nlohmann::json::array();
    for (const ConditionBand& band : summary.conditionBands)
        bands.push_back(BandJson(band));
    // The two frequencies become an array, while lists of pairs that begin with a string become
    // objects.
    const nlohmann::json document = {
        {"frames", summary.frames},
        {"lines", summary.lines},
        {"line_spacing", summary.lineSpacing},
        {"frequency_range", {summary.firstFrequency, summary.lastFrequency}},
        {"inversion", InversionJson(summary.inversion)},
        {"responses", responses},
        // null, not an empty list, when there were no diagnostics.
        {"condition_bands", summary.conditionBands.empty() ? nlohmann::json(nullptr) : bands},
    };
    // Bytes in a name that are not valid UTF-8 are replaced instead of making dump throw. NaN and
    // infinite numbers are written as null.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
