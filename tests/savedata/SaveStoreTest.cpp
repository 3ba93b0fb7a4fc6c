/*
 * Runs the save store end to end against real database files: values go into the live map `data`,
 * flush() writes them to the table, and the tests check both the raw rows and what a restart reads
 * back. flush() compares `data` with `dataLast`, the kept copy of what the table holds, and writes
 * the differences as one unit. A write raises `backUpupdFlg`, and backupEXE() copies the live file
 * only while that flag is up, then clears it. Order matters in the tests: recordWrites() comes
 * after the store is opened and before the writes it has to count.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "StoreFixture.h"

namespace mofu::test {
namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

using StoreTest = StoreFixture;

TEST_F(StoreTest, FirstLaunchCreatesLiveBackupMasterAndTable) {
    // Must come before open(), because opening registers the store that both lookups below then
    // return.
    EXPECT_EQ(MySqlLite::getInstance(), nullptr);
    auto so = open();
    EXPECT_EQ(MySqlLite::getInstance(), so);
    EXPECT_EQ(MySqlLite::getLocal("mofu"), so);
    EXPECT_TRUE(files->exists(live()));
    EXPECT_TRUE(files->exists(backup()));
    EXPECT_TRUE(files->exists(master()));  // desktop: created
    EXPECT_TRUE(so->data.empty());
    // A missing key reads as undefined, whose integer is 0, so a caller can read a counter on the
    // first launch without testing has() first.
    EXPECT_EQ(so->data.get("ini").toInt(), 0);
    EXPECT_EQ(so->oneSQL->backUpupdFlg, 0);
    EXPECT_EQ(so->oneSQL->openErrFlg, 0);
    EXPECT_TRUE(presenter->shown.empty());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(so->flush());  // nothing to write is still a successful flush
    // A successful flush and a raised backup flag are separate results: the flag goes up only when
    // a statement changed the file.
    EXPECT_EQ(so->oneSQL->backUpupdFlg, 0);
    EXPECT_EQ(so->getUserDB_PATH(), live());
    EXPECT_GT(so->getSpaceSIze(), 0);
}

// The table holds text plus a type code, so a value returns only as exactly as its code allows.
// Numbers stored as scalars or inside plain lists come back as text (5 becomes "5"), while typed
// vectors keep their element type.
TEST_F(StoreTest, EveryTypeCodeSurvivesARestart) {
    auto so = open();
    auto& d = so->data;
    d["num"] = 5;
    d["real"] = 939.524096;
    d["big"] = 1e21;
    d["text"] = "こんにちは";
    d["yes"] = true;
    d["no"] = false;
    // Text "true" and boolean true have the same stored form, so this key is expected back as a
    // boolean.
    d["textTrue"] = "true";
    d["undefText"] = "undefined";
    d["nan"] = NaN;
    d["A_empty"] = SaveValue::list({});
    // One empty element differs from no element: each element is closed by a line feed, so this
    // list is stored as "\n" and the empty list as "".
    d["A_oneEmpty"] = SaveValue::list({""});
    d["A_nums"] = SaveValue::list({1, 2, 3});
    // The first three elements all become empty text and null becomes the word null, which gives
    // the "\n\n\nnull\n" checked below. A plain list reads that word back as text, not as null.
    d["A_blanks"] = SaveValue::list({undefined, NaN, "undefined", nullptr});
    d["A_bools"] = SaveValue::list({true, "false", 0});
    d["AA"] = SaveValue::list({SaveValue::list({1, 2}), SaveValue::list({})});
    // The form has two levels only. The innermost list is flattened to the text "1,2", and the
    // typed vector inside a plain list is stored like any other row, so it returns as a plain list
    // holding "3".
    d["AA_deep"] = SaveValue::list({SaveValue::list({SaveValue::list({1, 2}), "x"}), SaveValue::make<IntVector>({3})});
    d["VI"] = SaveValue::make<IntVector>({1, -2, 3});
    d["VUI"] = SaveValue::make<UIntVector>({0, 4294967295u});
    d["VN"] = SaveValue::make<NumberVector>({0.1, NaN, 1e21});
    // In a string vector the stored word null reads back as nullopt, unlike in a plain list. The
    // text "true" also stays text here.
    d["VS"] = SaveValue::make<StringVector>({"a", std::nullopt, "", "true"});
    d["VB"] = SaveValue::make<BoolVector>({true, false});
    d["VVI"] = SaveValue::make<IntVector2>({{1, 2}, {}});
    d["VVUI"] = SaveValue::make<UIntVector2>({{3}});
    d["VVN"] = SaveValue::make<NumberVector2>({{1.5}, {-2, NaN}});
    d["VVS"] = SaveValue::make<StringVector2>({{"a", std::nullopt}});
    d["VVB"] = SaveValue::make<BoolVector2>({{true}, {false, true}});
    ASSERT_TRUE(so->flush());

    EXPECT_EQ(rows().at("num"), (Row{"5", "P"}));
    EXPECT_EQ(rows().at("A_blanks"), (Row{"\n\n\nnull\n", "A"}));
    // A tab closes each cell and a line feed closes each row, so {1, 2} gives "1\t2\t\n" and the
    // empty row adds a bare "\n".
    EXPECT_EQ(rows().at("VVI"), (Row{"1\t2\t\n\n", "VVI"}));

    so = restart();
    const SaveMap expected{
        {"num", "5"},
        {"real", "939.524096"},
        {"big", "1e+21"},
        {"text", "こんにちは"},
        {"yes", true},
        {"no", false},
        {"textTrue", true},
        {"undefText", "undefined"},
        {"A_empty", SaveValue::list({})},
        {"A_oneEmpty", SaveValue::list({""})},
        {"A_nums", SaveValue::list({"1", "2", "3"})},
        {"A_blanks", SaveValue::list({"", "", "", "null"})},
        {"A_bools", SaveValue::list({true, false, "0"})},
        {"AA", SaveValue::list({SaveValue::list({"1", "2"}), SaveValue::list({})})},
        {"AA_deep", SaveValue::list({SaveValue::list({"1,2", "x"}), SaveValue::list({"3"})})},
        {"VI", SaveValue::make<IntVector>({1, -2, 3})},
        {"VUI", SaveValue::make<UIntVector>({0, 4294967295u})},
        {"VN", SaveValue::make<NumberVector>({0.1, 0, 1e21})},
        {"VS", SaveValue::make<StringVector>({"a", std::nullopt, "", "true"})},
        {"VB", SaveValue::make<BoolVector>({true, false})},
        {"VVI", SaveValue::make<IntVector2>({{1, 2}, {}})},
        {"VVUI", SaveValue::make<UIntVector2>({{3}})},
        {"VVN", SaveValue::make<NumberVector2>({{1.5}, {-2, 0}})},
        {"VVS", SaveValue::make<StringVector2>({{"a", std::nullopt}})},
        {"VVB", SaveValue::make<BoolVector2>({{true}, {false, true}})},
    };
    // get() answers undefined for a missing key, so a lost entry fails here too. Entries that
    // should not exist are caught by the size check after the loop.
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        EXPECT_EQ(so->data.get(key), value);
    }
    // A scalar NaN reads back as unset; nothing else came back.
    EXPECT_FALSE(so->data.has("nan"));
    EXPECT_EQ(so->data.size(), expected.size());
    // The map and the kept copy share no container.
    EXPECT_NE(so->data.get("VI").as<IntVector>(), so->dataLast.get("VI").as<IntVector>());
}

// The log shows one letter for insert, update or delete, then the key. takeWrites() also empties
// it, so each check sees only the writes since the one before.
TEST_F(StoreTest, FlushWritesOnlyWhatChanged) {
    auto so = open();
    recordWrites(live());
    // The test keeps its own pointer to the vector so that it can later change an element without
    // going through the map.
    auto stats = std::make_shared<IntVector>(5, 0);
    so->data["a"] = 1;
    so->data["b"] = "x";
    so->data["stats"] = stats;
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(takeWrites(), (std::vector<std::string>{"I:a", "I:b", "I:stats"}));
    EXPECT_EQ(so->oneSQL->backUpupdFlg, 1);

    // The backup lowers the flag and leaves the rows alone, so the flush that follows has to find
    // nothing to do.
    ASSERT_TRUE(so->backupEXE());
    EXPECT_EQ(so->oneSQL->backUpupdFlg, 0);
    ASSERT_TRUE(so->flush());
    EXPECT_TRUE(takeWrites().empty());
    EXPECT_EQ(so->oneSQL->backUpupdFlg, 0);  // nothing written, nothing to back up
    EXPECT_FALSE(so->backupEXE());

    (*stats)[3] = 7;  // in place, never put into the map again
    so->data["b"] = "y";
    ASSERT_TRUE(so->flush());
    // Writes follow the order of the map, not the order of the changes: stats was altered first
    // but b stands before it.
    EXPECT_EQ(takeWrites(), (std::vector<std::string>{"U:b", "U:stats"}));
    EXPECT_EQ(rows().at("stats").value, "0\n0\n0\n7\n0\n");
}

// The flush looks only at entries reached for writing since the last one: every way of reaching one counts.
TEST_F(StoreTest, EveryWayOfChangingAValueReachesTheNextFlush) {
    // `change` runs on a store with nothing left to write, and `writes` is the exact log, in
    // order, that the next flush must leave.
    struct Case {
        const char* what;
        std::function<void(MySqlLite&)> change;
        std::vector<std::string> writes;
    };
    // Being reached only makes an entry a candidate; what is written depends on the comparison
    // with the kept copy. That comparison works from both sides: changing `dataLast` alone makes
    // the unchanged live b differ, so b is written again.
    const std::vector<Case> cases = {
        {"set", [](MySqlLite& so) { so.data.set("a", 2); }, {"U:a"}},
        {"find, then assign", [](MySqlLite& so) { *so.data.find("b") = "z"; }, {"U:b"}},
        {"a loop writing values", [](MySqlLite& so) {
             // Looping by mutable reference reaches every entry, yet only c differs from its kept
             // value 3, so only c is written.
             for (auto& [k, v] : so.data)
                 if (k == "c") v = 9;
         }, {"U:c"}},
        {"the whole map replaced", [](MySqlLite& so) {
             // The clone gives v a new vector with equal elements. Contents are compared, not
             // pointers, so v is not written, while a is updated and the new key d is inserted.
             SaveMap next = so.data.clone();
             next["a"] = 5;
             next["d"] = 1;
             so.data = std::move(next);
         }, {"U:a", "I:d"}},
        {"the kept copy changed", [](MySqlLite& so) { so.dataLast["b"] = "other"; }, {"U:b"}},
        {"an element of a vector read through get", [](MySqlLite& so) { (*so.data.get("v").as<IntVector>())[1] = 4; },
         {"U:v"}},
        {"read only", [](MySqlLite& so) {
             (void)so.data.get("a");
             (void)std::as_const(so.data).find("b");
             // as_const picks the const iterators, which hand out nothing that could change a
             // value.
             for (const auto& kv : std::as_const(so.data)) (void)kv;
         }, {}},
    };
    auto so = open();
    recordWrites(live());
    // All cases share one store, so each first puts back the four starting values.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        so->data["a"] = 1;
        so->data["b"] = "x";
        so->data["c"] = 3;
        so->data["v"] = IntVector{1, 2, 3};
        // The first flush writes the starting values and the second has nothing left to write.
        // Emptying the log afterwards leaves only what the case itself causes.
        ASSERT_TRUE(so->flush());
        ASSERT_TRUE(so->flush());
        takeWrites();
        k.change(*so);
        ASSERT_TRUE(so->flush());
        EXPECT_EQ(takeWrites(), k.writes);
        // The write must also have updated the kept copy. If it had not, the same difference would
        // be found and written again on every flush.
        ASSERT_TRUE(so->flush());
        EXPECT_TRUE(takeWrites().empty());
    }
}

// The flush remembers where the kept copy holds each key; taking entries out from under it must not leave it
// writing into entries that are gone.
TEST_F(StoreTest, TheKeptCopyLosingEntriesIsFollowed) {
    auto so = open();
    so->data["a"] = 1;
    so->data["b"] = "x";
    so->data["v"] = IntVector{1, 2};
    ASSERT_TRUE(so->flush());
    ASSERT_TRUE(so->flush());

    // b stands in the middle, so erasing it can also move v, and a place remembered for either key
    // may no longer be right.
    so->dataLast.erase("b");
    so->data["b"] = "w";
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(so->dataLast.get("b"), SaveValue("w"));
    // The table still holds "x" for b although the kept copy has lost its entry, so the write has
    // to end with "w" in that existing row.
    EXPECT_EQ(rows().at("b").value, "w");

    // The clone has equal contents in new storage, so a location remembered inside the old copy is
    // no longer valid although no value changed.
    so->dataLast = so->dataLast.clone();
    so->data["a"] = 7;
    (*so->data.get("v").as<IntVector>())[0] = 5;
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(so->dataLast.get("a"), SaveValue(7));
    EXPECT_EQ(so->dataLast.get("v"), SaveValue(IntVector{5, 2}));
    // The kept copy needs a vector of its own. If both sides shared one, an in-place change would
    // alter both, compare as equal and never reach the file.
    EXPECT_NE(so->dataLast.get("v").as<IntVector>(), so->data.get("v").as<IntVector>());
    EXPECT_EQ(rows().at("v").value, "5\n2\n");
}

// Loading a developer snapshot puts a map of another key order in place of the live one: each key's kept
// value is found by the key, not by the place it had, and a restart reads what the flush wrote.
TEST_F(StoreTest, ALiveMapInAnotherKeyOrderIsWrittenAndReadBack) {
    auto so = open();
    so->data["a"] = 1;
    so->data["b"] = "x";
    so->data["c"] = 3;
    so->data["v"] = IntVector{1, 2};
    ASSERT_TRUE(so->flush());
    so->data.set("a", 1);
    so->data.set("c", 3);
    ASSERT_TRUE(so->flush());  // remembers where the kept copy holds each of them
    // Each key where another stood, holding that one's value: place by place, nothing changed.
    so->data = SaveMap{{"c", 1}, {"b", "x"}, {"a", 3}, {"v", IntVector{1, 2}}};
    ASSERT_TRUE(so->flush());
    // A comparison by place would match c = 1 with the old a = 1 and a = 3 with the old c = 3,
    // skip both, and leave the file with the old pairs.
    EXPECT_EQ(rows().at("a").value, "3");
    EXPECT_EQ(rows().at("c").value, "1");

    auto again = restart();  // numbers come back as their text
    EXPECT_EQ(again->data.get("a"), SaveValue("3"));
    EXPECT_EQ(again->data.get("b"), SaveValue("x"));
    EXPECT_EQ(again->data.get("c"), SaveValue("1"));
    EXPECT_EQ(again->data.get("v"), SaveValue(IntVector{1, 2}));
}

// After a restart the kept value is the text "5". Setting the number 5 counts as equal, so a game
// that sets its numbers again at start causes no writes, while 6 against "5" is a real change.
TEST_F(StoreTest, RestoredTextComparesLooselyWithNumbers) {
    auto so = open();
    so->data["money"] = 5;
    so->flush();
    so = restart();
    // Recording starts after the restart so that the log holds only what the new store writes.
    recordWrites(live());
    EXPECT_EQ(so->data.get("money"), SaveValue("5"));
    so->data["money"] = 5;
    so->flush();
    EXPECT_TRUE(takeWrites().empty());
    so->data["money"] = 6;
    so->flush();
    EXPECT_EQ(takeWrites(), std::vector<std::string>{"U:money"});
}

// Erasing a key only takes it out of memory: its row stays and is loaded again at the next start.
// To remove a row, the key has to be set to null and flushed.
TEST_F(StoreTest, NullDeletesTheRowAndRemovedKeysKeepTheirs) {
    auto so = open();
    so->data["gone"] = 1;
    so->data["left"] = 2;
    so->flush();
    recordWrites(live());
    // Clears the flag raised by the first flush, so the 1 checked below can only come from the
    // delete.
    so->backupEXE();
    so->data["gone"] = nullptr;
    so->data.erase("left");
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(takeWrites(), std::vector<std::string>{"D:gone"});
    EXPECT_EQ(so->oneSQL->backUpupdFlg, 1);
    so->backupEXE();
    ASSERT_TRUE(so->flush());  // still null: deleted again, and marked for the backup again
    EXPECT_EQ(so->oneSQL->backUpupdFlg, 1);

    so = restart();
    EXPECT_FALSE(so->data.has("gone"));
    EXPECT_EQ(so->data.get("left"), SaveValue("2"));
}

TEST_F(StoreTest, NanIsStoredAsUnsetAndAnOldNullRowIsOverwritten) {
    auto so = open();
    so->data["nan"] = NaN;
    ASSERT_TRUE(so->flush());
    // A scalar NaN produces no row at all, which is why the key is missing after a restart.
    EXPECT_FALSE(rows().count("nan"));
    // A row whose value the engine made NULL (as older files hold) loads as null and takes a new value.
    {
        // The row is put in through a second connection, and the block closes that connection
        // before the store is restarted.
        auto c = plat::SqliteConnection::open(live(), plat::OpenMode::ReadWrite);
        c->exec("INSERT INTO etc_data_mofu VALUES ('old', NULL, 'P')");
    }
    so = restart();
    EXPECT_TRUE(so->data.get("old").isNull());
    so->data["old"] = 5;
    so->data["nan"] = 1;
    // The row for "old" is already in the table with no value, so the flush has to replace it and
    // not fail on an existing key.
    ASSERT_TRUE(so->flush());
    EXPECT_EQ(rows().at("old"), (Row{"5", "P"}));
    EXPECT_EQ(rows().at("nan"), (Row{"1", "P"}));
    EXPECT_TRUE(presenter->shown.empty());
}

// A flush is all or nothing. The refused insert also undoes the update and the delete before it,
// in the table and in the kept copy, and from then on this store writes no more until a restart.
TEST_F(StoreTest, FailedStatementLeavesTheDatabaseAsBefore) {
    auto so = open();
    so->data["a"] = 1;
    so->data["b"] = 2;
    so->flush();
    {
        auto c = plat::SqliteConnection::open(live(), plat::OpenMode::ReadWrite);
        // The trigger refuses only inserts of the key boom, so the statements before it succeed
        // and the failure falls in the middle of the flush. It is part of the database file and
        // stays until it is dropped below.
        c->exec("CREATE TRIGGER boom BEFORE INSERT ON etc_data_mofu WHEN NEW.key = 'boom' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    const Rows before = rows();
    const SaveMap keptBefore = so->dataLast.clone();
    so->data["a"] = 10;  // written first, then undone
    so->data["b"] = nullptr;
    so->data["boom"] = 3;
    EXPECT_FALSE(so->flush());
    EXPECT_EQ(rows(), before);
    // Had the kept copy taken over a = 10, it would claim a state that the rolled back table does
    // not have.
    EXPECT_EQ(so->dataLast, keptBefore);
    EXPECT_EQ(so->oneSQL->flushFlg, 0);
    // A transaction left open would keep its lock on the file and could block the second
    // connection used below.
    EXPECT_FALSE(so->oneSQL->connIns->inTransaction());
    ASSERT_EQ(presenter->shown.size(), 1u);
    // rfind() with position 0 looks only at the start of the text, so the result 0 means that the
    // message begins with this prefix.
    EXPECT_EQ(presenter->shown[0].html.rfind("SQLエラー<br>-------------------<br><br>", 0), 0u);
    // The text given to RAISE has to appear in the message that the player sees.
    EXPECT_NE(presenter->shown[0].html.find("refused"), std::string::npos);
    EXPECT_FALSE(presenter->shown[0].button);

    // The store runs on in memory and writes nothing more.
    so->data["c"] = 4;
    EXPECT_EQ(so->data.get("a").toInt(), 10);
    EXPECT_FALSE(so->flush());
    EXPECT_FALSE(so->backupEXE());
    EXPECT_EQ(rows(), before);

    // The next start finds the state before the failed flush and can write again.
    {
        auto c = plat::SqliteConnection::open(live(), plat::OpenMode::ReadWrite);
        c->exec("DROP TRIGGER boom");
    }
    so = restart();
    EXPECT_EQ(so->data.get("a"), SaveValue("1"));
    so->data["boom"] = 3;
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(rows().at("boom").value, "3");
}

TEST_F(StoreTest, FullDiskShowsTheWriteMessage) {
    auto so = open();
    so->data["a"] = 1;
    so->flush();
    const Rows before = rows();
    // The page limit belongs to the connection and is not stored in the file, so it has to be set
    // through the store's own connection.
    so->execute("PRAGMA max_page_count = 2");  // the engine answers as on a full disk
    ASSERT_TRUE(presenter->shown.empty());
    // The text needs several more pages than the limit leaves, so the insert runs out of space.
    so->data["big"] = std::string(20000, 'x');
    EXPECT_FALSE(so->flush());
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].html.rfind("データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：", 0), 0u);
    // The number of free bytes depends on the machine, so only the fixed start and the last five
    // characters are compared.
    EXPECT_EQ(presenter->shown[0].html.substr(presenter->shown[0].html.size() - 5), " byte");
    EXPECT_EQ(rows(), before);
}

// A line feed closes an element, so "two\nlines" would read back as two elements. That key is
// skipped with a log entry, while the other keys are written and the flush still counts as
// successful.
TEST_F(StoreTest, RefusedListIsNotWrittenAndTheRestIs) {
    auto so = open();
    so->data["lines"] = SaveValue::list({"ok"});
    so->flush();
    so->data["lines"] = SaveValue::list({"two\nlines"});
    so->data["other"] = 1;
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(rows().at("lines").value, "ok\n");  // the last good form stays
    EXPECT_EQ(rows().at("other").value, "1");
    EXPECT_GE(logs.find("lines not written"), 0);
}

TEST_F(StoreTest, RestartPendingOrClosedRefusesTheFlush) {
    auto so = open();
    so->data["a"] = 1;
    so->flush();
    so->torikomiSaikidou = true;
    so->data["a"] = 2;
    EXPECT_FALSE(so->flush());
    EXPECT_EQ(rows().at("a").value, "1");
    // Cleared first, so the next refusal can only come from the closed store.
    so->torikomiSaikidou = false;
    so->_close();
    EXPECT_FALSE(so->flush());
    EXPECT_EQ(rows().at("a").value, "1");
}

TEST_F(StoreTest, BackupCopiesOnlyAfterWritesAndRetriesAfterAFailure) {
    auto so = open();
    EXPECT_FALSE(so->backupEXE());  // nothing written since start
    so->data["a"] = 1;
    so->flush();
    // A folder where the backup should go makes the copy fail: silent, and the flag stays.
    files->remove(backup());
    std::filesystem::create_directory(backup());
    EXPECT_FALSE(so->backupEXE());
    EXPECT_EQ(so->oneSQL->backUpupdFlg, 1);
    EXPECT_TRUE(presenter->shown.empty());
    std::filesystem::remove(backup());
    // No flush happens in between: the flag left up by the failed copy is enough for this call to
    // try again.
    EXPECT_TRUE(so->backupEXE());
    EXPECT_EQ(so->oneSQL->backUpupdFlg, 0);
    EXPECT_EQ(rowsOf(backup()), rows());
    // A finished backup must leave no partial file beside it.
    EXPECT_FALSE(files->exists(backup() + ".part"));
    // The backup is a complete database of its own.
    auto c = plat::SqliteConnection::open(backup(), plat::OpenMode::ReadOnly);
    EXPECT_TRUE(c->isIntact());
}

TEST_F(StoreTest, GenericRowOperationsBindValuesAndCheckNames) {
    auto so = open();
    const std::string t = "etc_data_mofu";
    // The quotes, bracket and semicolon arrive unchanged because values are bound to the statement
    // and not pasted into its text.
    EXPECT_TRUE(so->insertAction(t, {{"key", std::string("k'1")}, {"value", std::string("v\");--")}, {"type", std::string("P")}}));
    EXPECT_EQ(rows().at("k'1"), (Row{"v\");--", "P"}));
    EXPECT_TRUE(so->updateAction(t, {{"value", MySqlLite::getTime()}}, "key = ?", {std::string("k'1")}));
    EXPECT_GT(std::stoll(*rows().at("k'1").value), 1'600'000'000);
    // Rows written through these calls bypass the maps but still raise the flag, so the next
    // backup includes them.
    EXPECT_EQ(so->oneSQL->backUpupdFlg, 1);

    // Names and conditions that are not the table's own are refused before anything runs.
    EXPECT_FALSE(so->insertAction("sqlite_master", {{"key", std::string("x")}}));
    EXPECT_FALSE(so->insertAction(t, {{"key; DROP TABLE etc_data_mofu", std::string("x")}}));
    // A condition may not carry literals: values belong in the argument list, one for each mark. A
    // function call is refused as well, even when the number of marks fits.
    EXPECT_FALSE(so->updateAction(t, {{"value", std::string("x")}}, "1=1"));
    EXPECT_FALSE(so->deleteAction(t, "key = 'k''1'"));
    EXPECT_FALSE(so->deleteAction(t, "key = ?"));  // a mark without its value
    EXPECT_FALSE(so->deleteAction(t, "key = ? OR sqlite_version() = ?", {std::string("a"), std::string("b")}));
    EXPECT_EQ(rows().size(), 1u);
    // A refusal is reported by the return value alone; no message goes to the player.
    EXPECT_TRUE(presenter->shown.empty());

    EXPECT_TRUE(so->deleteAction(t, "key = ? AND type IS NOT NULL", {std::string("k'1")}));
    EXPECT_TRUE(rows().empty());
}

// The store holds one current result. selectAction() fills it, its length is known before the
// first fetch, and fetchRow() steps through it and returns an empty result after the last row.
TEST_F(StoreTest, SharedCursorGivesRowsThenNothing) {
    auto so = open();
    so->data["a"] = 1;
    so->data["b"] = 2;
    so->flush();
    so->selectAction("select * from etc_data_mofu WHERE key = ? OR key = ?", {std::string("a"), std::string("b")});
    EXPECT_EQ(so->getResultLength(), 2);
    EXPECT_EQ(so->fetchRow()->text("key"), "a");
    EXPECT_EQ(so->fetchRow()->text("key"), "b");
    EXPECT_FALSE(so->fetchRow());
    so->execute("UPDATE etc_data_mofu SET type = 'P'");
    // An update yields no rows, so there is nothing to fetch after it.
    EXPECT_FALSE(so->fetchRow());
}

}  // namespace
}  // namespace mofu::test
