#include <benchmark/benchmark.h>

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

}  // namespace
