/*
 * Runs the project generator into temporary folders and checks what it leaves on disk: the file
 * formats, project.json, the noise level, repeatability by seed, the removal of stale files and
 * the behaviour when writing fails. The central check compares the DFT of the waves with the sum
 * of FRF times force, both read back from the files. Load collects a project's files and
 * ExpectedLine forms that sum. Paths and responses count from 1, as in the file names, while
 * frames, lines and vector indices count from 0. The last test calls the modal model directly
 * instead of running the generator.
 */
#include "MiniJson.h"
#include "SynthModel.h"
#include "SynthTestFiles.h"

#include "../support/FaultInjection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace synthtest;

namespace {

// A tiny project: 2 paths, 3 responses, L = 513 lines, M = 1024, 2 frames;
// path 2 has no FRF to response 3.
constexpr int kPaths = 2;
constexpr int kResponses = 3;
// One FRF block gives 512 * 1 + 1 lines, numbered 0 .. 512.
constexpr int kLines = 513;
constexpr int kFrameLength = 1024;
constexpr int kFrames = 2;
// 2 * 1024 = 2048 samples per response, with no overlap between the frames.
constexpr int kSamples = kFrames * kFrameLength;

// The option values repeat the constants above and have to change with them. "2:3" means path 2,
// response 3, the pair HasFrf excludes. The seed's "7" must stay the first argument with that
// text, because a later test finds and replaces it by value.
std::vector<std::string> TinyProject(const std::string& out, int nSampleType, const std::string& noise = "0")
{
    return {"--paths",       "2",   "--responses", "3",    "--frf-blocks",  "1",
            "--frames",      "2",   "--fs",        "2048", "--sample-type", std::to_string(nSampleType),
            "--missing-frf", "2:3", "--noise",     noise,  "--seed",        "7",
            "--out",         out};
}

bool HasFrf(int path, int response) { return !(path == 2 && response == 3); }

// Loaded project files, read as the module's loaders read them.
struct LoadedProject {
    std::vector<std::vector<double>> waves; // calibrated, [response - 1]
    std::vector<WaveHeader> headers;
    // A pair without a readable FRF file has no entry here, which is how ExpectedLine knows to
    // leave it out.
    std::map<std::pair<int, int>, FrfFile> frfs; // (path, response)
    Truth truth;
};

// A missing header records a failure and returns early, with fewer waves than responses and no
// truth read. Callers therefore check waves.size() before they index anything.
LoadedProject Load(const std::string& data)
{
    LoadedProject project;
    for (int r = 1; r <= kResponses; ++r) {
        const auto header = ReadWaveHeader(WaveHeaderPath(data, r));
        EXPECT_TRUE(header) << WaveHeaderPath(data, r);
        if (!header)
            return project;
        // The stored numbers become physical values through multiplier / divisor: a raw 1000 with
        // 0.5 and 10 becomes 50.
        std::vector<double> wave = DecodeRaw(ReadBytes(WaveSamplePath(data, r)), header->nType);
        for (double& x : wave)
            x = x * header->dMultiplier / header->dDivisor;
        project.headers.push_back(*header);
        project.waves.push_back(std::move(wave));
        // FrfPath takes the response before the path, but the map's key is (path, response).
        for (int p = 1; p <= kPaths; ++p)
            if (const auto frf = ReadFrf(FrfPath(data, r, p), kLines))
                project.frfs[{p, r}] = *frf;
    }
    // The file name joins the test name "Car01" and the test number "1".
    project.truth = ReadTruth(data + "/Car011_forces.csv");
    return project;
}

// sum over the paths with an FRF file of H F, from the files only.
std::complex<double> ExpectedLine(const LoadedProject& project, int response, int frame, int line)
{
    // For response 3 only path 1 contributes, since the pair 2:3 has no file. A force missing from
    // the truth file makes at() throw, so the test fails instead of counting it as zero.
    std::complex<double> sum = 0.0;
    for (int p = 1; p <= kPaths; ++p) {
        const auto frf = project.frfs.find({p, response});
        if (frf != project.frfs.end())
            sum += frf->second.H(line, kLines) * project.truth.force.at({p, frame, line});
    }
    return sum;
}

TEST(SynthProjectTest, FilesFollowTheLoaderFormats)
{
    const TempDir dir("formats");
    // Sample type 2 is a 16-bit integer, which the file size and the peak below rely on.
    ASSERT_EQ(RunGenerator(TinyProject(dir.Sub("p"), 2)), 0);
    const std::string data = dir.Sub("p/data");

    for (int r = 1; r <= kResponses; ++r) {
        const auto header = ReadWaveHeader(WaveHeaderPath(data, r));
        ASSERT_TRUE(header) << r;
        EXPECT_EQ(header->nFields, 9);
        EXPECT_EQ(header->nTokenFields, 1);
        EXPECT_EQ(header->dSampleFreq, 2048.0);
        EXPECT_EQ(header->nType, 2);
        // The header counts blocks of 512 samples, so 2048 samples need nBlocks = 4.
        EXPECT_EQ(512 * header->nBlocks, kSamples);
        EXPECT_GT(header->dMultiplier, 0.0);
        EXPECT_GT(header->dDivisor, 0.0);
        EXPECT_EQ(header->strUnit, "m/s^2");
        // Two bytes a sample: 2048 samples make 4096 bytes, with no header or padding in the
        // sample file.
        EXPECT_EQ(fs::file_size(WaveSamplePath(data, r)), static_cast<std::uintmax_t>(kSamples) * 2);

        // The integers use the type's range well.
        const std::vector<double> raw = DecodeRaw(ReadBytes(WaveSamplePath(data, r)), 2);
        double peak = 0.0;
        for (double x : raw)
            peak = std::max(peak, std::abs(x));
        // The largest sample must pass 16383.5, half of the 16-bit range; a badly chosen scale
        // would waste resolution and raise the rounding error.
        EXPECT_GT(peak, 0.5 * 32767) << r;

        for (int p = 1; p <= kPaths; ++p) {
            const auto frf = ReadFrf(FrfPath(data, r, p), kLines);
            // The excluded pair must have no file at all, and the rest of the loop body would have
            // nothing to read.
            if (!HasFrf(p, r)) {
                EXPECT_FALSE(frf) << "pair without FRF has a file: " << FrfPath(data, r, p);
                continue;
            }
            ASSERT_TRUE(frf) << FrfPath(data, r, p);
            EXPECT_EQ(frf->nHeaderFields, 4);
            EXPECT_EQ(2.0 * frf->f1, header->dSampleFreq); // the module compares exactly
            // f3 carries the block count with a minus sign: f3 = -1 gives 1 + 512 = 513 lines.
            EXPECT_EQ(1 - 512 * frf->f3, kLines);
            // Four numbers for each line, 2052 in all.
            EXPECT_EQ(frf->values.size(), 4u * kLines);
            EXPECT_EQ(frf->nUnitFields, 3);
            EXPECT_EQ(frf->strForceUnit, "N");
            EXPECT_EQ(frf->strResponseUnit, "m/s^2");
            EXPECT_FALSE(frf->bTrailingText);
            // DC and Nyquist lines of a real system are real.
            EXPECT_EQ(frf->H(0, kLines).imag(), 0.0);
            EXPECT_EQ(frf->H(kLines - 1, kLines).imag(), 0.0);
        }
    }
    // Response files must end at number 3, so that nobody finds a fourth one.
    EXPECT_FALSE(fs::exists(WaveHeaderPath(data, kResponses + 1)));
}

TEST(SynthProjectTest, ProjectFileDescribesTheTest)
{
    const TempDir dir("json");
    ASSERT_EQ(RunGenerator(TinyProject(dir.Sub("p"), 2)), 0);
    const auto json = JsonReader::Parse(ReadBytes(dir.Sub("p/project.json")));
    ASSERT_TRUE(json) << "project.json is not valid JSON";
    EXPECT_EQ((*json)["data_path"].Text(), "data");
    // data_path is relative to the folder of project.json, so it is joined to "p" before the
    // check.
    EXPECT_TRUE(fs::is_directory(dir.Path() / "p" / (*json)["data_path"].Text()));
    EXPECT_EQ((*json)["test_name"].Text(), "Car01");
    EXPECT_EQ((*json)["test_no"].Text(), "1");
    EXPECT_EQ((*json)["language"].Text(), "english");
    ASSERT_EQ((*json)["paths"].Size(), 2u);
    ASSERT_EQ((*json)["responses"].Size(), 3u);
    // One row per path with one number per response: the rows are 1 1 1 and 1 1 0.
    const JsonValue& flags = (*json)["frf_available"];
    ASSERT_EQ(flags.Size(), 2u);
    for (int p = 1; p <= kPaths; ++p) {
        ASSERT_EQ(flags[p - 1].Size(), 3u);
        for (int r = 1; r <= kResponses; ++r)
            EXPECT_EQ(flags[p - 1][r - 1].Number(), HasFrf(p, r) ? 1.0 : 0.0) << p << ":" << r;
    }
}

TEST(SynthProjectTest, DemoPresetNamesACarInEitherLanguage)
{
    const TempDir dir("demo");
    // The options after --demo adjust the preset; one frame and one block keep the run small.
    ASSERT_EQ(RunGenerator({"--demo", "--frames", "1", "--frf-blocks", "1", "--out", dir.Sub("en")}), 0);
    const auto english = JsonReader::Parse(ReadBytes(dir.Sub("en/project.json")));
    ASSERT_TRUE(english);
    EXPECT_EQ((*english)["paths"][0].Text(), "Engine mount left");
    EXPECT_EQ((*english)["responses"][0].Text(), "Driver ear");
    // Each line gives one equation per response and one unknown force per path, so fewer responses
    // than paths would leave the forces undetermined.
    EXPECT_GE((*english)["responses"].Size(), (*english)["paths"].Size()); // forces identifiable

    ASSERT_EQ(RunGenerator({"--demo", "--language", "chinese", "--frames", "1", "--frf-blocks", "1", "--frf-flags",
                            "auto", "--out", dir.Sub("zh")}),
              0);
    const auto chinese = JsonReader::Parse(ReadBytes(dir.Sub("zh/project.json")));
    ASSERT_TRUE(chinese);
    EXPECT_EQ((*chinese)["language"].Text(), "chinese");
    // The name is spelled as bytes, so the comparison does not depend on the encoding the compiler
    // assumes for this source.
    EXPECT_EQ((*chinese)["paths"][0].Text(),
              "\xE5\x8F\x91\xE5\x8A\xA8\xE6\x9C\xBA\xE5\xB7\xA6\xE6\x82\xAC\xE7\xBD\xAE");
    // With --frf-flags auto the entry is a text and not the table of rows the tiny project has.
    EXPECT_EQ((*chinese)["frf_available"].Text(), "auto");
}

// The key check: a plain DFT of one frame of the calibrated waves gives back
// sum over the paths with an FRF of H F, for every line, within the rounding
// the sample type allows.
class SynthKnownAnswerTest : public ::testing::TestWithParam<int> {};

// Takes the second frame of each response line by line: the DFT starts at sample 1024, and its
// result must match ExpectedLine for frame 1 within a tolerance derived from the sample type.
TEST_P(SynthKnownAnswerTest, FrameSpectrumIsSumOfFrfTimesForce)
{
    const int type = GetParam();
    const TempDir dir("known" + std::to_string(type));
    ASSERT_EQ(RunGenerator(TinyProject(dir.Sub("p"), type)), 0);
    const LoadedProject project = Load(dir.Sub("p/data"));
    ASSERT_EQ(project.waves.size(), static_cast<std::size_t>(kResponses));
    ASSERT_EQ(project.truth.nUnknownLines, 0);
    const PlainDft dft(kFrameLength);
    const int frame = 1; // the second frame: checks where frames start too

    for (int r = 1; r <= kResponses; ++r) {
        const std::vector<double>& wave = project.waves[r - 1];
        ASSERT_EQ(wave.size(), static_cast<std::size_t>(kSamples));
        double peak = 0.0;
        for (double x : wave)
            peak = std::max(peak, std::abs(x));
        // A sample's error bounds the error of every line of the normalised DFT.
        const WaveHeader& h = project.headers[r - 1];
        // Type 5 stores the doubles themselves and adds no error. Type 4 rounds to single
        // precision, at most 2^-24 of the value. The integer types round to the nearest step, so
        // the error is half a step in physical units: a multiplier / divisor of 0.002 allows
        // 0.001.
        const double sampleError = type == 5 ? 0.0 : type == 4 ? peak * 0x1.0p-24 : 0.5 * h.dMultiplier / h.dDivisor;
        // The second term covers the rounding of the double arithmetic and is all that remains for
        // type 5.
        const double tolerance = sampleError * (1.0 + 1e-9) + 1e-10 * peak;

        double largest = 0.0;
        for (int l = 0; l < kLines; ++l) {
            const std::complex<double> expected = ExpectedLine(project, r, frame, l);
            const std::complex<double> actual = dft.Line(wave, static_cast<std::size_t>(frame) * kFrameLength, l);
            largest = std::max(largest, std::abs(expected));
            ASSERT_LE(std::abs(actual - expected), tolerance) << "response " << r << " line " << l;
        }
        // If every expected line were smaller than the tolerance, a wave of zeros would pass the
        // loop above.
        EXPECT_GT(largest, 5.0 * tolerance) << "signal too weak for the check to mean anything";
    }
}

// The generator must show the same answer for all five sample types. The lambda adds a word to the
// number so that test names read type1 .. type5.
INSTANTIATE_TEST_SUITE_P(AllSampleTypes, SynthKnownAnswerTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

TEST(SynthProjectTest, NoiseLevelIsRelativeToTheCleanResponse)
{
    const TempDir dir("noise");
    // Type 5 has no quantisation error, so the difference from the expected spectrum is the added
    // noise alone.
    ASSERT_EQ(RunGenerator(TinyProject(dir.Sub("p"), 5, "0.1")), 0);
    const LoadedProject project = Load(dir.Sub("p/data"));
    ASSERT_EQ(project.waves.size(), static_cast<std::size_t>(kResponses));
    const PlainDft dft(kFrameLength);
    for (int r = 1; r <= kResponses; ++r) {
        // Parseval over whole frames: lines 1 .. L-2 stand for two DFT bins each.
        double noise = 0.0;
        double clean = 0.0;
        for (int k = 0; k < kFrames; ++k) {
            for (int l = 0; l < kLines; ++l) {
                const double weight = (l == 0 || l == kLines - 1) ? 1.0 : 2.0;
                const std::complex<double> expected = ExpectedLine(project, r, k, l);
                const std::complex<double> actual =
                    dft.Line(project.waves[r - 1], static_cast<std::size_t>(k) * kFrameLength, l);
                noise += weight * std::norm(actual - expected);
                clean += weight * std::norm(expected);
            }
        }
        // The option is an amplitude ratio and the sums are powers, so 0.1 becomes 0.1 * 0.1 =
        // 0.01. The noise is a finite random sample, hence the margin: 0.008 to 0.012 means
        // amplitudes of about 0.089 to 0.110.
        EXPECT_NEAR(noise / clean, 0.01, 0.002) << "response " << r;
    }
}

TEST(SynthProjectTest, TruthFileAgreesWithItsForcesAndTheFrfs)
{
    const TempDir dir("truth");
    ASSERT_EQ(RunGenerator(TinyProject(dir.Sub("p"), 5)), 0);
    const LoadedProject project = Load(dir.Sub("p/data"));
    const Truth& truth = project.truth;
    EXPECT_EQ(truth.meta.at("lines"), "513");
    EXPECT_EQ(truth.meta.at("frames"), "2");
    EXPECT_EQ(truth.meta.at("frame_length"), "1024");
    // Forces are kept for each path, frame and line, 2 * 2 * 513 = 2052; the powers are averaged
    // over frames and have no frame index, 1026 for the paths and 1539 for the responses.
    ASSERT_EQ(truth.force.size(), static_cast<std::size_t>(kPaths * kFrames * kLines));
    ASSERT_EQ(truth.power.size(), static_cast<std::size_t>(kPaths * kLines));
    ASSERT_EQ(truth.responsePower.size(), static_cast<std::size_t>(kResponses * kLines));

    for (int l = 0; l < kLines; ++l) {
        for (int p = 1; p <= kPaths; ++p) {
            // The power of a line is the mean of |F|^2 over the frames, without doubling the lines
            // between DC and Nyquist.
            double power = 0.0;
            for (int k = 0; k < kFrames; ++k)
                power += std::norm(truth.force.at({p, k, l})) / kFrames;
            // The tolerance is relative, so weak lines are checked as strictly as strong ones.
            EXPECT_NEAR(truth.power.at({p, l}), power, 1e-12 * power) << p << " " << l;
            EXPECT_GT(power, 0.0); // full-rank force cross-spectra need no zero line
        }
        for (int r = 1; r <= kResponses; ++r) {
            // The response power follows from the FRF files and the forces, not from the waves.
            // The contributions are summed as complex numbers first and squared afterwards,
            // because the paths can add up or cancel.
            double power = 0.0;
            for (int k = 0; k < kFrames; ++k)
                power += std::norm(ExpectedLine(project, r, k, l)) / kFrames;
            EXPECT_NEAR(truth.responsePower.at({r, l}), power, 1e-12 * power) << r << " " << l;
        }
    }
    for (int p = 1; p <= kPaths; ++p)
        for (int k = 0; k < kFrames; ++k) {
            EXPECT_EQ(truth.force.at({p, k, 0}).imag(), 0.0);
            EXPECT_EQ(truth.force.at({p, k, kLines - 1}).imag(), 0.0);
        }
}

// Maps each regular file's path, relative to the folder, to its bytes. Two folders at different
// places can be compared, and a missing or an extra file shows as well as a changed one; empty
// folders do not show.
std::map<std::string, std::string> FolderContents(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            contents[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path().string());
    return contents;
}

TEST(SynthProjectTest, SameSeedSameFilesOtherSeedOtherWaves)
{
    const TempDir dir("seed");
    ASSERT_EQ(RunGenerator(TinyProject(dir.Sub("a"), 2)), 0);
    ASSERT_EQ(RunGenerator(TinyProject(dir.Sub("b"), 2)), 0);
    // The two runs differ only in the output folder, so equality also means that no file may
    // contain that path or the time of the run.
    EXPECT_EQ(FolderContents(dir.Path() / "a"), FolderContents(dir.Path() / "b"));

    // std::find compares whole arguments and stops at the first "7", the value after --seed. A
    // digit inside the output path does not match.
    std::vector<std::string> otherSeed = TinyProject(dir.Sub("c"), 2);
    *std::find(otherSeed.begin(), otherSeed.end(), "7") = "8";
    ASSERT_EQ(RunGenerator(otherSeed), 0);
    // One wave is enough here: a seed that had no effect would leave it identical.
    EXPECT_NE(ReadBytes(WaveSamplePath(dir.Sub("a/data"), 1)), ReadBytes(WaveSamplePath(dir.Sub("c/data"), 1)));
}

// Drawing noise must not shift the random numbers that forces and FRFs are made from. Two runs
// with the same seed and different noise levels therefore share both and differ only in their
// waves.
TEST(SynthProjectTest, NoiseLeavesForcesAndFrfsOfTheSeedAlone)
{
    const TempDir dir("streams");
    ASSERT_EQ(RunGenerator(TinyProject(dir.Sub("a"), 5, "0")), 0);
    ASSERT_EQ(RunGenerator(TinyProject(dir.Sub("b"), 5, "0.5")), 0);
    EXPECT_EQ(ReadTruth(dir.Sub("a/data/Car011_forces.csv")).force,
              ReadTruth(dir.Sub("b/data/Car011_forces.csv")).force);
    EXPECT_EQ(ReadBytes(FrfPath(dir.Sub("a/data"), 1, 1)), ReadBytes(FrfPath(dir.Sub("b/data"), 1, 1)));
    EXPECT_NE(ReadBytes(WaveSamplePath(dir.Sub("a/data"), 1)), ReadBytes(WaveSamplePath(dir.Sub("b/data"), 1)));
}

TEST(SynthProjectTest, RegeneratingRemovesFilesOfTheEarlierRun)
{
    // The second run into the same folder has one response fewer and no FRF for 1:1. Its leftovers
    // would otherwise be loaded together with the new files.
    const TempDir dir("stale");
    ASSERT_EQ(RunGenerator({"--paths", "2", "--responses", "4", "--frames", "1", "--out", dir.Sub("p")}), 0);
    const std::string data = dir.Sub("p/data");
    ASSERT_TRUE(fs::exists(FrfPath(data, 1, 1)));
    ASSERT_TRUE(fs::exists(WaveSamplePath(data, 4)));
    // A file the generator did not make has to survive the clean-up.
    const std::string foreign = data + "/notes.txt";
    std::ofstream(foreign) << "kept";

    ASSERT_EQ(RunGenerator(
                  {"--paths", "2", "--responses", "3", "--frames", "1", "--missing-frf", "1:1", "--out", dir.Sub("p")}),
              0);
    EXPECT_FALSE(fs::exists(FrfPath(data, 1, 1)));
    EXPECT_FALSE(fs::exists(WaveSamplePath(data, 4)));
    // The arguments are response 4, path 2: the FRFs of a dropped response must go along with its
    // wave.
    EXPECT_FALSE(fs::exists(FrfPath(data, 4, 2)));
    // The neighbour of the dropped pair has to remain, so a run that deletes too much fails as
    // well.
    EXPECT_TRUE(fs::exists(FrfPath(data, 1, 2)));
    EXPECT_TRUE(fs::exists(foreign));
}

// A write that fails part way, as on a full disk (every file limited to a
// size), leaves every file of the earlier run as it was, those the new run
// would remove too, and no temporary file behind. The new files: .tsp 33
// bytes, .sts 4096, .frf about 31000 each, the forces about 200000 (written
// as it is made), project.json about 250.
TEST(SynthProjectTest, AWriteThatFailsLeavesTheEarlierProjectAsItWas)
{
    const TempDir dir("fault");
    ASSERT_EQ(RunGenerator({"--paths", "2", "--responses", "4", "--frames", "2", "--out", dir.Sub("p")}), 0);
    // Taken once for all limits. A round that damaged the project therefore fails in the later
    // rounds too.
    const auto before = FolderContents(dir.Path() / "p");
    // Each limit lets the writing get further: 0 stops any byte, 100 admits a .tsp but no .sts,
    // 10000 admits the .sts but no .frf, and 40000 admits the .frf but not the forces.
    for (const std::uint64_t limit : {0, 100, 10000, 40000}) {
        SCOPED_TRACE(limit);
        std::string errors;
        int status = 0;
        {
            // The block ends the limit right after the run, so the checks and their output are not
            // subject to it.
            const FileSizeLimit full(limit);
            // Another seed and one response fewer mean that a finished run would change files and
            // remove others. Any file replaced or deleted too early thus shows in the comparison.
            status = RunGenerator(
                {"--paths", "2", "--responses", "3", "--frames", "2", "--seed", "9", "--out", dir.Sub("p")}, &errors);
        }
        EXPECT_EQ(status, 1);
        EXPECT_NE(
            errors.find("the file cannot be written (the file would be too large); the old file is left as it was"),
            std::string::npos)
            << errors;
        // Compares names as well as bytes, which also catches a temporary file left in the folder.
        EXPECT_EQ(FolderContents(dir.Path() / "p"), before);
    }
}

TEST(SynthProjectTest, UnwritableFolderIsReportedWithStatusOne)
{
    const TempDir dir("unwritable");
    // A regular file cannot be the parent of a folder, so creating the project fails for any user,
    // root included, which permission bits would not ensure.
    const std::string blocker = dir.Sub("blocker");
    std::ofstream(blocker) << "a file where a folder should go";
    std::string errors;
    EXPECT_EQ(RunGenerator({"--frames", "1", "--out", blocker + "/project"}, &errors), 1);
    // The message has to name the path, not just report that something failed.
    EXPECT_NE(errors.find("blocker"), std::string::npos) << errors;
}

// Every FRF block count the option allows gives frames of M = 1024 B samples
// and FRF files of L = 512 B + 1 lines that hold the known answer: one path,
// one response, one frame of float64 samples, whose spectrum is H F at every line.
class SynthFrfBlocksTest : public ::testing::TestWithParam<int> {};

TEST_P(SynthFrfBlocksTest, FramesAndLinesHoldTheKnownAnswer)
{
    const int blocks = GetParam();
    // For 2 blocks this gives 1025 lines and, below, frames of 2048 samples; M = 2 (L - 1) holds
    // for every count.
    const int lines = 512 * blocks + 1;
    const int frame = 1024 * blocks;
    const TempDir dir("blocks" + std::to_string(blocks));
    ASSERT_EQ(RunGenerator({"--paths", "1", "--responses", "1", "--frames", "1", "--sample-type", "5", "--frf-blocks",
                            std::to_string(blocks), "--out", dir.Sub("p")}),
              0);
    const std::string data = dir.Sub("p/data");
    const auto header = ReadWaveHeader(WaveHeaderPath(data, 1));
    ASSERT_TRUE(header);
    // The wave header counts in 512 samples and a frame has 1024 per FRF block, so nBlocks is 2
    // for one block and 4 for two.
    EXPECT_EQ(512 * header->nBlocks, frame);
    // The samples are used as stored, without the header's multiplier and divisor, so the
    // comparison below needs their ratio to be 1 for this type.
    const std::vector<double> wave = DecodeRaw(ReadBytes(WaveSamplePath(data, 1)), 5);
    ASSERT_EQ(wave.size(), static_cast<std::size_t>(frame));
    const auto frf = ReadFrf(FrfPath(data, 1, 1), lines);
    ASSERT_TRUE(frf);
    // The sign is part of the format: 3 blocks are stored as -3.
    EXPECT_EQ(frf->f3, -blocks);
    ASSERT_EQ(frf->values.size(), 4u * lines);
    EXPECT_EQ(frf->nUnitFields, 3);
    EXPECT_FALSE(frf->bTrailingText) << "more values than 4 L";
    const Truth truth = ReadTruth(data + "/Car011_forces.csv");
    // The truth file states its own sizes, which must follow the block count as the FRF and wave
    // files do.
    EXPECT_EQ(truth.meta.at("lines"), std::to_string(lines));
    EXPECT_EQ(truth.meta.at("frame_length"), std::to_string(frame));

    double peak = 0.0;
    for (double x : wave)
        peak = std::max(peak, std::abs(x));
    const PlainDft dft(frame);
    for (int l = 0; l < lines; ++l) {
        // With one path the sum has a single term; the key is path 1, frame 0, line l.
        const std::complex<double> expected = frf->H(l, lines) * truth.force.at({1, 0, l});
        // Float64 samples carry no quantisation error, so the bound only allows for arithmetic and
        // scales with the wave's peak. No --noise is passed, so the match also depends on the
        // default adding none.
        ASSERT_LE(std::abs(dft.Line(wave, 0, l) - expected), 1e-10 * peak) << "line " << l;
    }
}

// Range leaves out its end, hence the + 1 to include the largest count.
INSTANTIATE_TEST_SUITE_P(EveryCountAllowed, SynthFrfBlocksTest, ::testing::Range(1, kSynthMaxFrfBlocks + 1),
                         [](const auto& info) { return "blocks" + std::to_string(info.param); });

// The modal model is a function of the frequency ratio alone, so an absurdly
// low sampling frequency must give the FRFs of any other, not 0 / 0.
TEST(SynthProjectTest, FrfsDependOnlyOnTheFrequencyRatio)
{
    SynthOptions usual;
    SynthOptions tiny;
    // The square of 1e-300 underflows to 0 in a double, so a formula working with squared
    // frequencies in Hz would divide 0 by 0.
    tiny.dSampleFreq = 1e-300;
    // Each grid comes from its own options, so only the sampling frequency differs between the two
    // cubes.
    const SynthCube reference = BuildModalFrfs(usual, MakeSynthGrid(usual));
    const SynthCube scaled = BuildModalFrfs(tiny, MakeSynthGrid(tiny));
    // Lines from DC up to 512 are sampled, and the bound is relative to the reference. A NaN in
    // the scaled cube fails too, because no comparison with it is true.
    for (int l : {0, 1, 256, 512})
        EXPECT_NEAR(std::abs(scaled.At(1, 2, l) - reference.At(1, 2, l)), 0.0, 1e-12 * std::abs(reference.At(1, 2, l)))
            << "line " << l;
}

} // namespace
