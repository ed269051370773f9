/*
 * Turns a checked set of options into a project folder and reports the outcome on the command
 * line. FRFs and forces are built as cubes, multiplied line by line into response spectra,
 * transformed into waves and given noise, then queued in one DataFileSet that is committed in a
 * single step. One flag table steers the synthesis, the FRF files and the JSON, so that the three
 * agree on which pairs exist. Older files are cleaned up only after the commit. Exceptions end as
 * an error text, and RunSynth turns the result into an exit status.
 */
#include "SynthProject.h"

#include "SampleCodec.h"
#include "SynthFft.h"
#include "SynthRandom.h"
#include "SynthWriters.h"
#include "analysis/project/DataFileNames.h"
#include "analysis/project/ProjectFile.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kForceUnit = "N";

// Joined without a separator: Car01 and 1 give Car011. The clean-up matches old files against this
// same text.
std::string Prefix(const SynthOptions& o) { return o.strTestName + o.strTestNo; }

// [path][response]: 1 where the pair has an FRF.
std::vector<std::vector<int>> FrfFlags(const SynthOptions& o)
{
    std::vector<std::vector<int>> flags(o.nPaths, std::vector<int>(o.nResponses, 1));
    // Pairs count from 1, so (2, 3) clears flags[1][2]. Nothing checks the range here: a pair
    // outside the paths and responses would write out of bounds, so the options must have been
    // checked before. A repeated pair does no harm.
    for (const auto& [path, response] : o.missingFrf)
        flags[path - 1][response - 1] = 0;
    return flags;
}

std::vector<std::string> Warnings(const SynthOptions& o, const std::vector<std::vector<int>>& flags)
{
    std::vector<std::string> warnings;
    // With more paths than responses, each line has more unknown forces than equations, so
    // different forces can explain the same responses.
    if (o.nResponses < o.nPaths)
        warnings.push_back("fewer responses than paths: the forces cannot be identified uniquely");
    // Each frame adds a matrix of rank one to the averaged force matrix, so its rank is at most
    // the number of frames: 2 frames and 3 paths leave at least one zero eigenvalue.
    if (o.nFrames < o.nPaths)
        warnings.push_back("fewer frames than paths: the force cross-spectral matrix has zero eigenvalues");
    // Such a path is skipped in every response sum, so the waves carry no trace of its force.
    for (int p = 0; p < o.nPaths; ++p) {
        bool any = false;
        for (int flag : flags[p])
            any = any || flag;
        if (!any)
            warnings.push_back("path " + std::to_string(p + 1) +
                               " has no FRF at all: the computation cannot solve for it");
    }
    return warnings;
}

// Decides what RemoveStaleFiles may delete, so a looser match here would cost the user files.
bool IsOwnDataFile(const std::string& name, const std::string& prefix)
{
    if (name == prefix + "_forces.csv")
        return true;
    // rfind from position 0 is a starts-with test. The # keeps prefix Car011 from claiming
    // Car0112#R1.tsp, and the length check keeps the unsigned size - 4 below from wrapping round.
    if (name.rfind(prefix + "#", 0) != 0 || name.size() < 4)
        return false;
    const std::string extension = name.substr(name.size() - 4);
    return extension == ".tsp" || extension == ".sts" || extension == ".frf";
}

// Files of an earlier run with the same prefix that the new one does not
// have, so that none is taken for part of the new project. Removed only once
// the new files are in place.
std::string RemoveStaleFiles(const fs::path& dataDir, const std::string& prefix, const std::vector<fs::path>& kept)
{
    std::error_code error;
    // Collected first and deleted afterwards, because it is unspecified whether a running
    // directory iterator notices removals.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(dataDir, error))
        if (entry.is_regular_file() && IsOwnDataFile(entry.path().filename().string(), prefix) &&
            std::find(kept.begin(), kept.end(), entry.path()) == kept.end())
            stale.push_back(entry.path());
    // Covers a folder that cannot be opened. A failure while stepping through the entries throws
    // instead and is caught in GenerateSynthProject.
    if (error)
        return "cannot list the folder " + dataDir.string() + ": " + error.message();
    for (const fs::path& file : stale) {
        // A file that has vanished in the meantime is no error for fs::remove. The first real
        // failure ends the loop, with the files before it already gone.
        fs::remove(file, error);
        if (error)
            return "cannot remove the earlier file " + file.string() + ": " + error.message();
    }
    return {};
}

// The clean responses: waves [r][sample] and the mean power per line [r][l].
struct Responses {
    // Clean at first; Generate then has AddNoise change them in place.
    std::vector<std::vector<double>> waves;
    // Not touched by AddNoise, so the response_power records stay free of noise.
    std::vector<std::vector<double>> power;
};

// Works in the frequency domain: for each response and frame it sums FRF times force over the
// flagged paths, then transforms the lines into one frame of samples. Frames are laid end to end
// without overlap or window, so each keeps exactly its own spectrum.
Responses SynthesiseResponses(const SynthOptions& o, const SynthGrid& grid, const SynthCube& frf,
                              const SynthCube& forces, const std::vector<std::vector<int>>& flags)
{
    Responses responses;
    responses.waves.assign(o.nResponses, std::vector<double>(grid.nSamples, 0.0));
    responses.power.assign(o.nResponses, std::vector<double>(grid.nLines, 0.0));
    // One buffer serves all frames; every line is overwritten before the next transform.
    std::vector<std::complex<double>> lines(grid.nLines);
    for (int r = 0; r < o.nResponses; ++r) {
        for (int k = 0; k < grid.nFrames; ++k) {
            for (int l = 0; l < grid.nLines; ++l) {
                std::complex<double> y = 0.0;
                for (int p = 0; p < o.nPaths; ++p)
                    if (flags[p][r])
                        y += frf.At(p, r, l) * forces.At(p, k, l);
                lines[l] = y;
                // std::norm is the squared magnitude. Dividing each term builds the mean as it
                // goes: powers 4 and 8 in two frames add 2 and 4, giving 6.
                responses.power[r][l] += std::norm(y) / grid.nFrames;
            }
            const std::vector<double> frame = SynthFrameFromLines(lines);
            // With 1024 samples per frame, frame 2 starts at sample 2048. The wave must hold
            // nFrames x nFrameLength samples, or the copy runs past its end.
            std::copy(frame.begin(), frame.end(),
                      responses.waves[r].begin() + static_cast<std::ptrdiff_t>(k) * grid.nFrameLength);
        }
    }
    return responses;
}

// White noise of RMS = level x the clean RMS of each wave.
void AddNoise(const SynthOptions& o, std::vector<std::vector<double>>& waves)
{
    if (o.dNoise == 0.0)
        return;
    // One generator runs through all the waves in order, so another level with the same seed
    // scales the same noise pattern.
    SynthRandom random(o.nSeed, SynthStream::Noise);
    for (auto& wave : waves) {
        double sumSquares = 0.0;
        for (double x : wave)
            sumSquares += x * x;
        // Taken from the whole wave before any sample changes. A clean RMS of 2 at level 0.1 gives
        // sigma 0.2; a silent wave stays silent.
        const double sigma = o.dNoise * std::sqrt(sumSquares / static_cast<double>(wave.size()));
        for (double& x : wave)
            x += sigma * random.Normal();
    }
}

void AddWaves(const SynthOptions& o, const SynthGrid& grid, const fs::path& dataDir,
              const std::vector<std::vector<double>>& waves, DataFileSet& files)
{
    for (int r = 0; r < o.nResponses; ++r) {
        double peak = 0.0;
        for (double x : waves[r])
            peak = std::max(peak, std::abs(x));
        // The peak includes the noise, since that is what gets encoded. Samples and header must
        // share this calibration, because a reader recovers the values from the raw samples with
        // the header's factors.
        const SynthCalibration calibration = ChooseCalibration(o.nSampleType, peak);
        files.Add(dataDir / ResponseSampleName(o.strTestName, o.strTestNo, r + 1),
                  EncodeSamples(o.nSampleType, waves[r], calibration));
        files.Add(dataDir / ResponseWaveHeaderName(o.strTestName, o.strTestNo, r + 1),
                  TspHeaderText(grid.dSampleFreq, o.nSampleType, grid.nWaveBlocks, calibration, o.responseUnits[r],
                                "R" + std::to_string(r + 1)));
    }
}

void AddFrfs(const SynthOptions& o, const SynthGrid& grid, const fs::path& dataDir, const SynthCube& frf,
             const std::vector<std::vector<int>>& flags, DataFileSet& files)
{
    for (int r = 0; r < o.nResponses; ++r) {
        for (int p = 0; p < o.nPaths; ++p) {
            // A pair without an FRF gets no file, and one left by an earlier run is not among the
            // kept files, so the clean-up removes it.
            if (!flags[p][r])
                continue;
            // The argument order differs: FrfName takes the response first, FrfFileText and the
            // flags the path. Path 2 and response 3 are flags[1][2] and the file ending in
            // #3_2.frf.
            files.Add(dataDir / FrfName(o.strTestName, o.strTestNo, r + 1, p + 1),
                      FrfFileText(grid, frf, p, r, kForceUnit, o.responseUnits[r]));
        }
    }
}

// The text goes to the file a megabyte at a time: it can be far larger than the cubes it comes from.
void AddForces(const SynthOptions& o, const SynthGrid& grid, const fs::path& path, const SynthCube& forces,
               const Responses& responses, DataFileSet& files)
{
    SafeFile& file = files.Begin(path);
    std::ostringstream out;
    // Emptying the text also resets tellp, so the count starts again from 0. The check runs
    // between blocks of lines, so the buffer may pass the megabyte by up to one block.
    const auto flushIfLarge = [&] {
        if (out.tellp() >= (1 << 20)) {
            file.Write(out.view());
            out.str({});
        }
    };
    out << "# kovu-synth true forces of test " << o.strTestName << ", number " << o.strTestNo << "\n"
        << "# meta,KEY,VALUE | power,PATH,LINE,MEAN |F|^2 | response_power,RESPONSE,LINE,MEAN |Y|^2 without noise\n"
        << "# force,PATH,FRAME,LINE,RE,IM; paths and responses from 1, frames and lines from 0;\n"
        << "# spectra of frame k: (1/M) sum_t x[k M + t] exp(-j 2 pi l t / M)\n";
    const auto meta = [&](const char* key, const std::string& value) { out << "meta," << key << "," << value << "\n"; };
    meta("sample_frequency", FormatReal(grid.dSampleFreq));
    meta("lines", std::to_string(grid.nLines));
    meta("frame_length", std::to_string(grid.nFrameLength));
    meta("frames", std::to_string(grid.nFrames));
    meta("samples", std::to_string(grid.nSamples));
    meta("paths", std::to_string(o.nPaths));
    meta("responses", std::to_string(o.nResponses));
    meta("sources", std::to_string(o.nSources));
    meta("noise", FormatReal(o.dNoise));
    meta("sample_type", std::to_string(o.nSampleType));
    meta("seed", std::to_string(o.nSeed));
    for (int p = 0; p < o.nPaths; ++p) {
        for (int l = 0; l < grid.nLines; ++l) {
            double power = 0.0;
            // The same running mean as for the response power, so both kinds of record compare
            // directly.
            for (int k = 0; k < grid.nFrames; ++k)
                power += std::norm(forces.At(p, k, l)) / grid.nFrames;
            out << "power," << p + 1 << "," << l << "," << FormatReal(power) << "\n";
        }
        flushIfLarge();
    }
    for (int r = 0; r < o.nResponses; ++r) {
        for (int l = 0; l < grid.nLines; ++l)
            out << "response_power," << r + 1 << "," << l << "," << FormatReal(responses.power[r][l]) << "\n";
        flushIfLarge();
    }
    for (int p = 0; p < o.nPaths; ++p)
        for (int k = 0; k < grid.nFrames; ++k) {
            for (int l = 0; l < grid.nLines; ++l) {
                const std::complex<double> f = forces.At(p, k, l);
                out << "force," << p + 1 << "," << k << "," << l << "," << FormatReal(f.real()) << ","
                    << FormatReal(f.imag()) << "\n";
            }
            flushIfLarge();
        }
    // Writes what is left below the megabyte mark; without it the last records would be lost.
    file.Write(out.view());
    files.End();
}

// Assembles the JSON by hand. The flag text goes in as a raw value, while the test name and number
// are quoted.
std::string ProjectJson(const SynthOptions& o, const std::vector<std::vector<int>>& flags)
{
    std::string flagText;
    if (o.bFrfFlagsAuto) {
        flagText = "\"auto\"";
    } else {
        // One row per path, one column per response: 2 paths and 3 responses without the pair (2,
        // 3) give [1, 1, 1] and [1, 1, 0].
        flagText = "[";
        for (int p = 0; p < o.nPaths; ++p) {
            flagText += p ? ",\n    [" : "\n    [";
            for (int r = 0; r < o.nResponses; ++r)
                flagText += (r ? ", " : "") + std::to_string(flags[p][r]);
            flagText += "]";
        }
        flagText += "\n  ]";
    }
    using namespace ProjectKey;
    // The data folder named here must match the one Generate creates beside the project file.
    return "{" + JsonMember(kDataPath, "\"data\"") + "," + JsonMember(kTestName, JsonQuote(o.strTestName)) + "," +
           JsonMember(kTestNo, JsonQuote(o.strTestNo)) + "," +
           JsonMember(kLanguage, o.bEnglish ? "\"english\"" : "\"chinese\"") + "," +
           JsonMember(kPaths, JsonNameList(o.pathNames)) + "," + JsonMember(kResponses, JsonNameList(o.responseNames)) +
           "," + JsonMember(kFrfAvailable, flagText) + "\n}\n";
}

