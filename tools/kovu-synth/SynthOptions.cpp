/*
 * Turns the command line into a checked SynthOptions. ParseSynthArguments applies the demo preset,
 * then passes each option's value to its handler from the ValueOptions table, and finally calls
 * FinishSynthOptions for the checks that need several options at once. Errors travel as message
 * texts, where an empty text means success, and the first error ends the parsing. Handlers change
 * their target only after the value has passed, except that the pair list grows while it is read.
 */
#include "SynthOptions.h"

#include "SynthWriters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace {

// The order counts: the model treats the first paths as engine mounts and the first responses as
// microphones. Each Chinese list must match its English one entry by entry, since the preset takes
// its counts from the English lists whatever the language.
const std::vector<std::string> kDemoPathsEnglish = {"Engine mount left",      "Engine mount right",
                                                    "Engine mount rear",      "Front suspension left",
                                                    "Front suspension right", "Rear suspension left"};
const std::vector<std::string> kDemoPathsChinese = {"发动机左悬置", "发动机右悬置", "发动机后悬置",
                                                    "左前悬架",     "右前悬架",     "左后悬架"};
const std::vector<std::string> kDemoResponsesEnglish = {"Driver ear",     "Passenger ear",  "Rear left ear",
                                                        "Rear right ear", "Steering wheel", "Seat rail",
                                                        "Floor front",    "Floor rear"};
const std::vector<std::string> kDemoResponsesChinese = {"驾驶员耳旁", "副驾驶耳旁", "后排左耳旁", "后排右耳旁",
                                                        "方向盘",     "座椅导轨",   "前地板",     "后地板"};

void ApplyDemoPreset(SynthOptions& options)
{
    options.bDemo = true;
    options.nPaths = static_cast<int>(kDemoPathsEnglish.size());
    options.nResponses = static_cast<int>(kDemoResponsesEnglish.size());
    options.dSampleFreq = 5120.0;
    options.nFrfBlocks = 2;
    options.nFrames = 8;
    options.nSampleType = 2;
    options.nSources = 2; // engine and road
}

// Accepts the text only if the number uses up all of it: from_chars skips no blanks and takes no
// plus sign, so "12x", " 12" and "+12" all give nothing, as does a value too large for long long.
std::optional<long long> ToInteger(std::string_view text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// Same strictness as ToInteger, and independent of the locale. The finite check is needed because
// from_chars also reads "inf" and "nan", and a NaN would pass every range comparison in
// RealOption.
std::optional<double> ToReal(std::string_view text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Checks the range while the value is still a long long, so the cast to int cannot cut it; low and
// high must therefore fit an int. A sample type of 6 is answered with the limits 1 to 5 and leaves
// target as it was.
std::string IntegerOption(std::string_view name, std::string_view text, long long low, long long high, int& target)
{
    const auto value = ToInteger(text);
    if (!value || *value < low || *value > high)
        return std::string(name) + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
               ", not '" + std::string(text) + "'";
    target = static_cast<int>(*value);
    return {};
}

// With lowOpen the lower limit itself is refused: a sampling frequency of 0 fails, while a noise
// level of 0 is accepted.
std::string RealOption(std::string_view name, std::string_view text, double low, double high, bool lowOpen,
                       double& target)
{
    const auto value = ToReal(text);
    if (!value || *value > high || *value < low || (lowOpen && *value == low))
        return std::string(name) + " needs a number " + (lowOpen ? "above " : "from ") + FormatReal(low) +
               (lowOpen ? " up to " : " to ") + FormatReal(high) + ", not '" + std::string(text) + "'";
    target = *value;
    return {};
}

// Parsed apart from ToInteger because seeds reach 2^64 - 1, beyond long long. For an unsigned
// target from_chars takes no minus sign, so "-1" is an error and does not wrap round.
std::string SeedOption(std::string_view text, std::uint64_t& target)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return "--seed needs a whole number from 0 to 18446744073709551615, not '" + std::string(text) + "'";
    target = value;
    return {};
}

// "p:r[,p:r...]", both numbered from 1; their range is checked once the counts are known.
std::string MissingFrfOption(std::string_view text, std::vector<std::pair<int, int>>& target)
{
    const std::string bad = "--missing-frf needs path:response pairs such as 1:2,3:1, not '" + std::string(text) + "'";
    if (text.empty())
        return bad;
    std::size_t start = 0;
    // The <= lets a trailing comma produce one more, empty pair, which is refused for lack of a
    // colon. After the last real pair start is size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view pair = text.substr(start, comma - start);
        const std::size_t colon = pair.find(':');
        if (colon == std::string_view::npos)
            return bad;
        const auto path = ToInteger(pair.substr(0, colon));
        const auto response = ToInteger(pair.substr(colon + 1));
        // The upper limits are the largest counts any project may have, which also keeps the casts
        // below in range. The project's own counts may still change with a later option, so
        // FinishSynthOptions compares against those.
        if (!path || !response || *path < 1 || *response < 1 || *path > kSynthMaxPaths ||
            *response > kSynthMaxResponses)
            return bad;
        // Appends, so repeating the option adds pairs to the earlier ones, where other options
        // replace their value.
        target.emplace_back(static_cast<int>(*path), static_cast<int>(*response));
        start = comma + 1;
    }
    return {};
}

