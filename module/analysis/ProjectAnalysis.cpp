/*
 * Turns a project's settings into the fixed arrays the model works on, and drives that model
 * through loading, computing and exporting. Open yields the object, Load fills its settings and
 * its model, and Compute and the exports then work from those two members, so Load has to come
 * first. Changes made to the settings after Load count for the next computation, but another Load
 * rebuilds them from the project. Failures come back as text in the language chosen at Open.
 */
#include "analysis/ProjectAnalysis.h"

#include "analysis/AnalysisTexts.h"
#include "analysis/FileMessages.h"
#include "analysis/ModelArrays.h"
#include "analysis/ResultsExport.h"
#include "analysis/UffResults.h"
#include "analysis/project/DataFileNames.h"
#include "compute/ComputeTexts.h"

#include "FormatString.h"
#include "SafeFile.h"
#include "SharedTexts.h"
#include "uff/Uff.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

// A directory or device that happens to bear the sample file's name does not count; stat follows
// symbolic links, so a link to a regular file does.
bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

// The list is an unbroken run from response 1, because the first missing file ends it even when
// later files exist. With files 1, 2 and 4 present out of four, listed is 2 and unlisted gets two
// lines: one for file 3, and one for file 4 that names file 3 as the cause.
ResponseList ListResponses(const ProjectSettings& project, bool english)
{
    ResponseList list;
    std::string stoppedAt;
    const int count = std::min(static_cast<int>(project.responses.size()), kTpaMaxResponses);
    for (int n = 1; n <= count; ++n) {
        const std::string file = ResponseSampleFile(project.dataPath, project.testName, project.testNo, n);
        if (!stoppedAt.empty()) {
            list.unlisted.push_back(
                FormatString(AnalysisTexts::kLeftOutNotListed.In(english), file.c_str(), stoppedAt.c_str()));
        } else if (!IsRegularFile(file)) {
            stoppedAt = file;
            list.unlisted.push_back(UnopenedLine(english, file));
        } else {
            list.listed = n;
        }
    }
    return list;
}

// As the host takes the project's settings and the panel's list its
// entries "n (point)": entry r is response number r + 1.
AnalysisSettings AnalysisSettingsOf(const ProjectSettings& project, int listedResponses)
{
    AnalysisSettings s;
    s.m_strDataPath = project.dataPath;
    s.m_strTestName = project.testName;
    s.m_strTestNo = project.testNo;
    const int paths = std::min(static_cast<int>(project.paths.size()), kTpaMaxPaths);
    const int responses = std::min(static_cast<int>(project.responses.size()), kTpaMaxResponses);
    s.m_nPathCount = paths;
    // Only this count is cut to the listed responses; the names, FRF flags and degrees of freedom
    // below are filled for all the project's responses up to the maximum.
    s.m_nResponseItems = std::clamp(listedResponses, 0, responses);
    for (int r = 0; r < s.m_nResponseItems; ++r)
        s.m_nEntryNumber[r] = r + 1;
    for (int p = 0; p < paths; ++p) {
        s.m_strExcitation[p] = project.paths[p];
        for (int i = 0; i < responses; ++i)
            s.m_bFrfFlag[p][i] = project.frfAvailable[p][i] ? 1 : 0;
    }
    // Names, nodes and directions are indexed by response number, from 1, while the FRF flags,
    // weights and validation flags are indexed from 0.
    for (int n = 1; n <= responses; ++n)
        s.m_strMeasPoint[n] = project.responses[n - 1];
    // The project may give fewer degrees of freedom than responses; the known flag is set just for
    // those it gives.
    for (int n = 1; n <= std::min(responses, static_cast<int>(project.responseDofs.size())); ++n) {
        s.m_bResponseDofKnown[n] = 1;
        s.m_nResponseNode[n] = project.responseDofs[n - 1].node;
        s.m_nResponseDirection[n] = project.responseDofs[n - 1].direction;
    }
    for (int p = 0; p < std::min(paths, static_cast<int>(project.pathDofs.size())); ++p) {
        s.m_bPathDofKnown[p] = 1;
        s.m_nPathNode[p] = project.pathDofs[p].node;
        s.m_nPathDirection[p] = project.pathDofs[p].direction;
    }
    s.m_inversion = project.inversion;
    s.m_nResponseWeighting = project.responseWeighting;
    // Every slot gets a weight, so a response the project gives none for counts with 1.0.
    for (int r = 0; r < kTpaMaxResponses; ++r)
        s.m_dResponseWeight[r] =
            r < static_cast<int>(project.responseWeights.size()) ? project.responseWeights[static_cast<std::size_t>(r)] : 1.0;
    s.m_dMinCoherence = project.minCoherence;
    for (int n : project.validationResponses)
        if (n >= 1 && n <= kTpaMaxResponses)
            s.m_bValidationResponse[n - 1] = 1;
    return s;
}

double WholeWaveEnd(const TpaModel& model)
{
    // Written as a negated comparison so that a NaN frequency also gives 0.
    if (model.m_nSamples <= 0 || !(model.m_dSampleFreq > 0.0))
        return 0.0;
    // The edit's text, "%.2f" whatever the locale, and the number read from it.
    char text[64];
    // Rounding can land on either side of the true length: at 1000 Hz, 512 samples (0.512 s) give
    // 0.51 and 1536 samples (1.536 s) give 1.54.
    const double seconds = model.m_nSamples / model.m_dSampleFreq;
    const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 2);
    double end = 0.0;
    // to_chars writes no terminating null, so the pointer it returns marks where the text ends.
    std::from_chars(text, written.ptr, end);
    return end;
}