// Paths, grid and warnings are filled in before anything can fail with an error text, so the
// caller has them even when bOk is false.
SynthResult Generate(const SynthOptions& o)
{
    SynthResult result;
    result.grid = MakeSynthGrid(o);
    const fs::path outDir(o.strOutDir);
    const fs::path dataDir = outDir / "data";
    const fs::path forcesFile = dataDir / (Prefix(o) + "_forces.csv");
    result.strProjectFile = (outDir / "project.json").string();
    result.strDataDir = dataDir.string();
    result.strForcesFile = forcesFile.string();

    const std::vector<std::vector<int>> flags = FrfFlags(o);
    result.warnings = Warnings(o, flags);
    std::error_code error;
    // A folder that already exists is not an error, so a project can be generated again in place.
    fs::create_directories(dataDir, error);
    if (error) {
        result.strError = "cannot create the folder " + dataDir.string() + ": " + error.message();
        return result;
    }

    const SynthCube frf = BuildModalFrfs(o, result.grid);
    const SynthCube forces = BuildForces(o, result.grid);
    Responses responses = SynthesiseResponses(o, result.grid, frf, forces, flags);
    AddNoise(o, responses.waves);

    // Every file is written whole before any replaces its old one, the project file last.
    DataFileSet files;
    AddWaves(o, result.grid, dataDir, responses.waves, files);
    AddFrfs(o, result.grid, dataDir, frf, flags, files);
    AddForces(o, result.grid, forcesFile, forces, responses, files);
    files.Add(result.strProjectFile, ProjectJson(o, flags));
    if (!files.Commit()) {
        result.strError = files.Error();
        return result;
    }
    // The new project is already in place here. A file that cannot be removed still makes the
    // result fail, as it could be mistaken for part of the project.
    result.strError = RemoveStaleFiles(dataDir, Prefix(o), files.Targets());
    result.bOk = result.strError.empty();
    return result;
}

// Type numbers start at 1, so slot 0 serves as the answer for any number out of range.
const char* TypeName(int nSampleType)
{
    static const char* const names[] = {"?", "int8", "int16", "int32", "float32", "float64"};
    return nSampleType >= 1 && nSampleType <= 5 ? names[nSampleType] : names[0];
}

} // namespace

SynthResult GenerateSynthProject(const SynthOptions& options)
{
    try {
        return Generate(options);
    } catch (const std::exception& e) { // out of memory or a failing file system call
        // A fresh result, so the warnings and file names gathered before the exception are not
        // reported.
        SynthResult result;
        result.strError = std::string("generation failed: ") + e.what();
        return result;
    }
}

int RunSynth(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const SynthParseResult parsed = ParseSynthArguments(args);
    if (parsed.status == SynthParseStatus::Help) {
        out << SynthUsage();
        return 0;
    }
    if (parsed.status == SynthParseStatus::Error) {
        err << "kovu-synth: " << parsed.message << "\nTry 'kovu-synth --help'.\n";
        return 2;
    }
    const SynthOptions& o = parsed.options;
    const SynthResult result = GenerateSynthProject(o);
    // Printed before the result is tested, so they show up for a failed run too. They do not
    // affect the exit status.
    for (const std::string& warning : result.warnings)
        err << "kovu-synth: warning: " << warning << "\n";
    if (!result.bOk) {
        err << "kovu-synth: " << result.strError << "\n";
        return 1;
    }
    const SynthGrid& g = result.grid;
    out << "kovu-synth: wrote " << result.strProjectFile << ": " << o.nPaths << " paths, " << o.nResponses
        << " responses, " << g.nFrames << " frames of " << g.nFrameLength << " samples, " << g.nLines << " lines, "
        << g.nSamples << " " << TypeName(o.nSampleType) << " samples per wave at " << FormatReal(g.dSampleFreq)
        << " Hz; true forces in " << result.strForcesFile << "\n";
    return 0;
}
