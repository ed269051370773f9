// The project file (project.json): which test to analyse, its paths and
// response points, which FRFs exist, the language and the graph colours.
// Reading it needs no window, so it is tested on its own.
#pragma once

#include "HostApp.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using GraphColors = std::array<COLORREF, kGraphColorCount>;

struct ProjectSettings {
    std::string projectFile;           // as given, for messages
    std::string dataPath;              // absolute, no trailing separator
    std::string testName;
    std::string testNo;
    std::optional<bool> english;       // the project's "language", when it names one
    std::vector<std::string> paths;     // excitation paths, path number p + 1 at [p]
    std::vector<std::string> responses; // response points, response number r at [r - 1]
    std::vector<std::vector<bool>> frfAvailable; // [path][response number - 1]
    GraphColors colors{};
    // How the forces are identified (the host's m_nInversionMethod codes:
    // 0 exact, 1 Tikhonov with alpha, 2 truncated SVD with tau) and the
    // response numbers held out of the identification, ascending.
    int inversionMethod = 0;
    double inversionParameter = 0.0;
    std::vector<int> validationResponses;
};

struct ProjectLoadResult {
    std::optional<ProjectSettings> settings;
    std::string error; // when settings is empty: names the file and what is wrong
};

// Reads and checks a project file; messages in the given language.
ProjectLoadResult LoadProjectFile(const std::string& path, bool englishMessages);

// Writes the inversion settings into the project file, keeping its other
// keys; returns why it could not, empty on success.
std::string SaveInversionSettings(const std::string& path, int method, double parameter,
                                  const std::vector<int>& validationResponses, bool englishMessages);
// "exact", "tikhonov", "tsvd" of a method code.
const char* InversionMethodKey(int method);

// Page background, plot fill, target, grid and ticks, text, total sum and
// cursor, then three more curve colours: dark lines on a light page.
GraphColors DefaultGraphColors();
// "#RRGGBB" (either case); nothing for any other text.
std::optional<COLORREF> ParseColorText(std::string_view text);
std::string ColorText(COLORREF color);

// The FRF file of path index p (0-based) and response number r (1-based).
std::string FrfFileName(const std::string& dataPath, const std::string& testName, const std::string& testNo,
                        int pathIndex, int responseNumber);

// The command line's language wins over the project's; English by default.
bool ChooseEnglish(std::optional<bool> commandLine, std::optional<bool> project);

// Fills the host fields the module reads. Call only while no analysis
// document is open: the module reads the counts again when it closes one.
void ApplyProject(const ProjectSettings& project, CHostApp& app);