TpaWorkspace ResultWorkspace(TpaModel& model, const AnalysisSettings& settings)
{
    TpaWorkspace ws = ModelWorkspace(model, settings, nullptr);
    // These two are taken from the model and not from the settings argument, which the caller may
    // have changed since the computation.
    ws.inversion = model.m_diagnostics.inversion;
    ws.heldOut = model.m_bHeldOut;
    return ws;
}

ProjectAnalysis::ProjectAnalysis(ProjectSettings project, bool english)
    : m_project(std::move(project)), m_english(english)
{}

std::unique_ptr<ProjectAnalysis> ProjectAnalysis::Open(const std::string& projectFile, std::optional<bool> english,
                                                       std::string& error)
{
    // The project's own language is unknown until the file is read, so a load error is in English
    // unless the caller chose a language.
    ProjectLoadResult loaded = LoadProjectFile(projectFile, english.value_or(true));
    if (!loaded.settings) {
        error = loaded.error;
        return nullptr;
    }
    const bool inEnglish = ChooseEnglish(english, loaded.settings->english);
    return std::unique_ptr<ProjectAnalysis>(new ProjectAnalysis(std::move(*loaded.settings), inEnglish));
}

HeadlessOutcome ProjectAnalysis::Load(AnalysisReporter& reporter, std::string& error)
{
    ResponseList list = ListResponses(m_project, m_english);
    // Replaces the settings whole, so a validation choice or option set before this call is lost.
    m_settings = AnalysisSettingsOf(m_project, list.listed);
    m_model.ReleaseWorkspace();
    m_model.m_inputs.leftOutUnlisted = std::move(list.unlisted);
    m_model.LoadResponseWaves(m_settings, reporter);
    m_model.LoadFrfs(m_settings, reporter);
    const LoadedInputs& inputs = m_model.m_inputs;
    // One message is returned, by precedence: files that failed to load, then the first response
    // left off the list, then having nothing to compute from.
    error = inputs.FilesNotLoadedMessage(m_english);
    if (error.empty() && !inputs.leftOutUnlisted.empty())
        error = inputs.leftOutUnlisted.front();
    // Reached without any message when, for instance, the project has no responses: nothing is
    // listed, nothing is left out and no wave is loaded.
    if (error.empty() && (inputs.nWavesLoaded == 0 || m_model.m_nLines == 0)) {
        error = inputs.LeftOutText();
        if (error.empty())
            error = ComputeTexts::kNoResponseWave.In(m_english);
    }
    return error.empty() ? HeadlessOutcome::Done : HeadlessOutcome::Refused;
}

bool ProjectAnalysis::SetValidation(const std::vector<int>& responseNumbers, std::string& error)
{
    // All numbers are checked before any flag is touched, so a refusal keeps the earlier choice.
    // An empty vector passes and clears it.
    for (int n : responseNumbers)
        if (!IsListed(n)) {
            error = FormatString(AnalysisTexts::kValidationNotListed.In(m_english), n, ResponseCount());
            return false;
        }
    std::fill(std::begin(m_settings.m_bValidationResponse), std::end(m_settings.m_bValidationResponse), 0);
    for (int n : responseNumbers)
        m_settings.m_bValidationResponse[n - 1] = 1;
    return true;
}

HeadlessOutcome ProjectAnalysis::Compute(double start, double end, AnalysisReporter& reporter)
{
    m_model.ComputeTpa(m_settings, start, end, reporter);
    // A refusal is told apart first, since it too may leave no results and would otherwise be
    // returned as Failed.
    if (m_model.m_lastOutcome == TpaOutcome::Refused)
        return HeadlessOutcome::Refused;
    return m_model.m_bComputeFailed || !m_model.HasResults(m_settings) ? HeadlessOutcome::Failed
                                                                       : HeadlessOutcome::Done;
}

std::string ProjectAnalysis::ExportCsv(const std::string& folder) const
{
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // create_directories reports no error for a folder that already exists, so the error code is
    // tested and not its return value.
    if (made || !std::filesystem::is_directory(folder))
        return FormatString(SharedTexts::kFolderCannotBeMade.In(m_english), folder.c_str());
    FolderOutput output(folder);
    OutputFailure failed;
    // Commit runs only once every file has been written; a failed write skips it and its own
    // failure is reported instead.
    if (!WriteResultFiles(m_model, m_settings, output))
        failed = output.Failure();
    else
        failed = output.Commit();
    return failed ? WriteFailureText(failed.failure, failed.path, m_english) : std::string();
}

std::string ProjectAnalysis::ExportUff(const std::string& path) const
{
    return uff::WriteFile(path, UffResultRecords(m_model, m_settings), uff::Encoding::Binary);
}

std::vector<std::string> ProjectAnalysis::ResponseNames() const
{
    // Names start at index 1, so the range begins one past the array's start; path names begin at
    // 0.
    const std::string* first = m_settings.m_strMeasPoint + 1;
    return {first, first + m_settings.m_nResponseItems};
}

std::vector<std::string> ProjectAnalysis::PathNames() const
{
    return {m_settings.m_strExcitation, m_settings.m_strExcitation + m_settings.m_nPathCount};
}
