// Universal files through the built programs: the results exported as
// dataset 58 records hold the CSV export's values with their DOFs, and a
// synthetic project written as universal files, imported by kovu-uff and
// computed by kovu gives the original project's results.
#include "KovuProcess.h"

#include "../support/CsvFile.h"
#include "uff/Uff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int kPaths = 3;
constexpr int kResponses = 4;
constexpr int kLines = 513;
constexpr int kFloat64 = 5;

// The column of a CSV table by its header name, as the doubles it holds.
std::vector<double> Column(const CsvTable& table, const std::string& name)
{
    const auto& header = table.at(0);
    const auto at = std::find(header.begin(), header.end(), name);
    EXPECT_NE(at, header.end()) << name;
    std::vector<double> values;
    if (at == header.end())
        return values;
    const size_t c = static_cast<size_t>(at - header.begin());
    for (size_t row = 1; row < table.size(); ++row)
        values.push_back(std::strtod(table[row].at(c).c_str(), nullptr));
    return values;
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QJsonObject ReadJson(const fs::path& file)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(ReadText(file))).object();
}

std::vector<std::string> Names(const QJsonObject& project, const char* key)
{
    std::vector<std::string> names;
    for (const QJsonValue& v : project.value(QLatin1String(key)).toArray())
        names.push_back(v.toString().toStdString());
    return names;
}

// [path][response - 1] from the flag matrix of a project.
std::vector<std::vector<bool>> FrfFlags(const QJsonObject& project)
{
    std::vector<std::vector<bool>> flags;
    for (const QJsonValue& row : project.value(QLatin1String("frf_available")).toArray()) {
        flags.emplace_back();
        for (const QJsonValue& v : row.toArray())
            flags.back().push_back(v.toInt() == 1);
    }
    return flags;
}

// The DOFs a test gives the synthetic project's points; a mix of signs and
// axes, so that a direction taken for another shows.
int ResponseNode(int r) { return 10 + r; }
int ResponseDirection(int r) { return r % 2 ? 3 : -2; }
int PathNode(int p) { return 100 + p; }
int PathDirection(int p) { return p == 2 ? -1 : p; }

// ---- the synthetic project's files, as a test helper reads them ----------------

struct Wave {
    double sampleFreq = 0.0;
    std::string unit;
    std::vector<double> samples; // calibrated
};

// "fs,type,blocks,0,0,mult,0,div,"unit" Rr" and float64 samples.
Wave ReadWave(const fs::path& data, const std::string& prefix, int r)
{
    const std::string header = ReadText(data / (prefix + "#R" + std::to_string(r) + ".tsp"));
    std::vector<std::string> fields;
    std::stringstream in(header);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    Wave wave;
    EXPECT_GE(fields.size(), 9u) << header;
    if (fields.size() < 9)
        return wave;
    EXPECT_EQ(std::atoi(fields[1].c_str()), kFloat64) << "the test reads float64 waves only";
    wave.sampleFreq = std::strtod(fields[0].c_str(), nullptr);
    const double multiplier = std::strtod(fields[5].c_str(), nullptr);
    const double divisor = std::strtod(fields[7].c_str(), nullptr);
    const size_t open = header.find('"'), close = header.find('"', open + 1);
    wave.unit = header.substr(open + 1, close - open - 1);
    const std::string bytes = ReadText(data / (prefix + "#R" + std::to_string(r) + ".sts"));
    for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | static_cast<unsigned char>(bytes[at + i]);
        wave.samples.push_back(std::bit_cast<double>(bits) * multiplier / divisor);
    }
    return wave;
}

struct Frf {
    double upperFreq = 0.0;
    std::vector<std::complex<double>> lines;
    std::string forceUnit, responseUnit;
};

