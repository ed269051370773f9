// Conversion of raw samples to reals: the wave loader's one pass per response.
#include "SampleCodec.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_SampleCodecConvert(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    int bytes = 0;
    SampleCodecBytesPerSample(type, &bytes);
    std::vector<std::uint8_t> raw(static_cast<size_t>(count) * bytes);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<double> row(count);
    int lo = 0;
    int hi = 0;
    for (auto _ : state) {
        SampleCodecConvert(type, row.data(), raw.data(), count, 1, &lo, &hi);
        benchmark::DoNotOptimize(row.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(raw.size()));
}

// int16 and float32 are the usual recorder formats; 1 << 20 samples is a
// few minutes of one channel.
BENCHMARK(BM_SampleCodecConvert)->Args({2, 1 << 20})->Args({4, 1 << 20})->Args({5, 1 << 20});

} // namespace
