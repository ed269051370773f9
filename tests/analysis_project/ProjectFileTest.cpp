/*
 * Checks how a project's JSON file is read, refused and saved back, by writing real files into a
 * temporary folder and calling the loader and the two savers on them. Many tests start from one
 * valid set of keys, replace or drop a few, and let the fixture write the text and load it. A load
 * gives either settings or an error text, so the tests check for settings before they read a
 * field. Tables of cases cover the refusals, the layout a save has to keep and the saves that
 * cannot succeed. Colour texts and the choice of language are tested without a file.
 */
#include "analysis/project/ProjectFile.h"

#include "../support/FaultInjection.h"
#include "../support/PlantedTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The parent folders are made first, since an ofstream does not create them. Binary mode keeps the
// bytes as given, and the unnamed stream closes at the end of the statement, so a load that
// follows sees the whole text.
void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Two paths, three responses, data in "data" beside the project file.
const std::map<std::string, std::string> kValidKeys = {
    {"data_path", R"("data")"},
    {"test_name", R"("Car01")"},
    {"test_no", R"("1")"},
    {"language", R"("english")"},
    {"paths", R"(["Engine mount left", "Engine mount right"])"},
    {"responses", R"(["Driver ear", "Passenger ear", "Rear seat"])"},
    {"frf_available", R"("auto")"},
};

// The valid project with some keys replaced (raw JSON values) or, for an
// empty value, removed.
std::string ProjectJson(const std::map<std::string, std::string>& edits = {})
{
    // The edits go into a copy, so one test's changes do not reach the next one through the shared
    // map.
    std::map<std::string, std::string> keys = kValidKeys;
    for (const auto& [key, value] : edits)
        if (value.empty())
            keys.erase(key);
        else
            keys[key] = value;
    // The map is sorted, so the keys come out in alphabetical order, whatever order the edits had.
    // The size is above 1 once a key follows the brace, which is when a comma is needed. Values
    // are pasted in unquoted, so an edit can also bring in broken JSON or a second key.
    std::string json = "{";
    for (const auto& [key, value] : keys)
        json += (json.size() > 1 ? ", \"" : "\"") + key + "\": " + value;
    return json + "}";
}

// Makes a JSON list of that many different names: Names(2) gives ["n0", "n1"]. It is used to go
// one past the limit of 50 entries.
std::string Names(int count)
{
    std::string list = "[";
    for (int i = 0; i < count; ++i)
        list += (i ? ", \"n" : "\"n") + std::to_string(i) + "\"";
    return list + "]";
}

// A fresh folder, removed with everything in it.
class TempFolder {
public:
    // If mkdtemp fails, the path stays empty and isValid() is false. A constructor cannot use
    // ASSERT to stop the test, so the user of the folder has to ask.
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "kovu-project-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program. An empty path means that no folder was made, so nothing is removed.
    ~TempFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            fs::remove_all(m_path, error);
    }
    // A copy would own the same folder, and the first of the two to go would delete it under the
    // other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    bool isValid() const { return !m_path.empty(); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Gives each test a folder with an empty "data" in it. The folder is a member, so it goes with the
// fixture, also when a test stops early at an ASSERT.
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_root = m_tmp.path();
        // The valid keys name "data" as the data path, and a data folder that does not exist is
        // refused, so without this even the unchanged project would not load.
        fs::create_directories(m_root / "data");
    }
    // Writes project.json and reads it back.
    ProjectLoadResult Load(const std::string& content, bool english = true)
    {
        // The text always goes through a file, so the loader's own opening, size check and
        // decoding are tested along with the keys.
        WriteFile(ProjectPath(), content);
        return LoadProjectFile(ProjectPath().string(), english);
    }
    fs::path ProjectPath() const { return m_root / "project.json"; }

    TempFolder m_tmp;
    fs::path m_root;
};

// One text that must be refused. The expected part is a fragment, so a case fixes the words that
// matter and leaves the rest of the message open.
struct BadProjectCase {
    const char* name;
    std::string content;
    const char* expected; // fragment of the message after the file name
};

// gtest finds this by the type of its argument and prints the name instead of the whole struct,
// whose content may be 2 MiB long.
void PrintTo(const BadProjectCase& c, std::ostream* os) { *os << c.name; }

// Combines the folder fixture with a parameter, so that each case is a test of its own with its
// own folder and one failure does not hide the others.
class BadProjectFileTest : public ProjectFileTest, public ::testing::WithParamInterface<BadProjectCase> {};