// "fs/2,0,-B,0", L real parts, L imaginary parts, L coherences, L
// magnitudes, then "forceUnit  responseUnit  x".
Frf ReadFrf(const fs::path& file)
{
    std::ifstream in(file);
    Frf frf;
    std::string header;
    std::getline(in, header);
    frf.upperFreq = std::strtod(header.c_str(), nullptr);
    const int blocks = -std::atoi(header.substr(header.find(',', header.find(',') + 1) + 1).c_str());
    const int lines = 512 * blocks + 1;
    std::vector<double> values(4 * static_cast<size_t>(lines));
    for (double& v : values)
        in >> v;
    for (int l = 0; l < lines; ++l)
        frf.lines.emplace_back(values[l], values[lines + l]);
    in >> frf.forceUnit >> frf.responseUnit;
    return frf;
}

uff::Record58 TimeRecord(const std::string& name, int r, const Wave& wave)
{
    uff::Record58 record;
    record.idLines[0] = name;
    record.functionType = 1;
    record.responseNode = ResponseNode(r);
    record.responseDirection = ResponseDirection(r);
    record.ordinateType = 4;
    record.abscissaStep = 1.0 / wave.sampleFreq;
    record.abscissa = {17, 0, 0, 0, "Time", "s"};
    record.ordinate = {12, 0, 0, 0, "Acceleration", wave.unit};
    record.values = wave.samples;
    return record;
}

uff::Record58 FrfRecord(int p, int r, const Frf& frf)
{
    uff::Record58 record;
    record.idLines[0] = "FRF " + std::to_string(r) + "/" + std::to_string(p);
    record.functionType = 4;
    record.responseNode = ResponseNode(r);
    record.responseDirection = ResponseDirection(r);
    record.referenceNode = PathNode(p);
    record.referenceDirection = PathDirection(p);
    record.ordinateType = 6;
    record.abscissaStep = frf.upperFreq / static_cast<double>(frf.lines.size() - 1);
    record.abscissa = {18, 0, 0, 0, "Frequency", "Hz"};
    record.ordinate = {12, 0, 0, 0, "Response", frf.responseUnit};
    record.denominator = {13, 0, 0, 0, "Force", frf.forceUnit};
    for (const std::complex<double>& h : frf.lines)
        record.values.insert(record.values.end(), {h.real(), h.imag()});
    return record;
}

// ---- the fixture -----------------------------------------------------------------

// One synthetic project of float64 waves with one FRF left out (path 2 to
// response 3), made once for all tests.
class BatchUffTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        const ProcessRun made =
            Execute(Tool("kovu-synth"),
                    {"--paths", std::to_string(kPaths), "--responses", std::to_string(kResponses), "--sample-type",
                     std::to_string(kFloat64), "--frames", "8", "--missing-frf", "2:3", "--out", "original"},
                    s_dir->path());
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static fs::path Dir() { return s_dir->path().toStdString(); }
    static fs::path Original() { return Dir() / "original" / "project.json"; }
    static fs::path Tool(const char* name) { return fs::path(KOVU_BINARY).parent_path() / name; }

    static ProcessRun Batch(const fs::path& project, std::vector<std::string> actions)
    {
        std::vector<std::string> args = {"--batch", "--project", project.string()};
        args.insert(args.end(), actions.begin(), actions.end());
        return Execute(KOVU_BINARY, args, s_dir->path());
    }

    // The original project as universal files: the waves as 58b time
    // records, the FRFs (path by path, so the paths keep their order) as
    // complex FRF records in the encoding given.
    static std::vector<std::string> WriteUniversalFiles(const std::string& stem, uff::Encoding frfEncoding)
    {
        const QJsonObject project = ReadJson(Original());
        const std::vector<std::string> responses = Names(project, "responses");
        const auto flags = FrfFlags(project);
        const fs::path data = Dir() / "original" / "data";
        std::vector<uff::Record58> waves, frfs;
        for (int r = 1; r <= kResponses; ++r)
            waves.push_back(TimeRecord(responses[r - 1], r, ReadWave(data, "Car011", r)));
        for (int p = 1; p <= kPaths; ++p)
            for (int r = 1; r <= kResponses; ++r)
                if (flags[p - 1][r - 1])
                    frfs.push_back(FrfRecord(
                        p, r, ReadFrf(data / ("Car011#" + std::to_string(r) + "_" + std::to_string(p) + ".frf"))));
        const std::string waveFile = (Dir() / (stem + "-waves.uff")).string();
        const std::string frfFile = (Dir() / (stem + "-frfs.unv")).string();
        EXPECT_EQ(uff::WriteFile(waveFile, waves, uff::Encoding::Binary), "");
        EXPECT_EQ(uff::WriteFile(frfFile, frfs, frfEncoding), "");
        return {waveFile, frfFile};
    }

    static QTemporaryDir* s_dir;
};

