// The colours of paths: the default palette, the project's "path_colors" and
// "palette", their way into the host fields the module draws with, and back
// into the project file.
#include "ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// CIE L*a*b* (D65) of an sRGB colour.
std::array<double, 3> Lab(COLORREF c)
{
    // Undoes the sRGB transfer curve for one channel, 0 to 255 in and 0 to 1 out. Values up to 10
    // fall on the straight part, since 10 / 255 = 0.0392 is below 0.04045 and 11 / 255 = 0.0431 is
    // above it.
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = linear(GetRValue(c)), g = linear(GetGValue(c)), b = linear(GetBValue(c));
    // Each sum is divided by that of the D65 white point, so white gives about 1 in all three.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The two branches meet at t = 216 / 24389, where both give 24 / 116 = 0.2069. For black, f(0)
    // = 16 / 116, which makes the lightness exactly 0.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// The CIE 1976 colour difference: about 2.3 is just noticeable.
double DeltaE(COLORREF a, COLORREF b)
{
    const auto p = Lab(a), q = Lab(b);
    // The plain distance in Lab space, with lightness and both colour axes weighing the same.
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST(PathColorsTest, DefaultPaletteIsTwelveColoursWellApartAndNoneLikeTheTargetOrTheTotal)
{
    const PathColors palette = DefaultPathColors();
    ASSERT_EQ(palette.colors.size(), 12u);
    EXPECT_FALSE(palette.classic);
    const GraphColors graph = DefaultGraphColors();
    // Each colour is held against the two graph colours and then against the colours after it, so
    // each of the 66 pairs is measured once. The limit of 20 within the palette is almost nine
    // times the just noticeable difference.
    for (size_t i = 0; i < palette.colors.size(); ++i) {
        const COLORREF c = palette.colors[i];
        SCOPED_TRACE(ColorText(c));
        EXPECT_GE(DeltaE(c, graph[2]), 25.0) << "the target's colour";
        EXPECT_GE(DeltaE(c, graph[5]), 25.0) << "the total's colour";
        EXPECT_LE(Lab(c)[0], 80.0) << "too light for a line on white paper";
        for (size_t j = i + 1; j < palette.colors.size(); ++j)
            EXPECT_GE(DeltaE(c, palette.colors[j]), 20.0) << ColorText(palette.colors[j]);
    }
}

// Gives each test a project file in a temporary folder of its own, which goes away with the
// fixture. Load writes the file anew and reads it back, while a test that saves into the file
// calls Write once and then loads it directly.
class PathColorsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    }
    std::string File() const { return QDir(m_dir.path()).filePath(QStringLiteral("project.json")).toStdString(); }
    // A project with these keys (raw JSON) added.
    void Write(const std::string& extraKeys) const
    {
        // Opening for writing empties the file, so each case replaces the one before. The file is
        // closed when Write returns, before LoadProjectFile reads it.
        QFile out(QString::fromStdString(File()));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The object is left open here and closed after extraKeys, so extraKeys must be empty or
        // begin with a comma, as in , "palette": "classic".
        const std::string text = R"({"data_path": "data", "test_name": "Car01", "test_no": "1", "paths": ["Mount"],
                                     "responses": ["Ear"], "frf_available": "auto")" +
                                 extraKeys + "}";
        out.write(text.data(), static_cast<qint64>(text.size()));
    }
    ProjectLoadResult Load(const std::string& extraKeys) const
    {
        Write(extraKeys);
        return LoadProjectFile(File(), true);
    }

    QTemporaryDir m_dir;
};