// Test names and numbers become file name parts: keep them to plain characters.
std::string FileNamePartOption(std::string_view name, std::string_view text, std::string& target)
{
    constexpr std::string_view forbidden = "/\\:*?\"<>|#";
    const bool badCharacter = std::any_of(text.begin(), text.end(), [&](char c) {
        // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be
        // negative there and be refused as control characters. The # is forbidden because the data
        // file names use it to separate the prefix from the numbers.
        return static_cast<unsigned char>(c) <= ' ' || forbidden.find(c) != std::string_view::npos;
    });
    if (text.empty() || text.size() > 64 || badCharacter)
        return std::string(name) + " needs 1 to 64 characters without spaces or any of / \\ : * ? \" < > | #, not '" +
               std::string(text) + "'";
    target = std::string(text);
    return {};
}

using OptionHandler = std::function<std::string(std::string_view name, std::string_view value, SynthOptions&)>;

// One entry for each option that takes a value; --demo and --help are handled in the parser
// itself. The table is built on the first call and then shared, and std::less<> lets a string_view
// be looked up without making a string. A new option also needs its line in SynthUsage.
const std::map<std::string, OptionHandler, std::less<>>& ValueOptions()
{
    static const std::map<std::string, OptionHandler, std::less<>> handlers = {
        {"--paths", [](auto n, auto v, SynthOptions& o) { return IntegerOption(n, v, 1, kSynthMaxPaths, o.nPaths); }},
        {"--responses",
         [](auto n, auto v, SynthOptions& o) { return IntegerOption(n, v, 1, kSynthMaxResponses, o.nResponses); }},
        {"--fs", [](auto n, auto v,
                    SynthOptions& o) { return RealOption(n, v, 0.0, kSynthMaxSampleFreq, true, o.dSampleFreq); }},
        {"--frf-blocks",
         [](auto n, auto v, SynthOptions& o) { return IntegerOption(n, v, 1, kSynthMaxFrfBlocks, o.nFrfBlocks); }},
        {"--frames",
         [](auto n, auto v, SynthOptions& o) { return IntegerOption(n, v, 1, kSynthMaxFrames, o.nFrames); }},
        {"--sample-type", [](auto n, auto v, SynthOptions& o) { return IntegerOption(n, v, 1, 5, o.nSampleType); }},
        {"--sources",
         [](auto n, auto v, SynthOptions& o) { return IntegerOption(n, v, 1, kSynthMaxPaths, o.nSources); }},
        {"--noise",
         [](auto n, auto v, SynthOptions& o) { return RealOption(n, v, 0.0, kSynthMaxNoise, false, o.dNoise); }},
        {"--missing-frf", [](auto, auto v, SynthOptions& o) { return MissingFrfOption(v, o.missingFrf); }},
        {"--seed", [](auto, auto v, SynthOptions& o) { return SeedOption(v, o.nSeed); }},
        {"--language",
         [](auto, auto v, SynthOptions& o) -> std::string {
             if (v != "english" && v != "chinese")
                 return "--language needs english or chinese, not '" + std::string(v) + "'";
             o.bEnglish = v == "english";
             return {};
         }},
        {"--frf-flags",
         [](auto, auto v, SynthOptions& o) -> std::string {
             if (v != "list" && v != "auto")
                 return "--frf-flags needs list or auto, not '" + std::string(v) + "'";
             o.bFrfFlagsAuto = v == "auto";
             return {};
         }},
        {"--out",
         [](auto, auto v, SynthOptions& o) -> std::string {
             if (v.empty())
                 return "--out needs a directory";
             o.strOutDir = std::string(v);
             return {};
         }},
        {"--test-name", [](auto n, auto v, SynthOptions& o) { return FileNamePartOption(n, v, o.strTestName); }},
        {"--test-no", [](auto n, auto v, SynthOptions& o) { return FileNamePartOption(n, v, o.strTestNo); }},
    };
    return handlers;
}

