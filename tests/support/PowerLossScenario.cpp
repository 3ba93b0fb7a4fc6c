#include "support/PowerLossScenario.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/Sqlite.h"
#include "platform/headless/HeadlessFiles.h"
#include "savedata/MySqlLite.h"
#include "savedata/OneSQL.h"
#include "support/LogCapture.h"

namespace mofu::test {

namespace {

constexpr int kScalars = 20;

// Every key of one flush carries the same counter, and one value spans pages, so a torn or mixed
// state shows.
void writeState(SaveMap& d, int k) {
    d["n"] = k;
    for (int i = 0; i < kScalars; ++i) d["s" + std::to_string(i)] = k * 1000 + i;
    d["page"] = std::string(3000, static_cast<char>('a' + k % 26));
}

// The counter the file holds, or -1 with the reason.
int stateOf(const std::string& path, std::string& why) {
    auto c = plat::SqliteConnection::open(path, plat::OpenMode::ReadWrite);
    if (!c) {
        why = "does not open";
        return -1;
    }
    const auto check = c->integrityCheck();
    if (check != std::vector<std::string>{"ok"}) {
        why = "integrity_check: " + (check.empty() ? std::string("nothing") : check.front());
        return -1;
    }
    std::vector<plat::SqlRow> rows;
    if (!c->query("SELECT key, value FROM etc_data_mofu", {}, &rows).ok()) {
        why = "rows unreadable";
        return -1;
    }
    std::map<std::string, std::string> values;
    for (const auto& r : rows) values[r.text("key").value_or("")] = r.text("value").value_or("");
    const int k = std::stoi(values["n"].empty() ? "-1" : values["n"]);
    for (int i = 0; i < kScalars; ++i)
        if (values["s" + std::to_string(i)] != std::to_string(k * 1000 + i)) {
            why = "mixed state: s" + std::to_string(i) + " = " + values["s" + std::to_string(i)] + " with n = " +
                  std::to_string(k);
            return -1;
        }
    if (values["page"] != std::string(3000, static_cast<char>('a' + k % 26))) {
        why = "mixed state: the page value does not match n = " + std::to_string(k);
        return -1;
    }
    return k;
}

struct Run {
    int reported = 0;
    bool failedFlush = false;
    std::map<std::string, std::string> image;
};

Run runOnce(JournalMode mode, PowerLossVfs::Cut how, long cutAt, std::uint64_t seed, int flushes, long* operations) {
    auto files = std::make_shared<plat::HeadlessFiles>();
    MySqlLite::resetAll();
    OneSQL::setEnvironment({files, true, nullptr});
    {
        auto so = MySqlLite::getLocal("mofu");
        writeState(so->data, 0);
        so->flush();
        MySqlLite::resetAll();
    }
    const std::string live = files->storagePath("mofuDB.db");
    if (mode == JournalMode::Wal) {
        auto c = plat::SqliteConnection::open(live, plat::OpenMode::ReadWrite);
        c->exec("PRAGMA journal_mode = WAL");
    }
    Run run;
    {
        PowerLossVfs vfs(files->storageFolder());
        vfs.settle();
        if (cutAt >= 0) vfs.cutAt(cutAt, how, seed);
        OneSQL::setEnvironment({files, true, nullptr});
        auto so = MySqlLite::getLocal("mofu");
        for (int k = 1; k <= flushes; ++k) {
            writeState(so->data, k);
            if (so->flush()) run.reported = k;
            else run.failedFlush = true;
        }
        so.reset();
        MySqlLite::resetAll();
        if (operations) *operations = vfs.operations();
        run.image = vfs.image();
    }
    OneSQL::setEnvironment({});
    return run;
}

}  // namespace

PowerLossTally runPowerLosses(JournalMode mode, PowerLossVfs::Cut how, int cases, int flushes, std::uint64_t seed) {
    LogCapture quiet;
    PowerLossTally tally;
    long total = 0;
    runOnce(mode, how, -1, seed, flushes, &total);
    for (int i = 0; i < cases; ++i) {
        const long cutAt = i % (total + 1);
        Run run = runOnce(mode, how, cutAt, seed + static_cast<std::uint64_t>(i), flushes, nullptr);
        ++tally.cases;
        if (run.failedFlush) ++tally.midFlush;

        // The disk as the cut left it, opened as the next start would.
        plat::HeadlessFiles after;
        std::filesystem::create_directories(after.storageFolder());
        for (const auto& [name, bytes] : run.image) {
            if (name.rfind("mofuDB.db", 0) != 0) continue;
            std::ofstream(after.storagePath(name), std::ios::binary) << bytes;
        }
        std::string why;
        const int held = stateOf(after.storagePath("mofuDB.db"), why);
        const std::string where = "cut at operation " + std::to_string(cutAt) + " of " + std::to_string(total) +
                                  " (seed " + std::to_string(seed + static_cast<std::uint64_t>(i)) + "): ";
        if (held < 0) {
            ++tally.corrupt;
            if (tally.firstProblem.empty()) tally.firstProblem = where + why;
        } else if (held < run.reported) {
            ++tally.lost;
            if (tally.firstProblem.empty())
                tally.firstProblem = where + "holds " + std::to_string(held) + ", reported " + std::to_string(run.reported);
        }
    }
    MySqlLite::resetAll();
    return tally;
}

}  // namespace mofu::test