TEST_F(PathColorsFileTest, KeysAreOptionalAndReadAsWritten)
{
    struct Case {
        const char* keys;
        PathColors expected;
    };
    // The two keys are independent: "classic" alone sets the flag and keeps the default colours,
    // and a list alone leaves the flag off. The digits are read red first, so "#102030" is
    // RGB(0x10, 0x20, 0x30), and lower case letters are accepted.
    const Case cases[] = {
        {"", DefaultPathColors()},
        {R"(, "palette": "distinct")", DefaultPathColors()},
        {R"(, "palette": "classic")", {DefaultPathColors().colors, true}},
        {R"(, "path_colors": ["#102030", "#a0b0c0"])", {{RGB(0x10, 0x20, 0x30), RGB(0xA0, 0xB0, 0xC0)}, false}},
        {R"(, "path_colors": ["#102030"], "palette": "classic")", {{RGB(0x10, 0x20, 0x30)}, true}},
    };
    for (const Case& c : cases) {
        const ProjectLoadResult result = Load(c.keys);
        ASSERT_TRUE(result.settings) << c.keys << ": " << result.error;
        EXPECT_EQ(result.settings->pathColors, c.expected) << c.keys;
    }
}

TEST_F(PathColorsFileTest, BadKeysNameTheFileAndTheProblem)
{
    // One colour more than the 50 allowed, each of them valid, so that only the length can be
    // refused.
    std::string fiftyOne = R"(, "path_colors": [)";
    for (int i = 0; i < 51; ++i)
        fiftyOne += std::string(i ? "," : "") + "\"#000000\"";
    fiftyOne += "]";
    struct Case {
        std::string keys;
        const char* expected;
    };
    // The list is tried with the wrong type, empty, too long and with one bad entry. Entries are
    // counted from 1 in the message, so "blue" at index 1 is colour 2.
    const Case cases[] = {
        {R"(, "path_colors": "#102030")", "\"path_colors\" must be a list of 1 to 50 colours"},
        {R"(, "path_colors": [])", "\"path_colors\" must be a list of 1 to 50 colours"},
        {fiftyOne, "\"path_colors\" must be a list of 1 to 50 colours"},
        {R"(, "path_colors": ["#102030", "blue"])", "colour 2 of \"path_colors\" is not of the form"},
        {R"(, "palette": "bright")", "\"palette\" must be \"distinct\" or \"classic\""},
        {R"(, "palette": 1)", "\"palette\" must be"},
    };
    for (const Case& c : cases) {
        const ProjectLoadResult result = Load(c.keys);
        ASSERT_FALSE(result.settings) << c.keys;
        // rfind with position 0 can match only at the start, so the message must begin with the
        // file's path.
        EXPECT_EQ(result.error.rfind(File() + ": ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

// Saved with the graph colours, read back the same; a save of the graph
// colours alone leaves them as they were.
TEST_F(PathColorsFileTest, SavedColoursRoundTripAndOtherKeysStay)
{
    // The language stands for the keys a save must not touch; it is checked below as english being
    // false.
    Write(R"(, "language": "chinese")");
    // Channels below 16 show that leading zeros survive the six-digit form, and the unequal
    // channels would reveal a swap of red and blue.
    const PathColors mine{{RGB(1, 2, 3), RGB(0xFE, 0xDC, 0xBA), RGB(0, 0x80, 0)}, true};
    GraphColors graph = DefaultGraphColors();
    graph[2] = RGB(9, 9, 9);
    ASSERT_EQ(SaveProjectColors(File(), graph, true, mine), "");
    ProjectLoadResult loaded = LoadProjectFile(File(), true);
    ASSERT_TRUE(loaded.settings) << loaded.error;
    EXPECT_EQ(loaded.settings->pathColors, mine);
    EXPECT_EQ(loaded.settings->colors, graph);
    EXPECT_EQ(loaded.settings->english, std::optional<bool>(false));

    // The graph colours change here while the path colours are not passed, so the two must be
    // stored independently.
    ASSERT_EQ(SaveProjectColors(File(), DefaultGraphColors(), true), "");
    loaded = LoadProjectFile(File(), true);
    ASSERT_TRUE(loaded.settings) << loaded.error;
    EXPECT_EQ(loaded.settings->pathColors, mine);
    EXPECT_EQ(loaded.settings->colors, DefaultGraphColors());

    // A shorter list and a cleared flag must replace the three colours and the classic palette
    // saved before, not merge with them.
    const PathColors distinct{{RGB(4, 5, 6)}, false};
    ASSERT_EQ(SaveProjectColors(File(), graph, true, distinct), "");
    loaded = LoadProjectFile(File(), true);
    ASSERT_TRUE(loaded.settings) << loaded.error;
    EXPECT_EQ(loaded.settings->pathColors, distinct);
}

TEST(ApplyPathColorsTest, HostFieldsTakeTheColoursAndGiveThemBack)
{
    CHostApp app;
    EXPECT_EQ(PathColorsOf(app), DefaultPathColors()) << "a host starts with the default palette";

    const PathColors mine{{RGB(1, 2, 3), RGB(4, 5, 6)}, true};
    ApplyPathColors(mine, app);
    EXPECT_EQ(app.m_nPathColorCount, 2);
    EXPECT_EQ(app.m_crPathColor[1], RGB(4, 5, 6));
    EXPECT_EQ(app.m_bClassicPalette, 1);
    EXPECT_EQ(PathColorsOf(app), mine);

    // An empty list must undo both the two colours and the classic flag set above.
    ApplyPathColors({}, app);
    EXPECT_EQ(PathColorsOf(app), DefaultPathColors()) << "no colours: the default palette's";

    // The host is back at the default palette here, so the colours found afterwards can only have
    // come from the project.
    ProjectSettings project;
    project.pathColors = mine;
    project.frfAvailable = {};
    ApplyProject(project, app);
    EXPECT_EQ(PathColorsOf(app), mine);
}

} // namespace
