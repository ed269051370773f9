// The universal file import over a measurement of typical size: 50 time
// responses of 1 048 576 double samples and the 2 500 FRFs (4 097 lines,
// complex double) of 50 paths to them, as one 58b file. The ASCII case holds a
// tenth of it (5 responses, 250 FRFs). Rates are input bytes per second of the
// whole import (read, plan, write the project); Google Benchmark counts them in
// units of 2^20 bytes.
#include "UffImport.h"

#include "uff/Uff.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double kFs = 8192; // with df = 1 Hz: frames of 8192, 4097 lines
constexpr std::size_t kSamples = 1 << 20;
constexpr std::size_t kLines = 4097;

class BenchFolder {
public:
    explicit BenchFolder(const std::string& name)
        : m_path(fs::temp_directory_path() / ("kovu_bench_uff_" + name + "_" + std::to_string(::getpid())))
    {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~BenchFolder() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Writes responses x paths FRFs and the time responses; returns the file's size.
std::uintmax_t WriteMeasurement(const fs::path& file, int responses, int paths, uff::Encoding encoding)
{
    std::vector<uff::Record58> records;
    for (int r = 0; r < responses; ++r) {
        uff::Record58 t;
        t.functionType = 1;
        t.responseNode = r + 1;
        t.responseDirection = 3;
        t.ordinateType = 4;
        t.abscissaStep = 1.0 / kFs;
        t.ordinate.unitLabel = "m/s^2";
        t.values.resize(kSamples);
        for (std::size_t i = 0; i < kSamples; ++i)
            t.values[i] = std::sin(0.001 * static_cast<double>(i) * (r + 1)) + 1e-3 * static_cast<double>(i % 97);
        records.push_back(std::move(t));
    }
    for (int r = 0; r < responses; ++r) {
        for (int p = 0; p < paths; ++p) {
            uff::Record58 f;
            f.functionType = 4;
            f.responseNode = r + 1;
            f.responseDirection = 3;
            f.referenceNode = 1000 + p;
            f.referenceDirection = 1;
            f.ordinateType = 6;
            f.abscissaStep = 1.0;
            f.ordinate.unitLabel = "m/s^2";
            f.denominator.unitLabel = "N";
            f.values.resize(2 * kLines);
            for (std::size_t l = 0; l < kLines; ++l) {
                f.values[2 * l] = 1.0 / (1.0 + static_cast<double>(l + r + p));
                f.values[2 * l + 1] = -0.5 / (3.0 + static_cast<double>(l * (p + 1)));
            }
            records.push_back(std::move(f));
        }
    }
    uff::WriteFile(file.string(), records, encoding);
    return fs::file_size(file);
}

// Into the same project folder every time (importing again), or into a new
// folder each time (the files are created, not overwritten).
enum class Target { SameFolder, NewFolder };

void RunImport(benchmark::State& state, int responses, int paths, uff::Encoding encoding, Target target)
{
    const BenchFolder folder(encoding == uff::Encoding::Binary ? "binary" : "ascii");
    const fs::path input = folder.Path() / "measurement.uff";
    const std::uintmax_t bytes = WriteMeasurement(input, responses, paths, encoding);
    UffImportOptions options;
    options.files = {input.string()};
    options.replace = true; // the same folder again and again
    int run = 0;
    for (auto _ : state) {
        options.outDir =
            (folder.Path() / ("project" + std::to_string(target == Target::NewFolder ? run++ : 0))).string();
        const UffImportResult result = ImportUffProject(options);
        if (!result.ok)
            state.SkipWithError(result.error.c_str());
        if (target == Target::NewFolder) {
            state.PauseTiming();
            fs::remove_all(options.outDir);
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["input_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_UffImportBinary(benchmark::State& state)
{
    RunImport(state, 50, 50, uff::Encoding::Binary, Target::SameFolder);
}
void BM_UffImportBinaryNewFolder(benchmark::State& state)
{
    RunImport(state, 50, 50, uff::Encoding::Binary, Target::NewFolder);
}
void BM_UffImportAscii(benchmark::State& state) { RunImport(state, 5, 50, uff::Encoding::Ascii, Target::SameFolder); }
void BM_UffImportAsciiNewFolder(benchmark::State& state)
{
    RunImport(state, 5, 50, uff::Encoding::Ascii, Target::NewFolder);
}

BENCHMARK(BM_UffImportBinary)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_UffImportBinaryNewFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_UffImportAscii)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_UffImportAsciiNewFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
