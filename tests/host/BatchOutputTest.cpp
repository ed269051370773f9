// The built program computes the demo project and writes what a user takes
// away from it: the results as CSV files, bitmap files of every display
// style, the clipboard's bitmap and the printed page.
#include "../support/CsvFile.h"
#include "KovuProcess.h"
#include "shell/HostApp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// These sizes must match the demo that the generator writes: the expected row, column and page
// counts below are worked out from them.
constexpr int kDemoPaths = 6;
constexpr int kDemoResponses = 8;
constexpr int kDemoLines = 1025;

// Values for --style, also used as part of the bitmap file names.
const char* const kStyles[] = {"bitmap", "spectrum", "vector", "force", "decomposition"};

using BatchOutputTest = DemoProjectSuite;

// Looks at every third pixel both ways, 427 x 267 of a 1280 x 800 image, so the result is a lower
// bound: a colour found just on skipped pixels is not counted. That suits the "at least" checks it
// serves.
int DistinctColours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

TEST_F(BatchOutputTest, ComputeLeavesThePanelFinishedAndExportWritesEveryFile)
{
    // Actions run in the order given: --compute has to come before --export, which otherwise has
    // no results to write, and the dump between them shows the panel as the computation left it.
    const ProcessRun run = Batch({"--english", "--compute", "--dump-panel", "--export", "results"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = PanelDumps(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].at("status"), "");
    // Compares the range alone; the position that follows it is left open.
    EXPECT_EQ(dumps[0].at("progress").substr(0, 4), "0 0 ") << "range 0 to 0";
    // The escaped backslash is one character, so the expected text is 12 long, like the substring.
    // The line spacing is 5120 Hz / 2048 samples = 2.5 Hz.
    EXPECT_EQ(dumps[0].at("readout").substr(0, 12), "f=1280.00Hz\\") << "the cursor's line, 512 x 2.5 Hz";

    const fs::path results = Dir() / "results";
    for (int n = 1; n <= kDemoResponses; ++n) {
        const auto rows = ReadCsv(results / ("response_" + std::to_string(n) + ".csv"));
        // A header and one row per line, 1026 in all. This is an ASSERT because the checks below
        // index up to the last row.
        ASSERT_EQ(rows.size(), kDemoLines + 1u) << "response " << n;
        // Six columns and then six per path: 6 + 6 x 6 = 42.
        EXPECT_EQ(rows[0].size(), 6u + 6u * kDemoPaths);
        EXPECT_EQ(rows[0][2], "target_power");
        EXPECT_EQ(rows[kDemoLines][1], "2560") << "the last line's frequency";
    }
    const auto forces = ReadCsv(results / "forces.csv");
    ASSERT_EQ(forces.size(), kDemoLines + 1u);
    EXPECT_EQ(forces[0].back(), "eig" + std::to_string(kDemoPaths));
    const auto vectors = ReadCsv(results / "eigenvectors.csv");
    // One row for every entry of a 6 x 6 matrix on every line, plus the header: 1 + 1025 x 36 =
    // 36901.
    EXPECT_EQ(vectors.size(), 1u + kDemoLines * kDemoPaths * kDemoPaths);
}

TEST_F(BatchOutputTest, ExportBeforeComputingWritesNothing)
{
    const ProcessRun run = Batch({"--english", "--export", "early"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("message: Nothing to export"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Dir() / "early" / "forces.csv"));
}

// The page count as a PDF reader sees it (poppler's pdfinfo); -1 when it
// cannot be read.
int PdfPageCount(const fs::path& pdf)
{
    const ProcessRun info = Execute("/usr/bin/pdfinfo", {pdf.string()}, QDir::currentPath());
    const size_t at = info.out.find("Pages:");
    // The label is six characters long, and stoi skips the blanks between it and the number. The
    // -1 for a failed run or a missing label equals no expected page count, so the comparison in
    // the caller fails.
    return info.exitCode == 0 && at != std::string::npos ? std::stoi(info.out.substr(at + 6)) : -1;
}

TEST_F(BatchOutputTest, ReportWritesEveryPageBesideTheCsvFilesAndExportWritesNoReport)
{
    // The report and the export go to separate folders; in a shared one, a report.pdf could not be
    // traced to the action that wrote it.
    const ProcessRun run = Batch({"--chinese", "--compute", "--report", "report", "--export", "csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With 8 responses this is 2 + 24 + 2 = 28 pages.
    EXPECT_EQ(PdfPageCount(Dir() / "report" / "report.pdf"), 2 + 3 * kDemoResponses + 2)
        << "cover, summary, three pages per response, two source pages";
    for (int n = 1; n <= kDemoResponses; ++n)
        EXPECT_TRUE(fs::exists(Dir() / "report" / ("response_" + std::to_string(n) + ".csv")));
    EXPECT_TRUE(fs::exists(Dir() / "report" / "eigenvectors.csv"));
    EXPECT_TRUE(fs::exists(Dir() / "csv" / "forces.csv"));
    EXPECT_FALSE(fs::exists(Dir() / "csv" / "report.pdf"));
}

TEST_F(BatchOutputTest, ReportBeforeComputingWritesNothing)
{
    const ProcessRun run = Batch({"--english", "--report", "early-report"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("message: Nothing to export"), std::string::npos) << run.err;
    // is_empty throws on a path that does not exist, so this also expects the folder itself to
    // have been made before the report was refused.
    EXPECT_TRUE(fs::is_empty(Dir() / "early-report"));
}

TEST_F(BatchOutputTest, EveryStyleSavesA1280By800BitmapInBothLanguages)
{
    for (const char* language : {"--english", "--chinese"}) {
        // One process per language computes once and then goes through the five styles, saving a
        // bitmap after each switch.
        std::vector<std::string> actions = {language, "--compute"};
        // Adding 2 to the language skips its dashes, which gives names such as english-bitmap.bmp.
        // The reading loop below builds the same names and must change together with this one.
        for (const char* style : kStyles)
            actions.insert(actions.end(),
                           {"--style", style, "--save-bitmap", std::string(language + 2) + "-" + style + ".bmp"});
        const ProcessRun run = Batch(actions);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const char* style : kStyles) {
            const fs::path file = Dir() / (std::string(language + 2) + "-" + style + ".bmp");
            const QImage image(QString::fromStdString(file.string()), "BMP");
            ASSERT_FALSE(image.isNull()) << file;
            EXPECT_EQ(image.width(), 1280) << file;
            EXPECT_EQ(image.height(), 800) << file;
            EXPECT_GE(DistinctColours(image), 3) << file << ": a drawn page has more than background and text";
        }
    }
}

TEST_F(BatchOutputTest, CopyAndPrintOfTheComputedPage)
{
    // The size and the style are set before the copy and the print, so both outputs are taken from
    // the spectrum page of a 1200 x 800 window.
    const ProcessRun run = Batch({"--english", "--size", "1200x800", "--compute", "--style", "spectrum",
                                  "--copy-bitmap", "copy.png", "--print", "page.pdf"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage copy(QString::fromStdString((Dir() / "copy.png").string()));
    ASSERT_FALSE(copy.isNull());
    EXPECT_LT(copy.width(), 1200) << "the view's client area, beside the panel";
    EXPECT_GT(copy.width(), 300);
    EXPECT_GT(fs::file_size(Dir() / "page.pdf"), 1000u);
    // One A4 portrait page, 210 x 297 mm, as the PDF reader sees it.
    const ProcessRun info = Execute("/usr/bin/pdfinfo", {(Dir() / "page.pdf").string()}, QDir::currentPath());
    EXPECT_EQ(PdfPageCount(Dir() / "page.pdf"), 1);
    // PDF points are 1/72 inch: 210 mm / 25.4 x 72 = 595.3 and 297 mm / 25.4 x 72 = 841.9, shown
    // rounded.
    EXPECT_NE(info.out.find("595 x 842 pts (A4)"), std::string::npos) << info.out;
}

// Pixels of a page, rendered by a PDF reader (poppler's pdftoppm) at 100 dpi,
// near one of the first six default path colours.
int PathColouredPixels(const fs::path& pdf)
{
    // With -singlefile, pdftoppm adds .png to the output name it is given, so the extension is
    // dropped here and put back when the image is read: colour.pdf becomes colour.png beside it.
    const fs::path png = fs::path(pdf).replace_extension();
    const ProcessRun render = Execute("/usr/bin/pdftoppm", {"-r", "100", "-png", "-singlefile", pdf.string(), png.string()},
                                      QDir::currentPath());
    EXPECT_EQ(render.exitCode, 0) << render.err;
    const QImage page(QString::fromStdString(png.string() + ".png"));
    // A page that could not be read has no width or height, so the loops do not run and the count
    // is 0.
    EXPECT_FALSE(page.isNull()) << png;
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            for (int j = 0; j < 6; ++j) {
                const COLORREF c = kDefaultPathColors[j];
                // The differences of the three channels are summed, which leaves room for blended
                // edge pixels: 20 + 20 + 19 = 59 still counts as the path's colour, 20 + 20 + 20 =
                // 60 does not.
                if (std::abs(qRed(p) - GetRValue(c)) + std::abs(qGreen(p) - GetGValue(c)) +
                        std::abs(qBlue(p) - GetBValue(c)) <
                    60) {
                    ++count;
                    // A pixel close to two path colours is counted once.
                    break;
                }
            }
        }
    return count;
}

// The printed page shows the paths in their colours; after --print-black
// only the readout's texts keep theirs.
TEST_F(BatchOutputTest, PrintedPathsAreInColourUntilPrintingInBlack)
{
    // Both pages come from one computation, and --print-black stands between the two prints
    // because it acts on those after it.
    const ProcessRun run = Batch({"--english", "--compute", "--style", "spectrum", "--print", "colour.pdf",
                                  "--print-black", "--print", "black.pdf"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const int colour = PathColouredPixels(Dir() / "colour.pdf");
    const int black = PathColouredPixels(Dir() / "black.pdf");
    // Without this floor, two nearly blank pages could pass the ratio below. The black page may
    // keep less than a twentieth: with 12000 coloured pixels, fewer than 600.
    EXPECT_GT(colour, 10000);
    EXPECT_LT(black * 20, colour) << black << " path-coloured pixels on the black page";
}

// The demo project with keys added, written beside it (its data path is
// relative to the project's folder).
fs::path DemoProjectWith(const fs::path& dir, const std::string& name, const QJsonObject& added)
{
    QFile in(QString::fromStdString((dir / "demo" / "project.json").string()));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    // insert replaces the value of a key that is already there, so a test can override a demo
    // setting as well as add one.
    for (auto it = added.begin(); it != added.end(); ++it)
        root.insert(it.key(), it.value());
    const fs::path file = dir / "demo" / name;
    QFile out(QString::fromStdString(file.string()));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    // The file is closed, and its buffer written out, when out is destroyed on return, so the text
    // is complete before the caller starts the program.
    out.write(QJsonDocument(root).toJson());
    return file;
}

TEST_F(BatchOutputTest, RegularisedInversionWithAValidationResponseGivesItsDiagnostics)
{
    // Holding back response 3 leaves 8 - 1 = 7 responses to find 6 forces, so the inversion is
    // still overdetermined.
    const fs::path project =
        DemoProjectWith(Dir(), "tikhonov.json",
                        QJsonObject{{"inversion", QJsonObject{{"method", "tikhonov"}, {"alpha", 0.001}}},
                                    {"validation_responses", QJsonArray{3}}});
    const ProcessRun run =
        Execute(KOVU_BINARY,
                {"--batch", "--project", project.string(), "--english", "--compute", "--dump-panel",
                 "--save-diagnostics", "quality.png", "--export", "tikhonov", "--report", "tikhonov-report"},
                s_dir->path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = PanelDumps(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].at("inversion"), "tikhonov 0.001");
    EXPECT_EQ(dumps[0].at("validation"), "3");

    const QImage quality(QString::fromStdString((Dir() / "quality.png").string()));
    ASSERT_FALSE(quality.isNull());
    EXPECT_EQ(quality.width(), 1280);
    EXPECT_EQ(quality.height(), 800);
    EXPECT_GE(DistinctColours(quality), 4);

    const auto rows = ReadCsv(Dir() / "tikhonov" / "diagnostics.csv");
    ASSERT_EQ(rows.size(), kDemoLines + 1u);
    // 3 + 6 + 2 = 11 columns: three leading ones, sv1 to sv6 at 3 to 8, kept at 9 and the
    // validation error at 10.
    ASSERT_EQ(rows[0].size(), 3u + kDemoPaths + 2u);
    EXPECT_EQ(rows[0][3], "sv1");
    EXPECT_EQ(rows[0][2 + kDemoPaths], "sv" + std::to_string(kDemoPaths));
    EXPECT_EQ(rows[0][3 + kDemoPaths], "kept");
    EXPECT_EQ(rows[0].back(), "validation3_error_db");
    EXPECT_EQ(rows[100][3 + kDemoPaths], std::to_string(kDemoPaths)) << "7 responses identify 6 paths";
    // 2 + 24 + 2 + 1 = 29 pages, one more than the report of the plain demo.
    EXPECT_EQ(PdfPageCount(Dir() / "tikhonov-report" / "report.pdf"), 2 + 3 * kDemoResponses + 2 + 1)
        << "the report ends with the inversion-quality page";
    // The dash sends the text to standard output, where the two searches below look for it. If the
    // tool fails, that text is missing and they fail.
    const ProcessRun text =
        Execute("/usr/bin/pdftotext", {(Dir() / "tikhonov-report" / "report.pdf").string(), "-"}, QDir::currentPath());
    EXPECT_NE(text.out.find("Rear left ear (validation)"), std::string::npos) << "the held-out target is marked";
    EXPECT_NE(text.out.find("Tikhonov"), std::string::npos) << "the cover names the inversion";
}

TEST_F(BatchOutputTest, BadInversionSettingsEndWithStatusTwoNamingTheFileAndTheKey)
{
    // The file is well-formed JSON with a method name the program does not accept, so it is the
    // value that is refused, not the syntax.
    const fs::path project =
        DemoProjectWith(Dir(), "ridge.json", QJsonObject{{"inversion", QJsonObject{{"method", "ridge"}}}});
    const ProcessRun run =
        Execute(KOVU_BINARY, {"--batch", "--project", project.string(), "--english", "--compute"}, s_dir->path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(project.string()), std::string::npos) << run.err;
    // The quotes are part of the search, so the bare word in a message would not be enough.
    EXPECT_NE(run.err.find("\"method\""), std::string::npos) << run.err;
}

TEST_F(BatchOutputTest, BadWeightingAlphaRuleOrCoherenceEndWithStatusTwoNamingTheFileAndTheKey)
{
    struct Case {
        const char* file;
        QJsonObject keys;
        const char* key;
    };
    // Each file has one bad value: a weighting name that is not accepted, a word for alpha that is
    // neither a number nor gcv, and a coherence limit above 1, which no coherence can reach.
    const Case cases[] = {
        {"weight.json", {{"response_weighting", "unit"}}, "\"response_weighting\""},
        {"alpha.json", {{"inversion", QJsonObject{{"method", "tikhonov"}, {"alpha", "best"}}}}, "\"alpha\""},
        {"coherence.json", {{"min_coherence", 2}}, "\"min_coherence\""},
    };
    for (const Case& c : cases) {
        const fs::path project = DemoProjectWith(Dir(), c.file, c.keys);
        const ProcessRun run =
            Execute(KOVU_BINARY, {"--batch", "--project", project.string(), "--english", "--compute"}, s_dir->path());
        EXPECT_EQ(run.exitCode, 2) << c.file;
        EXPECT_NE(run.err.find(project.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.key), std::string::npos) << run.err;
    }
}

// RMS weighting and alpha chosen per line: the diagnostics gain the alpha
// of every line, one of the grid's values.
TEST_F(BatchOutputTest, AlphaChosenPerLineIsExportedWithTheDiagnostics)
{
    // No validation response is set here, so the eleventh column, index 10, holds alpha instead of
    // a validation error.
    const fs::path project = DemoProjectWith(
        Dir(), "gcv.json",
        QJsonObject{{"inversion", QJsonObject{{"method", "tikhonov"}, {"alpha", "gcv"}}}, {"response_weighting", "rms"}});
    const ProcessRun run = Execute(
        KOVU_BINARY, {"--batch", "--project", project.string(), "--english", "--compute", "--export", "gcv"},
        s_dir->path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = ReadCsv(Dir() / "gcv" / "diagnostics.csv");
    ASSERT_EQ(rows.size(), kDemoLines + 1u);
    ASSERT_EQ(rows[0].size(), 3u + kDemoPaths + 2u);
    EXPECT_EQ(rows[0][4 + kDemoPaths], "alpha");
    // Starts after the header and takes rows 1, 102 and so on up to 1011, eleven samples spread
    // over the lines.
    for (std::size_t l = 1; l < rows.size(); l += 101) {
        // The grid has ten steps per decade, so ten times the logarithm must be a whole number:
        // 0.001 gives -30. The tolerance of 1e-6 allows a relative error of about 2e-7 in the
        // exported number, so the file must carry enough digits.
        const double exponent = std::log10(std::stod(rows[l][4 + kDemoPaths])) * 10.0;
        EXPECT_NEAR(exponent, std::round(exponent), 1e-6) << rows[l][4 + kDemoPaths];
        // The limits -60 and 0 stand for alphas from 1e-6 to 1. Rounding first keeps a value at
        // the very end of the grid from failing by a tiny error.
        EXPECT_GE(std::round(exponent), -60.0);
        EXPECT_LE(std::round(exponent), 0.0);
    }
}

TEST_F(BatchOutputTest, DiagnosticsBeforeComputingWriteNothing)
{
    // Without --compute the action is refused and counts as failed, which gives status 1; the
    // refused settings above end with 2.
    const ProcessRun run = Batch({"--english", "--save-diagnostics", "early.png"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("message: The inversion quality is known only after a computation."), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(Dir() / "early.png"));
}

} // namespace
