#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "state/MemorySaveStore.h"
#include "state/Pro.h"
#include "state/Tables.h"
#include "state/TextManager.h"

using namespace mofu;

// Reading the 14 master-data files and parsing every table, as a start-up does.
static void BM_ReadAndParseAllDataFiles(benchmark::State& state) {
    const std::string folder = MOFU_SOURCE_DIR;
    for (auto _ : state) {
        auto texts = std::make_shared<TextManager>(folder);
        for (const char* name : Tables::FILE_NAMES) texts->addFile(name);
        Tables t(texts);
        for (int f = 0; f < Tables::FILE_COUNT; ++f) benchmark::DoNotOptimize(t.rowCount(static_cast<Tables::FileId>(f)));
    }
}
BENCHMARK(BM_ReadAndParseAllDataFiles)->Unit(benchmark::kMillisecond);

// Baseline for the one above: the same 14 files read whole and split at LF and tab into the same rows
// of cell texts, with nothing else done.
static void BM_RawReadAndSplitAllDataFiles(benchmark::State& state) {
    const std::string folder = std::string(MOFU_SOURCE_DIR) + "/textfile/";
    for (auto _ : state) {
        for (const char* name : Tables::FILE_NAMES) {
            std::ifstream in(folder + name, std::ios::binary | std::ios::ate);
            std::string text(static_cast<size_t>(in.tellg()), '\0');
            in.seekg(0);
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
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
            benchmark::DoNotOptimize(rows.data());
        }
    }
}
BENCHMARK(BM_RawReadAndSplitAllDataFiles)->Unit(benchmark::kMillisecond);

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
