/*
 * Checks how the store starts when space is short or a file is missing or damaged. Free space is
 * tested first, then the master file, then the live file; a bad live file is replaced silently by
 * a backup that is not older, and otherwise the player is asked. After a start that ends in a
 * message the store still works in memory, but flush() refuses to write. A test lays down files,
 * closes the store, damages a file and opens again, and it sets file times last because writing a
 * file renews its time.
 */
#include <filesystem>

#include "StoreFixture.h"

namespace mofu::test {
namespace {

struct RecoveryTest : StoreFixture {
    // A store with a few keys, flushed and backed up; the backup then holds "a" = 1 and the live file
    // "a" = 2 (written after the copy).
    void makeSave() {
        auto so = open();
        so->data["a"] = 1;
        so->data["list"] = SaveValue::make<IntVector>({1, 2});
        so->flush();
        so->backupEXE();
        so->data["a"] = 2;
        so->flush();
        // Closes the store, so a test can damage the files and the next open() reads them afresh.
        MySqlLite::resetAll();
    }
    void garbageLive() { ASSERT_TRUE(files->writeAtomic(live(), std::string(10000, '\x7f'))); }
    bool isError(const std::shared_ptr<MySqlLite>& so) { return so->oneSQL->openErrFlg == OneSQL::ERR_MESSAGE_SHOWN; }
};

// The limit itself is enough: 49,999,999 bytes are refused and 50,000,000 are accepted. The check
// comes before anything is opened, so a refused start leaves no files behind.
TEST_F(RecoveryTest, FreeSpaceCheckAtTheLimit) {
    files->poseFreeSpace(49'999'999);
    auto so = open();
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].html, "空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：49,999,999 byte");
    EXPECT_FALSE(presenter->shown[0].button);
    EXPECT_FALSE(files->exists(live()));  // nothing opened
    EXPECT_FALSE(files->exists(master()));
    EXPECT_TRUE(so->data.empty());
    so->data["a"] = 1;
    EXPECT_FALSE(so->flush());
    EXPECT_FALSE(so->backupEXE());

    files->poseFreeSpace(50'000'000);
    so = restart();
    EXPECT_TRUE(presenter->shown.empty());
    EXPECT_TRUE(so->flush());
}

TEST_F(RecoveryTest, MasterFileOnADevice) {
    // Has to be set before open(), which is where a missing master is either created, as on the
    // desktop, or reported.
    plat::setDeviceIdentity(plat::androidIdentity(1080, 1920, 1080, 1920));
    auto so = open();
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0], (StorageMessage{"マスターデータが存在しません", std::nullopt}));
    EXPECT_FALSE(files->exists(live()));
    EXPECT_FALSE(files->exists(master()));  // never created on a device
    EXPECT_FALSE(so->flush());

    // Packaged: the device opens it read-only.
    { plat::SqliteConnection::open(master(), plat::OpenMode::Create)->exec("CREATE TABLE m (x)"); }
    so = restart();
    EXPECT_TRUE(presenter->shown.empty());
    so->data["a"] = 1;
    EXPECT_TRUE(so->flush());
}

// The live file and the backup are good here, so the master alone stops the start. No restore is
// offered, since a restore replaces only the live file.
TEST_F(RecoveryTest, UnreadableMasterShowsCodeThreeWithoutButton) {
    makeSave();
    files->writeAtomic(master(), std::string(4096, 'm'));
    auto so = open();
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].html.rfind("<br> エラーコード：3\u3000マスターデータの読み込みに失敗しました。", 0), 0u);
    EXPECT_FALSE(presenter->shown[0].button);
    EXPECT_FALSE(so->flush());
}

TEST_F(RecoveryTest, GarbageLiveNotNewerThanTheBackupIsRecoveredSilently) {
    makeSave();
    garbageLive();
    // Done after the garbage was written, because that write made the live file the newest. With
    // the backup newer, the file times show no later save that could be lost, so no question is
    // needed.
    touch(live(), -60);
    auto so = open();
    EXPECT_TRUE(presenter->shown.empty());
    EXPECT_EQ(so->data.get("a"), SaveValue("1"));  // the backup's state
    EXPECT_EQ(so->data.get("list"), SaveValue::make<IntVector>({1, 2}));
    // The log is the only trace of a silent recovery.
    EXPECT_GE(logs.find("recovered from the backup"), 0);
    so->data["a"] = 3;
    EXPECT_TRUE(so->flush());
    EXPECT_TRUE(plat::SqliteConnection::open(live(), plat::OpenMode::ReadOnly)->isIntact());
}

