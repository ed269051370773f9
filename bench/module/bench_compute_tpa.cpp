// The Compute button end to end on two generated projects, on one thread
// and on every core:
//   W1: 6 paths, 12 responses, 1025 lines, 75 frames (the frame loop dominates);
//   W2: 50 paths, 50 responses, 1025 lines, 20 frames (the decomposition dominates).
// The document is opened once per run; only ComputeTpa is timed.
#include "BenchHost.h"
#include "compute/TpaEngine.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// range(0): threads, 0 for one per core. The forces are identified with
// the given method and parameter, or Tikhonov's alpha chosen per line by
// the given rule (on W2, with as many responses as paths, GCV says once that
// the L-curve chooses instead: that message is expected).
void BM_ComputeTpa(benchmark::State& state, const Workload& w, TpaInversionMethod method = TpaInversionMethod::Exact,
                   double parameter = 0.0, TpaAlphaRule rule = TpaAlphaRule::Fixed)
{
    const BenchProject& project = WorkloadProject(w, "Tpa");
    if (!project.error.empty()) {
        state.SkipWithError(project.error.c_str());
        return;
    }
    BenchHost host(project.dataDir.string(), "Tpa", w.paths, w.responses);
    CTULOView* view = host.OpenView();
    if (!view || host.Messages() > 0) {
        state.SkipWithError("the project did not load cleanly");
        return;
    }
    host.App().m_nInversionMethod = method;
    host.App().m_dInversionParameter = parameter;
    host.App().m_nAlphaRule = rule;
    const bool messagesExpected = rule != TpaAlphaRule::Fixed;
    SetTpaThreadCount(static_cast<int>(state.range(0)));
    state.counters["threads"] = TpaThreadCount();
    for (auto _ : state) {
        view->ComputeTpa();
        if (!view->Model().m_bComputed || (!messagesExpected && host.Messages() > 0)) {
            state.SkipWithError("the computation did not finish cleanly");
            break;
        }
    }
    SetTpaThreadCount(0);
}

BENCHMARK_CAPTURE(BM_ComputeTpa, W1, kW1)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ComputeTpa, W2, kW2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
// The regularised inversions on W2, against the exact one above.
BENCHMARK_CAPTURE(BM_ComputeTpa, W2_tikhonov, kW2, TpaInversionMethod::Tikhonov, 1.0e-3)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ComputeTpa, W2_tsvd, kW2, TpaInversionMethod::Tsvd, 1.0e-3)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ComputeTpa, W2_gcv, kW2, TpaInversionMethod::Tikhonov, 0.0, TpaAlphaRule::Gcv)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace
