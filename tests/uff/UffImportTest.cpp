// The import rules, checked on small projects: the input records are built
// here and written with the library's writer (its format is checked apart, on
// hand-made texts); the output is read back with formatted scans as the
// module's loaders read it.
#include "UffImport.h"
#include "DataFiles.h"
#include "MiniJson.h"
#include "UffTestFiles.h"
#include "UffTool.h"

#include "../support/FaultInjection.h"

#include "uff/Uff.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>

#include <sys/stat.h>

using namespace ufftest;

namespace {

// Builds a time response whose samples depend on node and direction, so that records mixed up by
// the import show as wrong numbers. Ordinate type 2 is single precision and 4 double. The id
// becomes the first id line, from which the import takes the response's name.
uff::Record58 Time(int node, int direction, std::size_t samples, double step, const std::string& id = "NONE",
                   int ordinateType = 4)
{
    uff::Record58 r;
    r.idLines[0] = id;
    r.functionType = 1;
    r.responseNode = node;
    r.responseDirection = direction;
    r.ordinateType = ordinateType;
    r.abscissaStep = step;
    r.abscissa = {17, 0, 0, 0, "Time", "s"};
    r.ordinate = {12, 1, 0, 0, "Acceleration", "m/s^2"};
    for (std::size_t i = 0; i < samples; ++i)
        r.values.push_back(std::sin(0.01 * static_cast<double>(i) * (node + 1)) + 0.001 * direction);
    // Rounded to float here, because the file keeps single precision: the values read back can
    // then be compared for exact equality with those of the record.
    if (ordinateType == 2)
        for (double& v : r.values)
            v = static_cast<float>(v);
    return r;
}

// FRF from (refNode, refDirection) to (node, direction): points lines from f0 at step df.
uff::Record58 Frf(int node, int direction, int refNode, int refDirection, std::size_t points, double df, double f0 = 0,
                  int ordinateType = 6, const std::string& refName = "NONE")
{
    uff::Record58 r;
    r.functionType = 4;
    r.responseNode = node;
    r.responseDirection = direction;
    r.referenceNode = refNode;
    r.referenceDirection = refDirection;
    r.referenceName = refName;
    // Types 5 and 6 are the complex ones in these tests, single and double precision; 4 is real
    // double.
    r.ordinateType = ordinateType;
    r.abscissaMin = f0;
    r.abscissaStep = df;
    r.abscissa = {18, 0, 0, 0, "Frequency", "Hz"};
    r.ordinate = {12, 1, 0, 0, "Acceleration", "m/s^2"};
    r.denominator = {13, 0, 1, 0, "Force", "N"};
    // The real part tells point and nodes apart: node 12, reference node 7, point 3 gives 1/3 + 3
    // + 12000 + 7000000. The third cannot be held exactly, so digits lost on the way to the FRF
    // file would show.
    for (std::size_t j = 0; j < points; ++j) {
        r.values.push_back(1.0 / 3.0 + static_cast<double>(j) + node * 1000.0 + refNode * 1e6);
        // A complex record keeps its numbers interleaved, point j at 2j and 2j + 1, while a real
        // one has a single number per point. Tests that index values directly must follow the same
        // rule.
        if (r.IsComplex())
            r.values.push_back(-0.1 * static_cast<double>(j) - refNode);
    }
    return r;
}

// What an import left behind. project stays empty when there is no project.json text or it does
// not parse, so a test must check it before looking inside; dataDir is filled in even after a
// failure and may name a folder that does not exist.
struct Outcome {
    UffImportResult result;
    std::optional<JsonValue> project;
    std::string dataDir;
};

// The records written as the files in0.uff, in1.uff, ... of dir; their paths.
std::vector<std::string> WriteInputs(const TempDir& dir, const std::vector<std::vector<uff::Record58>>& files,
                                     uff::Encoding encoding = uff::Encoding::Binary)
{
    // Each inner list becomes one file, and record numbers in messages start at 1 in each file. A
    // failed write is reported but does not stop the test, so the import after it may fail as a
    // consequence.
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < files.size(); ++i) {
        paths.push_back(dir.Sub("in" + std::to_string(i) + ".uff"));
        EXPECT_EQ(uff::WriteFile(paths.back(), files[i], encoding), "");
    }
    return paths;
}

// Writes the records, imports them into the folder "project" of dir and reads project.json back.
// The folder is the same on each call, so a second import with the same dir needs replace set, and
// it also writes in0.uff and the following inputs anew.
Outcome Import(const TempDir& dir, const std::vector<std::vector<uff::Record58>>& files,
               uff::Encoding encoding = uff::Encoding::Binary, bool english = true, bool replace = false)
{
    UffImportOptions options;
    options.files = WriteInputs(dir, files, encoding);
    options.outDir = dir.Sub("project");
    options.englishMessages = english;
    options.replace = replace;
    Outcome outcome;
    outcome.result = ImportUffProject(options);
    outcome.dataDir = dir.Sub("project/data");
    // Read whether or not the import succeeded, so that tests of failures can use the same helper.
    const std::string json = ReadBytes(dir.Sub("project/project.json"));
    if (!json.empty())
        outcome.project = JsonReader::Parse(json);
    return outcome;
}

// True when at least one text contains the part. Warnings are searched this way so that a test
// need not know their order or their full wording.
bool Has(const std::vector<std::string>& texts, const std::string& part)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

// The fields of a wave header that the tests compare; the three integers the scan also passes over
// are not kept.
struct Tsp {
    double fs = 0;
    int type = 0, blocks = 0;
    double multiplier = 0, divisor = 0;
    std::string unit;
};

// The wave header as the wave loader scans it.
Tsp ReadTsp(const std::string& path)
{
    // A file that cannot be opened fails the test and gives the zeros of a fresh Tsp, so the
    // caller's own comparisons go on and fail as well instead of crashing.
    Tsp tsp;
    FILE* f = std::fopen(path.c_str(), "r");
    EXPECT_NE(f, nullptr) << path;
    if (!f)
        return tsp;
    int unused1, unused2, unused3;
    char unit[100] = {}, token[100] = {};
    // All ten conversions must succeed: eight numbers, the unit and a last token. As %99s stops at
    // white space, a unit with a blank in it would push its second half into the token, which is
    // why the import has to write units without blanks.
    const int n = std::fscanf(f, "%lf,%d,%d,%d,%d,%lf,%d,%lf,\"%99s %99s", &tsp.fs, &tsp.type, &tsp.blocks, &unused1,
                              &unused2, &tsp.multiplier, &unused3, &tsp.divisor, unit, token);
    std::fclose(f);
    EXPECT_EQ(n, 10);
    tsp.unit = unit;
    // The scan takes the opening quote as a literal but leaves the closing one on the unit.
    tsp.unit.erase(std::remove(tsp.unit.begin(), tsp.unit.end(), '"'), tsp.unit.end());
    return tsp;
}

// One FRF file as numbers per line: the real and imaginary blocks are already joined in lines, so
// lines[k] is the value at k times the line spacing.
struct FrfFile {
    double f1 = 0;
    int f3 = 0;
    std::vector<std::complex<double>> lines;
    std::string forceUnit, responseUnit;
};

// The FRF file as the FRF loader scans it.
FrfFile ReadFrfFile(const std::string& path)
{
    FrfFile frf;
    FILE* f = std::fopen(path.c_str(), "r");
    EXPECT_NE(f, nullptr) << path;
    if (!f)
        return frf;
    double f2;
    int f4;
    EXPECT_EQ(std::fscanf(f, "%lf,%lf,%d,%d", &frf.f1, &f2, &frf.f3, &f4), 4);
    // The third header field carries the size: -1 gives 513 lines, for a frame of 1024, and -4
    // gives 2049, for 4096. A positive value would make the count negative, so this holds for
    // files written with zero or a negative number there.
    const int lines = 1 - 512 * frf.f3;
    std::vector<double> blocks(4 * static_cast<std::size_t>(lines));
    // Each number of the four blocks has to scan, otherwise the units that follow would be read
    // from the wrong place.
    for (double& v : blocks)
        EXPECT_EQ(std::fscanf(f, "%lf", &v), 1);
    char a[100] = {}, b[100] = {}, c[100] = {};
    EXPECT_EQ(std::fscanf(f, "%99s  %99s  %99s", a, b, c), 3);
    std::fclose(f);
    // Only the first two blocks are used. The other two are read to get past them to the units.
    for (int l = 0; l < lines; ++l)
        frf.lines.emplace_back(blocks[l], blocks[lines + l]);
    frf.forceUnit = a;
    frf.responseUnit = b;
    return frf;
}

// Decodes a sample file in the machine's byte order: type 5 as 8-byte doubles, any other type as
// 4-byte floats. It is meant for the types 4 and 5 that these tests meet; bytes after the last
// whole sample are dropped.
std::vector<double> ReadSamples(const std::string& path, int type)
{
    const std::string bytes = ReadBytes(path);
    std::vector<double> values;
    const std::size_t width = type == 5 ? 8 : 4;
    for (std::size_t i = 0; i + width <= bytes.size(); i += width) {
        if (type == 5) {
            double v;
            std::memcpy(&v, bytes.data() + i, 8);
            values.push_back(v);
        } else {
            float v;
            std::memcpy(&v, bytes.data() + i, 4);
            values.push_back(v);
        }
    }
    return values;
}

// Turns a JSON array of arrays into rows of integers, so that DOF lists and the availability table
// can be compared in one go. Rows may differ in length, and fractions would be cut off.
std::vector<std::vector<int>> IntMatrix(const JsonValue& value)
{
    std::vector<std::vector<int>> rows;
    for (std::size_t i = 0; i < value.Size(); ++i) {
        rows.emplace_back();
        for (std::size_t k = 0; k < value[i].Size(); ++k)
            rows.back().push_back(static_cast<int>(value[i][k].Number()));
    }
    return rows;
}

// The texts of a JSON array in their order, which matters: a name's position is the response or
// path number used in the data file names.
std::vector<std::string> Names(const JsonValue& value)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < value.Size(); ++i)
        names.push_back(value[i].Text());
    return names;
}

constexpr double kStep = 1.0 / 2048; // 2048 Hz; with df = 2 Hz frames of 1024 need no resampling

TEST(UffImportTest, ResponsesPathsNamesAndDofs)
{
    TempDir dir("names");
    // Three records share the id "Seat" on different DOFs, so the later two get " (2)" and " (3)".
    // The ids "NONE" and "" both count as no name, and the DOF stands in: 13+X, or the bare node
    // number 14 where the direction is 0.
    const std::vector<uff::Record58> times = {Time(12, 3, 2048, kStep, "Seat"), Time(13, 1, 2048, kStep),
                                              Time(14, 0, 2048, kStep, ""), Time(12, -4, 2048, kStep, "Seat"),
                                              Time(15, -6, 2048, kStep, "Seat")};
    // Paths are numbered in the order in which their reference DOF first appears: 5-Y, then 7+RZ,
    // called Mount after its reference name, then 9. Repeats of 5-Y go to the path already there.
    const std::vector<uff::Record58> frfs = {Frf(13, 1, 5, -2, 513, 2.0),  Frf(12, 3, 7, 6, 513, 2.0, 0, 6, "Mount"),
                                             Frf(12, 3, 5, -2, 513, 2.0),  Frf(14, 0, 9, 0, 513, 2.0),
                                             Frf(12, -4, 5, -2, 513, 2.0), Frf(15, -6, 5, -2, 513, 2.0)};
    // Records in two files; the FRFs come first in the second.
    const Outcome o = Import(dir, {{times[0], times[1], times[2]},
                                   {frfs[0], frfs[1], frfs[2], times[3], times[4], frfs[3], frfs[4], frfs[5]}});
    ASSERT_TRUE(o.result.ok) << o.result.error;
    ASSERT_TRUE(o.project);
    const JsonValue& p = *o.project;
    EXPECT_EQ(Names(p["responses"]), (std::vector<std::string>{"Seat", "13+X", "14", "Seat (2)", "Seat (3)"}));
    EXPECT_EQ(Names(p["paths"]), (std::vector<std::string>{"5-Y", "Mount", "9"}));
    EXPECT_EQ(IntMatrix(p["response_dofs"]),
              (std::vector<std::vector<int>>{{12, 3}, {13, 1}, {14, 0}, {12, -4}, {15, -6}}));
    EXPECT_EQ(IntMatrix(p["path_dofs"]), (std::vector<std::vector<int>>{{5, -2}, {7, 6}, {9, 0}}));
    // One row per path, one column per response. The row of 5-Y has ones for responses 1, 2, 4 and
    // 5, Mount for the first and 9 for the third, which makes the six pairs the summary reports.
    EXPECT_EQ(IntMatrix(p["frf_available"]),
              (std::vector<std::vector<int>>{{1, 1, 0, 1, 1}, {1, 0, 0, 0, 0}, {0, 0, 1, 0, 0}}));
    EXPECT_EQ(p["test_name"].Text(), "Uff");
    EXPECT_EQ(p["test_no"].Text(), "1");
    EXPECT_EQ(p["language"].Text(), "english");
    EXPECT_EQ(p["data_path"].Text(), "data");
    EXPECT_EQ(p["frf_band_hz"][0].Number(), 0.0);
    // The top of the FRF data: 513 points at 2 Hz from 0 end at 512 x 2 = 1024 Hz.
    EXPECT_EQ(p["frf_band_hz"][1].Number(), 1024.0);
    EXPECT_EQ(o.result.projectFile, dir.Sub("project/project.json"));
    // FRF of path 2 (7, +RZ) to response 1 lands in #1_2.frf.
    const FrfFile frf = ReadFrfFile(o.dataDir + "/Uff1#1_2.frf");
    EXPECT_EQ(frf.lines.at(3), std::complex<double>(1.0 / 3.0 + 3 + 12000 + 7e6, -0.3 - 7));
    EXPECT_NE(o.result.summary.find("responses: 5, paths: 3, FRF pairs: 6"), std::string::npos) << o.result.summary;
    EXPECT_NE(o.result.summary.find("Seat (3) (15-RZ)"), std::string::npos) << o.result.summary;
}

// Record 7 holds the increment as E13.5, six digits: 1 / 2048 s is read back
// as 4.88281E-04 s, 1 / 65536 s as 1.52588E-05 s.
TEST(UffImportTest, SamplingFrequencyRounding)
{
    struct Case {
        double step; // as written; the header keeps six digits of it
        double df;
        double fs;     // written to the wave header
        bool adjusted; // a warning tells the rounding
        bool resampled;
    };
    // The header's six digits turn 1 / 2048 into 4.88281E-04, whose inverse is about 2048.001 Hz,
    // and 1 / 65536 into 1.52588E-05, about 65535.95 Hz. Both are within a millionth of whole
    // hertz and are rounded to it with a warning. In the first four cases fs / df is 1024, so
    // nothing is resampled.
    const Case cases[] = {
        {1.0 / 65536, 64.0, 65536.0, true, false},
        {1.0 / 2048, 2.0, 2048.0, true, false},
        {1.0 / 1000, 1000.0 / 1024, 1000.0, false, false},              // 1.00000E-03 is exact
        {1.0 / 1000.5, 1000.5 / 1024, 1.0 / 9.99500E-04, false, false}, // not near whole hertz: 1 / dx as it is
        {1.0 / 2048.03, 2.0, 1.0 / 4.88274E-04, false, true},           // 1.5e-5 off whole hertz: kept, then resampled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TempDir dir("fs");
        const Outcome o = Import(dir, {{Time(1, 1, 4096, c.step), Frf(1, 1, 2, 1, 513, c.df)}});
        ASSERT_TRUE(o.result.ok) << o.result.error;
        const Tsp tsp = ReadTsp(o.dataDir + "/Uff1#R1.tsp");
        EXPECT_EQ(Has(o.result.warnings, "taken as"), c.adjusted);
        EXPECT_EQ(Has(o.result.warnings, "resampled"), c.resampled);
        // Without resampling the header must hold exactly the expected rate. With it, the header
        // has the new rate, so the original one is looked for in the summary, in the same number
        // text that FormatReal gives.
        if (!c.resampled)
            EXPECT_EQ(tsp.fs, c.fs);
        else
            EXPECT_NE(o.result.summary.find("resampled from " + FormatReal(c.fs) + " Hz"), std::string::npos)
                << o.result.summary;
    }
}

TEST(UffImportTest, CutToShortestAndToWholeBlocks)
{
    TempDir dir("cut");
    // Two separate cuts happen here. The 2000 samples of response 1 first shrink to the 1800 of
    // response 2, and then whole blocks of 512 are kept: 3 x 512 = 1536, which drops another 264.
    const Outcome o = Import(dir, {{Time(1, 1, 2000, kStep), Time(2, 1, 1800, kStep), Frf(1, 1, 9, 1, 513, 2.0)}});
    ASSERT_TRUE(o.result.ok) << o.result.error;
    EXPECT_TRUE(Has(o.result.warnings, "1800 to 2000 samples; all are cut to the shortest, 1800"));
    EXPECT_TRUE(Has(o.result.warnings, "264 samples dropped"));
    const Tsp tsp = ReadTsp(o.dataDir + "/Uff1#R1.tsp");
    EXPECT_EQ(tsp.blocks, 3);
    const std::vector<double> samples = ReadSamples(o.dataDir + "/Uff1#R2.sts", 5);
    // The record is built again to compare with. Equality from the first sample on shows that the
    // cut takes samples from the end.
    const uff::Record58 original = Time(2, 1, 1800, kStep);
    ASSERT_EQ(samples.size(), 1536u);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), original.values.begin()));
    EXPECT_NE(o.result.summary.find("264 samples dropped"), std::string::npos);
}

TEST(UffImportTest, ResamplingIsChosenWhenTheLineSpacingNeedsIt)
{
    // fs and df go into the input; fsOut and frame are what the project must have. In each row
    // fsOut = frame x df, the condition for the wave's DFT lines to fall on the FRF's points.
    struct Case {
        double fs, df;
        bool resampled;
        double fsOut;
        int frame;
    };
    // The frame must be a power of two of at least 1024. For 3000 Hz and 2.5 Hz, fs / df is 1200;
    // the next power is 2048, and 2048 x 2.5 gives 5120 Hz. For 512 Hz and 1 Hz the ratio is a
    // power of two but too small, so the rate goes up to 1024 Hz.
    const Case cases[] = {
        {2048, 2.0, false, 2048, 1024}, // 2048 / 2 = 1024
        {8192, 2.0, false, 8192, 4096}, // 4096, a larger power of two
        {1000, 1.0, true, 1024, 1024},  // 1000 is no power of two: 1024 x 1 Hz
        {512, 1.0, true, 1024, 1024},   // a power of two below 1024
        {3000, 2.5, true, 5120, 2048},  // smallest M with M df >= fs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fs);
        TempDir dir("resample");
        const std::size_t samples = 8192;
        uff::Record58 time = Time(1, 3, samples, 1.0 / c.fs);
        const double tone = 50.0; // Hz, well inside every band
        // The samples are replaced by a pure tone, because its value at any other sampling rate is
        // known from the formula and can be compared with the resampled wave.
        for (std::size_t i = 0; i < samples; ++i)
            time.values[i] = std::sin(2 * std::numbers::pi * tone * static_cast<double>(i) / c.fs);
        // The FRF reaches half the output rate, for instance 5120 / 2.5 / 2 + 1 = 1025 points, so
        // its data covers the lines of the project up to the top.
        const Outcome o =
            Import(dir, {{time, Frf(1, 3, 2, 1, static_cast<std::size_t>(c.fsOut / c.df / 2) + 1, c.df)}});
        ASSERT_TRUE(o.result.ok) << o.result.error;
        EXPECT_EQ(Has(o.result.warnings, "resampled"), c.resampled);
        const Tsp tsp = ReadTsp(o.dataDir + "/Uff1#R1.tsp");
        EXPECT_EQ(tsp.fs, c.fsOut);
        const FrfFile frf = ReadFrfFile(o.dataDir + "/Uff1#1_1.frf");
        // The first field of the FRF header is half the sampling frequency. The two files have to
        // agree on it exactly, also after resampling.
        EXPECT_EQ(frf.f1 * 2, tsp.fs);
        EXPECT_EQ(static_cast<int>(frf.lines.size()), c.frame / 2 + 1);
        EXPECT_EQ(tsp.type, 5);
        const std::vector<double> wave = ReadSamples(o.dataDir + "/Uff1#R1.sts", tsp.type);
        // The wave is stored in blocks of 512 samples, half of the smallest frame, and the file
        // must hold just the blocks its header announces.
        EXPECT_EQ(static_cast<int>(wave.size()), tsp.blocks * 512);
        if (c.resampled) {
            // The resampled wave is the same tone at the new rate (away from the ends).
            const auto expected = static_cast<std::size_t>(samples * c.fsOut / c.fs);
            EXPECT_NEAR(static_cast<double>(wave.size()), static_cast<double>(expected / 512 * 512), 512);
            double worst = 0;
            // 500 samples at either end are left out, where a resampling filter lacks neighbours
            // on one side. Sample i is compared at time i / fsOut, so a shift in time would fail
            // as well as a wrong amplitude.
            for (std::size_t i = 500; i + 500 < wave.size(); ++i)
                worst = std::max(worst, std::abs(wave[i] - std::sin(2 * std::numbers::pi * tone *
                                                                    static_cast<double>(i) / c.fsOut)));
            EXPECT_LT(worst, 1e-4);
            EXPECT_NE(o.result.summary.find("resampled from"), std::string::npos);
        }
    }
}

TEST(UffImportTest, BandHoldBelowAndAboveTheFrfData)
{
    TempDir dir("band");
    // df = 2 Hz, lines 0..512 (0..1024 Hz); data from 8 Hz (line 4) to 800 Hz (line 400).
    const uff::Record58 frf = Frf(1, 1, 2, 1, 397, 2.0, 8.0);
    const Outcome o = Import(dir, {{Time(1, 1, 2048, kStep), frf}});
    ASSERT_TRUE(o.result.ok) << o.result.error;
    // The file has lines for the whole range up to half the sampling frequency, 513 for 2048 Hz at
    // 2 Hz, whatever part of it the data covers.
    const FrfFile file = ReadFrfFile(o.dataDir + "/Uff1#1_1.frf");
    ASSERT_EQ(file.lines.size(), 513u);
    const auto point = [&](std::size_t j) { return std::complex<double>(frf.values[2 * j], frf.values[2 * j + 1]); };
    for (std::size_t k = 0; k <= 4; ++k)
        EXPECT_EQ(file.lines[k], point(0)) << k;
    EXPECT_EQ(file.lines[5], point(1));
    EXPECT_EQ(file.lines[400], point(396));
    for (std::size_t k = 400; k <= 512; ++k)
        EXPECT_EQ(file.lines[k], point(396)) << k;
    // The project names the band the data really covers, not the wider one that was filled by
    // holding values.
    EXPECT_EQ((*o.project)["frf_band_hz"][0].Number(), 8.0);
    EXPECT_EQ((*o.project)["frf_band_hz"][1].Number(), 800.0);
    EXPECT_TRUE(Has(o.result.warnings, "cover 8 to 800 Hz only"));
    EXPECT_TRUE(Has(o.result.warnings, "carry no information"));
}

TEST(UffImportTest, DuplicateDofsDuplicateFrfsAndUnmatchedFrfs)
{
    TempDir dir("duplicates");
    // Both time records at 1+X are kept as separate responses. Of the two FRFs from 2+X to 1+X the
    // first counts and the second, record 4, is reported. Record 5 leads to a DOF without time
    // data and is left out.
    const Outcome o =
        Import(dir, {{Time(1, 1, 2048, kStep, "A"), Time(1, 1, 2048, kStep, "B"), Frf(1, 1, 2, 1, 513, 2.0),
                      Frf(1, 1, 2, 1, 513, 2.0, 0, 5), Frf(77, 2, 3, 1, 513, 2.0)}});
    ASSERT_TRUE(o.result.ok) << o.result.error;
    EXPECT_EQ(Names((*o.project)["responses"]), (std::vector<std::string>{"A", "B"}));
    // One path with ones for both responses: the single FRF serves A as well as B, as they share
    // its DOF.
    EXPECT_EQ(IntMatrix((*o.project)["frf_available"]), (std::vector<std::vector<int>>{{1, 1}}));
    EXPECT_TRUE(Has(o.result.warnings, "in0.uff record 1 (response 1+X, reference 0) and " + dir.Sub("in0.uff") +
                                           " record 2 (response 1+X, reference 0) are both at DOF 1+X"));
    EXPECT_TRUE(
        Has(o.result.warnings, "record 4 (response 1+X, reference 2+X): a second FRF from 2+X to 1+X; the first"));
    EXPECT_TRUE(Has(o.result.warnings,
                    "record 5 (response 77+Y, reference 3+X): the FRF's response DOF 77+Y has no time response"));
    // Path 3+X came only from the skipped FRF.
    EXPECT_EQ(Names((*o.project)["paths"]), (std::vector<std::string>{"2+X"}));
    // The same FRF is written once under each response's number, so the two files are equal byte
    // for byte.
    EXPECT_EQ(ReadBytes(o.dataDir + "/Uff1#1_1.frf"), ReadBytes(o.dataDir + "/Uff1#2_1.frf"));
}

TEST(UffImportTest, PrecisionUnitsAndRealFrfs)
{
    TempDir dir("precision");
    uff::Record58 single = Time(1, 1, 1024, kStep, "S", 2);
    // A unit with a blank would break the %s scan of the wave header, so the import writes "_" in
    // its place; a unit of "NONE" becomes "-", as the field must not be empty.
    single.ordinate.unitLabel = "m/s 2";
    uff::Record58 doubled = Time(2, 1, 1024, kStep, "D", 4);
    doubled.ordinate.unitLabel = "NONE";
    uff::Record58 real = Frf(1, 1, 3, 1, 513, 2.0, 0, 4);
    real.ordinate.unitLabel = "g";
    real.denominator.unitLabel = "lbf";
    const uff::Record58 complex = Frf(2, 1, 3, 1, 513, 2.0, 0, 6);
    const Outcome o = Import(dir, {{single, doubled, real, complex}});
    ASSERT_TRUE(o.result.ok) << o.result.error;
    const Tsp s = ReadTsp(o.dataDir + "/Uff1#R1.tsp");
    const Tsp d = ReadTsp(o.dataDir + "/Uff1#R2.tsp");
    // The number types of the wave file are not those of the UFF record: ordinate type 2 gives
    // wave type 4, single precision, and ordinate type 4 gives wave type 5, double. Each response
    // keeps its own precision.
    EXPECT_EQ(s.type, 4);
    EXPECT_EQ(d.type, 5);
    EXPECT_EQ(s.multiplier, 1.0);
    EXPECT_EQ(s.divisor, 1.0);
    EXPECT_EQ(s.unit, "m/s_2");
    EXPECT_EQ(d.unit, "-");
    // Exact equality is right here for the single precision record too, because Time() has already
    // rounded its values to float.
    EXPECT_EQ(ReadSamples(o.dataDir + "/Uff1#R1.sts", 4), single.values);
    EXPECT_EQ(ReadSamples(o.dataDir + "/Uff1#R2.sts", 5), doubled.values);
    const FrfFile r = ReadFrfFile(o.dataDir + "/Uff1#1_1.frf");
    const FrfFile c = ReadFrfFile(o.dataDir + "/Uff1#2_1.frf");
    EXPECT_EQ(r.forceUnit, "lbf");
    EXPECT_EQ(r.responseUnit, "g");
    EXPECT_EQ(c.forceUnit, "N");
    EXPECT_EQ(c.responseUnit, "m/s^2");
    for (std::size_t k = 0; k < 513; ++k) {
        // A real FRF has one number per point and gets zero as its imaginary part; the complex one
        // beside it takes two numbers per point.
        EXPECT_EQ(r.lines[k], std::complex<double>(real.values[k], 0.0));
        EXPECT_EQ(c.lines[k], std::complex<double>(complex.values[2 * k], complex.values[2 * k + 1]));
    }
    // 1 - 512 x (-1) = 513 lines, and 1024 Hz is half of the 2048 Hz sampling frequency.
    EXPECT_EQ(r.f3, -1);
    EXPECT_EQ(r.f1, 1024.0);
}

