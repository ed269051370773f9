#include "TpaCommand.h"

#include "TpaOptions.h"
#include "TpaTexts.h"

#include <optional>

namespace {

constexpr int kExitFailed = 1;

// The language a --language names, wherever it stands, for the texts shown
// before the project is read.
std::optional<bool> EnglishAsked(const std::vector<std::string>& args)
{
    std::optional<bool> english;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--language" && (args[i + 1] == "english" || args[i + 1] == "chinese"))
            english = args[i + 1] == "english";
    return english;
}

// The project's language is not known yet: without --language a refusal
// speaks both.
void PrintRefusal(const TpaRefusal& refusal, std::optional<bool> english, std::ostream& err)
{
    if (english.value_or(true))
        err << "kovu-tpa: " << refusal.english << "\n" << TpaTexts::kTpaSeeHelp.english << "\n";
    if (!english.value_or(false))
        err << "kovu-tpa: " << refusal.chinese << "\n" << TpaTexts::kTpaSeeHelp.chinese << "\n";
}

} // namespace

int RunTpaCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const TpaParseResult parsed = ParseTpaArguments(args);
    const std::optional<bool> english = EnglishAsked(args);
    switch (parsed.status) {
    case TpaParseStatus::Help: out << TpaTexts::kTpaUsage.In(english.value_or(true)); return 0;
    case TpaParseStatus::Refused: PrintRefusal(parsed.refusal, english, err); return kTpaExitRefused;
    case TpaParseStatus::Compute: break;
    }
    // TODO(integrator): load parsed.options.project into the analysis
    // model, apply the options over its settings, compute with a
    // TerminalProgress on standard error, export, and print
    // SummaryJson(SummariseResults(...)) for --json; messages then follow
    // the project's language. Until the model is linked in, compute stops
    // here.
    err << "kovu-tpa: " << TpaTexts::kTpaComputeNotAvailable.In(english.value_or(true)) << "\n";
    return kExitFailed;
}
