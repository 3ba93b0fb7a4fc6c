/*
 * Times the formatting of money amounts and of seconds as text, handing each result to
 * DoNotOptimize so the compiler can't drop the call.
 */
#include <benchmark/benchmark.h>

#include <array>

#include "common/Tutility.h"
#include "kilnkit/utility/Str.h"

namespace {

// The header's money: one call per frame, over amounts of every size.
void BM_ConvertMoneyStyle(benchmark::State& state) {
    const std::array<double, 8> values{0, 12.3, 123456, 1.5e6, 9.87654e21, 1e75, 3.3e120, 9.99999e155};
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps only because the array holds eight amounts, a power of two: i = 8 gives 8
        // & 7 = 0, the first again.
        auto text = mofu::Tutility::convertMoneyStyle(values[i++ & 7]);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ConvertMoneyStyle);

// The worst case: the full 51 divisions.
void BM_ConvertMoneyStyleCeiling(benchmark::State& state) {
    for (auto _ : state) {
        auto text = mofu::Tutility::convertMoneyStyle(9.99999e155);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ConvertMoneyStyleCeiling);

void BM_SecToTimeString(benchmark::State& state) {
    double s = 0;
    for (auto _ : state) {
        auto text = mofu::Str::secToTimeString(s, ":", false);
        benchmark::DoNotOptimize(text);
        // Moves to a new input each pass, so a longer run averages over larger times.
        s += 1;
    }
}
BENCHMARK(BM_SecToTimeString);

}  // namespace