TEST(UffImportTest, FailuresNameTheRecordAndLeaveNoProjectFile)
{
    uff::Record58 uneven = Time(1, 1, 2048, kStep);
    // A record with its own abscissa value for each sample instead of a step. The step is set to 0
    // so that nothing can be derived from it.
    uneven.evenAbscissa = false;
    uneven.abscissaStep = 0;
    uneven.abscissaValues.assign(2048, 0.0);
    uff::Record58 complexTime = Time(1, 1, 1024, kStep);
    complexTime.ordinateType = 6;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Puts one odd value at a sample index, which the error must name counting from 0.
    const auto timeWith = [](std::size_t samples, std::size_t at, double value) {
        uff::Record58 record = Time(1, 1, samples, kStep);
        record.values[at] = value;
        return record;
    };
    // at counts numbers, not points: 2 * 7 + 1 is the imaginary part of point 7, and 2 * 300 the
    // real part of point 300. f0 replaces the first frequency, for the cases where the header is
    // at fault.
    const auto frfWith = [](std::size_t at, double value, double f0 = 0) {
        uff::Record58 record = Frf(1, 1, 3, 1, 513, 2.0, f0);
        record.values[at] = value;
        return record;
    };
    struct Case {
        const char* name;
        std::vector<uff::Record58> records;
        // Each of these texts must occur in the error. They name the record, and where two records
        // disagree, both of them.
        std::vector<std::string> inError;
        uff::Encoding encoding = uff::Encoding::Binary;
    };
    // Besides missing partners, the cases cover mismatched headers and values that are not finite.
    // A frame here is 2048 Hz / 2 Hz = 1024 samples, so 1000 samples are too few; an FRF starting
    // at 1 Hz with a spacing of 2 Hz has no point on a line of the grid.
    const std::vector<Case> cases = {
        {"no FRF matches", {Time(1, 1, 2048, kStep), Frf(2, 1, 3, 1, 513, 2.0)}, {"no FRF"}},
        {"no time record", {Frf(2, 1, 3, 1, 513, 2.0)}, {"no time response"}},
        {"two sampling frequencies",
         {Time(1, 1, 2048, kStep), Time(2, 1, 2048, 1.0 / 4096), Frf(1, 1, 3, 1, 513, 2.0)},
         {"different frequencies", "2048 Hz in", "record 1 (response 1+X, reference 0)", "4096 Hz in",
          "record 2 (response 2+X, reference 0)"}},
        {"two line spacings",
         {Time(1, 1, 2048, kStep), Time(2, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 2.0), Frf(2, 1, 3, 1, 513, 4.0)},
         {"different line spacings", "record 3 (response 1+X, reference 3+X)",
          "record 4 (response 2+X, reference 3+X)"}},
        {"uneven abscissa",
         {uneven, Frf(1, 1, 3, 1, 513, 2.0)},
         {"in0.uff record 1 (response 1+X, reference 0): ", "uneven"}},
        {"complex time record", {complexTime, Frf(1, 1, 3, 1, 513, 2.0)}, {"record 1", "complex"}},
        {"shorter than a frame", {Time(1, 1, 1000, kStep), Frf(1, 1, 3, 1, 513, 2.0)}, {"1000 samples", "1024"}},
        {"FRF off the line grid",
         {Time(1, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 2.0, 1.0)},
         {"record 2 (response 1+X, reference 3+X)", "not a multiple"}},
        // Numbers that are no numbers, in the data (left in the file and
        // read in parts, or read as text) and in the header.
        {"infinite sample left in the file",
         {timeWith(2048, 1500, inf), Frf(1, 1, 3, 1, 513, 2.0)},
         {"in0.uff record 1 (response 1+X, reference 0): sample 1500 is inf, not a finite number"}},
        {"NaN sample read as text",
         {timeWith(2048, 5, nan), Frf(1, 1, 3, 1, 513, 2.0)},
         {"in0.uff record 1 (response 1+X, reference 0): sample 5 is nan"},
         uff::Encoding::Ascii},
        {"NaN sample after the first part read",
         {timeWith(1100000, 1048580, -nan), Frf(1, 1, 3, 1, 513, 2.0)},
         {"record 1 (response 1+X, reference 0): sample 1048580 is"}},
        {"infinite FRF value",
         {Time(1, 1, 2048, kStep), frfWith(2 * 7 + 1, -inf)},
         {"in0.uff record 2 (response 1+X, reference 3+X): point 7 (imaginary part) is -inf"}},
        {"NaN FRF value read as text",
         {Time(1, 1, 2048, kStep), frfWith(2 * 300, nan)},
         {"in0.uff record 2 (response 1+X, reference 3+X): point 300 (real part) is nan"},
         uff::Encoding::Ascii},
        {"NaN first frequency", {Time(1, 1, 2048, kStep), frfWith(0, 1.0, nan)}, {"record 2", "not a multiple"}},
        {"infinite first frequency", {Time(1, 1, 2048, kStep), frfWith(0, 1.0, inf)}, {"record 2", "not a multiple"}},
        // Sampling frequencies that make no wave: 1e-300 Hz resampled to
        // 1024 x 1e300 Hz, and 2048 Hz resampled to 1024 x 1e306 Hz (beyond any double).
        {"resampling to an absurd rate",
         {Time(1, 1, 2048, 1e300), Frf(1, 1, 3, 1, 513, 1e300)},
         {"would hold inf samples", "a wave holds at most"}},
        {"resampling to no rate at all",
         {Time(1, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 1e306)},
         {"samples at inf Hz", "a wave holds at most"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("fail");
        const Outcome o = Import(dir, {c.records}, c.encoding);
        EXPECT_FALSE(o.result.ok);
        for (const std::string& part : c.inError)
            EXPECT_NE(o.result.error.find(part), std::string::npos) << o.result.error << " lacks " << part;
        // The check is for the folder itself, not just for project.json: a refused import must not
        // have begun to write.
        EXPECT_FALSE(fs::exists(dir.Sub("project"))) << "nothing is written";
    }
}

TEST(UffImportTest, BrokenRecordsFailTheImportOtherFunctionTypesAreCounted)
{
    TempDir dir("broken");
    uff::Record58 autoSpectrum = Frf(1, 1, 3, 1, 513, 2.0, 0, 4);
    autoSpectrum.functionType = 2;
    const std::string good = dir.Sub("good.uff");
    // The two auto spectra lie between the usable records, so the FRF is record 4. Skipped records
    // keep their number in the count, which the error for the cut file below relies on.
    ASSERT_EQ(uff::WriteFile(good, {Time(1, 1, 2048, kStep), autoSpectrum, autoSpectrum, Frf(1, 1, 3, 1, 513, 2.0)},
                             uff::Encoding::Ascii),
              "");
    UffImportOptions options;
    options.files = {good};
    options.outDir = dir.Sub("project");
    const UffImportResult ok = ImportUffProject(options);
    ASSERT_TRUE(ok.ok) << ok.error;
    // Each record of an unsupported type gets its own line in the summary, although it has the
    // same DOFs as the good FRF.
    for (const char* skipped : {"record 2", "record 3"})
        EXPECT_NE(ok.summary.find("skipped: " + good + " " + skipped +
                                  " (response 1+X, reference 3+X): not supported by the import: function type 2 "
                                  "(auto spectrum)\n"),
                  std::string::npos)
            << ok.summary;

    std::string bytes = ReadBytes(good);
    // The records before the cut are whole, yet the import fails as a whole: a damaged record is
    // an error, unlike a record of another function type, which is skipped.
    bytes.resize(bytes.size() - 200); // the last FRF loses its end
    const std::string cut = dir.Write("cut.uff", bytes);
    options.files = {cut};
    options.outDir = dir.Sub("project2");
    const UffImportResult failed = ImportUffProject(options);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("cut.uff: record 4 (dataset 58, response 1+X, reference 3+X): "), std::string::npos)
        << failed.error;
    EXPECT_FALSE(fs::exists(dir.Sub("project2")));
}

TEST(UffImportTest, MessagesInChinese)
{
    TempDir dir("chinese");
    // 2000 samples are 3 blocks of 512 and 464 over, the number in the Chinese warning. The last
    // argument switches the messages; the project's own language is a separate option.
    const Outcome o = Import(dir, {{Time(1, 1, 2000, kStep), Frf(1, 1, 3, 1, 513, 2.0)}}, uff::Encoding::Ascii, false);
    ASSERT_TRUE(o.result.ok) << o.result.error;
    EXPECT_NE(o.result.summary.find("响应点: 1, 路径: 1, 频响函数对: 1"), std::string::npos) << o.result.summary;
    EXPECT_TRUE(Has(o.result.warnings, "末尾舍去 464 个采样点"));
    TempDir dir2("chinese_fail");
    const Outcome f = Import(dir2, {{Frf(1, 1, 3, 1, 513, 2.0)}}, uff::Encoding::Ascii, false);
    EXPECT_NE(f.result.error.find("没有时间响应"), std::string::npos) << f.result.error;
}

// Big-endian 58b numbers cannot be copied as they are: they are decoded.
TEST(UffImportTest, BigEndianBinaryRecords)
{
    TempDir dir("big_endian");
    // Builds the header line that holds number type, point count and step, in fixed columns:
    // integers 10 wide and reals in E13.5. The columns have to stay exact, as the format is read
    // by position.
    const auto record7 = [](int type, int points, double step) {
        char line[96];
        std::snprintf(line, sizeof line, "%10d%10d%10d%13.5E%13.5E%13.5E", type, points, 1, 0.0, step, 0.0);
        return std::string(line);
    };
    const uff::Record58 frf = Frf(12, 3, 5, -2, 513, 2.0);
    // Single and double precision samples are tried in turn, since each has its own width to swap.
    // The FRF stays complex double in both rounds.
    for (const int type : {2, 4}) {
        SCOPED_TRACE("ordinate type " + std::to_string(type));
        // Taken from Time(), so for type 2 the values are already floats and survive the 4-byte
        // form unchanged.
        const std::vector<double> wave = Time(12, 3, 1024, kStep, "NONE", type).values;
        const std::string raw = type == 2 ? RawBytes<float>(wave, true) : RawBytes<double>(wave, true);
        UffImportOptions options;
        options.files = {dir.Write("in.uff", BinaryBlock(2, HeaderLines(kTimeDof, record7(type, 1024, kStep)), raw) +
                                                 BinaryBlock(2, HeaderLines(kFrfDof, record7(6, 513, 2.0)),
                                                             RawBytes<double>(frf.values, true)))};
        options.outDir = dir.Sub("project");
        options.replace = true; // the project of the type before
        const UffImportResult result = ImportUffProject(options);
        ASSERT_TRUE(result.ok) << result.error;
        // The wave file is in the machine's order whatever the input was, so ReadSamples can
        // decode it directly.
        EXPECT_EQ(ReadSamples(dir.Sub("project/data/Uff1#R1.sts"), type == 2 ? 4 : 5), wave);
        const FrfFile read = ReadFrfFile(dir.Sub("project/data/Uff1#1_1.frf"));
        ASSERT_EQ(read.lines.size(), 513u);
        for (std::size_t k = 0; k < 513; ++k)
            EXPECT_EQ(read.lines[k], std::complex<double>(frf.values[2 * k], frf.values[2 * k + 1]));
    }
}

// Importing again into a project folder, when asked to, replaces its data
// files whole (the same bytes as into a new folder), and a link planted among
// them is replaced, not written through.
TEST(UffImportTest, ImportingAgainReplacesTheDataFiles)
{
    TempDir dir("again");
    TempDir fresh("again_fresh");
    // The first project is larger in each way, with two responses, 4096 samples and FRFs of 1025
    // lines at 1 Hz. Remains of an old file under a shorter new one would therefore show.
    const Outcome first = Import(dir, {{Time(1, 1, 4096, kStep), Time(2, 1, 4096, kStep), Frf(1, 1, 3, 1, 1025, 1.0),
                                        Frf(2, 1, 3, 1, 1025, 1.0)}});
    ASSERT_TRUE(first.result.ok) << first.result.error;
    const std::string outside = dir.Write("outside.txt", "keep");
    // A link to a file outside the project takes the place of an FRF file. Writing through it
    // would change outside.txt, which is read again at the end.
    fs::remove(first.dataDir + "/Uff1#1_1.frf");
    fs::create_symlink(outside, first.dataDir + "/Uff1#1_1.frf");
    std::vector<uff::Record58> second = {Time(1, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 2.0)};
    // One sample is changed so that the new wave file is not simply the beginning of the old one;
    // a file left in place could otherwise pass unnoticed.
    second[0].values[7] = 0.125;
    const Outcome again = Import(dir, {second}, uff::Encoding::Binary, true, true);
    const Outcome expected = Import(fresh, {second});
    ASSERT_TRUE(again.result.ok) << again.result.error;
    ASSERT_TRUE(expected.result.ok) << expected.result.error;
    // Goes by the files of the fresh import. Files that only the earlier, larger project had, such
    // as those of response 2, are not looked at here.
    for (const auto& entry : fs::directory_iterator(expected.dataDir)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::is_symlink(again.dataDir + "/" + name));
        EXPECT_EQ(ReadBytes(again.dataDir + "/" + name), ReadBytes(entry.path().string()));
    }
    // The two projects lie in different folders but must have the same text, which works because
    // project.json gives its data path relative to itself.
    EXPECT_EQ(ReadBytes(dir.Sub("project/project.json")), ReadBytes(fresh.Sub("project/project.json")));
    EXPECT_EQ(ReadBytes(outside), "keep");
}

TEST(UffImportTest, WritesOnlyInsideItsFolderAndLeavesTheInputAlone)
{
    TempDir dir("inside");
    const std::string input = dir.Sub("in.uff");
    ASSERT_EQ(uff::WriteFile(input, {Time(1, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 2.0)}, uff::Encoding::Binary), "");
    const std::string before = ReadBytes(input);
    // Taken before the import: the time stamp would show even a rewrite with the same bytes.
    const auto time = fs::last_write_time(input);
    UffImportOptions options;
    options.files = {input};
    options.outDir = dir.Sub("out");
    options.testName = "T";
    options.testNo = "7";
    options.englishProject = false;
    ASSERT_TRUE(ImportUffProject(options).ok);
    EXPECT_EQ(ReadBytes(input), before);
    EXPECT_EQ(fs::last_write_time(input), time);
    std::vector<std::string> found;
    // Lists the whole scratch folder with paths relative to it, input included, so a temporary or
    // stray file anywhere in it fails the comparison. Sorting is needed because directory
    // iteration has no fixed order.
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
        found.push_back(fs::relative(entry.path(), dir.Path()).string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"in.uff", "out", "out/data", "out/data/T7#1_1.frf", "out/data/T7#R1.sts",
                                               "out/data/T7#R1.tsp", "out/project.json"}));
    // englishProject alone decides the language stored in the project; englishMessages is left at
    // its default here.
    EXPECT_EQ(JsonReader::Parse(ReadBytes(dir.Sub("out/project.json")))->operator[]("language").Text(), "chinese");
    // A test name that would leave the folder is refused.
    options.testName = "../x";
    options.outDir = dir.Sub("out2");
    // The name becomes part of each data file's path, so one with a slash is refused before the
    // folder is made.
    EXPECT_FALSE(ImportUffProject(options).ok);
    EXPECT_FALSE(fs::exists(dir.Sub("out2")));
}

// Takes the record by value, so the caller's record stays as it is. DOFs and data are kept, which
// lets a test blame a refusal on the function type alone.
uff::Record58 WithFunctionType(uff::Record58 record, int type)
{
    record.functionType = type;
    return record;
}

// Blocks of geometry and units, as model and measurement software put them
// beside (or instead of) their functions.
const std::string kGeometry = "    -1\n    15\n         1         0         0         0  0.0  0.0  0.0\n    -1\n"
                              "    -1\n  2411\n         1         1         1        11\n   0.0   0.0   0.0\n    -1\n"
                              "    -1\n    15\n         2         0         0         0  1.0  0.0  0.0\n    -1\n"
                              "    -1\n   164\n         1  SI - mks (Newton)  2\n    1.0    1.0    1.0\n    -1\n";

