// The project file (project.json): which test to analyse, its paths and
// response points, which FRFs exist, the language and the graph colours.
// Reading it needs no window, so it is tested on its own.
#pragma once

#include "shell/HostApp.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using GraphColors = std::array<COLORREF, kGraphColorCount>;

// The colours of paths and components: the project's "path_colors" (1 to
// kMaxPathColors of them) and, with "palette": "classic", the classic
// series colours instead.
struct PathColors {
    std::vector<COLORREF> colors;
    bool classic = false;
    bool operator==(const PathColors&) const = default;
};
// The distinct palette of kDefaultPathColors.
PathColors DefaultPathColors();

// A measurement degree of freedom as universal files name it: node and
// direction (0 scalar, ±1..±3 X, Y, Z, ±4..±6 RX, RY, RZ).
struct MeasurementDof {
    int node = 0;
    int direction = 0;
    bool operator==(const MeasurementDof&) const = default;
};

// What the FRFs were measured over, where an import recorded it.
struct FrequencyBand {
    double firstHz = 0.0;
    double lastHz = 0.0;
};

struct ProjectSettings {
    std::string projectFile; // as given, for messages
    std::string dataPath;    // absolute, no trailing separator
    std::string testName;
    std::string testNo;
    std::optional<bool> english;                 // the project's "language", when it names one
    std::vector<std::string> paths;              // excitation paths, path number p + 1 at [p]
    std::vector<std::string> responses;          // response points, response number r at [r - 1]
    std::vector<std::vector<bool>> frfAvailable; // [path][response number - 1]
    std::vector<MeasurementDof> responseDofs;    // empty, or one per response
    std::vector<MeasurementDof> pathDofs;        // empty, or one per path
    std::optional<FrequencyBand> frfBand;
    GraphColors colors{};
    PathColors pathColors = DefaultPathColors();
    // How the forces are identified (the host's m_nInversionMethod codes:
    // 0 exact, 1 Tikhonov with alpha, 2 truncated SVD with tau) and the
    // response numbers held out of the identification, ascending.
    int inversionMethod = 0;
    double inversionParameter = 0.0;
    std::vector<int> validationResponses;
    // Keys this program does not know, in the order of the file: ignored,
    // and kept by every save.
    std::vector<std::string> unknownKeys;
};

struct ProjectLoadResult {
    std::optional<ProjectSettings> settings;
    std::string error; // when settings is empty: names the file and what is wrong
};

// Reads and checks a project file; messages in the given language.
ProjectLoadResult LoadProjectFile(const std::string& path, bool englishMessages);

// Writes the colours as the project's "colors" (and, when given, the path
// colours as its "path_colors" and "palette"), every other entry kept: only
// the values that change are written anew, the rest of the text (the keys'
// order and layout, keys this program does not know) stays as it was. The
// file is written whole or not at all, the old file kept on failure.
// Returns why it failed, naming the file; empty on success.
std::string SaveProjectColors(const std::string& path, const GraphColors& colors, bool englishMessages,
                              const std::optional<PathColors>& pathColors = std::nullopt);
// Writes the inversion settings as the project's "inversion" and
// "validation_responses" (left out when none is held out), every other
// entry kept, as SaveProjectColors writes. Returns why it failed, naming
// the file; empty on success.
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

// The one warning of the project's unknown keys, naming the file and each
// key; empty when it has none.
std::string UnknownKeysWarning(const ProjectSettings& project, bool english);

// The host fields of the path colours (the first kMaxPathColors of them;
// none gives the default palette's), and the path colours of those fields.
void ApplyPathColors(const PathColors& colors, CHostApp& app);
PathColors PathColorsOf(const CHostApp& app);

// Fills the host fields the module reads. Call only while no analysis
// document is open: the module reads the counts again when it closes one.
void ApplyProject(const ProjectSettings& project, CHostApp& app);
