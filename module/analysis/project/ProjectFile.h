// The project file (project.json): which test to analyse, its paths and
// response points, which FRFs exist, the language, the graph colours and
// how the forces are identified. Plain C++: the host, the tools and the
// tests read and write it without a window.
#pragma once

#include "analysis/project/ProjectPalette.h"
#include "compute/Inversion.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The keys of project.json, for every program that reads or writes it.
namespace ProjectKey {
inline constexpr const char* kDataPath = "data_path";
inline constexpr const char* kTestName = "test_name";
inline constexpr const char* kTestNo = "test_no";
inline constexpr const char* kLanguage = "language";
inline constexpr const char* kPaths = "paths";
inline constexpr const char* kResponses = "responses";
inline constexpr const char* kFrfAvailable = "frf_available";
inline constexpr const char* kColors = "colors";
inline constexpr const char* kResponseDofs = "response_dofs";
inline constexpr const char* kPathDofs = "path_dofs";
inline constexpr const char* kFrfBandHz = "frf_band_hz";
inline constexpr const char* kInversion = "inversion";
inline constexpr const char* kValidationResponses = "validation_responses";
inline constexpr const char* kPathColors = "path_colors";
inline constexpr const char* kPalette = "palette";
inline constexpr const char* kResponseWeighting = "response_weighting";
inline constexpr const char* kMinCoherence = "min_coherence";
// Of "inversion": the method and each method's parameter.
inline constexpr const char* kMethod = "method";
inline constexpr const char* kAlpha = "alpha";
inline constexpr const char* kThreshold = "threshold";
} // namespace ProjectKey

// The limits of a project, as the module holds its tables.
constexpr int kProjectMaxPaths = 50;
constexpr int kProjectMaxResponses = 50;
constexpr int kProjectGraphColorCount = 9;
constexpr int kProjectMaxPathColors = kProjectMaxPaths;


using GraphColors = std::array<ProjectColor, kProjectGraphColorCount>;


// The colours of paths and components: the project's "path_colors" (1 to
// kProjectMaxPathColors of them) and, with "palette": "classic", the
// classic series colours instead.
struct PathColors {
    std::vector<ProjectColor> colors;
    bool classic = false;
    bool operator==(const PathColors&) const = default;
};
// The distinct palette of kProjectDefaultPathColors.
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
    // How the forces are identified, and the response numbers held out of
    // the identification, ascending.
    TpaInversion inversion;
    std::vector<int> validationResponses;
    // How the responses are weighted in the identification; Given: one
    // weight per response, response number r at [r - 1].
    TpaWeighting responseWeighting = TpaWeighting::None;
    std::vector<double> responseWeights;
    // FRFs of a lower coherence are left out of the identification line by
    // line; 0 leaves none out.
    double minCoherence = 0.0;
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
std::string SaveInversionSettings(const std::string& path, const TpaInversion& inversion,
                                  const std::vector<int>& validationResponses, bool englishMessages);

// Page background, plot fill, target, grid and ticks, text, total sum and
// cursor, then three more curve colours: dark lines on a light page.
GraphColors DefaultGraphColors();
// "#RRGGBB" (either case); nothing for any other text.
std::optional<ProjectColor> ParseColorText(std::string_view text);
std::string ColorText(ProjectColor color);

// The command line's language wins over the project's; English by default.
bool ChooseEnglish(std::optional<bool> commandLine, std::optional<bool> project);

// The one warning of the project's unknown keys, naming the file and each
// key; empty when it has none.
std::string UnknownKeysWarning(const ProjectSettings& project, bool english);
