/*
 * Gives a test's Main a working Pro, backed by generated table files and a save store in memory,
 * and sets two of its flags.
 */
#include "ProStub.h"

#include <filesystem>
#include <fstream>

#include "runtime/Runtime.h"
#include "shell/Main.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu::test {
namespace {

struct MapStore : ProSaveStore {
    std::map<std::string, SaveValue> values;
    SaveValue read(const std::string& key) const override {
        // A key never written reads as a default SaveValue.
        auto it = values.find(key);
        return it == values.end() ? SaveValue{} : it->second;
    }
    void write(const std::string& key, SaveValue value) override { values[key] = std::move(value); }
    bool flush() override { return true; }
};

std::string keyTable(const std::map<int, int>& keys) {
    std::string text = "番号\t画像キー\n";
    const int last = keys.empty() ? 0 : keys.rbegin()->first;
    // Rows run from 1 to the highest key and gaps get 0: {1: 5, 3: 7} gives 5, 0 and 7. An empty
    // map leaves just the header.
    for (int i = 1; i <= last; ++i) {
        auto it = keys.find(i);
        text += std::to_string(i) + "\t" + (it == keys.end() ? "0" : std::to_string(it->second)) + "\n";
    }
    return text;
}

}  // namespace

void buildTestPro(Main& main, const std::string& folder, const std::map<int, int>& chickenKeys,
                  const std::map<int, int>& enemyKeys) {
    const std::filesystem::path dir = std::filesystem::path(folder) / "textfile";
    std::filesystem::create_directories(dir);
    // Every table file gets at least a header row, so none is missing when Pro is built on this
    // folder.
    for (const char* name : Tables::FILE_NAMES) {
        std::ofstream f(dir / name);
        const std::string n = name;
        if (n == "niwatoriData.txt") f << keyTable(chickenKeys);
        else if (n == "enemyData.txt") f << keyTable(enemyKeys);
        else f << "番号\n";
    }
    ProEnv env;
    env.store = std::make_shared<MapStore>();
    // Asked at each call, so the time follows the runtime's clock as the test steps it.
    env.nowMs = [] { return rt::Runtime::get().epochMs(); };
    env.installFolder = folder;
    main.pro = std::make_shared<Pro>(env);
}

void setTutoStop(Main& main, bool tutoStopFlg, bool tutoStopKyoukaFlg) {
    // Needs main.pro to be set, so buildTestPro() comes first.
    main.pro->tutoStopFlg = tutoStopFlg;
    main.pro->tutoStopKyoukaFlg = tutoStopKyoukaFlg;
}

}  // namespace mofu::test
