// Makes a TPA project (project.json and data/) from universal files: time
// responses (function type 1) become responses, FRFs (function type 4) the
// transfer functions from each reference DOF (a path) to each response.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct UffImportOptions {
    std::vector<std::string> files;
    std::string outDir;
    std::string testName = "Uff";
    std::string testNo = "1";
    bool englishProject = true;  // the project's "language"
    bool englishMessages = true; // language of summary, warnings and errors
    // Replace a project.json and data files of the same names already in
    // outDir; without it the import refuses such a folder and writes nothing.
    bool replace = false;
};

struct UffImportResult {
    bool ok = false;
    // When !ok: why, naming the file, the record and its DOFs at fault, then
    // (a line each, as in the summary) what was left out and the warnings.
    std::string error;
    std::vector<std::string> warnings; // every adjustment and warning, one per entry
    std::vector<std::string> skipped;  // every record or file left out and why, naming it
    std::string summary;               // the full text the tool prints (warnings included)
    std::string projectFile;           // outDir/project.json when ok
};

UffImportResult ImportUffProject(const UffImportOptions& options);

// The import in two steps, for a caller that asks for the project folder
// only once the files are known to make a project: nothing is made for
// files that make none.
class UffImport {
public:
    explicit UffImport(const UffImportOptions& options); // outDir and replace are Write's
    ~UffImport();
    UffImport(const UffImport&) = delete;
    UffImport& operator=(const UffImport&) = delete;

    // Reads and checks the files, plans the project and resamples; false
    // when they make none (Result().error says why).
    bool Plan();
    // Writes the planned project into outDir, as ImportUffProject; false
    // without a plan.
    bool Write(const std::string& outDir, bool replace);
    // After Plan its failure, or what was left out and the warnings; after
    // Write the whole result.
    const UffImportResult& Result() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
