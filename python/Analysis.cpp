/*
 * Runs a project's analysis for Python callers and keeps its results as arrays. The constructor
 * opens and loads the project, Compute runs the model and fills the results, and the accessors and
 * Export refuse to work until a Compute has succeeded. Long C++ work runs with the interpreter's
 * lock released, so its messages are collected as plain strings. Python objects are built and
 * exceptions thrown only after the lock is held again.
 */
#include "Analysis.h"

#include "KovuError.h"
#include "PythonTexts.h"
#include "ResultArrays.h"

#include "analysis/TpaModel.h"

#include <numeric>

namespace kovupy {

namespace {

// Keeps the model's messages for the caller: nothing of Python may be
// touched while the computation runs without the interpreter's lock.
class CollectingReporter : public HeadlessReporter {
public:
    // Keeps a reference to the caller's list, which must outlive the reporter.
    CollectingReporter(bool english, std::vector<std::string>& messages) : m_english(english), m_messages(messages)
    {}
    bool IsEnglish() const override { return m_english; }
    void Show(const char* text) override { m_messages.emplace_back(text ? text : ""); }

private:
    bool m_english;
    std::vector<std::string>& m_messages;
};

// Puts line breaks between the lines only: "a" and "b" give "a\nb". Empty lines at the start leave
// no trace, since the text is still empty after them.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// No language given yields nullopt, which leaves the choice to Open; any text but the two exact
// names throws.
std::optional<bool> EnglishOf(const std::optional<std::string>& language)
{
    if (!language)
        return std::nullopt;
    if (*language != "english" && *language != "chinese")
        throw Error(PythonTexts::kPyLanguageForm.english);
    return *language == "english";
}

// validation_error_db: per held-out response number, 10 log10 of its
// predicted over its measured power, per line (the diagnostics file's
// validation columns).
pybind11::dict ValidationErrors(const TpaModel& model, const AnalysisSettings& settings)
{
    pybind11::dict errors;
    for (int r = 0; r < settings.m_nResponseItems; ++r) {
        if (!model.IsValidationResponse(r))
            continue;
        // A new array for each response, as the dict keeps a reference to it; one shared array
        // would show the last response's values under every key.
        RealArray row(model.m_nLines);
        double* out = row.mutable_data();
        for (int l = 0; l < model.m_nLines; ++l)
            out[l] = ValidationErrorDb(model.m_ppTotalPower[r][l], model.m_ppResponsePower[r][l]);
        // The key is the response's number from the settings, not the loop index r.
        errors[pybind11::int_(settings.ResponseNumber(r))] = row;
    }
    return errors;
}

} // namespace

Analysis::Analysis(const std::string& projectFile, const std::optional<std::string>& language)
{
    std::string error;
    m_analysis = ProjectAnalysis::Open(projectFile, EnglishOf(language), error);
    if (!m_analysis)
        throw Error(error);
    CollectingReporter reporter(m_analysis->English(), m_messages);
    HeadlessOutcome loaded = HeadlessOutcome::Done;
    {
        // The inner block ends the release before the outcome is checked, so the throw below
        // happens with the lock held.
        pybind11::gil_scoped_release unlocked;
        loaded = m_analysis->Load(reporter, error);
    }
    if (loaded != HeadlessOutcome::Done)
        throw Error(error);
    // The settings as loaded, kept as the starting point of every Compute.
    m_projectSettings = m_analysis->Settings();
}

void Analysis::Compute(const std::optional<std::pair<double, double>>& time,
                       const std::optional<TpaInversion>& inversion, const std::optional<std::vector<int>>& validation)
{
    // Starting from the loaded settings keeps an inversion given to one call from carrying over: a
    // later call without one uses the project's own.
    m_analysis->Settings() = m_projectSettings;
    if (inversion)
        m_analysis->Settings().m_inversion = *inversion;
    std::string error;
    if (validation && !m_analysis->SetValidation(*validation, error))
        throw Error(error);
    // The reporter appends, so messages from loading or an earlier run must go first, or they
    // would turn up in this run's error text.
    m_messages.clear();
    CollectingReporter reporter(m_analysis->English(), m_messages);
    HeadlessOutcome outcome = HeadlessOutcome::Done;
    {
        pybind11::gil_scoped_release unlocked;
        outcome = time ? m_analysis->Compute(time->first, time->second, reporter) : m_analysis->Compute(reporter);
        // The diagnostics are computed while still unlocked, and only for a completed run; the
        // arrays built below read them from the model.
        if (outcome == HeadlessOutcome::Done)
            m_analysis->Model().Diagnostics(m_analysis->Settings());
    }
    if (outcome != HeadlessOutcome::Done) {
        // After a failed run the earlier results are no longer handed out, since the model may not
        // match them any more.
        m_computed = false;
        throw Error(Joined(m_messages));
    }
    TpaModel& model = m_analysis->Model();
    m_results = ResultArrays(ResultWorkspace(model, m_analysis->Settings()));
    m_diagnostics = DiagnosticsArrays(model.m_diagnostics);
    m_diagnostics["validation_error_db"] = ValidationErrors(model, m_analysis->Settings());
    m_computed = true;
}

// Guards every accessor that reads results or the computed model.
void Analysis::RequireResults() const
{
    if (!m_computed)
        throw Error(PythonTexts::kPyNotComputed.In(English()));
}

void Analysis::Export(const std::string& folder) const
{
    RequireResults();
    std::string error;
    {
        pybind11::gil_scoped_release unlocked;
        // An empty string means success. The error is thrown only after the block, once the lock
        // is back.
        error = m_analysis->ExportCsv(folder);
    }
    if (!error.empty())
        throw Error(error);
}

pybind11::object Analysis::Result(const char* name) const
{
    RequireResults();
    return m_results[name];
}

pybind11::dict Analysis::Diagnostics() const
{
    RequireResults();
    return m_diagnostics;
}

int Analysis::Frames() const
{
    RequireResults();
    return m_analysis->Model().m_nAverages;
}

double Analysis::LineSpacing() const
{
    RequireResults();
    return m_analysis->Model().m_dLineSpacing;
}

// Accepts the text "exact", or a tuple or list of two holding a method name and a number. The
// exact method takes no parameter, so a pair naming it is refused like an unknown name.
TpaInversion InversionOf(const pybind11::object& value, bool english)
{
    if (pybind11::isinstance<pybind11::str>(value) && value.cast<std::string>() == "exact")
        return {TpaInversionMethod::Exact, 0.0};
    if (pybind11::isinstance<pybind11::tuple>(value) || pybind11::isinstance<pybind11::list>(value)) {
        const pybind11::sequence pair = value.cast<pybind11::sequence>();
        if (pair.size() == 2 && pybind11::isinstance<pybind11::str>(pair[0])) {
            const std::optional<TpaInversionMethod> method = InversionMethodOfName(pair[0].cast<std::string>());
            if (method && *method != TpaInversionMethod::Exact) {
                try {
                    return {*method, pair[1].cast<double>()};
                } catch (const pybind11::cast_error&) {
                }
            }
        }
    }
    throw Error(PythonTexts::kPyInversionForm.In(english));
}

} // namespace kovupy