// Demo names cover only as many entries as the list has; beyond that, and without the preset,
// names are numbered from 1. With the preset and 8 paths, index 6 becomes "Path 7".
std::string NameFor(const std::vector<std::string>& demo, int index, const char* englishStem, const char* chineseStem,
                    bool bEnglish, bool bDemo)
{
    if (bDemo && index < static_cast<int>(demo.size()))
        return demo[index];
    return std::string(bEnglish ? englishStem : chineseStem) + std::to_string(index + 1);
}

// Fills only lists that are still empty, so names set beforehand are kept. It needs the final
// counts and language, which is why it runs after all options are read.
void FillNames(SynthOptions& o)
{
    const auto& demoPaths = o.bEnglish ? kDemoPathsEnglish : kDemoPathsChinese;
    const auto& demoResponses = o.bEnglish ? kDemoResponsesEnglish : kDemoResponsesChinese;
    if (o.pathNames.empty())
        for (int p = 0; p < o.nPaths; ++p)
            o.pathNames.push_back(NameFor(demoPaths, p, "Path ", "路径", o.bEnglish, o.bDemo));
    if (o.responseNames.empty())
        for (int r = 0; r < o.nResponses; ++r)
            o.responseNames.push_back(NameFor(demoResponses, r, "Response ", "响应点", o.bEnglish, o.bDemo));
    // Must agree with BuildModalFrfs, which scales down the same first responses of the demo as
    // sound pressures.
    if (o.responseUnits.empty())
        for (int r = 0; r < o.nResponses; ++r)
            o.responseUnits.push_back(o.bDemo && r < kSynthDemoMicrophones ? "Pa" : "m/s^2");
}

} // namespace

// Completes the options and checks what depends on more than one of them; it needs the final
// counts. The size limit is tested before the names are filled in. On an error the options may
// already be partly changed.
std::string FinishSynthOptions(SynthOptions& o)
{
    // Zero stands for not chosen, as the option itself accepts only 1 and up. A project with one
    // path then gets one source.
    if (o.nSources == 0)
        o.nSources = std::min(2, o.nPaths);
    if (o.nSources > o.nPaths)
        return "--sources " + std::to_string(o.nSources) + " exceeds the " + std::to_string(o.nPaths) + " paths";
    for (const auto& [path, response] : o.missingFrf)
        if (path > o.nPaths || response > o.nResponses)
            return "--missing-frf pair " + std::to_string(path) + ":" + std::to_string(response) + " is outside the " +
                   std::to_string(o.nPaths) + " paths and " + std::to_string(o.nResponses) + " responses";
    // Counted in long long, because the largest single settings together give 1024 x 16 x 4096 x
    // 50, about 3.4 billion samples, more than an int holds. The demo needs only 1025 x 6 x 8 =
    // 49200 spectrum values and 16384 x 8 = 131072 samples.
    const long long lines = 512ll * o.nFrfBlocks + 1;
    const long long samples = 1024ll * o.nFrfBlocks * o.nFrames;
    if (lines * o.nPaths * o.nFrames > kSynthMaxSpectrumValues ||
        lines * o.nPaths * o.nResponses > kSynthMaxSpectrumValues || samples * o.nResponses > kSynthMaxWaveSamples)
        return "project too large: use fewer paths, responses, frames or FRF blocks (paths x frames x lines and "
               "paths x responses x lines at most " +
               std::to_string(kSynthMaxSpectrumValues) + ", responses x samples at most " +
               std::to_string(kSynthMaxWaveSamples) + ")";
    FillNames(o);
    // Catches lists filled in by a caller with the wrong length, since FillNames leaves those
    // alone and no command line option sets them.
    if (static_cast<int>(o.pathNames.size()) != o.nPaths || static_cast<int>(o.responseNames.size()) != o.nResponses ||
        static_cast<int>(o.responseUnits.size()) != o.nResponses)
        return "the name and unit lists do not match the path and response counts";
    return {};
}

