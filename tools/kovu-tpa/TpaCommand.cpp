/*
 * Runs one kovu-tpa command from its arguments to an exit status. RunTpaCommand answers help and
 * refused command lines itself and hands the rest to Compute, which opens the project, loads its
 * data, lays the command line's settings over the project's, computes, exports and last prints the
 * JSON summary. A step that fails ends the run, so later steps can rely on the earlier ones. Only
 * the help text and the summary go to out; messages go to err.
 */
#include "TpaCommand.h"

#include "ResultSummary.h"
#include "TerminalProgress.h"
#include "TpaOptions.h"
#include "TpaTexts.h"

#include "analysis/AnalysisTexts.h"
#include "analysis/ProjectAnalysis.h"

#include <optional>

namespace {

constexpr int kExitFailed = 1;

// The language a --language names, wherever it stands, for the texts shown
// before the project is read.
std::optional<bool> EnglishAsked(const std::vector<std::string>& args)
{
    // A later --language overwrites an earlier one, and one standing last without a value is
    // passed over. The scan does not depend on the parser's result, so it also finds the language
    // of a command line that was refused.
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
    // With english empty this test takes true and the next one false, so both blocks print; with a
    // value exactly one does.
    if (english.value_or(true))
        err << "kovu-tpa: " << refusal.english << "\n" << TpaTexts::kTpaSeeHelp.english << "\n";
    if (!english.value_or(false))
        err << "kovu-tpa: " << refusal.chinese << "\n" << TpaTexts::kTpaSeeHelp.chinese << "\n";
}

// The model's messages on err, and its phases as the bar of a terminal on
// standard error. A message ends the bar's line first.
class CommandReporter : public HeadlessReporter {
public:
    CommandReporter(bool english, std::ostream& err) : m_english(english), m_err(err), m_progress(english) {}
    bool IsEnglish() const override { return m_english; }
    void Show(const char* text) override
    {
        m_progress.End();
        m_err << "kovu-tpa: " << (text ? text : "") << "\n" << std::flush;
    }
    void SetStatus(const std::string& text) override { m_status = text; }
    void SetProgressRange(int lower, int upper) override
    {
        // An empty range closes the bar. A range set under a status that names none of the three
        // phases opens no new one.
        if (upper <= lower)
            m_progress.End();
        else if (const std::optional<TpaPhase> phase = PhaseOfStatus())
            m_progress.BeginPhase(*phase, lower, upper);
    }
    void SetProgressPosition(int position) override { m_progress.SetPosition(position); }

private:
    // The model names its phase in the status line it sets before the range.
    std::optional<TpaPhase> PhaseOfStatus() const
    {
        // The phase is recognised by its text in the reporter's language, so m_english has to be
        // the language the model writes its status in; otherwise no phase matches and no bar
        // appears.
        for (const auto& [text, phase] : {std::pair{&AnalysisTexts::kPhaseFrames, TpaPhase::Frames},
                                          std::pair{&AnalysisTexts::kPhaseDecomposition, TpaPhase::Decomposition},
                                          std::pair{&AnalysisTexts::kPhaseComponents, TpaPhase::Components}})
            if (m_status == text->In(m_english))
                return phase;
        return std::nullopt;
    }