// Records of function types the import does not take, and files without
// any function: each is named with its file, record (from 1) and DOFs and
// what it is, in the summary when the rest makes a project, else after why
// there is none.
TEST(UffImportTest, RecordsAndFilesTheImportDoesNotTakeAreNamed)
{
    const uff::Record58 psd = WithFunctionType(Frf(12, 3, 5, -2, 513, 2.0, 0, 4), 9);
    const uff::Record58 time = Time(12, 3, 2048, kStep);
    const uff::Record58 frf = Frf(12, 3, 5, -2, 513, 2.0);
    // Two usable records followed by 23 that are not, records 3 to 25. Twenty are listed, ending
    // with record 22 for node 20, and the remaining 3 are only counted.
    std::vector<uff::Record58> manyPsds = {time, frf};
    for (int node = 1; node <= 23; ++node)
        manyPsds.push_back(WithFunctionType(Frf(node, 1, node, 1, 5, 2.0, 0, 4), 9));
    // One input file: with records it is written by the library, and with an empty list raw is
    // written as it is, which is how the geometry files are made.
    struct Input {
        std::string name;
        std::vector<uff::Record58> records; // written as 58b; else raw
        std::string raw;
    };
    struct Case {
        const char* name;
        std::vector<Input> inputs;
        bool english;
        bool ok;
        // These are looked for in the summary when the import succeeds and in the error when it
        // fails.
        std::vector<std::string> inText; // "%" stands for the folder of the inputs
        std::vector<std::string> notInText;
    };
    const std::string psd1 = "%/psd.uff record 1 (response 12+Z, reference 5-Y): not supported by the import: "
                             "function type 9 (power spectral density)";
    const std::vector<Case> cases = {
        {"power spectral densities only",
         {{"psd.uff", {psd, WithFunctionType(Frf(13, 1, 0, 0, 513, 2.0, 0, 4), 9)}, ""}},
         true,
         false,
         {"the files hold nothing the import takes: it takes time responses (function type 1) and FRFs (function "
          "type 4)\n",
          "  skipped: " + psd1 + "\n",
          "  skipped: %/psd.uff record 2 (response 13+X, reference 0): not supported by the import: function type 9 "
          "(power spectral density)"},
         {"no time response"}},
        {"geometry only",
         {{"geo.unv", {}, kGeometry}},
         true,
         false,
         {"the files hold nothing the import takes",
          "  skipped: %/geo.unv holds no function at nodal DOF (dataset 58), only dataset 15 (nodes) \xC3\x97"
          "2, dataset 2411 (nodes, double precision), dataset 164 (units)"},
         {"no time response"}},
        {"FRFs and geometry, no time response",
         {{"frf.uff", {frf}, ""}, {"geo.unv", {}, kGeometry}},
         true,
         false,
         {"the files hold no time response (function type 1)\n  skipped: %/geo.unv holds no function"},
         {}},
        {"a project beside them",
         {{"psd.uff", {time, psd, WithFunctionType(frf, 99), frf}, ""}, {"geo.unv", {}, kGeometry}},
         true,
         true,
         {"  skipped: %/psd.uff record 2 (response 12+Z, reference 5-Y): not supported by the import: function type "
          "9 (power spectral density)\n",
          "  skipped: %/psd.uff record 3 (response 12+Z, reference 5-Y): not supported by the import: function type "
          "99 (unknown)\n",
          "  skipped: %/geo.unv holds no function"},
         {}},
        {"in Chinese",
         {{"psd.uff", {psd}, ""}},
         false,
         false,
         {"文件中没有导入所接受的内容",
          "  跳过: %/psd.uff 记录 1 (响应 12+Z, 参考 5-Y): 导入不支持函数类型 9 (功率谱密度)"},
         {}},
        {"more than twenty left out",
         {{"many.uff", manyPsds, ""}},
         true,
         true,
         {"  skipped: %/many.uff record 22 (response 20+X, reference 20+X): not supported",
          "  skipped: 3 more, not listed\n"},
         {"record 23"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("not_taken");
        UffImportOptions options;
        for (const Input& input : c.inputs) {
            options.files.push_back(dir.Sub(input.name));
            // options.files already has the path at this point, so both branches write to the file
            // the import will read.
            if (input.records.empty())
                dir.Write(input.name, input.raw);
            else
                ASSERT_EQ(uff::WriteFile(options.files.back(), input.records, uff::Encoding::Binary), "");
        }
        options.outDir = dir.Sub("project");
        options.englishMessages = c.english;
        const UffImportResult result = ImportUffProject(options);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        const std::string& text = c.ok ? result.summary : result.error;
        // Puts the real folder in place of each "%". It searches from the start after each
        // replacement, so it relies on the folder's path having no "%" of its own.
        const auto expand = [&](std::string part) {
            for (std::size_t at = part.find('%'); at != std::string::npos; at = part.find('%'))
                part.replace(at, 1, dir.Path().string());
            return part;
        };
        for (const std::string& part : c.inText)
            EXPECT_NE(text.find(expand(part)), std::string::npos) << text << "\nlacks " << expand(part);
        for (const std::string& part : c.notInText)
            EXPECT_EQ(text.find(part), std::string::npos) << text;
        // The project folder exists exactly when a project was made: leaving records out is no
        // failure, but having nothing usable is.
        EXPECT_EQ(fs::exists(dir.Sub("project")), c.ok);
    }
}

// The most used Python writer gives a complex FRF's 58b byte count as
// points x 8: the FRF imports as with the right count, with a warning naming
// the record; one whose data really is that short is refused.
TEST(UffImportTest, ComplexFrfWithThePythonWritersByteCount)
{
    TempDir dir("python_count");
    const std::string right = dir.Sub("right.uff");
    ASSERT_EQ(uff::WriteFile(right, {Time(1, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 2.0)}, uff::Encoding::Binary), "");
    const std::string bytes = ReadBytes(right);
    // Makes sure the header has the count the rest of the test replaces: 513 complex points of two
    // doubles take 513 x 16 = 8208 bytes.
    ASSERT_NE(bytes.find("        8208"), std::string::npos) << "513 points of 16 bytes";
    // Record positions count from 0 in this helper, so 1 is the FRF. Only the header's count
    // changes, to 4104; the data stays whole.
    const std::string python = dir.Write("python.uff", WithByteCount(bytes, 1, 513 * 8));
    const auto import = [&](const std::string& file, const std::string& folder, bool english) {
        UffImportOptions options;
        options.files = {file};
        options.outDir = dir.Sub(folder);
        options.englishMessages = english;
        return ImportUffProject(options);
    };
    const UffImportResult expected = import(right, "right", true);
    ASSERT_TRUE(expected.ok) << expected.error;
    EXPECT_FALSE(Has(expected.warnings, "58b"));
    const UffImportResult got = import(python, "python", true);
    ASSERT_TRUE(got.ok) << got.error;
    // The wrong count may cost a warning but must not change a byte of the project.
    EXPECT_EQ(FolderContents(dir.Path() / "python"), FolderContents(dir.Path() / "right"));
    const std::string warning = python + " record 2 (response 1+X, reference 3+X): the 58b header gives 4104 bytes "
                                         "of data where its 513 points take 8208; they are all there before the "
                                         "record's end and are read";
    EXPECT_TRUE(Has(got.warnings, warning)) << got.summary;
    EXPECT_NE(got.summary.find("  warning: " + warning + "\n"), std::string::npos) << got.summary;
    const UffImportResult chinese = import(python, "chinese", false);
    ASSERT_TRUE(chinese.ok) << chinese.error;
    EXPECT_TRUE(Has(chinese.warnings,
                    python + " 记录 2 (响应 1+X, 参考 3+X): 58b 头给出 4104 字节的数据, 而其 513 个数据点占 8208 字节"))
        << chinese.summary;

    // Only half the numbers there, as the count says.
    const std::size_t data = bytes.size() - std::string("\n    -1\n").size() - 8208; // the FRF's numbers
    // Keeps the first 4104 bytes of the FRF's numbers and the closing delimiter after them. The
    // count now tells the truth and the points do not fit: 513 complex points need 1026 numbers.
    const std::string halfData = bytes.substr(0, data + 4104) + bytes.substr(data + 8208);
    const std::string shortFile = dir.Write("short.uff", WithByteCount(halfData, 1, 4104));
    const UffImportResult refused = import(shortFile, "short", true);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find(shortFile + ": record 2 (dataset 58b, response 1+X, reference 3+X): the record ends "
                                             "after 4104 bytes of data, its 1026 numbers of 8 bytes need 8208"),
              std::string::npos)
        << refused.error;
    EXPECT_FALSE(fs::exists(dir.Sub("short")));
}

// Planning first, then writing where the caller says: the same project as
// the import in one step; nothing written for files that make none.
TEST(UffImportTest, PlannedThenWrittenAsInOneStep)
{
    TempDir dir("two_steps");
    const std::vector<std::string> inputs = WriteInputs(dir, {{Time(1, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 2.0)}});
    UffImportOptions options;
    options.files = inputs;
    options.outDir = dir.Sub("one");
    ASSERT_TRUE(ImportUffProject(options).ok);

    // The output folder is left empty, since it is given to Write() later; planning works without
    // one.
    UffImport planned(UffImportOptions{inputs, "", "Uff", "1", true, true, false});
    ASSERT_TRUE(planned.Plan()) << planned.Result().error;
    // Planning reads and checks but must not create anything.
    EXPECT_FALSE(fs::exists(dir.Sub("two")));
    ASSERT_TRUE(planned.Write(dir.Sub("two"), false)) << planned.Result().error;
    EXPECT_EQ(FolderContents(dir.Path() / "two"), FolderContents(dir.Path() / "one"));
    EXPECT_EQ(planned.Result().projectFile, dir.Sub("two/project.json"));
    EXPECT_NE(planned.Result().summary.find("FRF pairs: 1"), std::string::npos);
    // The second Write() goes through the same check for an existing project as an import would,
    // because replacing is not asked for. The failure is then found in Result(), where the success
    // was before.
    EXPECT_FALSE(planned.Write(dir.Sub("two"), false)) << "the folder holds the project now";
    EXPECT_NE(planned.Result().error.find("already holds project.json"), std::string::npos) << planned.Result().error;

    const std::string psd = dir.Sub("psd.uff");
    ASSERT_EQ(uff::WriteFile(psd, {WithFunctionType(Frf(1, 1, 3, 1, 513, 2.0, 0, 4), 9)}, uff::Encoding::Binary), "");
    UffImport none(UffImportOptions{{psd}, "", "Uff", "1", true, true, false});
    EXPECT_FALSE(none.Plan());
    EXPECT_NE(none.Result().error.find("not supported by the import: function type 9 (power spectral density)"),
              std::string::npos)
        << none.Result().error;
    // Write() after a failed Plan() fails too and makes no folder, so a caller that missed the
    // first result does no harm.
    EXPECT_FALSE(none.Write(dir.Sub("three"), false));
    EXPECT_FALSE(fs::exists(dir.Sub("three")));
}

// Runs the command line tool in the test process with both streams caught apart. The given strings
// are replaced, not added to, so they hold the text of the last call.
int Tool(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr)
{
    std::ostringstream o, e;
    const int status = RunUffTool(args, o, e);
    if (out)
        *out = o.str();
    if (err)
        *err = e.str();
    return status;
}

TEST(UffToolTest, ExitCodes)
{
    TempDir dir("tool");
    const std::string good = dir.Sub("good.uff");
    ASSERT_EQ(uff::WriteFile(good, {Time(1, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 2.0)}, uff::Encoding::Binary), "");
    const std::string noFrf = dir.Sub("nofrf.uff");
    ASSERT_EQ(uff::WriteFile(noFrf, {Time(1, 1, 2048, kStep)}, uff::Encoding::Binary), "");
    const std::string missing = dir.Sub("missing.uff");
    std::string cutBytes = ReadBytes(good);
    // The file now ends inside the FRF, without its closing delimiter, while the time record
    // before it stays readable.
    cutBytes.resize(cutBytes.size() - 100); // the FRF loses its end
    const std::string cut = dir.Write("cut.uff", cutBytes);
    const std::string out = dir.Sub("p");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // 2 stands for a wrong command line, 1 for files that cannot be read or imported, 0 for
    // success. The good import has to come last: all import rows use the same folder, and those
    // with status 1 are checked to leave no project.json in it.
    const std::vector<Case> cases = {
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"--help"}, 0},
        {{"info"}, 2},
        {{"info", "--xml", good}, 2},
        {{"info", good}, 0},
        {{"info", "--json", good, good}, 0},
        {{"info", good, missing}, 1},
        {{"info", cut}, 1},
        {{"info", "--json", good, cut}, 1},
        {{"import", good}, 2},
        {{"import", "--out", out}, 2},
        {{"import", "--out"}, 2},
        {{"import", "--out", out, "--language", "french", good}, 2},
        {{"import", "--out", out, "--test-name", "a/b", good}, 2},
        {{"import", "--out", out, "--test-no", "", good}, 2},
        {{"import", "--out", out, "--speed", good}, 2},
        {{"import", "--out", out, noFrf}, 1},
        {{"import", "--out", out, missing}, 1},
        {{"import", "--out", out, "--test-name", "Car", "--test-no", "3", "--language", "chinese", good}, 0},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        std::string stdOut, stdErr;
        EXPECT_EQ(Tool(c.args, &stdOut, &stdErr), c.status) << stdErr;
        if (c.status == 2) {
            EXPECT_NE(stdErr.find("usage:"), std::string::npos);
        }
        if (c.status == 1 && c.args[0] == "info") {
            // In the info rows that end with 1, the last argument is the file at fault, so a good
            // file named before it must not take the blame.
            EXPECT_NE(stdErr.find(c.args.back()), std::string::npos) << "names the file at fault";
        }
        if (c.status == 1 && c.args[0] == "import") {
            EXPECT_FALSE(fs::exists(out + "/project.json"));
        }
    }
    // Test name "Car" and number "3" are joined in front of "#" in the file names.
    EXPECT_TRUE(fs::exists(out + "/data/Car3#R1.tsp"));
}