TEST_F(RecoveryTest, TruncatedLiveIsRecovered) {
    {
        auto so = open();
        // 600 rows of 100 characters spread over many pages, so cutting the file in half keeps its
        // header and loses table pages.
        for (int i = 0; i < 600; ++i) so->data["key" + std::to_string(i)] = std::string(100, 'a' + i % 26);
        so->flush();
        so->backupEXE();
        MySqlLite::resetAll();
    }
    // Has to be read before the file is cut; the recovered table is compared with it.
    const Rows saved = rows();
    auto size = *files->size(live());
    std::filesystem::resize_file(live(), size / 2);
    touch(live(), -60);
    auto so = open();
    EXPECT_TRUE(presenter->shown.empty());
    EXPECT_GE(logs.find("recovered from the backup"), 0);
    EXPECT_EQ(so->data.size(), 600u);
    EXPECT_EQ(rows(), saved);
}

TEST_F(RecoveryTest, GarbageLiveNewerThanTheBackupAsksThePlayer) {
    makeSave();
    garbageLive();
    // The live file is now newer and may have held saves that the backup lacks. Going back could
    // lose progress, so the player has to decide.
    touch(backup(), -60);
    auto so = open();
    ASSERT_EQ(presenter->shown.size(), 1u);
    const auto& msg = presenter->shown[0];
    EXPECT_EQ(msg.html.rfind("<br> エラーコード：1\u3000\tセーブデータの読み込みに失敗しました。", 0), 0u);
    // The message gives the backup's date, so the player can judge how much play would be lost.
    EXPECT_NE(msg.html.find("バックアップは  【" + so->oneSQL->fileDateToString(backup()) + "】 までのデータ"),
              std::string::npos);
    EXPECT_EQ(msg.button, "バックアップデータを使う");
    EXPECT_TRUE(so->data.empty());
    EXPECT_FALSE(so->flush());

    ASSERT_TRUE(presenter->button);
    // A copy is kept because the message shown after the first tap has no button and may replace
    // the stored callback.
    auto tap = presenter->button;
    tap();
    ASSERT_EQ(presenter->shown.size(), 2u);
    EXPECT_EQ(presenter->shown[1], (StorageMessage{StorageMessages::RESTORE_SUCCEEDED, std::nullopt}));
    EXPECT_EQ(rows(), rowsOf(backup()));
    const int copies = files->copies();
    tap();  // only the first tap counts
    EXPECT_EQ(presenter->shown.size(), 2u);
    // A second restore would copy the backup over the live file again, so the number of copies
    // must stay the same.
    EXPECT_EQ(files->copies(), copies);
    EXPECT_FALSE(so->flush());  // the player restarts the app

    so = restart();
    EXPECT_TRUE(presenter->shown.empty());
    EXPECT_EQ(so->data.get("a"), SaveValue("1"));
}

// A live file damaged in ways the engine accepts: the load's caps turn each into the storage message,
// with the backup offered and nothing written over the file.
TEST_F(RecoveryTest, ALiveValuePastTheCapsShowsTheStorageMessage) {
    // `sql` is run on a good live file and leaves it a valid database whose contents the load has
    // to reject.
    struct Case {
        const char* name;
        std::string sql;
    };
    // The first value is one byte over the size cap. The second is MAX_ELEMENTS + 1 tabs, each
    // closing one cell, so it has one element too many. The third replaces the value column with a
    // virtual one that builds a 900,000,000 byte blob only when it is read, so the file itself
    // stays small.
    const Case cases[] = {
        {"size", "INSERT INTO etc_data_mofu VALUES ('big', printf('%.*c', " +
                     std::to_string(SaveTable::MAX_VALUE_BYTES + 1) + ", '1'), 'P')"},
        {"elements", "INSERT INTO etc_data_mofu VALUES ('grid', replace(printf('%.*c', " +
                         std::to_string(SaveTable::MAX_ELEMENTS + 1) + ", 'x'), 'x', char(9)), 'VVI')"},
        {"computed value", "ALTER TABLE etc_data_mofu RENAME COLUMN value TO old;"
                           "ALTER TABLE etc_data_mofu ADD COLUMN value BLOB GENERATED ALWAYS AS"
                           " (zeroblob(900000000)) VIRTUAL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files = std::make_shared<plat::HeadlessFiles>();
        makeSave();
        {
            auto db = plat::SqliteConnection::open(live(), plat::OpenMode::ReadWrite);
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->exec(c.sql).ok()) << db->lastError().message;
        }
        // Taken before the store opens the file, to compare byte for byte after it has closed.
        const auto before = files->readAll(live());
        auto so = open();
        ASSERT_EQ(presenter->shown.size(), 1u);
        EXPECT_EQ(presenter->shown[0].html.rfind("<br> エラーコード：1\u3000\tセーブデータの読み込みに失敗しました。", 0), 0u);
        EXPECT_EQ(presenter->shown[0].button, "バックアップデータを使う");
        EXPECT_TRUE(so->data.empty());
        EXPECT_GE(logs.find("loadRows() @ the save data is damaged"), 0);
        so->data["a"] = 3;
        EXPECT_FALSE(so->flush());
        // This pointer also keeps the store alive, so it has to go before the reset. Only then is
        // the store closed and the comparison covers anything written while closing.
        so.reset();
        MySqlLite::resetAll();
        EXPECT_EQ(files->readAll(live()), before);
    }
}

// The extra column would build 900,000,000 bytes if it were read. The load must therefore name the
// three columns it needs, as selecting all of them would compute this one for every row.
TEST_F(RecoveryTest, AColumnComputedBesideTheThreeIsNeverRead) {
    makeSave();
    {
        auto db = plat::SqliteConnection::open(live(), plat::OpenMode::ReadWrite);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("ALTER TABLE etc_data_mofu ADD COLUMN pad BLOB GENERATED ALWAYS AS"
                             " (zeroblob(900000000)) VIRTUAL")
                        .ok());
    }
    auto so = open();
    EXPECT_TRUE(presenter->shown.empty());
    EXPECT_EQ(so->data.get("a"), SaveValue("2"));
    so->data["a"] = 3;
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(rows()["a"].value, "3");
}

TEST_F(RecoveryTest, RestoreFromADamagedBackupFails) {
    makeSave();
    garbageLive();
    files->writeAtomic(backup(), "not a database at all, not even close to one............");
    touch(backup(), -60);
    auto so = open();
    ASSERT_TRUE(presenter->button);
    presenter->button();
    ASSERT_FALSE(presenter->shown.empty());
    // With both files unusable the tap ends in the failure message, which has no button, so the
    // player is not led to try the same backup again.
    EXPECT_EQ(presenter->shown.back(), (StorageMessage{StorageMessages::RESTORE_FAILED, std::nullopt}));
}

TEST_F(RecoveryTest, NoBackupMeansNoButton) {
    makeSave();
    garbageLive();
    files->remove(backup());
    auto so = open();
    ASSERT_EQ(presenter->shown.size(), 1u);
    // Without a backup there is no date to pass, and the message then leaves out every mention of
    // one.
    EXPECT_EQ(presenter->shown[0].html, StorageMessages::saveDataOpenFailed(1, std::nullopt));
    EXPECT_EQ(presenter->shown[0].html.find("バックアップ"), std::string::npos);
    EXPECT_FALSE(presenter->shown[0].button);
    EXPECT_FALSE(presenter->button);
}

TEST_F(RecoveryTest, MissingBackupIsMadeAgainAndMissingLiveComesFromTheBackup) {
    makeSave();
    files->remove(backup());
    auto so = open();
    EXPECT_TRUE(presenter->shown.empty());
    // The live file's state is 2 and the removed backup held 1. The second half of the test
    // depends on this difference.
    EXPECT_EQ(so->data.get("a"), SaveValue("2"));
    EXPECT_EQ(rowsOf(backup()), rows());  // copied when the write connection first opened

    MySqlLite::resetAll();
    files->remove(live());
    so = open();
    EXPECT_TRUE(presenter->shown.empty());
    // 2 shows that the value came from the backup made again by the last start, since the first
    // backup held 1.
    EXPECT_EQ(so->data.get("a"), SaveValue("2"));
    EXPECT_GE(logs.find("live database missing"), 0);
}

// A start can fail before a presenter exists. The message is then kept as the current one, and
// setPresenter() shows it at once.
TEST_F(RecoveryTest, LatePresenterIsShownTheMessage) {
    files->poseFreeSpace(1000);
    OneSQL::setEnvironment({files, std::nullopt, nullptr});
    auto so = MySqlLite::getLocal("mofu");
    ASSERT_TRUE(so->oneSQL->currentMessage());
    EXPECT_TRUE(isError(so));
    auto late = std::make_shared<RecordingPresenter>();
    so->oneSQL->setPresenter(late);
    ASSERT_EQ(late->shown.size(), 1u);
    EXPECT_TRUE(late->shown[0].html.ends_with("残容量：1,000 byte"));
}

TEST_F(RecoveryTest, FileDateHasNoLeadingZeros) {
    auto so = open();
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so these fields mean January 2025.
    local.tm_year = 2025 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 5;
    // A negative value lets mktime() work out daylight saving time for the local zone.
    local.tm_isdst = -1;
    auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    // File times use a clock of their own, so the system time has to be converted first.
    std::filesystem::last_write_time(backup(), std::chrono::file_clock::from_sys(when));
    EXPECT_EQ(so->oneSQL->fileDateToString(backup()), "2025年1月2日 3時4分5秒");
}

}  // namespace
}  // namespace mofu::test
