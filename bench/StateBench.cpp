#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BesideBaseline.h"
#include "state/MemorySaveStore.h"
#include "state/Pro.h"
#include "state/Tables.h"
#include "state/TextManager.h"

using namespace mofu;

namespace {

// What a start-up does with the data: the 14 files read and every table parsed. With `count`, gives the rows
// and cells kept (a row counts one, each cell one).
std::size_t readAndParseAllDataFiles(bool count = false) {
    auto texts = std::make_shared<TextManager>(MOFU_SOURCE_DIR);
    for (const char* name : Tables::FILE_NAMES) texts->addFile(name);
    Tables t(texts);
    std::size_t cells = 0;
    for (int f = 0; f < Tables::FILE_COUNT; ++f) {
        const auto file = static_cast<Tables::FileId>(f);
        const int rows = t.rowCount(file);
        if (!count) continue;
        for (int r = 0; r < rows; ++r) {
            int c = 0;
            while (t.hasCell(file, r, c)) ++c;
            cells += 1 + static_cast<std::size_t>(c);
        }
    }
    return cells;
}

// The raw baseline: the same 14 files read whole and split at LF and tab into rows of cell texts, with
// nothing else done. With `count`, gives the rows and cells made, which must be the parse's.
std::size_t plainReadAndSplitAllDataFiles(bool count = false) {
    const std::string folder = std::string(MOFU_SOURCE_DIR) + "/textfile/";
    std::size_t cells = 0;
    for (const char* name : Tables::FILE_NAMES) {
        std::ifstream in(folder + name, std::ios::binary | std::ios::ate);
        std::string text(static_cast<size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // The files end with a line break; there is no row after it.
        while (!text.empty() && text.back() == '\n') text.pop_back();
        std::vector<std::vector<std::string>> rows;
        for (size_t line = 0; line < text.size();) {
            size_t end = text.find('\n', line);
            if (end == std::string::npos) end = text.size();
            auto& row = rows.emplace_back();
            for (size_t cell = line; cell < end;) {
                size_t tab = text.find('\t', cell);
                if (tab == std::string::npos || tab > end) tab = end;
                row.emplace_back(text, cell, tab - cell);
                cell = tab + 1;
            }
            line = end + 1;
        }
        if (count)
            for (const auto& row : rows) cells += 1 + row.size();
        benchmark::DoNotOptimize(rows.data());
    }
    return cells;
}

}  // namespace

static void BM_ReadAndParseAllDataFiles(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readAndParseAllDataFiles());
}
BENCHMARK(BM_ReadAndParseAllDataFiles)->Unit(benchmark::kMillisecond);

static void BM_RawReadAndSplitAllDataFiles(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(plainReadAndSplitAllDataFiles());
}
BENCHMARK(BM_RawReadAndSplitAllDataFiles)->Unit(benchmark::kMillisecond);

// Both in one run, side by side, each round parsing then splitting, so that the figure is a ratio of one
// machine at one moment. Goal: ratio <= 1.1.
static void BM_ParseAllDataFilesBesidePlainReadAndSplit(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    if (readAndParseAllDataFiles(true) != plainReadAndSplitAllDataFiles(true)) state.SkipWithError("not the same rows and cells");
    BesideBaseline times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(readAndParseAllDataFiles());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(plainReadAndSplitAllDataFiles());
        const auto t2 = Clock::now();
        times.add(std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(t2 - t1).count());
    }
    times.report(state, "parse_us", "plain_us", 1e6, "ratio <= 1.1");
}
BENCHMARK(BM_ParseAllDataFilesBesidePlainReadAndSplit)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

namespace {

std::unique_ptr<Pro> midGame() {
    ProEnv env;
    env.store = std::make_shared<test::MemorySaveStore>();
    env.nowMs = [] { return 1747828800000.0; };
    auto p = std::make_unique<Pro>(env);
    p->tutoStat = 999;
    p->selectFieldKey = 6;
    p->selectAreaKey = 45;
    for (int k = 1; k <= 24; ++k) {
        p->getNiwatoriStats[k] = 2;
        p->getNiwatoriLevels[k] = 400 + k;
        p->getNiwatoriRanks[k] = 9;
    }
    for (int b = 1; b <= 20; ++b) p->getBadgeStats2[b] = 1;
    return p;
}

}  // namespace

// One frame of battle with 100 chickens on the field, at its heaviest: every chicken asks its speed and
// lands a hit (its attack, and the enemy strength it takes back), and the fallen enemy pays its coins.
static void BM_FrameFormulas100Chickens(benchmark::State& state) {
    auto p = midGame();
    const int town = p->selectFieldKey, area = p->selectAreaKey;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < Pro::NIWARTOEI_MAX; ++i) {
            const int kind = 1 + i % 24;
            sum += p->getNiwatoriSpeed(kind);
            sum += p->getNiwatoriAttack(kind);
            sum += p->getEnemyStatus(town, area);
        }
        sum += p->getEnemyMoneyStatus(town, area) * p->dataTables->getMapDataMoneyStatusBurden(town);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FrameFormulas100Chickens)->Unit(benchmark::kMicrosecond);

// The same frame when chickens only walk: the per-frame speed of each.
static void BM_FrameSpeeds100Chickens(benchmark::State& state) {
    auto p = midGame();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < Pro::NIWARTOEI_MAX; ++i) sum += p->getNiwatoriSpeed(1 + i % 24);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FrameSpeeds100Chickens)->Unit(benchmark::kMicrosecond);