TEST(UffToolTest, InfoJsonKeys)
{
    TempDir dir("json");
    // The quotes inside the id check that the JSON output escapes them; the parsed text must have
    // them again.
    uff::Record58 time = Time(12, 3, 100, kStep, "Seat \"front\"");
    time.responseName = "Resp";
    uff::Record58 frf = Frf(12, 3, 5, -2, 10, 2.5, 0, 5, "Mount");
    const std::string file = dir.Sub("a.uff");
    ASSERT_EQ(uff::WriteFile(file, {time, frf}, uff::Encoding::Binary), "");
    std::string bytes = ReadBytes(file) + "    -1\n   164\n  1 SI\n    -1\n";
    // A text record whose header promises 100 points and that has a single value. It follows an
    // intact block of dataset 164, so the listing must go on past a block that has no function in
    // it.
    bytes += "    -1\n    58\nNONE\nNONE\nNONE\nNONE\nNONE\n" + std::string(kTimeDof) +
             "\n"
             "         4       100         1  0.00000E+00  1.00000E+00  0.00000E+00\n" +
             kTimeAxis + "\n" + kAccelAxis + "\n" + kNoAxis + "\n" + kNoAxis + "\n  1.0\n    -1\n";
    dir.Write("a.uff", bytes);
    std::string out;
    // The status tells of the broken record, but the JSON on standard output must still be
    // complete and parse, with an entry for each of the four blocks.
    ASSERT_EQ(Tool({"info", "--json", file}, &out), 1) << "the last record is not whole";
    const auto json = JsonReader::Parse(out);
    ASSERT_TRUE(json) << out;
    ASSERT_EQ(json->Size(), 4u);
    const JsonValue& t = (*json)[0];
    const char* const keys[] = {"file",
                                "index",
                                "dataset",
                                "function_type",
                                "ordinate_type",
                                "points",
                                "abscissa_min",
                                "abscissa_step",
                                "response_name",
                                "response_node",
                                "response_direction",
                                "reference_name",
                                "reference_node",
                                "reference_direction",
                                "ordinate_unit",
                                "denominator_unit",
                                "id1"};
    for (const char* key : keys)
        EXPECT_TRUE(t.Has(key)) << key;
    EXPECT_FALSE(t.Has("error"));
    EXPECT_EQ(t["file"].Text(), file);
    EXPECT_EQ(t["index"].Number(), 0);
    // The number without the "b": whether a record is binary does not show in this field.
    EXPECT_EQ(t["dataset"].Number(), 58);
    EXPECT_EQ(t["function_type"].Number(), 1);
    EXPECT_EQ(t["ordinate_type"].Number(), 4);
    EXPECT_EQ(t["points"].Number(), 100);
    EXPECT_EQ(t["abscissa_step"].Number(), 4.88281E-04); // as the header text gives it
    EXPECT_EQ(t["response_name"].Text(), "Resp");
    EXPECT_EQ(t["response_node"].Number(), 12);
    EXPECT_EQ(t["response_direction"].Number(), 3);
    EXPECT_EQ(t["ordinate_unit"].Text(), "m/s^2");
    EXPECT_EQ(t["id1"].Text(), "Seat \"front\"");
    const JsonValue& f = (*json)[1];
    EXPECT_EQ(f["reference_name"].Text(), "Mount");
    EXPECT_EQ(f["reference_node"].Number(), 5);
    EXPECT_EQ(f["reference_direction"].Number(), -2);
    EXPECT_EQ(f["denominator_unit"].Text(), "N");
    EXPECT_EQ(f["points"].Number(), 10);
    EXPECT_EQ(f["abscissa_step"].Number(), 2.5);
    const JsonValue& other = (*json)[2];
    EXPECT_EQ(other["dataset"].Number(), 164);
    // index counts blocks from 0, while record, checked on the broken entry below, counts the same
    // blocks from 1.
    EXPECT_EQ(other["index"].Number(), 2);
    // Blocks other than functions have no function fields at all, rather than fields with zeros.
    EXPECT_FALSE(other.Has("function_type"));
    const JsonValue& broken = (*json)[3];
    // What could be read of the broken record's header is still given, here the promised point
    // count, beside the error.
    EXPECT_EQ(broken["points"].Number(), 100);
    EXPECT_EQ(broken["record"].Number(), 4);
    EXPECT_NE(broken["error"].Text().find("record 4 (dataset 58, response 12+Z, reference 0): "), std::string::npos);
}

// What is in the project folder already stays byte for byte unless the
// import is asked to replace it; then it is what an import into a new folder gives.
TEST(UffToolTest, ExistingProjectOrDataFilesAreReplacedOnlyWhenAsked)
{
    const std::vector<uff::Record58> records = {Time(1, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 2.0)};
    TempDir fresh("replace_fresh");
    ASSERT_TRUE(Import(fresh, {records}).result.ok);
    const auto expected = FolderContents(fresh.Path() / "project");
    // Each file the import would write is planted alone in turn, so that a check for project.json
    // only would not pass.
    for (const char* planted : {"project.json", "data/Uff1#R1.sts", "data/Uff1#R1.tsp", "data/Uff1#1_1.frf"}) {
        SCOPED_TRACE(planted);
        TempDir dir("replace");
        const std::string input = WriteInputs(dir, {records}).at(0);
        const std::string project = dir.Sub("project");
        fs::create_directories(project + "/data");
        dir.Write(std::string("project/") + planted, "of an earlier project");
        const auto before = FolderContents(project);

        std::string err;
        // The message must name the file in the way and the option that allows replacing it, and
        // the folder must be the same afterwards.
        EXPECT_EQ(Tool({"import", "--out", project, input}, nullptr, &err), 1);
        EXPECT_NE(err.find("the folder " + project + " already holds " + planted + ";"), std::string::npos) << err;
        EXPECT_NE(err.find("--replace"), std::string::npos) << err;
        EXPECT_EQ(FolderContents(project), before);

        EXPECT_EQ(Tool({"import", "--replace", "--out", project, input}, nullptr, &err), 0) << err;
        // Compared with an import through the library into a new folder: the planted text is gone,
        // and the tool's default test name, number and language match those of the library.
        EXPECT_EQ(FolderContents(project), expected);
    }
}

