// Makes a TPA project (project.json and data/) from universal files: time
// responses (function type 1) become responses, FRFs (function type 4) the
// transfer functions from each reference DOF (a path) to each response.
#pragma once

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
    std::string error;                 // when !ok: why, naming the file and record at fault
    std::vector<std::string> warnings; // every adjustment and warning, one per entry
    std::string summary;               // the full text the tool prints (warnings included)
    std::string projectFile;           // outDir/project.json when ok
};

UffImportResult ImportUffProject(const UffImportOptions& options);