    const bool m_english;
    std::ostream& m_err;
    TerminalProgress m_progress;
    std::string m_status;
};

// A project file refused before its language is known: in both languages
// unless one is asked.
void PrintProjectRefusal(const std::string& projectFile, std::optional<bool> english, const std::string& error,
                         std::ostream& err)
{
    err << "kovu-tpa: " << error << "\n";
    if (!english) {
        std::string chinese;
        // Opened a second time only for the Chinese wording of the refusal. The returned project
        // is dropped, and a text equal to the first is not repeated.
        ProjectAnalysis::Open(projectFile, false, chinese);
        if (!chinese.empty() && chinese != error)
            err << "kovu-tpa: " << chinese << "\n";
    }
}

// The name Save As gives a universal file typed without an extension.
std::string UffFileName(const std::string& path)
{
    // Only the last path component is searched for a dot: runs.d/out becomes runs.d/out.uff, while
    // out.txt stays as it is.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.find('.') == std::string::npos ? path + ".uff" : path;
}

std::string SummaryOf(ProjectAnalysis& analysis, const TpaOptions& options)
{
    const TpaModel& model = analysis.Model();
    const TpaDiagnostics& diagnostics = model.Diagnostics(analysis.Settings());
    // The workspace has to outlive the call below, because the summary input only points into it
    // and into the diagnostics.
    const TpaWorkspace ws = ResultWorkspace(analysis.Model(), analysis.Settings());
    ResultSummary summary = SummariseResults(
        SummaryInputOf(ws, &diagnostics, model.m_nAverages, analysis.ResponseNames(), analysis.PathNames()));
    if (options.response) {
        // Taken out of the vector before the assignment below replaces its contents. The response
        // keeps its number: --response 3 reads index 2 and is still reported as 3.
        ResponseSummary chosen = summary.responses.at(static_cast<std::size_t>(*options.response - 1));
        summary.responses = {std::move(chosen)};
    }
    return SummaryJson(summary);
}

// The settings of the command line over the project's; false after a
// message when one is refused.
bool ApplyOptions(const TpaOptions& options, ProjectAnalysis& analysis, std::ostream& err)
{
    const bool english = analysis.English();
    // SummaryOf later indexes the responses with this number, so one the project does not list has
    // to be turned down here.
    if (options.response && !analysis.IsListed(*options.response)) {
        err << "kovu-tpa: "
            << TpaText(TpaTexts::kTpaResponseNotListed, english, *options.response, analysis.ResponseCount()) << "\n";
        return false;
    }
    if (options.inversion)
        analysis.Settings().m_inversion = *options.inversion;
    std::string error;
    if (options.validation && !analysis.SetValidation(*options.validation, error)) {
        err << "kovu-tpa: " << error << "\n";
        return false;
    }
    return true;
}

int Compute(const TpaOptions& options, std::ostream& out, std::ostream& err)
{
    std::string error;
    const std::unique_ptr<ProjectAnalysis> analysis = ProjectAnalysis::Open(options.project, options.english, error);
    if (!analysis) {
        PrintProjectRefusal(options.project, options.english, error, err);
        return kTpaExitRefused;
    }
    const bool english = analysis->English();
    if (const std::string warning = UnknownKeysWarning(analysis->Project(), english); !warning.empty())
        err << "kovu-tpa: " << warning << "\n";
    // Set before the data is loaded and computed, so that the run uses the count asked for.
    if (options.threads)
        SetTpaThreadCount(*options.threads);
    CommandReporter reporter(english, err);
    if (analysis->Load(reporter, error) != HeadlessOutcome::Done) {
        err << "kovu-tpa: " << error << "\n";
        return kTpaExitRefused;
    }
    if (!ApplyOptions(options, *analysis, err))
        return kTpaExitRefused;
    const HeadlessOutcome outcome = options.time ? analysis->Compute(options.time->start, options.time->end, reporter)
                                                 : analysis->Compute(reporter);
    // Every outcome other than Done and Refused ends with status 1.
    if (outcome != HeadlessOutcome::Done)
        return outcome == HeadlessOutcome::Refused ? kTpaExitRefused : kExitFailed;
    if (options.exportFolder)
        error = analysis->ExportCsv(*options.exportFolder);
    // error is the string that Open and Load were given too, so both must leave it empty on
    // success: a leftover text would skip this export and end the run as refused. After a failed
    // CSV export the universal file is not attempted.
    if (error.empty() && options.exportUff)
        error = analysis->ExportUff(UffFileName(*options.exportUff));
    if (!error.empty()) {
        err << "kovu-tpa: " << error << "\n";
        return kTpaExitRefused;
    }
    // Reached only when the exports asked for succeeded, so a failed run prints nothing on out.
    if (options.json)
        out << SummaryOf(*analysis, options) << std::flush;
    return 0;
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
    return Compute(parsed.options, out, err);
}