// A write that fails part way, as on a full disk (every file limited to a
// size), leaves every file of the earlier project as it was, project.json
// included, and no temporary file behind. The new files are: project.json
// (about 400 bytes), the .tsp (about 40), the .sts (16384, copied from the
// input) and the .frf (about 40000).
TEST(UffToolTest, AWriteThatFailsLeavesTheEarlierProjectAsItWas)
{
    TempDir dir("fault");
    ASSERT_TRUE(Import(dir, {{Time(1, 1, 4096, kStep), Time(2, 1, 4096, kStep), Frf(1, 1, 3, 1, 513, 2.0),
                              Frf(2, 1, 3, 1, 513, 2.0)}})
                    .result.ok);
    const std::string project = dir.Sub("project");
    const auto before = FolderContents(project);
    std::vector<uff::Record58> other = {Time(1, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 2.0)};
    // The new wave differs from the old project's, so a file that was replaced in spite of the
    // failure would be noticed.
    other[0].values[7] = 0.125;
    TempDir inputs("fault_inputs");
    // The inputs lie in a folder of their own and are written before the limit is set, so they are
    // whole and do not mix with the project's files.
    const std::string input = WriteInputs(inputs, {other}).at(0);
    // Chosen so that different files are the first to fail: at 0 none can be written, at 100 the
    // .tsp fits but project.json does not, 16383 is one byte short of the .sts of 2048 x 8 bytes,
    // and at 20000 only the .frf is too large.
    for (const std::uint64_t limit : {0, 100, 16383, 20000}) {
        SCOPED_TRACE(limit);
        std::string err;
        int status = 0;
        {
            // The limit is in force only within this block, around the import.
            const FileSizeLimit full(limit);
            status = Tool({"import", "--replace", "--out", project, input}, nullptr, &err);
        }
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find("the file cannot be written (the file would be too large); the old file is left as it was"),
                  std::string::npos)
            << err;
        EXPECT_EQ(FolderContents(project), before);
    }
}

// A FIFO would block a plain open for ever; it, a folder and a device are
// refused at once, by name, and nothing is written.
TEST(UffToolTest, InputsThatAreNoPlainFilesAreRefusedAtOnce)
{
    TempDir dir("fifo");
    const std::string fifo = dir.Sub("pipe.uff");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.Sub("folder.uff");
    fs::create_directories(folder);
    const std::string out = dir.Sub("p");
    // The device is named by its own path and is not in the scratch folder; the other two are made
    // above. Both commands are tried on each, as either opens files.
    for (const std::string& input : {fifo, folder, std::string("/dev/null")}) {
        for (const std::string command : {"info", "import"}) {
            SCOPED_TRACE(command + " " + input);
            std::vector<std::string> args = {command, input};
            if (command == "import")
                args = {command, "--out", out, input};
            std::string err;
            // 1 and not 2: the command line is in order, it is the file that is refused.
            EXPECT_EQ(Tool(args, nullptr, &err), 1);
            EXPECT_NE(err.find(input + ": cannot be read ("), std::string::npos) << err;
        }
    }
    EXPECT_FALSE(fs::exists(out));
}

// info lists every block with its record number from 1, names the function
// type and what the import does not take, and on standard error names every
// record that cannot be read whole or whose byte count disagrees.
TEST(UffToolTest, InfoNamesRecordsFromOneWithTheirDofsAndWhatTheImportLeaves)
{
    TempDir dir("info_names");
    const std::string file = dir.Sub("mixed.uff");
    ASSERT_EQ(uff::WriteFile(file,
                             {Time(12, 3, 100, kStep), WithFunctionType(Frf(12, 3, 5, -2, 10, 2.5, 0, 4), 9),
                              Frf(12, 3, 5, -2, 10, 2.5)},
                             uff::Encoding::Binary),
              "");
    // Position 2, from 0, is the complex FRF. Its 10 points take 10 x 16 = 160 bytes, and the
    // count is set to 80, as if each took 8. The part of kGeometry up to dataset 2411 adds one
    // block of dataset 15.
    std::string bytes = WithByteCount(ReadBytes(file), 2, 80) + kGeometry.substr(0, kGeometry.find("    -1\n  2411"));
    // Record 5 is a text function cut short, one value where the header promises 100. It comes
    // last, behind the warning and the block that is not read, so neither may end the listing.
    bytes += "    -1\n    58\nNONE\nNONE\nNONE\nNONE\nNONE\n" + std::string(kTimeDof) +
             "\n         4       100         1  0.00000E+00  1.00000E+00  0.00000E+00\n" + kTimeAxis + "\n" +
             kAccelAxis + "\n" + kNoAxis + "\n" + kNoAxis + "\n  1.0\n    -1\n";
    dir.Write("mixed.uff", bytes);
    std::string out, err;
    EXPECT_EQ(Tool({"info", file}, &out, &err), 1);
    // Parts of the output rather than whole lines, in the order of the records. The warning and
    // the error stand on the line of their own record, after a semicolon.
    const std::vector<std::string> lines = {
        file + "  record 1: dataset 58b, function type 1 (time response), ordinate type 4, 100 points",
        file + "  record 2: dataset 58b, function type 9 (power spectral density), not supported by the import, "
               "ordinate type 4, 10 points",
        file + "  record 3: dataset 58b, function type 4 (frequency response function), ordinate type 6, 10 points",
        "; warning: the 58b header gives 80 bytes of data where its 10 points take 160; they are all there before "
        "the record's end and are read\n",
        file + "  record 4: dataset 15 (nodes), not read\n",
        file + "  record 5: dataset 58, function type 1 (time response)",
        "; error: " + file + ": record 5 (dataset 58, response 12+Z, reference 0): the header promises 100 points",
    };
    for (const std::string& line : lines)
        EXPECT_NE(out.find(line), std::string::npos) << out << "\nlacks " << line;
    EXPECT_NE(
        err.find("kovu-uff: " + file + ": record 5 (dataset 58, response 12+Z, reference 0): the header promises"),
        std::string::npos)
        << err;
    // The warning appears both in the listing and on standard error, where it carries the file and
    // the record's DOFs, since there is no listing line around it.
    EXPECT_NE(
        err.find("kovu-uff: warning: " + file + " record 3 (response 12+Z, reference 5-Y): the 58b header gives 80"),
        std::string::npos)
        << err;
    // One record is counted: the FRF with the wrong byte count was read in full and does not
    // belong here.
    EXPECT_NE(err.find("kovu-uff: " + file + ": 1 record cannot be read whole\n"), std::string::npos) << err;

    EXPECT_EQ(Tool({"info", "--json", file}, &out), 1);
    const auto json = JsonReader::Parse(out);
    ASSERT_TRUE(json) << out;
    ASSERT_EQ(json->Size(), 5u);
    EXPECT_EQ((*json)[2]["record"].Number(), 3);
    EXPECT_EQ((*json)[2]["index"].Number(), 2);
    EXPECT_NE((*json)[2]["warning"].Text().find("record 3 (response 12+Z, reference 5-Y): the 58b header gives 80"),
              std::string::npos);
    // The key is left out for records whose count is right, so a reader can test for its presence.
    EXPECT_FALSE((*json)[0].Has("warning"));
}

// A write that fails leaves no folder the import made on the way to the
// project (a new one, or data/ in an existing one) and nothing in a folder
// that was there before.
TEST(UffToolTest, AFailedImportLeavesNoFolderItMade)
{
    // out is the target of the import and existing the folder, or path below it, that is there
    // beforehand. Together they vary how many levels of the target the import has to make itself.
    struct Case {
        const char* name;
        const char* out;      // under the scratch folder
        const char* existing; // made first, with a file in it; empty: none
    };
    const Case cases[] = {
        {"new folders", "new/deeper/project", ""},
        {"an existing empty folder", "project", "project"},
        {"an existing folder with other files", "project", "project/notes"},
        {"a new folder in an existing one", "parent/project", "parent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("made");
        // The input lies beside the scratch folder, not in it, so the comparison of the scratch
        // folder sees nothing but the import's own doing.
        const std::string input = WriteInputs(dir, {{Time(1, 1, 2048, kStep), Frf(1, 1, 3, 1, 513, 2.0)}}).at(0);
        fs::create_directories(dir.Path() / "scratch");
        if (*c.existing) {
            // Makes the missing parents as well: for "project/notes" the project folder exists
            // too, holding only that subfolder.
            fs::create_directories(dir.Path() / "scratch" / c.existing);
            dir.Write(std::string("scratch/") + c.existing + "/keep.txt", "kept");
        }
        const auto before = FolderContents(dir.Path() / "scratch");
        std::string err;
        int status = 0;
        {
            // With a limit of 0 the first byte written to any file fails, at a point where the
            // folders for the project may already have been made and have to be taken away again.
            const FileSizeLimit full(0);
            status = Tool({"import", "--out", dir.Sub(std::string("scratch/") + c.out), input}, nullptr, &err);
        }
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find("the file cannot be written"), std::string::npos) << err;
        // The kept file and the folders that were there before must remain, and nothing may be
        // added, whichever levels were new.
        EXPECT_EQ(FolderContents(dir.Path() / "scratch"), before);
    }
}

} // namespace