TEST_P(BadProjectFileTest, NamesTheFileAndTheProblem)
{
    const BadProjectCase& c = GetParam();
    const ProjectLoadResult result = Load(c.content);
    // The error is looked at only when the load gave no settings, so a case that loads by mistake
    // stops here.
    ASSERT_FALSE(result.settings) << c.name;
    // The file name must stand at the very start: rfind with position 0 looks nowhere else.
    EXPECT_EQ(result.error.rfind(ProjectPath().string() + ": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
}

// Messages count entries, rows and colours from 1: in [[0, 1, 2], [1, 1, 1]] the 2 is entry 3 of
// row 1. The sizes in them come from the valid project, 2 paths and 3 responses, so a change to
// its lists changes the expected texts. 1025 lists inside the object are too deep, while 1023 are
// read in a test further down.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadProjectFileTest,
    ::testing::Values(
        BadProjectCase{"empty", "  \n", "the file is empty"},
        BadProjectCase{"not JSON", "{\"data_path\": ", "not valid JSON"},
        BadProjectCase{"not UTF-8", "{\"test_name\": \"\xff\xfe\"}", "not valid JSON"},
        BadProjectCase{"array", "[1, 2]", "must be a JSON object"},
        BadProjectCase{"no data path", ProjectJson({{"data_path", ""}}), "missing required key \"data_path\""},
        BadProjectCase{"no test name", ProjectJson({{"test_name", ""}}), "missing required key \"test_name\""},
        BadProjectCase{"no test number", ProjectJson({{"test_no", ""}}), "missing required key \"test_no\""},
        BadProjectCase{"no paths", ProjectJson({{"paths", ""}}), "missing required key \"paths\""},
        BadProjectCase{"no responses", ProjectJson({{"responses", ""}}), "missing required key \"responses\""},
        BadProjectCase{"test name a number", ProjectJson({{"test_name", "12"}}), "\"test_name\" must be a text"},
        BadProjectCase{"empty test number", ProjectJson({{"test_no", R"("")"}}), "\"test_no\" must not be empty"},
        BadProjectCase{"slash in test name", ProjectJson({{"test_name", R"("a/b")"}}), "must not contain \"/\""},
        BadProjectCase{"control character", ProjectJson({{"paths", R"(["a\tb"])"}}), "contains a control character"},
        BadProjectCase{"paths not a list", ProjectJson({{"paths", R"("Engine")"}}), "\"paths\" must be a list"},
        BadProjectCase{"path not a text", ProjectJson({{"paths", R"(["a", 2])"}}),
                       "entry 2 of \"paths\" must be a text"},
        BadProjectCase{"51 paths", ProjectJson({{"paths", Names(51)}, {"frf_available", ""}}),
                       "\"paths\" has 51 entries; at most 50"},
        BadProjectCase{"51 responses", ProjectJson({{"responses", Names(51)}, {"frf_available", ""}}),
                       "\"responses\" has 51 entries; at most 50"},
        BadProjectCase{"language", ProjectJson({{"language", R"("french")"}}),
                       "\"language\" must be \"english\" or \"chinese\""},
        BadProjectCase{"missing data folder", ProjectJson({{"data_path", R"("nowhere")"}}), "nowhere\" does not exist"},
        BadProjectCase{"frf text", ProjectJson({{"frf_available", R"("yes")"}}), "must be \"auto\" or a list"},
        BadProjectCase{"frf rows", ProjectJson({{"frf_available", "[[1, 1, 1]]"}}),
                       "has 1 rows, one per path is needed (2 paths)"},
        BadProjectCase{"frf row length", ProjectJson({{"frf_available", "[[1, 1, 1], [1, 0]]"}}),
                       "row 2 of \"frf_available\" must hold one 0 or 1 per response (3 responses)"},
        BadProjectCase{"frf row not a list", ProjectJson({{"frf_available", "[[1, 1, 1], 1]"}}), "row 2"},
        BadProjectCase{"frf entry", ProjectJson({{"frf_available", "[[0, 1, 2], [1, 1, 1]]"}}),
                       "entry 3 of row 1 of \"frf_available\" must be 0 or 1"},
        BadProjectCase{"eight colours", ProjectJson({{"colors", R"(["#000000","#000000","#000000","#000000",
                       "#000000","#000000","#000000","#000000"])"}}),
                       "\"colors\" must be a list of 9 colours"},
        BadProjectCase{"bad colour", ProjectJson({{"colors", R"(["#000000","#000000","#000000","#12345G",
                       "#000000","#000000","#000000","#000000","#000000"])"}}),
                       "colour 4 of \"colors\""},
        BadProjectCase{"colour name", ProjectJson({{"colors", R"(["red","#000000","#000000","#000000",
                       "#000000","#000000","#000000","#000000","#000000"])"}}),
                       "colour 1 of \"colors\""},
        BadProjectCase{"response dofs not a list", ProjectJson({{"response_dofs", R"("12+Z")"}}),
                       "\"response_dofs\" must be a list of 3 pairs [node, direction], one per response"},
        BadProjectCase{"response dofs short", ProjectJson({{"response_dofs", "[[1, 3], [2, 3]]"}}),
                       "\"response_dofs\" must be a list of 3 pairs"},
        BadProjectCase{"response dofs long", ProjectJson({{"response_dofs", "[[1, 3], [2, 3], [3, 3], [4, 3]]"}}),
                       "\"response_dofs\" must be a list of 3 pairs"},
        BadProjectCase{"path dofs short", ProjectJson({{"path_dofs", "[[1, 3]]"}}),
                       "\"path_dofs\" must be a list of 2 pairs [node, direction], one per path"},
        BadProjectCase{"dof not a pair", ProjectJson({{"path_dofs", "[[1, 3], 7]"}}),
                       "entry 2 of \"path_dofs\" must be [node, direction]"},
        BadProjectCase{"dof of three", ProjectJson({{"path_dofs", "[[1, 3, 0], [2, 3]]"}}),
                       "entry 1 of \"path_dofs\" must be [node, direction]"},
        BadProjectCase{"dof of one", ProjectJson({{"path_dofs", "[[1], [2, 3]]"}}), "entry 1 of \"path_dofs\""},
        BadProjectCase{"dof node a text", ProjectJson({{"response_dofs", R"([[1, 3], ["2", 3], [3, 3]])"}}),
                       "entry 2 of \"response_dofs\" must be [node, direction]"},
        BadProjectCase{"dof node a fraction", ProjectJson({{"response_dofs", "[[1, 3], [2, 3], [3.5, 3]]"}}),
                       "entry 3 of \"response_dofs\""},
        BadProjectCase{"dof node negative", ProjectJson({{"response_dofs", "[[-1, 3], [2, 3], [3, 3]]"}}),
                       "entry 1 of \"response_dofs\""},
        BadProjectCase{"dof node too large", ProjectJson({{"response_dofs", "[[1, 3], [2, 3], [3e10, 3]]"}}),
                       "entry 3 of \"response_dofs\""},
        BadProjectCase{"dof direction 7", ProjectJson({{"path_dofs", "[[1, 3], [2, 7]]"}}), "entry 2 of \"path_dofs\""},
        BadProjectCase{"dof direction -7", ProjectJson({{"path_dofs", "[[1, -7], [2, 3]]"}}),
                       "entry 1 of \"path_dofs\""},
        BadProjectCase{"dof direction a flag", ProjectJson({{"path_dofs", "[[1, true], [2, 3]]"}}),
                       "entry 1 of \"path_dofs\""},
        BadProjectCase{"band not a list", ProjectJson({{"frf_band_hz", "100"}}),
                       "\"frf_band_hz\" must be [first, last] in Hz"},
        BadProjectCase{"band of one", ProjectJson({{"frf_band_hz", "[100]"}}), "\"frf_band_hz\" must be"},
        BadProjectCase{"band of texts", ProjectJson({{"frf_band_hz", R"(["0", "2000"])"}}), "\"frf_band_hz\" must be"},
        BadProjectCase{"band reversed", ProjectJson({{"frf_band_hz", "[2000, 100]"}}), "\"frf_band_hz\" must be"},
        BadProjectCase{"band negative", ProjectJson({{"frf_band_hz", "[-5, 100]"}}), "\"frf_band_hz\" must be"},
        BadProjectCase{"too large", std::string(2 << 20, ' '), "too large for a project file"},
        // What JSON itself does not allow, and what no project file holds.
        BadProjectCase{"comment", "// note\n" + ProjectJson(), "not valid JSON"},
        BadProjectCase{"trailing comma", "{\"data_path\": \"data\",}", "not valid JSON"},
        BadProjectCase{"NaN", ProjectJson({{"frf_band_hz", "[0, NaN]"}}), "not valid JSON"},
        BadProjectCase{"number too large", ProjectJson({{"frf_band_hz", "[0, 1e400]"}}), "not valid JSON"},
        BadProjectCase{"too deeply nested", ProjectJson({{"x", std::string(1025, '[') + std::string(1025, ']')}}),
                       "not valid JSON (too deeply nested document at byte "},
        BadProjectCase{"text after the object", ProjectJson() + " {}", "not valid JSON"},
        BadProjectCase{"a number", "12", "must be a JSON object"}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in a test name, and two cases of a
        // suite may not share one. Names must therefore differ after the replacement too: "dof
        // direction 7" and "dof direction -7" become dof_direction_7 and dof_direction__7.
        std::string name = info.param.name;
        // isalnum is defined only for the values of an unsigned char and EOF, so a char that may
        // be negative is cast first.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Runs the same test body under another prefix, so a name here cannot clash with one in the list
// above. Each method takes its own parameter only: "alpha" for tikhonov, "threshold" for tsvd and
// none for exact. The threshold may be 0 but not 1. Held-out responses are numbers from 1 to 3, as
// the valid project has three. A weight of 1e400 does not fit a double, so it is refused as JSON
// before the rule for weights is reached.
INSTANTIATE_TEST_SUITE_P(
    Inversion, BadProjectFileTest,
    ::testing::Values(
        BadProjectCase{"inversion not an object", ProjectJson({{"inversion", R"("tikhonov")"}}),
                       "\"inversion\" must be an object"},
        BadProjectCase{"unknown method", ProjectJson({{"inversion", R"({"method": "ridge"})"}}),
                       "\"method\" must be \"exact\", \"tikhonov\" or \"tsvd\""},
        BadProjectCase{"method not a text", ProjectJson({{"inversion", R"({"method": 1})"}}), "\"method\" must be"},
        BadProjectCase{"no method", ProjectJson({{"inversion", R"({"alpha": 0.1})"}}), "\"method\" must be"},
        BadProjectCase{"missing alpha", ProjectJson({{"inversion", R"({"method": "tikhonov"})"}}),
                       "\"alpha\" is missing"},
        BadProjectCase{"negative alpha", ProjectJson({{"inversion", R"({"method": "tikhonov", "alpha": -0.1})"}}),
                       "\"alpha\" must be a number of 0 or more"},
        BadProjectCase{"alpha a text", ProjectJson({{"inversion", R"({"method": "tikhonov", "alpha": "0.1"})"}}),
                       "\"alpha\" must be a number"},
        BadProjectCase{"missing threshold", ProjectJson({{"inversion", R"({"method": "tsvd"})"}}),
                       "\"threshold\" is missing"},
        BadProjectCase{"threshold one", ProjectJson({{"inversion", R"({"method": "tsvd", "threshold": 1})"}}),
                       "\"threshold\" must be a number from 0 up to (not including) 1"},
        BadProjectCase{"negative threshold", ProjectJson({{"inversion", R"({"method": "tsvd", "threshold": -1e-3})"}}),
                       "\"threshold\" must be a number from 0"},
        BadProjectCase{"parameter of another method",
                       ProjectJson({{"inversion", R"({"method": "tsvd", "threshold": 0.1, "alpha": 1})"}}),
                       "unknown key \"alpha\" for the method \"tsvd\""},
        BadProjectCase{"parameter for exact", ProjectJson({{"inversion", R"({"method": "exact", "alpha": 1})"}}),
                       "unknown key \"alpha\""},
        BadProjectCase{"validation not a list", ProjectJson({{"validation_responses", "2"}}),
                       "\"validation_responses\" must be a list of response numbers"},
        BadProjectCase{"validation text", ProjectJson({{"validation_responses", R"(["2"])"}}),
                       "entry 1 of \"validation_responses\" must be a response number from 1 to 3"},
        BadProjectCase{"validation fraction", ProjectJson({{"validation_responses", "[1, 2.5]"}}),
                       "entry 2 of \"validation_responses\""},
        BadProjectCase{"validation zero", ProjectJson({{"validation_responses", "[0]"}}),
                       "must be a response number from 1 to 3"},
        BadProjectCase{"validation past the list", ProjectJson({{"validation_responses", "[4]"}}),
                       "must be a response number from 1 to 3"},
        BadProjectCase{"unknown alpha rule", ProjectJson({{"inversion", R"({"method": "tikhonov", "alpha": "gvc"})"}}),
                       "\"alpha\" must be a number of 0 or more, \"gcv\" or \"lcurve\", not \"gvc\""},
        BadProjectCase{"alpha rule for tsvd", ProjectJson({{"inversion", R"({"method": "tsvd", "threshold": "gcv"})"}}),
                       "\"threshold\" must be a number from 0"},
        BadProjectCase{"unknown weighting", ProjectJson({{"response_weighting", R"("unit")"}}),
                       "\"response_weighting\" must be \"none\", \"rms\" or a list of 3 weights"},
        BadProjectCase{"weighting a number", ProjectJson({{"response_weighting", "2"}}),
                       "\"response_weighting\" must be"},
        BadProjectCase{"too few weights", ProjectJson({{"response_weighting", "[1, 2]"}}),
                       "a list of 3 weights, one per response"},
        BadProjectCase{"too many weights", ProjectJson({{"response_weighting", "[1, 2, 3, 4]"}}),
                       "a list of 3 weights, one per response"},
        BadProjectCase{"zero weight", ProjectJson({{"response_weighting", "[1, 0, 3]"}}),
                       "entry 2 of \"response_weighting\" must be a finite number greater than 0"},
        BadProjectCase{"negative weight", ProjectJson({{"response_weighting", "[-1, 2, 3]"}}),
                       "entry 1 of \"response_weighting\""},
        BadProjectCase{"weight a text", ProjectJson({{"response_weighting", R"([1, 2, "3"])"}}),
                       "entry 3 of \"response_weighting\""},
        BadProjectCase{"infinite weight", ProjectJson({{"response_weighting", "[1, 2, 1e400]"}}), "not valid JSON"},
        BadProjectCase{"coherence above 1", ProjectJson({{"min_coherence", "1.5"}}),
                       "\"min_coherence\" must be a number from 0 to 1"},
        BadProjectCase{"coherence negative", ProjectJson({{"min_coherence", "-0.1"}}), "\"min_coherence\" must be"},
        BadProjectCase{"coherence a text", ProjectJson({{"min_coherence", R"("0.5")"}}), "\"min_coherence\" must be"}),
    [](const auto& info) {
        // The same replacement as for the first list: "alpha a text" becomes alpha_a_text.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(ProjectFileTest, InversionSettingsAreRead)
{
    // Without the key the method is exact and no response is held out, so project files that have
    // no "inversion" load as before.
    const ProjectLoadResult none = Load(ProjectJson());
    ASSERT_TRUE(none.settings);
    EXPECT_EQ(none.settings->inversion.method, TpaInversionMethod::Exact);
    EXPECT_TRUE(none.settings->validationResponses.empty());
    // The held-out list is given unsorted and with a repeat; it comes back sorted with each number
    // once, so [3, 1, 3] reads as {1, 3}.
    const ProjectLoadResult tsvd = Load(ProjectJson(
        {{"inversion", R"({"method": "tsvd", "threshold": 0.25})"}, {"validation_responses", "[3, 1, 3]"}}));
    ASSERT_TRUE(tsvd.settings) << tsvd.error;
    EXPECT_EQ(tsvd.settings->inversion.method, TpaInversionMethod::Tsvd);
    EXPECT_EQ(tsvd.settings->inversion.parameter, 0.25);
    EXPECT_EQ(tsvd.settings->validationResponses, (std::vector<int>{1, 3}));
    // An alpha of 0 is the lowest value allowed. Any number given for alpha means the fixed rule,
    // in contrast to the names "gcv" and "lcurve".
    const ProjectLoadResult tikhonov = Load(ProjectJson({{"inversion", R"({"method": "tikhonov", "alpha": 0})"}}));
    ASSERT_TRUE(tikhonov.settings) << tikhonov.error;
    EXPECT_EQ(tikhonov.settings->inversion.method, TpaInversionMethod::Tikhonov);
    EXPECT_EQ(tikhonov.settings->inversion.alphaRule, TpaAlphaRule::Fixed);
    // The weighting and the coherence limit are not in the text, so these two lines check their
    // defaults.
    EXPECT_EQ(tikhonov.settings->responseWeighting, TpaWeighting::None);
    EXPECT_EQ(tikhonov.settings->minCoherence, 0.0);
}

TEST_F(ProjectFileTest, WeightingAlphaRuleAndCoherenceAreRead)
{
    // The alpha is kept as JSON text with its quotes, because it is pasted straight into the
    // object below.
    struct Case {
        const char* alpha;
        TpaAlphaRule rule;
    };
    for (const Case& c : {Case{R"("gcv")", TpaAlphaRule::Gcv}, Case{R"("lcurve")", TpaAlphaRule::LCurve}}) {
        const ProjectLoadResult read =
            Load(ProjectJson({{"inversion", std::string(R"({"method": "tikhonov", "alpha": )") + c.alpha + "}"}}));
        ASSERT_TRUE(read.settings) << read.error;
        EXPECT_EQ(read.settings->inversion.alphaRule, c.rule) << c.alpha;
        // Both rules choose alpha anew for each line, so no single number belongs to them.
        EXPECT_TRUE(read.settings->inversion.AlphaPerLine());
    }
    const ProjectLoadResult rms = Load(ProjectJson({{"response_weighting", R"("rms")"}, {"min_coherence", "0.8"}}));
    ASSERT_TRUE(rms.settings) << rms.error;
    EXPECT_EQ(rms.settings->responseWeighting, TpaWeighting::Rms);
    EXPECT_EQ(rms.settings->minCoherence, 0.8);
    // A list selects the given weighting and supplies its numbers at once; 2e3 is read as 2000.
    const ProjectLoadResult given = Load(ProjectJson({{"response_weighting", "[1, 0.5, 2e3]"}}));
    ASSERT_TRUE(given.settings) << given.error;
    EXPECT_EQ(given.settings->responseWeighting, TpaWeighting::Given);
    EXPECT_EQ(given.settings->responseWeights, (std::vector<double>{1, 0.5, 2e3}));
    // 1 is the highest coherence limit allowed. The text "none" has the same effect as leaving the
    // key out, and no weights are kept.
    const ProjectLoadResult none = Load(ProjectJson({{"response_weighting", R"("none")"}, {"min_coherence", "1"}}));
    ASSERT_TRUE(none.settings) << none.error;
    EXPECT_EQ(none.settings->responseWeighting, TpaWeighting::None);
    EXPECT_TRUE(none.settings->responseWeights.empty());
    EXPECT_EQ(none.settings->minCoherence, 1.0);
}

// The weighting and the coherence limit are no inversion settings: a save
// keeps them; an alpha chosen per line is written as its rule.
TEST_F(ProjectFileTest, InversionSettingsSaveKeepsWeightingAndCoherence)
{
    // The text is only written here, not loaded, since the saver works on the file and not on
    // settings already read.
    WriteFile(ProjectPath(), ProjectJson({{"response_weighting", "[1, 2, 3]"}, {"min_coherence", "0.7"}}));
    // The 0.0 is only a place holder: with a rule for alpha the file gets the rule's name and not
    // this number.
    const TpaInversion gcv{TpaInversionMethod::Tikhonov, 0.0, TpaAlphaRule::Gcv};
    ASSERT_EQ(SaveInversionSettings(ProjectPath().string(), gcv, {}, true), "");
    const ProjectLoadResult read = LoadProjectFile(ProjectPath().string(), true);
    ASSERT_TRUE(read.settings) << read.error;
    EXPECT_EQ(read.settings->inversion, gcv);
    EXPECT_EQ(read.settings->responseWeights, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(read.settings->minCoherence, 0.7);
    // Whatever the save wrote must be keys the loader knows, or they would turn up here.
    EXPECT_TRUE(read.settings->unknownKeys.empty());
}

// Responses 1 and 2 have sample files, so the module loads those two.
TEST_F(ProjectFileTest, HoldingOutEveryLoadedResponseIsRefused)
{
    // Empty files are enough, because only their presence counts at this point. The name is the
    // test name, the test number and the response: "Car01", "1" and 2 give Car011#R2.sts.
    for (int n : {1, 2})
        WriteFile(m_root / "data" / ("Car011#R" + std::to_string(n) + ".sts"), "");
    // The order in the list does not matter: 2 and 1 are both of the loaded responses, so nothing
    // would be left to compute from. The rule needs loaded responses: InversionSettingsAreRead
    // holds out 1 and 3 with no sample files at all, and is read.
    const ProjectLoadResult all = Load(ProjectJson({{"validation_responses", "[2, 1]"}}));
    ASSERT_FALSE(all.settings);
    EXPECT_NE(all.error.find("\"validation_responses\" holds out every loaded response (2)"), std::string::npos)
        << all.error;
    const ProjectLoadResult chinese = Load(ProjectJson({{"validation_responses", "[1, 2]"}}), false);
    EXPECT_NE(chinese.error.find("留出了所有已载入的响应点"), std::string::npos) << chinese.error;
    // Response 3 is not loaded: holding out 1 leaves 2.
    EXPECT_TRUE(Load(ProjectJson({{"validation_responses", "[1, 3]"}})).settings);
}

// Saves twice over the same file, first setting both keys and then taking them back, and loads
// after each save to see what a later start of the program would get.
TEST_F(ProjectFileTest, InversionSettingsAreWrittenBackKeepingTheOtherKeys)
{
    // The file already holds out response 2, so the first save has to replace a value and not only
    // add one.
    WriteFile(ProjectPath(), ProjectJson({{"validation_responses", "[2]"}}));
    ASSERT_EQ(SaveInversionSettings(ProjectPath().string(), {TpaInversionMethod::Tikhonov, 0.125}, {1, 3}, true), "");
    ProjectLoadResult read = LoadProjectFile(ProjectPath().string(), true);
    ASSERT_TRUE(read.settings) << read.error;
    EXPECT_EQ(read.settings->inversion.method, TpaInversionMethod::Tikhonov);
    EXPECT_EQ(read.settings->inversion.parameter, 0.125);
    EXPECT_EQ(read.settings->validationResponses, (std::vector<int>{1, 3}));
    // These keys were not handed to the saver, so they can only have come through from the old
    // text.
    EXPECT_EQ(read.settings->paths.size(), 2u);
    EXPECT_EQ(read.settings->testName, "Car01");
    // A default inversion is the exact method. With an empty list, the held-out responses from the
    // first save must be gone as well.
    ASSERT_EQ(SaveInversionSettings(ProjectPath().string(), {}, {}, true), "");
    read = LoadProjectFile(ProjectPath().string(), true);
    ASSERT_TRUE(read.settings) << read.error;
    EXPECT_EQ(read.settings->inversion.method, TpaInversionMethod::Exact);
    EXPECT_TRUE(read.settings->validationResponses.empty());
    // A file that is not there cannot be saved into, because the other keys would be missing; the
    // message names it.
    EXPECT_NE(SaveInversionSettings((m_root / "none.json").string(), {}, {}, true).find("none.json"),
              std::string::npos);
}

// Keys the program does not know (a note, a misspelt optional key) are
// ignored and told in one warning that names each, in the file's order.
TEST_F(ProjectFileTest, UnknownKeysAreIgnoredAndToldInOneWarning)
{
    const std::string file = ProjectPath().string();
    // An unknown key is no reason to refuse: the settings are there and the key is only noted
    // beside them.
    const ProjectLoadResult one = Load(ProjectJson({{"comment", R"("re-measured")"}}));
    ASSERT_TRUE(one.settings) << one.error;
    EXPECT_EQ(one.settings->unknownKeys, std::vector<std::string>{"comment"});
    EXPECT_EQ(UnknownKeysWarning(*one.settings, true),
              file + ": the key \"comment\" is not one this program knows: it is ignored, and kept in the file");
    EXPECT_EQ(UnknownKeysWarning(*one.settings, false), file + ": 本程序不认识键 \"comment\": 已忽略, 并保留在文件中");

    // The text is written out here because ProjectJson sorts its keys and cannot repeat one.
    // "zeta" stands in it twice but is named once, at its first place, ahead of "colours".
    const ProjectLoadResult two =
        Load(R"({"zeta": 1, "data_path": "data", "test_name": "Car01", "test_no": "1", "colours": [],
                 "paths": ["Mount"], "responses": ["Ear"], "zeta": 2})");
    ASSERT_TRUE(two.settings) << two.error;
    EXPECT_EQ(two.settings->unknownKeys, (std::vector<std::string>{"zeta", "colours"}));
    EXPECT_EQ(UnknownKeysWarning(*two.settings, true),
              file + ": the keys \"zeta\", \"colours\" are not ones this program knows: they are ignored, and kept in "
                     "the file");
    EXPECT_EQ(two.settings->colors, DefaultGraphColors()) << "a misspelt key is ignored, its value too";

    const ProjectLoadResult none = Load(ProjectJson());
    ASSERT_TRUE(none.settings) << none.error;
    EXPECT_TRUE(none.settings->unknownKeys.empty());
    // With nothing unknown there is no warning to show, so the caller gets an empty text.
    EXPECT_EQ(UnknownKeysWarning(*none.settings, true), "");
}

// A project file as a person lays it out: keys in an order of their own, a
// table over several lines, keys of other tools, numbers as they wrote them.
const std::string kLaidOutProject = R"({
  "comment": "measured 3 May; mount 2 re-glued",
  "test_name": "Car01",
  "data_path":   "data",
  "test_no": "1",
  "paths": ["Engine mount left", "Engine mount right"],
  "responses": ["Driver ear", "Passenger ear", "Rear seat"],
  "frf_available": [
    [1, 1, 0],
    [1, 0, 1]
  ],
  "x-viewer": {"zoom": 1.50, "tags": [ "a" , "b" ]},
  "language": "english"
}
)";

// The laid-out project with each `at` replaced by its `with`.
std::string LaidOutWith(const std::vector<std::pair<std::string, std::string>>& edits)
{
    // The work is done on a copy, so each case starts from the same layout.
    std::string text = kLaidOutProject;
    // The edits run one after the other on the text already changed, and each replaces only the
    // first match. A pattern that also occurs earlier, or in text an edit before it put in, would
    // hit the wrong place.
    for (const auto& [at, with] : edits) {
        const size_t place = text.find(at);
        // The function returns a string, so it cannot use ASSERT; the check reports the missing
        // pattern and the test below it keeps npos out of replace(), which would throw.
        EXPECT_NE(place, std::string::npos) << at;
        if (place != std::string::npos)
            text.replace(place, at.size(), with);
    }
    return text;
}

// A text, the save run on it and the exact text expected afterwards. The save is a plain function
// pointer, so each saver below brings its own fixed arguments.
struct SaveCase {
    const char* name;
    std::string before;
    std::string (*save)(const std::string& path);
    std::string after; // the whole text the save leaves
};

// Prints the case by name, since the texts before and after would fill the output.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// Sets both keys: the method with alpha 0.1, and response 2 held out.
std::string SaveTikhonov(const std::string& path)
{
    return SaveInversionSettings(path, {TpaInversionMethod::Tikhonov, 0.1}, {2}, true);
}
// The exact method has no parameter, and an empty list means that the key for held-out responses
// is taken out of the file.
std::string SaveExact(const std::string& path) { return SaveInversionSettings(path, {}, {}, true); }
std::string SaveColours(const std::string& path)
{
    // Only the first colour differs from the defaults, but the save writes the whole list of nine.
    GraphColors colors = DefaultGraphColors();
    colors[0] = ProjectRgb(0x12, 0x34, 0x56);
    return SaveProjectColors(path, colors, true);
}

// These pieces must match kLaidOutProject character for character, or LaidOutWith does not find
// them. They stand above kSaveCases because objects of one source file are initialised in the
// order they are written, and the table uses them while it is built.
const std::string kTestNo = "\"test_no\": \"1\",";
// This is the last key of the object, so it has no comma. A case that adds keys after it has to
// put one in.
const std::string kLanguage = "\"language\": \"english\"\n";
// Apart from the first entry these are the default colours spelled out, so a change of the
// defaults has to be made here too.
const std::string kColoursText =
    R"(["#123456", "#FFFFFF", "#101010", "#B4B4B4", "#202028", "#D02020", "#1F5FC0", "#1E8C3A", "#E07A10"])";

// The cases fix where a save may touch the text. A new key goes after the last one, which gains a
// comma, and follows the file's own layout: on a line with the same indent, or after ", " in a
// file of one line. A changed value keeps its place, even on a line below its key. A removed key
// takes its comma and line along, also when it is the first. Inside "inversion" the members are
// written in alphabetical order, alpha before method.
const SaveCase kSaveCases[] = {
    {"KeysNewToTheFileGoAtItsEnd", kLaidOutProject, SaveTikhonov,
     LaidOutWith({{kLanguage, "\"language\": \"english\",\n"
                              "  \"inversion\": {\"alpha\": 0.1, \"method\": \"tikhonov\"},\n"
                              "  \"validation_responses\": [2]\n"}})},
    {"AValueChangesInItsPlace",
     LaidOutWith({{kTestNo, kTestNo + "\n  \"inversion\":\n    {\"method\": \"tsvd\", \"threshold\": 0.25},"}}),
     SaveTikhonov,
     LaidOutWith({{kTestNo, kTestNo + "\n  \"inversion\":\n    {\"alpha\": 0.1, \"method\": \"tikhonov\"},"},
                  {kLanguage, "\"language\": \"english\",\n  \"validation_responses\": [2]\n"}})},
    {"AKeyLeftOutGoesWithItsComma", LaidOutWith({{kTestNo, kTestNo + "\n  \"validation_responses\": [2, 3],"}}),
     SaveExact, LaidOutWith({{kLanguage, "\"language\": \"english\",\n  \"inversion\": {\"method\": \"exact\"}\n"}})},
    {"TheFirstKeyLeftOut",
     R"({"validation_responses": [1], "data_path": "data", "test_name": "Car01", "test_no": "1", )"
     R"("paths": ["Mount"], "responses": ["Ear", "Seat"], "comment":"kept"})",
     SaveExact,
     R"({"data_path": "data", "test_name": "Car01", "test_no": "1", )"
     R"("paths": ["Mount"], "responses": ["Ear", "Seat"], "comment":"kept", "inversion": {"method": "exact"}})"},
    {"ColoursInTheirPlace", LaidOutWith({{kTestNo, kTestNo + "\n  \"colors\": [\"#000000\",\n    \"#FFFFFF\"],"}}),
     SaveColours, LaidOutWith({{kTestNo, kTestNo + "\n  \"colors\": " + kColoursText + ","}})},
};

// Takes the folder from ProjectFileTest, so that the "data" folder the texts name exists when the
// saved file is loaded again.
class ProjectFileSaveLayoutTest : public ProjectFileTest, public ::testing::WithParamInterface<SaveCase> {};

// A save writes anew only the values it changes: the rest of the text, keys
// this program does not know among it, stays byte for byte.
TEST_P(ProjectFileSaveLayoutTest, RewritesOnlyTheKeysItChanges)
{
    const SaveCase& c = GetParam();
    WriteFile(ProjectPath(), c.before);
    // The save must report nothing before the text is compared; otherwise a refused save would
    // show up only as a puzzling difference.
    ASSERT_EQ(c.save(ProjectPath().string()), "");
    // Binary mode again, so that the comparison covers the line ends as they stand on the disk.
    std::ifstream in(ProjectPath(), std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as the declaration
    // of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, c.after);
    // Equal text is not enough on its own: if the expected text of a case were wrong in itself,
    // the loader would refuse it here.
    const ProjectLoadResult read = LoadProjectFile(ProjectPath().string(), true);
    EXPECT_TRUE(read.settings) << read.error;
}

// The names are used unchanged, so a name in kSaveCases may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectFileSaveLayoutTest, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A byte order mark is read past, the last of a key given twice counts,
// and nesting up to the limit is read.
TEST_F(ProjectFileTest, OddButValidJsonIsRead)
{
    // The second "test_no" gets in through the raw value, which closes the first one and adds
    // another key. The 1023 lists lie inside the object, which makes 1024 levels, two fewer than
    // in the refused case.
    const ProjectLoadResult result =
        Load("\xEF\xBB\xBF" + ProjectJson({{"test_no", R"("1", "test_no": "2")"},
                                           {"x", std::string(1023, '[') + std::string(1023, ']')}}));
    ASSERT_TRUE(result.settings) << result.error;
    EXPECT_EQ(result.settings->testNo, "2");
    // The deep value belongs to a key the program does not know, yet the whole document still has
    // to be read to get past it.
    EXPECT_EQ(result.settings->unknownKeys, std::vector<std::string>{"x"});
}

// The whole message is compared here, not a fragment, so nothing may be added after the reason.
TEST_F(ProjectFileTest, MissingFileIsNamed)
{
    const std::string path = (m_root / "absent.json").string();
    const ProjectLoadResult result = LoadProjectFile(path, true);
    ASSERT_FALSE(result.settings);
    EXPECT_EQ(result.error, path + ": the project file does not exist");
}

TEST_F(ProjectFileTest, MessagesInChinese)
{
    // The last argument chooses the language of the messages only. The key keeps its English
    // spelling in the Chinese text, as that is what stands in the file.
    const ProjectLoadResult result = Load(ProjectJson({{"test_no", ""}}), false);
    ASSERT_FALSE(result.settings);
    EXPECT_NE(result.error.find("缺少必需的键 \"test_no\""), std::string::npos) << result.error;
}

TEST_F(ProjectFileTest, AutoFindsTheFrfFilesThatExist)
{
    // Response number first, then path number: "#<R>_<P>.frf".
    WriteFile(m_root / "data" / "Car011#1_1.frf", "");
    // This file belongs to response 3 and path 2, so it sets row 1, column 2 of the expected
    // matrix: the rows are paths, the reverse of the order in the file name.
    WriteFile(m_root / "data" / "Car011#3_2.frf", "");
    // The two files from here on must not count. A search by test name alone would take them in.
    WriteFile(m_root / "data" / "Car011#2_7.frf", ""); // path 7 does not exist
    WriteFile(m_root / "data" / "Car012#2_1.frf", ""); // another test number
    const ProjectLoadResult result = Load(ProjectJson());
    ASSERT_TRUE(result.settings) << result.error;
    // The matrix always has one row per path and one column per response, with false wherever no
    // file was found.
    const std::vector<std::vector<bool>> expected = {{true, false, false}, {false, false, true}};
    EXPECT_EQ(result.settings->frfAvailable, expected);
}

TEST_F(ProjectFileTest, FrfMatrixIsTakenAsGiven)
{
    // The data folder is empty, so a matrix in the project is not checked against the files; only
    // "auto" looks for them.
    const ProjectLoadResult result = Load(ProjectJson({{"frf_available", "[[0, 1, 1], [1, 0, 0]]"}}));
    ASSERT_TRUE(result.settings) << result.error;
    const std::vector<std::vector<bool>> expected = {{false, true, true}, {true, false, false}};
    EXPECT_EQ(result.settings->frfAvailable, expected);
}

// The keys an import of universal files writes, in every shape they may take.
TEST_F(ProjectFileTest, DofsAndBandOfAnImportAreRead)
{
    using Dofs = std::vector<MeasurementDof>;
    // A list of edits with what must come out of it. A list left empty or a band not set stands
    // for a key that is not in the text.
    struct Case {
        const char* name;
        std::map<std::string, std::string> edits;
        Dofs responses, paths;
        std::optional<std::pair<double, double>> band;
    };
    // The cases go to the edges of what is allowed: node 0 and 2147483647, the largest 32-bit int,
    // directions from -6 to 6, and a band whose two ends are equal. A node written 1.0 counts as
    // the whole number 1, whereas 3.5 is refused in the list of bad projects. Two responses may
    // share a node when their directions differ.
    const Case cases[] = {
        {"none", {}, {}, {}, std::nullopt},
        {"both",
         {{"response_dofs", "[[12, 3], [12, -3], [7, 0]]"}, {"path_dofs", "[[101, 1], [2147483647, -6]]"}},
         {{12, 3}, {12, -3}, {7, 0}},
         {{101, 1}, {2147483647, -6}},
         std::nullopt},
        {"responses only",
         {{"response_dofs", "[[0, 6], [1.0, 2], [3, -4]]"}},
         {{0, 6}, {1, 2}, {3, -4}},
         {},
         std::nullopt},
        {"band", {{"frf_band_hz", "[0, 2000.5]"}}, {}, {}, std::pair{0.0, 2000.5}},
        {"band of one line", {{"frf_band_hz", "[100, 100]"}}, {}, {}, std::pair{100.0, 100.0}},
        {"with a flag matrix",
         {{"frf_available", "[[1, 1, 0], [0, 1, 1]]"},
          {"path_dofs", "[[5, 3], [6, 3]]"},
          {"frf_band_hz", "[2.5, 1000]"}},
         {},
         {{5, 3}, {6, 3}},
         std::pair{2.5, 1000.0}},
    };
    for (const Case& c : cases) {
        const ProjectLoadResult result = Load(ProjectJson(c.edits));
        ASSERT_TRUE(result.settings) << c.name << ": " << result.error;
        EXPECT_EQ(result.settings->responseDofs, c.responses) << c.name;
        EXPECT_EQ(result.settings->pathDofs, c.paths) << c.name;
        // This has to stop the test on a mismatch, because the lines below read the band of the
        // result whenever one is expected.
        ASSERT_EQ(result.settings->frfBand.has_value(), c.band.has_value()) << c.name;
        if (c.band) {
            EXPECT_EQ(result.settings->frfBand->firstHz, c.band->first) << c.name;
            EXPECT_EQ(result.settings->frfBand->lastHz, c.band->second) << c.name;
        }
    }
}

TEST_F(ProjectFileTest, DofMessagesInChinese)
{
    // One pair is given for two paths, so the message has to name the number needed and not the
    // number found.
    const ProjectLoadResult result = Load(ProjectJson({{"path_dofs", "[[1, 3]]"}}), false);
    ASSERT_FALSE(result.settings);
    EXPECT_NE(result.error.find("\"path_dofs\" 必须是 2 个 [节点, 方向] 对的列表, 每个路径一对"), std::string::npos)
        << result.error;
}

TEST_F(ProjectFileTest, DataPathIsRelativeToTheProjectFolder)
{
    // The project sits in a subfolder; the working directory plays no part.
    fs::create_directories(m_root / "projects" / "car");
    // The path goes up twice from projects/car to the root and then into "data". Taken from the
    // working directory it would lead elsewhere.
    WriteFile(m_root / "projects" / "car" / "project.json", ProjectJson({{"data_path", R"("../../data/")"}}));
    const ProjectLoadResult result = LoadProjectFile((m_root / "projects" / "car" / "project.json").string(), true);
    ASSERT_TRUE(result.settings) << result.error;
    // canonical() resolves links and dots and gives no trailing separator. The expected side needs
    // it as well, because the temporary folder may itself lie behind a link.
    EXPECT_EQ(result.settings->dataPath, fs::canonical(m_root / "data").string());
}

TEST_F(ProjectFileTest, AbsoluteDataPathLosesItsTrailingSeparator)
{
    const std::string absolute = fs::canonical(m_root / "data").string();
    // Two separators are appended, so taking off just one of them would not be enough. File names
    // are joined to this path later with a separator of their own.
    const ProjectLoadResult result = Load(ProjectJson({{"data_path", "\"" + absolute + "//\""}}));
    ASSERT_TRUE(result.settings) << result.error;
    EXPECT_EQ(result.settings->dataPath, absolute);
}

TEST_F(ProjectFileTest, NamesAndLanguageAreRead)
{
    const ProjectLoadResult result =
        Load(ProjectJson({{"language", R"("chinese")"}, {"paths", R"(["发动机左悬置", "b"])"}}));
    ASSERT_TRUE(result.settings) << result.error;
    // The language is an optional flag: false means that the file asks for Chinese, and no value
    // means that it does not say.
    EXPECT_EQ(result.settings->english, std::optional<bool>(false));
    EXPECT_EQ(result.settings->paths, (std::vector<std::string>{"发动机左悬置", "b"}));
    EXPECT_EQ(result.settings->responses, (std::vector<std::string>{"Driver ear", "Passenger ear", "Rear seat"}));
    EXPECT_EQ(result.settings->testName, "Car01");
    EXPECT_EQ(result.settings->testNo, "1");
}

TEST_F(ProjectFileTest, OptionalKeysHaveDefaults)
{
    const ProjectLoadResult result = Load(ProjectJson({{"language", ""}, {"frf_available", ""}}));
    ASSERT_TRUE(result.settings) << result.error;
    // This checks that the optional holds no value, not that the value is false; the difference
    // matters to ChooseEnglish, which then falls back to its default.
    EXPECT_FALSE(result.settings->english);
    EXPECT_EQ(result.settings->colors, DefaultGraphColors());
    // Leaving the key out means no FRF at all, 2 paths by 3 responses of false. It is not the same
    // as "auto", which looks for files.
    EXPECT_EQ(result.settings->frfAvailable, (std::vector<std::vector<bool>>(2, std::vector<bool>(3, false))));
}

TEST_F(ProjectFileTest, ColoursAreReadInOrder)
{
    // Hex digits may be in either case, and the line break inside the raw text is plain white
    // space to JSON.
    const ProjectLoadResult result = Load(ProjectJson({{"colors", R"(["#FF0000","#00ff00","#0000FF","#010203",
        "#000000","#FFFFFF","#808080","#123456","#ABCDEF"])"}}));
    ASSERT_TRUE(result.settings) << result.error;
    // The order counts, because each place in the list belongs to a particular part of the graph:
    // a sorted or shifted list would give the right colours in the wrong places.
    const GraphColors expected = {
        ProjectRgb(255, 0, 0),     ProjectRgb(0, 255, 0),        ProjectRgb(0, 0, 255),
        ProjectRgb(1, 2, 3),       ProjectRgb(0, 0, 0),          ProjectRgb(255, 255, 255),
        ProjectRgb(128, 128, 128), ProjectRgb(0x12, 0x34, 0x56), ProjectRgb(0xAB, 0xCD, 0xEF)};
    EXPECT_EQ(result.settings->colors, expected);
}

TEST(ParseColorTextTest, AcceptsOnlyHashAndSixHexDigits)
{
    struct Case {
        const char* text;
        std::optional<ProjectColor> expected;
    };
    // The last text has seven characters like a valid one, but with a blank among them. Neither a
    // length check nor a number parser that skips blanks would refuse it.
    const Case cases[] = {
        {"#00FF80", ProjectRgb(0, 255, 128)},
        {"#a0b0c0", ProjectRgb(0xA0, 0xB0, 0xC0)},
        {"#0F8", std::nullopt},
        {"00FF80", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#00FF800", std::nullopt},
        {"", std::nullopt},
        {"# 0FF80", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseColorText(c.text), c.expected) << c.text;
}

TEST(ParseColorTextTest, ColorTextRoundTrips)
{
    // Every colour the program writes must be readable by its own parser, or a saved project could
    // not be opened again.
    for (ProjectColor c : DefaultGraphColors())
        EXPECT_EQ(ParseColorText(ColorText(c)), c);
}

TEST(ChooseEnglishTest, CommandLineWinsOverProject)
{
    struct Case {
        std::optional<bool> commandLine, project;
        bool english;
    };
    // The command line decides if it says anything, then the project, and with neither the answer
    // is English. The cases pair opposite values, such as true over false, so that the winner can
    // be seen.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true},
        {std::nullopt, false, false},
        {std::nullopt, true, true},
        {true, false, true},
        {false, true, false},
        {false, std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseEnglish(c.commandLine, c.project), c.english);
}

} // namespace

namespace {

// The colours go into "colors"; every other entry stays as it was.
TEST(SaveProjectColorsTest, WritesTheColoursAndKeepsTheRest)
{
    const TempFolder dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = (dir.path() / "project.json").string();
    // The data path "." is the folder of the project file itself, so no separate data folder is
    // needed.
    WriteFile(file, R"({"data_path": ".", "test_name": "Car01", "test_no": "1", "language": "chinese",
                      "paths": ["Mount"], "responses": ["Ear"], "frf_available": "auto"})");
    GraphColors colors = DefaultGraphColors();
    // The first and the last of the nine colours are changed, so a list cut short or shifted by
    // one would be noticed.
    colors[0] = ProjectRgb(0x12, 0x34, 0x56);
    colors[8] = ProjectRgb(0xAB, 0xCD, 0xEF);
    EXPECT_EQ(SaveProjectColors(file, colors, true), "");
    const ProjectLoadResult loaded = LoadProjectFile(file, true);
    ASSERT_TRUE(loaded.settings) << loaded.error;
    EXPECT_EQ(loaded.settings->colors, colors);
    EXPECT_EQ(loaded.settings->testName, "Car01");
    // The file keeps "chinese" although the save and the load were both called for English
    // messages: that argument does not touch the project's own language.
    EXPECT_EQ(loaded.settings->english, std::optional<bool>(false));
    EXPECT_EQ(loaded.settings->paths, std::vector<std::string>{"Mount"});

    // Its folder does not exist, so there is no project to put the colours into. The Chinese
    // message must still name the file.
    const std::string missing = (dir.path() / "gone" / "project.json").string();
    const std::string error = SaveProjectColors(missing, colors, false);
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_NE(error.find("无法保存颜色"), std::string::npos) << error;
}

// Something else than a regular file named as the project is refused at
// once with the file named: a FIFO is never waited on.
TEST_F(ProjectFileTest, OnlyARegularFileIsReadAsTheProject)
{
    const fs::path fifo = m_root / "fifo.json";
    // Opening a FIFO for reading waits until somebody opens it for writing. Nobody does here, so a
    // loader that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    // A FIFO, a folder and a device: each exists, so a check for existence alone would let them
    // through.
    for (const fs::path& path : {fifo, m_root / "data", fs::path("/dev/null")}) {
        const ProjectLoadResult loaded = LoadProjectFile(path.string(), true);
        EXPECT_FALSE(loaded.settings) << path;
        EXPECT_EQ(loaded.error, path.string() + ": not a file");
    }
    const std::string saved = SaveProjectColors(fifo.string(), DefaultGraphColors(), true);
    EXPECT_EQ(saved.rfind(fifo.string() + ": ", 0), 0u) << saved;
    EXPECT_NE(saved.find("not a regular file"), std::string::npos) << saved;
    // The refused save must not have put a regular file in place of the FIFO.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// Both savers of the project file, each as the window calls it.
struct ProjectSaver {
    // Used as the first part of the generated test name, so it may hold only letters, digits and
    // blanks.
    const char* name;
    std::string (*save)(const std::string& path);
};
// Lambdas without captures convert to plain function pointers, so each saver can carry its own
// arguments behind the same signature.
const ProjectSaver kProjectSavers[] = {
    {"colours", [](const std::string& path) { return SaveProjectColors(path, DefaultGraphColors(), true); }},
    {"inversion",
     [](const std::string& path) {
         return SaveInversionSettings(path, {TpaInversionMethod::Tikhonov, 0.5}, {2}, true);
     }},
};

// What stands at the path of the project file before the save, and how the save must end.
struct ProjectTargetCase {
    Planted planted;
    std::uint64_t sizeLimit; // 0: none
    const char* failure;     // the message's reason; null when the save succeeds
};
// The valid project is longer than 64 bytes, so with that limit the rewritten text cannot be
// stored completely. The FIFO needs no limit: it is refused already when the old text is read.
const ProjectTargetCase kProjectTargets[] = {
    {Planted::kOldFile, 64,
     "the file cannot be written (the file would be too large); the old file is left as it was."},
    {Planted::kLink, 0, nullptr},
    {Planted::kFifo, 0, "the project file cannot be read (not a regular file)"},
};

// Both parts of the parameter get their own printer, since gtest prints a tuple element by
// element.
void PrintTo(const ProjectSaver& c, std::ostream* os) { *os << c.name; }
void PrintTo(const ProjectTargetCase& c, std::ostream* os) { *os << PlantedName(c.planted); }

// The parameter is a pair of saver and target, so both savers are held to the same rules: 2 savers
// by 3 targets make 6 runs.
class ProjectFileSaveTest : public testing::TestWithParam<std::tuple<ProjectSaver, ProjectTargetCase>> {};

// A save that fails leaves the project file byte for byte and names it and
// why; one through a link replaces the link, not the file it points to.
TEST_P(ProjectFileSaveTest, WritesTheWholeFileOrLeavesTheOldOne)
{
    const auto& [saver, target] = GetParam();
    const TempFolder dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path();
    // The project gets a folder of its own below the temporary one, so that the entries in it can
    // be counted at the end.
    fs::create_directories(root / "project" / "data");
    const PlantedTarget planted(root / "project", "project.json", target.planted, ProjectJson());
    std::string why;
    {
        // The limit is created only when the case asks for one and lives just in this block. It is
        // gone before the checks below and before gtest has anything to write.
        std::optional<FileSizeLimit> limit;
        if (target.sizeLimit > 0)
            limit.emplace(target.sizeLimit);
        why = saver.save(planted.Path().string());
    }
    EXPECT_TRUE(planted.NothingElseTouched());
    // The first branch covers the failures, where the message must start with the file name and
    // the planted object must be as before. The second covers the save through the link, where the
    // new file must also load as a project.
    if (target.failure) {
        EXPECT_EQ(why.rfind(planted.Path().string() + ": ", 0), 0u) << why;
        EXPECT_NE(why.find(target.failure), std::string::npos) << why;
        EXPECT_TRUE(planted.AsPlanted());
    } else {
        EXPECT_EQ(why, "");
        EXPECT_TRUE(planted.Replaced());
        EXPECT_TRUE(LoadProjectFile(planted.Path().string(), true).settings);
    }
    // A save that writes beside the target and then renames could leave its temporary file behind,
    // above all when it fails. The count covers every outcome, so it stands after both branches.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root / "project"))
        ++entries;
    EXPECT_EQ(entries, 2) << "the project file and its data folder, no temporary file";
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectFileSaveTest,
                         testing::Combine(testing::ValuesIn(kProjectSavers), testing::ValuesIn(kProjectTargets)),
                         [](const auto& info) {
                             // The tuple keeps the order of Combine: the saver first, the target
                             // second.
                             const ProjectTargetCase& target = std::get<1>(info.param);
                             std::string name = std::string(std::get<0>(info.param).name) + "_" +
                                                PlantedName(target.planted) + (target.sizeLimit ? "_disk_full" : "");
                             // The planted names may contain blanks, which gtest does not allow in
                             // a test name. Any other special character in them would need
                             // replacing here too.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