SynthParseResult ParseSynthArguments(const std::vector<std::string>& args)
{
    SynthParseResult result;
    // Looked for ahead of the loop so that its place does not matter: "--frames 4 --demo" still
    // gives 4 frames.
    if (std::find(args.begin(), args.end(), "--demo") != args.end())
        ApplyDemoPreset(result.options);

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Ends the parsing at once, so options after it are not checked, but an error in an
        // earlier one is reported first.
        if (arg == "--help" || arg == "-h") {
            result.status = SynthParseStatus::Help;
            return result;
        }
        if (arg == "--demo")
            continue;
        const std::size_t equals = arg.find('=');
        // Splits at the first equals sign only, so "--out=a=b" names the folder "a=b". Without
        // one, substr takes the whole argument as the name.
        const std::string_view name = arg.substr(0, equals);
        const auto handler = ValueOptions().find(name);
        if (handler == ValueOptions().end()) {
            result.message = "unknown option '" + std::string(arg) + "'";
            return result;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value even if it starts with a dash, so "--noise
            // -1" gets the message about the range. Advancing i keeps it from being read as an
            // option.
            value = args[++i];
        } else {
            result.message = std::string(name) + " needs a value";
            return result;
        }
        result.message = handler->second(name, value, result.options);
        if (!result.message.empty())
            return result;
    }
    // Status becomes Run only here, once every option and the combination of them have passed.
    result.message = FinishSynthOptions(result.options);
    if (result.message.empty())
        result.status = SynthParseStatus::Run;
    return result;
}

// The limits and defaults are written out by hand in this text, so it must be changed along with
// the kSynthMax constants, the defaults of SynthOptions and the demo preset.
std::string SynthUsage()
{
    return "usage: kovu-synth [options]\n"
           "Writes a synthetic transfer path analysis project with known forces.\n"
           "  --demo                 car preset: 6 engine and suspension paths, 8 cabin responses,\n"
           "                         5120 Hz, 2 FRF blocks, 8 frames, int16 (other options refine it)\n"
           "  --paths P              excitation paths, 1..50 (default 3)\n"
           "  --responses R          response points, 1..50 (default 4)\n"
           "  --fs HZ                sampling frequency, above 0 up to 200000 (default 5120)\n"
           "  --frf-blocks B         L = 512 B + 1 lines, frames of M = 1024 B samples, 1..16 (default 1)\n"
           "  --frames A             frames of the waves, 1..4096 (default 4); N = A M samples\n"
           "  --sample-type T        1 int8, 2 int16, 3 int32, 4 float32, 5 float64 (default 2)\n"
           "  --sources K            independent force sources mixed into the paths, 1..P (default 2, at most P)\n"
           "  --noise LEVEL          response noise RMS / clean response RMS, 0..10 (default 0)\n"
           "  --missing-frf p:r,...  pairs without FRF (path and response from 1): no file, flag 0\n"
           "  --frf-flags list|auto  \"frf_available\" as a flag table (default) or \"auto\"\n"
           "  --seed S               random seed, 64-bit (default 1)\n"
           "  --language english|chinese   project language (default english)\n"
           "  --out DIR              project folder, created if needed (default demo)\n"
           "  --test-name NAME       test name, first part of the file names (default Car01)\n"
           "  --test-no NO           test number, second part of the file names (default 1)\n"
           "  --help                 this text\n"
           "Exit status: 0 written, 1 a file could not be written, 2 bad options.\n";
}
