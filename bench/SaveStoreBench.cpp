#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "platform/headless/HeadlessFiles.h"
#include "savedata/MySqlLite.h"

namespace {

using namespace mofu;

// 600 keys shaped like a real save: 18 vectors of 119 ints (the game state's arrays) and scalars.
void fillSave(SaveMap& d) {
    for (int i = 0; i < 18; ++i) {
        auto v = std::make_shared<IntVector>(119);
        for (int j = 0; j < 119; ++j) (*v)[j] = (i * 7 + j) % 5;
        d["array" + std::to_string(i)] = v;
    }
    for (int i = 18; i < 600; ++i) {
        if (i % 3 == 0) d["key" + std::to_string(i)] = i * 1.5;
        else if (i % 3 == 1) d["key" + std::to_string(i)] = "text" + std::to_string(i);
        else d["key" + std::to_string(i)] = (i % 2) == 0;
    }
}

struct Store {
    std::shared_ptr<plat::HeadlessFiles> files = std::make_shared<plat::HeadlessFiles>();
    std::shared_ptr<MySqlLite> so;
    Store() {
        MySqlLite::resetAll();
        OneSQL::setEnvironment({files, true, nullptr});
        so = MySqlLite::getLocal("mofu");
        fillSave(so->data);
        so->flush();
    }
    ~Store() {
        so.reset();
        MySqlLite::resetAll();
        OneSQL::setEnvironment({});
    }
};

void BM_LoadStoreOf600Keys(benchmark::State& state) {
    Store store;
    store.so.reset();
    for (auto _ : state) {
        MySqlLite::resetAll();
        auto so = MySqlLite::getLocal("mofu");
        benchmark::DoNotOptimize(so->data.size());
        if (so->data.size() != 600) state.SkipWithError("load incomplete");
    }
}
BENCHMARK(BM_LoadStoreOf600Keys)->Unit(benchmark::kMillisecond);

void BM_FlushOneChangedKeyOf600(benchmark::State& state) {
    Store store;
    int n = 0;
    for (auto _ : state) {
        store.so->data["key20"] = ++n;
        if (!store.so->flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FlushOneChangedKeyOf600)->Unit(benchmark::kMillisecond);

// The same without the disk: what the flush itself costs (encode and compare 600 values).
void BM_FlushNothingChangedOf600(benchmark::State& state) {
    Store store;
    for (auto _ : state) {
        if (!store.so->flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FlushNothingChangedOf600)->Unit(benchmark::kMicrosecond);

// Baseline: plain SQLite on a table of the same 600 rows, the least a write could cost (an empty
// transaction), beside the unchanged flush in the same run. Goal: the flush at most 5 us.
void BM_FlushNothingChangedBesidePlainSqlite(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Store store;
    sqlite3* db = nullptr;
    const std::string path = store.files->root() + "/plain.db";
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 600; ++i) {
        const std::string row = "INSERT INTO kv VALUES ('key" + std::to_string(i) + "', '" + std::to_string(i) + "')";
        sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    double flushS = 0, plainS = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!store.so->flush()) state.SkipWithError("flush failed");
        const auto t1 = Clock::now();
        sqlite3_exec(db, "BEGIN; COMMIT;", nullptr, nullptr, nullptr);
        const auto t2 = Clock::now();
        flushS += std::chrono::duration<double>(t1 - t0).count();
        plainS += std::chrono::duration<double>(t2 - t1).count();
    }
    sqlite3_close(db);
    const double n = static_cast<double>(state.iterations());
    state.counters["flush_us"] = 1e6 * flushS / n;
    state.counters["plain_sqlite_us"] = 1e6 * plainS / n;
    state.counters["ratio"] = plainS > 0 ? flushS / plainS : 0;
    state.SetLabel("goal: flush_us <= 5");
}
BENCHMARK(BM_FlushNothingChangedBesidePlainSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace
