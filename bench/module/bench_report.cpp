// The report of a computed project, written whole into a PDF file: the
// cover, the summary, three pages per response and the two source pages,
// each drawn through the printing path, and the file finished.
//   W1: 6 paths, 12 responses, 1025 lines (40 pages);
//   W2: 50 paths, 50 responses, 1025 lines (about 155 pages).
// The project is generated, opened and computed once; only the report is timed.
#include "BenchHost.h"
#include "afx/gdi.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void BM_WriteReport(benchmark::State& state, const Workload& w)
{
    const BenchProject& project = WorkloadProject(w, "Rep");
    if (!project.error.empty()) {
        state.SkipWithError(project.error.c_str());
        return;
    }
    BenchHost host(project.dataDir.string(), "Rep", w.paths, w.responses);
    CTULOView* view = host.OpenView();
    if (!view || host.Messages() > 0) {
        state.SkipWithError("the project did not load cleanly");
        return;
    }
    view->ComputeTpa();
    if (!view->Model().m_bComputed || host.Messages() > 0) {
        state.SkipWithError("the computation did not finish cleanly");
        return;
    }
    const std::string pdf = (project.root / "report.pdf").string();
    int pages = 0;
    for (auto _ : state) {
        CPdfDocumentDC document;
        DOCINFO info;
        info.lpszOutput = pdf.c_str();
        if (document.StartDoc(&info) <= 0 || !view->DrawReport(document) || document.EndDoc() <= 0) {
            state.SkipWithError("the report was not written");
            break;
        }
        pages = document.GetPageCount();
    }
    state.counters["pages"] = pages;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1e6;
}

BENCHMARK_CAPTURE(BM_WriteReport, W1, kW1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_WriteReport, W2, kW2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
