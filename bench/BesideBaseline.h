#pragma once

#include <benchmark/benchmark.h>

#include <string>

// The seconds a benchmark spent on its work and on the raw baseline of the same work, in one run,
// reported per iteration under the two names given and as their ratio.
struct BesideBaseline {
    double workS = 0, baselineS = 0;

    void add(double work, double baseline) {
        workS += work;
        baselineS += baseline;
    }
    // scale turns seconds into the counters' unit (1e6 for µs, 1e3 for ms).
    void report(benchmark::State& state, const std::string& work, const std::string& baseline, double scale,
                const std::string& goal) const {
        const double n = static_cast<double>(state.iterations());
        if (n <= 0) return;
        state.counters[work] = scale * workS / n;
        state.counters[baseline] = scale * baselineS / n;
        state.counters["ratio"] = baselineS > 0 ? workS / baselineS : 0;
        state.SetLabel("goal: " + goal);
    }
};
