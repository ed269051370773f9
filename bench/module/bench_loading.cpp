// Opening a document on a large project: 50 paths x 50 responses, 2500 FRF
// files of 1025 lines and 50 waves of 20 frames of 2048 int16 samples. The
// time is that of the document's initial update, which loads everything;
// the bytes are those of all files read. The project is generated once and
// stays in the page cache, so this is the loaders' own speed, not the disk's.
#include "BenchHost.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kPaths = 50;
constexpr int kResponses = 50;

const BenchProject& Project()
{
    static const BenchProject project([] {
        SynthOptions options;
        options.nPaths = kPaths;
        options.nResponses = kResponses;
        options.nFrfBlocks = 2;
        options.nFrames = 20;
        options.nSampleType = 2;
        options.strTestName = "Big";
        options.strTestNo = "1";
        return options;
    }());
    return project;
}

void BM_OpenDocument(benchmark::State& state)
{
    const BenchProject& project = Project();
    if (!project.error.empty()) {
        state.SkipWithError(project.error.c_str());
        return;
    }
    BenchHost host(project.dataDir.string(), "Big", kPaths, kResponses);
    if (!host.Template()) {
        state.SkipWithError("no document template");
        return;
    }
    for (auto _ : state) {
        CDocument* doc = host.Template()->OpenDocumentFile(nullptr);
        state.PauseTiming();
        if (!doc || host.Messages() > 0) {
            state.SkipWithError("the project did not load cleanly");
            break;
        }
        host.App().CloseAllDocuments();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(project.bytes));
}

BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

namespace {

// The FRF and result arrays of 50 paths x 50 responses at 1025 lines (about
// 25 000 rows in arrays of 50): had and released, as a load and a close do.
void BM_AllocateResultRows(benchmark::State& state)
{
    BenchHost host(".", "None", kPaths, kResponses);
    CTULOView* view = host.OpenView();
    if (!view) {
        state.SkipWithError("no view");
        return;
    }
    constexpr int kArrays = kPaths * 10 + 5;
    std::vector<double**> arrays(kArrays, nullptr);
    for (auto _ : state) {
        for (double**& array : arrays)
            array = TpaModel::AllocRows(kResponses, 1025, view->Reporter());
        for (double**& array : arrays)
            TpaModel::FreeRows(array, kResponses);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kArrays * kResponses);
}

BENCHMARK(BM_AllocateResultRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
