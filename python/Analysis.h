// kovu.Analysis: one project loaded as the window loads it, computed on
// request, its results as numpy arrays. Every failure raises kovu.Error
// with the model's message, in the project's language.
#pragma once

#include "analysis/ProjectAnalysis.h"
#include "compute/Inversion.h"

#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kovupy {

class Analysis {
public:
    // Reads the project and loads its data files; language "english" or
    // "chinese" instead of the project's.
    explicit Analysis(const std::string& projectFile, const std::optional<std::string>& language);

    // Over the project's settings: time (t0, t1) in seconds, else the whole
    // wave; the inversion; the response numbers held out for validation.
    void Compute(const std::optional<std::pair<double, double>>& time, const std::optional<TpaInversion>& inversion,
                 const std::optional<std::vector<int>>& validation);
    void Export(const std::string& folder) const;

    // An array of the last computation, by its name in ResultArrays.
    pybind11::object Result(const char* name) const;
    pybind11::dict Diagnostics() const;
    std::vector<std::string> Paths() const { return m_analysis->PathNames(); }
    std::vector<std::string> Responses() const { return m_analysis->ResponseNames(); }
    int Frames() const;
    double LineSpacing() const;
    // The model's messages of the last load or computation.
    const std::vector<std::string>& Messages() const { return m_messages; }
    bool English() const { return m_analysis->English(); }

private:
    void RequireResults() const;

    std::unique_ptr<ProjectAnalysis> m_analysis;
    AnalysisSettings m_projectSettings; // as loaded, before any options
    std::vector<std::string> m_messages;
    pybind11::dict m_results, m_diagnostics;
    bool m_computed = false;
};

// The inversion as compute() takes it; throws kovu.Error for another form.
TpaInversion InversionOf(const pybind11::object& value, bool english);

} // namespace kovupy
