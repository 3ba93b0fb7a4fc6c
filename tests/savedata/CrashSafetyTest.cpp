#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "StoreFixture.h"
#include "savedata/SaveCodec.h"

namespace mofu::test {
namespace {

constexpr int kScalars = 40;
constexpr int kVector = 100;

// Every key of one flush carries the same counter, so a mixed state shows at once.
void writeState(SaveMap& d, int k) {
    d["n"] = k;
    for (int i = 0; i < kScalars; ++i) d["s" + std::to_string(i)] = k * 1000 + i;
    auto v = d.get("v").as<IntVector>();
    if (!v) {
        v = std::make_shared<IntVector>(kVector);
        d["v"] = v;
    }
    std::fill(v->begin(), v->end(), k);
    d["list"] = SaveValue::list({k, "k" + std::to_string(k)});
}

// The counter of a consistent state, or -1 with the reason.
int stateOf(const SaveMap& d, std::string& why) {
    const int k = d.get("n").toInt();
    for (int i = 0; i < kScalars; ++i) {
        if (d.get("s" + std::to_string(i)).toInt() != k * 1000 + i) {
            why = "s" + std::to_string(i) + " = " + d.get("s" + std::to_string(i)).describe() + " with n = " + std::to_string(k);
            return -1;
        }
    }
    auto v = d.get("v").as<IntVector>();
    if (!v || v->size() != kVector || std::any_of(v->begin(), v->end(), [k](int x) { return x != k; })) {
        why = "v = " + d.get("v").describe() + " with n = " + std::to_string(k);
        return -1;
    }
    if (!(d.get("list") == SaveValue::list({std::to_string(k), "k" + std::to_string(k)}))) {
        why = "list = " + d.get("list").describe();
        return -1;
    }
    return k;
}

struct CrashTest : StoreFixture {
    // Loads a file on its own connection as the store would, without the store's recovery.
    SaveMap loadRaw(const std::string& path, std::string& error) {
        SaveMap out;
        auto c = plat::SqliteConnection::open(path, plat::OpenMode::ReadWrite);
        if (!c) {
            error = "does not open";
            return out;
        }
        auto check = c->integrityCheck();
        if (check != std::vector<std::string>{"ok"}) {
            error = "integrity_check: " + (check.empty() ? std::string("nothing") : check[0]);
            return out;
        }
        std::vector<plat::SqlRow> rows;
        c->query("select * from etc_data_mofu", {}, &rows);
        for (auto& r : rows) out.set(*r.text("key"), SaveCodec::decode(r.text("value"), r.text("type").value_or("P")));
        return out;
    }

    // Forks a writer that flushes in a loop (and backs up after each flush when asked), kills it at a
    // random moment, and checks the files after each kill.
    void killRepeatedly(int rounds, bool withBackup) {
        // The kills spread over the writer's start and its first few rounds, timed on this build (a
        // sanitizer build runs several times slower).
        {
            auto so = open();
            writeState(so->data, 0);
            ASSERT_TRUE(so->flush());
            MySqlLite::resetAll();
        }
        std::chrono::microseconds span{};
        {
            auto started = std::chrono::steady_clock::now();
            auto so = open();
            writeState(so->data, 1);
            ASSERT_TRUE(so->flush());
            so->oneSQL->backupEXE();
            span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
            span = std::min(span, std::chrono::microseconds(20000));
            MySqlLite::resetAll();
        }
        const unsigned seed = std::random_device{}();
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::uniform_int_distribution<long> delayUs(0, 3 * span.count());

        int liveState = 1;
        int backupState = 1;
        int flushesSeen = 0;
        int insideFlush = 0;   // kills that left a transaction's journal behind
        int insideBackup = 0;  // kills that left a half-made backup copy behind
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(fds[0]);
                OneSQL::setEnvironment({files, true, nullptr});
                auto so = MySqlLite::getLocal("mofu");
                int k = so->data.get("n").toInt();
                auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (std::chrono::steady_clock::now() < deadline) {
                    writeState(so->data, ++k);
                    if (!so->flush()) ::_exit(3);
                    if (withBackup && !so->backupEXE()) ::_exit(4);
                    if (::write(fds[1], &k, sizeof k) != sizeof k) ::_exit(5);
                }
                ::_exit(0);
            }
            ::close(fds[1]);
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
            int acked = -1;
            int k = 0;
            while (::read(fds[0], &k, sizeof k) == sizeof k) {
                acked = k;
                ++flushesSeen;
            }
            ::close(fds[0]);

            if (files->exists(live() + "-journal")) ++insideFlush;
            if (files->exists(backup() + ".part")) ++insideBackup;

            // The live file: sound, and exactly the last acknowledged flush or the one after it.
            std::string error;
            SaveMap liveRaw = loadRaw(live(), error);
            ASSERT_EQ(error, "") << "live file";
            std::string why;
            const int now = stateOf(liveRaw, why);
            ASSERT_GE(now, 0) << why;
            const int liveStart = liveState;
            const int floor = acked >= 0 ? acked : liveStart;
            ASSERT_TRUE(now == floor || now == floor + 1) << "live holds " << now << ", last acknowledged " << floor;
            liveState = now;

            if (withBackup) {
                SaveMap backupRaw = loadRaw(backup(), error);
                ASSERT_EQ(error, "") << "backup file";
                const int b = stateOf(backupRaw, why);
                ASSERT_GE(b, 0) << why;
                // Without an acknowledgement at most the round's first backup completed.
                const bool ok = acked >= 0 ? (b == acked || b == acked + 1) : (b == backupState || b == liveStart + 1);
                ASSERT_TRUE(ok) << "backup holds " << b << ", acknowledged " << acked << ", before " << backupState;
                backupState = b;
            }

            // And the store opens on it without a message and without recovering anything.
            auto so = open();
            ASSERT_TRUE(presenter->shown.empty()) << presenter->shown[0].html;
            ASSERT_EQ(stateOf(so->data, why), liveState) << why;
            MySqlLite::resetAll();
        }
        EXPECT_LT(logs.find("recovered"), 0);
        // The kills must have landed both between and inside flushes for the test to mean anything.
        EXPECT_GT(flushesSeen, 0);
        EXPECT_GT(insideFlush, 0);
        if (withBackup) {
            EXPECT_GT(insideBackup, 0);
        }
        std::printf("flushes %d, kills inside a flush %d, inside a backup copy %d\n", flushesSeen, insideFlush,
                    insideBackup);
    }
};

TEST_F(CrashTest, KilledWhileFlushingLeavesOneCompleteFlush) { killRepeatedly(200, false); }

TEST_F(CrashTest, KilledWhileBackingUpLeavesBothFilesWhole) { killRepeatedly(200, true); }

}  // namespace
}  // namespace mofu::test