QTemporaryDir* BatchUffTest::s_dir = nullptr;

const char* const kCsvFiles[] = {"response_1.csv", "response_2.csv", "response_3.csv",
                                 "response_4.csv", "forces.csv",     "eigenvectors.csv"};

TEST_F(BatchUffTest, ExportBeforeComputingWritesNothing)
{
    for (const auto& [language, message] :
         {std::pair{"--english", "message: Nothing to export: no results have been computed yet."},
          std::pair{"--chinese", "message: 没有可输出的结果: 尚未计算。"}}) {
        const ProcessRun run = Batch(Original(), {language, "--export-uff", "early.uff"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(Dir() / "early.uff"));
    }
}

// The records and their order; each holds the values of its CSV column
// exactly, on the CSV's frequency grid, and the DOFs stand in by number
// where the project names none.
TEST_F(BatchUffTest, ExportHoldsTheCsvValuesInOrder)
{
    const ProcessRun run = Batch(Original(), {"--english", "--compute", "--export", "csv", "--export-uff", "results"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path file = Dir() / "results.uff";
    ASSERT_TRUE(fs::exists(file)) << "the default extension is .uff";
    const uff::FileContents contents = uff::ReadFile(file.string());
    ASSERT_EQ(contents.error, "");

    const QJsonObject project = ReadJson(Original());
    const std::vector<std::string> paths = Names(project, "paths");
    const std::vector<std::string> responses = Names(project, "responses");
    const auto flags = FrfFlags(project);
    struct Expected {
        std::string id;
        std::vector<double> values;
        int responseNode, responseDirection, referenceNode, referenceDirection;
        std::string unit;
    };
    std::vector<Expected> expected;
    for (int r = 1; r <= kResponses; ++r) {
        const CsvTable csv = ReadCsv(Dir() / "csv" / ("response_" + std::to_string(r) + ".csv"));
        const std::string& name = responses[r - 1];
        expected.push_back({"Target: " + name, Column(csv, "target_power"), r, 0, r, 0, "(m/s^2)^2"});
        expected.push_back({"Total: " + name, Column(csv, "total_power"), r, 0, r, 0, "(m/s^2)^2"});
        for (int p = 1; p <= kPaths; ++p)
            if (flags[p - 1][r - 1])
                expected.push_back({"Path: " + paths[p - 1] + " -> " + name,
                                    Column(csv, "path" + std::to_string(p) + "_power"), r, 0, p, 0, "(m/s^2)^2"});
        for (int k = 1; k <= kPaths; ++k)
            expected.push_back({"Component " + std::to_string(k) + " -> " + name,
                                Column(csv, "comp" + std::to_string(k) + "_power"), r, 0, r, 0, "(m/s^2)^2"});
    }
    const CsvTable forces = ReadCsv(Dir() / "csv" / "forces.csv");
    for (int p = 1; p <= kPaths; ++p)
        expected.push_back(
            {"Force: " + paths[p - 1], Column(forces, "force" + std::to_string(p) + "_power"), p, 0, p, 0, "N^2"});
    ASSERT_EQ(expected.size(), 4u * (2 + kPaths + kPaths) - 1 + kPaths) << "one path lacks an FRF to response 3";

    ASSERT_EQ(contents.records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const uff::Record58& record = contents.records[i];
        const Expected& e = expected[i];
        EXPECT_EQ(record.idLines[0], e.id) << i;
        EXPECT_EQ(record.functionType, 2) << e.id;
        EXPECT_EQ(record.ordinateType, 4) << e.id;
        EXPECT_TRUE(record.evenAbscissa) << e.id;
        EXPECT_EQ(record.abscissaMin, 0.0) << e.id;
        EXPECT_NEAR(record.abscissaStep, 5.0, 5.0 * 1e-5) << e.id << ": 2560 Hz over 512 lines";
        EXPECT_EQ(record.abscissa.unitLabel, "Hz") << e.id;
        EXPECT_EQ(record.ordinate.unitLabel, e.unit) << e.id;
        EXPECT_EQ(record.responseNode, e.responseNode) << e.id;
        EXPECT_EQ(record.responseDirection, e.responseDirection) << e.id;
        EXPECT_EQ(record.referenceNode, e.referenceNode) << e.id;
        EXPECT_EQ(record.referenceDirection, e.referenceDirection) << e.id;
        ASSERT_EQ(record.values.size(), static_cast<size_t>(kLines)) << e.id;
        EXPECT_EQ(record.values, e.values) << e.id << ": every value exactly as in the CSV file";
    }
}

TEST_F(BatchUffTest, BadDofKeyEndsTheBatchRun)
{
    QJsonObject project = ReadJson(Original());
    project.insert(QStringLiteral("data_path"), QString::fromStdString((Dir() / "original" / "data").string()));
    project.insert(QStringLiteral("path_dofs"), QJsonArray{QJsonArray{1, 3}});
    const fs::path file = Dir() / "bad-dofs.json";
    std::ofstream(file) << QJsonDocument(project).toJson().toStdString();
    const ProcessRun run = Batch(file, {"--compute"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(file.string() + ": \"path_dofs\" must be a list of 3 pairs"), std::string::npos) << run.err;
}

// What a difference in a result column is measured against: the powers of
// a file against its largest power (a response file's target, the forces
// file's largest force power or eigenvalue), the parts in phase and in
// quadrature against the root of that, eigenvector entries against their
// unit length. A column of its own may be almost zero (the quadrature part
// of a total that matches its target, the eigenvalue of a path no source
// drives), so it is no measure of itself.
struct ResultScales {
    double power = 1.0;
    double Of(const std::string& column) const
    {
        const auto endsWith = [&](const char* tail) {
            const std::string t(tail);
            return column.size() >= t.size() && column.compare(column.size() - t.size(), t.size(), t) == 0;
        };
        if (column == "re" || column == "im") // eigenvectors
            return 1.0;
        if (endsWith("_re") || endsWith("_im"))
            return std::sqrt(power);
        return power;
    }
};

ResultScales ScalesOf(const CsvTable& table)
{
    ResultScales scales;
    const auto& header = table.at(0);
    if (std::find(header.begin(), header.end(), "re") != header.end())
        return scales;
    double largest = 0.0;
    for (const std::string& column : header)
        if (column == "target_power" || column.rfind("force", 0) == 0 || column.rfind("eig", 0) == 0)
            for (double v : Column(table, column))
                largest = std::max(largest, std::abs(v));
    scales.power = largest > 0.0 ? largest : 1.0;
    return scales;
}

struct RoundTripCase {
    const char* name;
    uff::Encoding frfEncoding;
    // Largest difference from the original's results allowed, against the
    // scales above; 0: the same text.
    double tolerance;
    double eigenvectorTolerance;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class UffRoundTripTest : public BatchUffTest, public ::testing::WithParamInterface<RoundTripCase> {};

// The waves travel as 58b doubles and the import writes FRFs with 17
// digits, so with 58b FRFs the module loads the original's very numbers and
// computes the same results to the last digit. ASCII FRFs carry 13
// significant digits (E20.12): a relative change of up to 5e-13 in every
// FRF value, which the inversion grows to about 1e-10 of the largest power
// (tolerance 1e-9). Eigenvectors turn by the change over the gap to the
// next eigenvalue, which is small at some lines: about 3e-9 (tolerance 1e-7).
TEST_P(UffRoundTripTest, ImportedProjectGivesTheOriginalResults)
{
    const RoundTripCase& c = GetParam();
    const std::vector<std::string> files = WriteUniversalFiles(c.name, c.frfEncoding);
    const std::string imported = std::string(c.name) + "-imported";
    std::vector<std::string> args = {"import", "--out", imported};
    args.insert(args.end(), files.begin(), files.end());
    const ProcessRun import = Execute(Tool("kovu-uff"), args, s_dir->path());
    ASSERT_EQ(import.exitCode, 0) << import.out << import.err;

    const std::string before = std::string(c.name) + "-original-csv";
    const std::string after = std::string(c.name) + "-imported-csv";
    const ProcessRun original = Batch(Original(), {"--compute", "--export", before});
    ASSERT_EQ(original.exitCode, 0) << original.err;
    const fs::path importedProject = Dir() / imported / "project.json";
    const ProcessRun run = Batch(importedProject, {"--compute", "--export", after, "--export-uff", after + ".uff"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    for (const char* name : kCsvFiles) {
        const CsvTable want = ReadCsv(Dir() / before / name);
        const CsvTable got = ReadCsv(Dir() / after / name);
        ASSERT_EQ(got.size(), want.size()) << name;
        ASSERT_FALSE(want.empty()) << name;
        EXPECT_EQ(got[0], want[0]) << name;
        if (c.tolerance == 0.0) {
            EXPECT_EQ(got, want) << name;
            continue;
        }
        const ResultScales scales = ScalesOf(want);
        for (const std::string& column : want[0]) {
            const std::vector<double> w = Column(want, column), g = Column(got, column);
            const double scale = scales.Of(column);
            const double tolerance = std::string(name) == "eigenvectors.csv" ? c.eigenvectorTolerance : c.tolerance;
            double worst = 0.0;
            for (size_t i = 0; i < w.size(); ++i)
                worst = std::max(worst, std::abs(g[i] - w[i]));
            EXPECT_LE(worst, tolerance * scale) << name << " " << column << ": " << worst / scale;
        }
    }

    // The import kept the DOFs; the export of the imported project carries them.
    const uff::FileContents exported = uff::ReadFile((Dir() / (after + ".uff")).string());
    ASSERT_EQ(exported.error, "");
    ASSERT_FALSE(exported.records.empty());
    int forces = 0;
    for (const uff::Record58& record : exported.records) {
        const std::string& id = record.idLines[0];
        if (id.rfind("Force: ", 0) == 0) {
            ++forces;
            EXPECT_EQ(record.referenceNode, PathNode(forces)) << id;
            EXPECT_EQ(record.referenceDirection, PathDirection(forces)) << id;
            continue;
        }
        const std::string name = id.substr(id.rfind(' ') + 1);
        const int r = name.empty() ? 0 : name.back() - '0'; // "Response r"
        EXPECT_EQ(record.responseNode, ResponseNode(r)) << id;
        EXPECT_EQ(record.responseDirection, ResponseDirection(r)) << id;
        if (id.rfind("Path: ", 0) == 0) {
            EXPECT_GE(record.referenceNode, PathNode(1)) << id;
            EXPECT_LE(record.referenceNode, PathNode(kPaths)) << id;
            EXPECT_EQ(record.referenceDirection, PathDirection(record.referenceNode - 100)) << id;
        }
    }
    EXPECT_EQ(forces, kPaths);
}

INSTANTIATE_TEST_SUITE_P(Encodings, UffRoundTripTest,
                         ::testing::Values(RoundTripCase{"binary", uff::Encoding::Binary, 0.0, 0.0},
                                           RoundTripCase{"ascii", uff::Encoding::Ascii, 1e-9, 1e-7}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
