#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <time.h>

#include <chrono>
#include <string>
#include <vector>

#include "BesideBaseline.h"
#include "platform/headless/HeadlessFiles.h"
#include "savedata/MySqlLite.h"
#include "savedata/SaveCodec.h"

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
    explicit Store(void (*fill)(SaveMap&) = fillSave) {
        MySqlLite::resetAll();
        OneSQL::setEnvironment({files, true, nullptr});
        so = MySqlLite::getLocal("mofu");
        fill(so->data);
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
    BesideBaseline times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!store.so->flush()) state.SkipWithError("flush failed");
        const auto t1 = Clock::now();
        sqlite3_exec(db, "BEGIN; COMMIT;", nullptr, nullptr, nullptr);
        const auto t2 = Clock::now();
        times.add(std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(t2 - t1).count());
    }
    sqlite3_close(db);
    times.report(state, "flush_us", "plain_sqlite_us", 1e6, "flush_us <= 5");
}
BENCHMARK(BM_FlushNothingChangedBesidePlainSqlite)->Unit(benchmark::kMicrosecond);

// The save of the changed-keys figures: 1,200 keys, one in 25 a vector of 119 ints (the share of arrays in
// the real save), the others numbers, texts and Booleans in turn.
constexpr int MIXED_KEYS = 1200;
bool mixedIsVector(int i) { return i % 25 == 5; }
std::string mixedKey(int i) { return "key" + std::to_string(i); }

void fillMixed(SaveMap& d) {
    for (int i = 0; i < MIXED_KEYS; ++i) {
        if (mixedIsVector(i)) {
            auto v = std::make_shared<IntVector>(119);
            for (int j = 0; j < 119; ++j) (*v)[j] = (i * 7 + j) % 5;
            d[mixedKey(i)] = v;
        } else if (i % 3 == 0) {
            d[mixedKey(i)] = i * 1.5;
        } else if (i % 3 == 1) {
            d[mixedKey(i)] = "text" + std::to_string(i);
        } else {
            d[mixedKey(i)] = (i % 2) == 0;
        }
    }
}

// A new value for key i in round n, as the game writes one: a scalar set anew, or one element of a vector
// changed in place.
void change(SaveMap& d, int i, int n) {
    const std::string key = mixedKey(i);
    if (mixedIsVector(i)) {
        auto v = d.get(key).as<IntVector>();
        (*v)[static_cast<std::size_t>(n % 119)] = 10 + n;
    } else if (i % 3 == 0) {
        d[key] = n + i * 1.5;
    } else if (i % 3 == 1) {
        d[key] = "text" + std::to_string(i) + "-" + std::to_string(n);
    } else {
        d[key] = (n + i) % 2 == 0;
    }
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The raw baseline: plain SQLite on a table of the same schema and rows, in the same folder, with the same
// durability (the store's rollback journal syncs its folder: synchronous EXTRA), writing the same key, text
// and type rows by one prepared upsert in one transaction.
class PlainSqlite {
public:
    PlainSqlite(const std::string& path, const SaveMap& rows) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "CREATE TABLE kv (key TEXT NOT NULL, value TEXT, type TEXT, PRIMARY KEY (key ASC))", nullptr,
                     nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO kv (key, value, type) VALUES (?, ?, ?)"
                           " ON CONFLICT(key) DO UPDATE SET value = excluded.value, type = excluded.type",
                           -1, &upsert_, nullptr);
        std::vector<Row> all;
        for (const auto& [key, value] : rows) all.push_back(rowOf(key, value.clone()));
        write(all);
    }
    ~PlainSqlite() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    PlainSqlite(const PlainSqlite&) = delete;
    PlainSqlite& operator=(const PlainSqlite&) = delete;

    struct Row {
        std::string key, text, type;
    };
    static Row rowOf(const std::string& key, SaveValue value) {
        auto enc = SaveCodec::encode(value);
        return {key, std::move(enc.text), std::move(enc.type)};
    }
    bool write(const std::vector<Row>& rows) {
        bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const auto& r : rows) {
            sqlite3_reset(upsert_);
            sqlite3_bind_text(upsert_, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 2, r.text.data(), static_cast<int>(r.text.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 3, r.type.data(), static_cast<int>(r.type.size()), SQLITE_STATIC);
            ok = sqlite3_step(upsert_) == SQLITE_DONE && ok;
        }
        return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// The flush of N changed keys of 1,200 beside the plain upsert of the same N rows, in CPU time (the thread's
// own, so that waiting on the disk and other programs on the machine count in neither). Each round changes
// the keys (untimed), flushes them, then writes the same rows, as the flush wrote them, with plain SQLite.
// Goal: ratio <= 1.2.
void BM_FlushChangedKeysBesidePlainSqlite(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    Store store(fillMixed);
    PlainSqlite plain(store.files->root() + "/plain.db", store.so->data);
    std::vector<PlainSqlite::Row> rows;
    BesideBaseline times;
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < changed; ++i) change(store.so->data, i, n);
        const double t0 = cpuSeconds();
        const bool flushed = store.so->flush();
        const double t1 = cpuSeconds();
        rows.clear();
        for (int i = 0; i < changed; ++i) rows.push_back(PlainSqlite::rowOf(mixedKey(i), store.so->data.get(mixedKey(i))));
        const double t2 = cpuSeconds();
        const bool wrote = plain.write(rows);
        const double t3 = cpuSeconds();
        if (!flushed || !wrote) state.SkipWithError("write failed");
        times.add(t1 - t0, t3 - t2);
        state.SetIterationTime(t1 - t0);
    }
    times.report(state, "flush_us", "plain_sqlite_us", 1e6, "ratio <= 1.2");
}
BENCHMARK(BM_FlushChangedKeysBesidePlainSqlite)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
