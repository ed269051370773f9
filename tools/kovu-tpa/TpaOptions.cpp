/*
 * Turns the argument list into typed options or into one refusal worded in both languages.
 * ParseTpaArguments walks the arguments once: for an option it finds the row in OptionRules,
 * collects as many values as the row states and lets the row's function check and store them. The
 * walk stops at the first refusal, and the options stored until then are dropped. Checks that need
 * the project, such as how many responses it has, are left to the caller.
 */
#include "TpaOptions.h"

#include "TpaTexts.h"
#include "compute/ComputeTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>

namespace {

template <class... Values>
TpaRefusal Refusal(const BilingualText& text, Values... values)
{
    // The values go through printf conversions, so callers pass strings as c_str().
    return {TpaText(text, true, values...), TpaText(text, false, values...)};
}

// "--time: " and the engine's own text, so that the limit is written once.
TpaRefusal RefusalOf(const char* option, const TpaRefusal& reason)
{
    const std::string prefix = std::string(option) + ": ";
    return {prefix + reason.english, prefix + reason.chinese};
}

TpaRefusal RefusalOf(const char* option, const BilingualText& reason)
{
    return RefusalOf(option, TpaRefusal{reason.english, reason.chinese});
}

template <class Number>
std::optional<Number> Parsed(std::string_view text)
{
    Number value{};
    const char* end = text.data() + text.size();
    // from_chars accepts no leading blank or plus sign and ignores the locale. Comparing ptr with
    // the end refuses trailing text, so 1.5s is not a number.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<double> FiniteReal(std::string_view text)
{
    const auto value = Parsed<double>(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::optional<int> WholeNumber(std::string_view text, int high)
{
    // Read as long long, so that 4294967297 is seen to be too large instead of wrapping to 1 in an
    // int.
    const auto value = Parsed<long long>(text);
    return value && *value >= 1 && *value <= high ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

using Refused = std::optional<TpaRefusal>;
using Values = const std::vector<std::string>&;

Refused TimeOption(Values v, TpaOptions& o)
{
    const auto start = FiniteReal(v[0]);
    const auto end = FiniteReal(v[1]);
    // The message quotes the first of the two that is not a finite number.
    if (!start || !end)
        return Refusal(TpaTexts::kTpaTimeNotNumber, (start ? v[1] : v[0]).c_str());
    // A value such as -1 gets this far because IsOption looks for two dashes. An end equal to the
    // start passes both tests.
    if (*start < 0.0)
        return RefusalOf("--time", ComputeTexts::kStartTimeNegative);
    if (*end < *start)
        return RefusalOf("--time", ComputeTexts::kTimeRangeBackwards);
    o.time = TpaTimeRange{*start, *end};
    return std::nullopt;
}

Refused WholeNumberOption(const char* name, const std::string& text, int high, std::optional<int>& target)
{
    target = WholeNumber(text, high);
    if (!target)
        return Refusal(TpaTexts::kTpaWholeNumber, name, high, text.c_str());
    return std::nullopt;
}

// exact, tikhonov:ALPHA or tsvd:THRESHOLD; the parameter's range is the
// engine's.
Refused InversionOption(Values v, TpaOptions& o)
{
    const std::string& text = v[0];
    // Without a colon the name is the whole text. tsvd:0.01 splits into tsvd and 0.01, while
    // exact:1 and a bare tikhonov are refused for their form.
    const std::size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    TpaInversion inversion;
    if (name == "exact" && colon == std::string::npos)
        inversion.method = TpaInversionMethod::Exact;
    else if (name == "tikhonov" && colon != std::string::npos)
        inversion.method = TpaInversionMethod::Tikhonov;
    else if (name == "tsvd" && colon != std::string::npos)
        inversion.method = TpaInversionMethod::Tsvd;
    else
        return Refusal(TpaTexts::kTpaInversionForm, text.c_str());
    if (colon != std::string::npos) {
        // inf and nan are read here so that the engine's range refuses them.
        const auto parameter = Parsed<double>(std::string_view(text).substr(colon + 1));
        if (!parameter)
            return Refusal(TpaTexts::kTpaInversionForm, text.c_str());
        inversion.parameter = *parameter;
    }
    // One response and one path: only the parameter's range is checked
    // here, the counts are the project's.
    const TpaRefusal range = CheckInversion(inversion, 1, 1);
    if (range.Refused())
        return RefusalOf("--inversion", range);
    o.inversion = inversion;
    return std::nullopt;
}

Refused ValidationOption(Values v, TpaOptions& o)
{
    const std::string& text = v[0];
    std::vector<int> responses;
    std::set<int> seen;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing comma is noticed: for "2," the second round starts
    // at 2, the text's length, reads an empty piece and refuses it. An empty text fails the same
    // way in the first round.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string piece = text.substr(start, comma - start);
        const auto response = WholeNumber(piece, kTpaMaxResponses);
        if (!response)
            return Refusal(TpaTexts::kTpaValidationForm, text.c_str());
        // The set holds numbers, not text, so 2,02 counts as a repeat.
        if (!seen.insert(*response).second)
            return Refusal(TpaTexts::kTpaValidationTwice, piece.c_str());
        responses.push_back(*response);
        start = comma + 1;
    }
    o.validation = std::move(responses);
    return std::nullopt;
}

Refused LanguageOption(Values v, TpaOptions& o)
{
    if (v[0] != "english" && v[0] != "chinese")
        return Refusal(TpaTexts::kTpaLanguageForm, v[0].c_str());
    o.english = v[0] == "english";
    return std::nullopt;
}

Refused PathOption(const char* name, const std::string& text, std::optional<std::string>& target)
{
    if (text.empty())
        return Refusal(TpaTexts::kTpaMissingValue, name);
    target = text;
    return std::nullopt;
}

struct OptionRule {
    const char* name;
    // How many arguments after the name are consumed; apply may index its values only below this
    // count.
    int values;
    std::function<Refused(Values, TpaOptions&)> apply;
};

const std::vector<OptionRule>& OptionRules()
{
    // A new option needs a row here and a mention in the usage text; the walk itself stays
    // unchanged.
    static const std::vector<OptionRule> rules = {
        {"--time", 2, TimeOption},
        {"--response", 1,
         [](Values v, TpaOptions& o) {
             return WholeNumberOption("--response", v[0], kTpaMaxResponses, o.response);
         }},
        {"--inversion", 1, InversionOption},
        {"--validation", 1, ValidationOption},
        {"--export", 1, [](Values v, TpaOptions& o) { return PathOption("--export", v[0], o.exportFolder); }},
        {"--export-uff", 1, [](Values v, TpaOptions& o) { return PathOption("--export-uff", v[0], o.exportUff); }},
        {"--json", 0,
         [](Values, TpaOptions& o) {
             o.json = true;
             return Refused();
         }},
        {"--threads", 1,
         [](Values v, TpaOptions& o) { return WholeNumberOption("--threads", v[0], kTpaMaxThreads, o.threads); }},
        {"--language", 1, LanguageOption},
    };
    return rules;
}

// A single dash does not count, which lets negative numbers through as values.
bool IsOption(const std::string& arg) { return arg.rfind("--", 0) == 0; }

TpaParseResult Refuse(TpaRefusal refusal)
{
    // A default result already has the status Refused.
    TpaParseResult result;
    result.refusal = std::move(refusal);
    return result;
}

} // namespace

TpaParseResult ParseTpaArguments(const std::vector<std::string>& args)
{
    // Looked for before anything else, so --help wins over a missing command and even where an
    // option's value would stand.
    if (std::find(args.begin(), args.end(), "--help") != args.end())
        return {TpaParseStatus::Help, {}, {}};
    if (args.empty() || IsOption(args[0]))
        return Refuse(Refusal(TpaTexts::kTpaNoCommand));
    if (args[0] != "compute")
        return Refuse(Refusal(TpaTexts::kTpaUnknownCommand, args[0].c_str()));

    TpaParseResult result{TpaParseStatus::Compute, {}, {}};
    TpaOptions& options = result.options;
    std::set<std::string> given;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsOption(arg)) {
            if (!options.project.empty())
                return Refuse(Refusal(TpaTexts::kTpaExtraArgument, arg.c_str()));
            // An empty project stands for none seen yet, so an empty argument is refused here
            // rather than stored.
            if (arg.empty())
                return Refuse(Refusal(TpaTexts::kTpaNoProject));
            options.project = arg;
            continue;
        }
        const auto& rules = OptionRules();
        const auto rule =
            std::find_if(rules.begin(), rules.end(), [&](const OptionRule& r) { return arg == r.name; });
        if (rule == rules.end())
            return Refuse(Refusal(TpaTexts::kTpaUnknownOption, arg.c_str()));
        if (!given.insert(arg).second)
            return Refuse(Refusal(TpaTexts::kTpaOptionTwice, arg.c_str()));
        std::vector<std::string> values;
        for (int k = 0; k < rule->values; ++k) {
            if (i + 1 >= args.size() || IsOption(args[i + 1]))
                return Refuse(Refusal(TpaTexts::kTpaMissingValue, rule->name));
            // Moves the outer loop along as well, so a value is not read again as an argument:
            // --time at i = 2 with its two values leaves i at 4.
            values.push_back(args[++i]);
        }
        if (const Refused refused = rule->apply(values, options))
            return Refuse(*refused);
    }
    if (options.project.empty())
        return Refuse(Refusal(TpaTexts::kTpaNoProject));
    return result;
}

const char* TpaInversionName(TpaInversionMethod method)
{
    switch (method) {
    case TpaInversionMethod::Exact: return "exact";
    case TpaInversionMethod::Tikhonov: return "tikhonov";
    case TpaInversionMethod::Tsvd: return "tsvd";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}
