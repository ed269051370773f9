// A project analysed without any window, in the window's order: the
// project file read, the response list filled as the panel fills it, the
// response waves and the FRFs loaded, the computation over the time range
// the panel offers after a load (the whole wave), and the exports. Programs
// without a window (kovu-tpa, the Python module) use this one sequence.
#pragma once

#include "analysis/AnalysisReporter.h"
#include "analysis/AnalysisSettings.h"
#include "analysis/TpaModel.h"
#include "analysis/project/ProjectFile.h"
#include "compute/TpaEngine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The panel's response list: responses 1, 2, ... whose sample file exists,
// up to the first one missing, and a line for each response it leaves out.
struct ResponseList {
    int listed = 0;
    std::vector<std::string> unlisted;
};
ResponseList ListResponses(const ProjectSettings& project, bool english);

// The settings the window hands the model for the project, its response
// list holding the first `listedResponses` responses.
AnalysisSettings AnalysisSettingsOf(const ProjectSettings& project, int listedResponses);

// The end of the time range the panel offers after a load: the record
// length as its edit shows it (two decimals), read back; 0 before a load.
double WholeWaveEnd(const TpaModel& model);

// The model's arrays and extents as the engine's workspace, for reading
// the results.
TpaWorkspace ResultWorkspace(TpaModel& model, const AnalysisSettings& settings);

// How a headless run went: Refused for the project, a setting or a data
// file, Failed for a computation that did not finish.
enum class HeadlessOutcome { Done, Refused, Failed };

class ProjectAnalysis {
public:
    // Reads the project file; null with error (naming the file) when it is
    // refused. The messages are in the language the command line asks for,
    // else the project's.
    static std::unique_ptr<ProjectAnalysis> Open(const std::string& projectFile, std::optional<bool> english,
                                                 std::string& error);

    bool English() const { return m_english; }
    const ProjectSettings& Project() const { return m_project; }
    // The settings the next computation and export use; options change them.
    AnalysisSettings& Settings() { return m_settings; }
    const AnalysisSettings& Settings() const { return m_settings; }
    TpaModel& Model() { return m_model; }
    const TpaModel& Model() const { return m_model; }
    int ResponseCount() const { return m_settings.m_nResponseItems; }

    // Fills the response list and loads the waves, then the FRFs. Refused
    // when a data file was missing or refused: error is then the one
    // message about them all.
    HeadlessOutcome Load(AnalysisReporter& reporter, std::string& error);

    // The response numbers held out to validate the forces, each a response
    // of the list; false with error when one is not.
    bool SetValidation(const std::vector<int>& responseNumbers, std::string& error);
    // Whether response number n is one of the list's.
    bool IsListed(int n) const { return n >= 1 && n <= ResponseCount(); }

    // The computation from start to end seconds; the model's messages went
    // to the reporter.
    HeadlessOutcome Compute(double start, double end, AnalysisReporter& reporter);
    HeadlessOutcome Compute(AnalysisReporter& reporter) { return Compute(0.0, WholeWaveEnd(m_model), reporter); }

    // The results' CSV files into folder (made when missing), all or none;
    // the universal file of them at path. Empty on success, else why not,
    // naming the file.
    std::string ExportCsv(const std::string& folder) const;
    std::string ExportUff(const std::string& path) const;

    // The names of the listed responses and of the paths, in order.
    std::vector<std::string> ResponseNames() const;
    std::vector<std::string> PathNames() const;

private:
    ProjectAnalysis(ProjectSettings project, bool english);

    ProjectSettings m_project;
    bool m_english;
    AnalysisSettings m_settings;
    TpaModel m_model;
};
