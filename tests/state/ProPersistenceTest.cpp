/*
 * Covers what is saved, when it is saved, and what a start makes of missing, damaged or outdated
 * data. Most tests save with dataSave() and a flush, call restart() to keep just the flushed rows,
 * and build a second Pro that loads them. A bad value costs its own key and leaves the rest, but a
 * missing or oversized master-data file stops the start. The date text is tested here too, since
 * the daily reset depends on reading it back exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "ProFixture.h"
#include "state/TextLoader.h"
#include "state/InstallFolder.h"
#include "state/DateText.h"
#include "support/LogCapture.h"

using namespace mofu;

TEST(Persistence, FreshInstallStartsANewGame) {
    test::ProFixture fx;
    auto p = fx.make();
    EXPECT_TRUE(p->initCompleted);
    EXPECT_EQ(p->loadOK, 0);
    EXPECT_EQ(p->selectFieldKey, 1);
    EXPECT_EQ(p->selectAreaKey, 1);
    EXPECT_EQ(p->getNiwatoriStats[1], 2);
    EXPECT_EQ(p->getNiwatoriLevels[1], 1);
    EXPECT_EQ(p->getNiwatoriRanks[1], 1);
    EXPECT_EQ(p->itemList[4], 1);
    EXPECT_EQ(p->itemList[5], 1);
    EXPECT_EQ(p->itemList[1], 0);
    EXPECT_EQ(p->getBadgeStats[Pro::BADGE_MOTHER_MOVE_NO], 1);
    EXPECT_EQ(p->todayLoginCount, 1);
    EXPECT_EQ(p->mokuhyouUketoriCount, 1);
    EXPECT_EQ(p->edLoopCount, 1);
    EXPECT_EQ(p->gachaCount, 3);
    EXPECT_EQ(p->playerName, "マザー");
    EXPECT_EQ(p->niwatoriSpawnCount, 5);
    EXPECT_EQ(p->dailyAt, test::FIXTURE_NOW);
    EXPECT_TRUE(std::isnan(p->storedTime("chudanTimeMoney")));
    EXPECT_EQ(p->soFlushFlg, 0) << "a new game marks nothing";
    // Starting a game writes nothing to the store. The loadOK key appears with the first save and
    // is what makes the next start a load.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(fx.store->read("loadOK")));
    // Killed before the first save: the next start is a new game again.
    fx.store->restart();
    auto again = fx.make();
    EXPECT_EQ(again->loadOK, 0);
}

TEST(Persistence, SavedKeys) {
    // A new saved field must be added to this list, and both counts below change with it.
    const auto& keys = Pro::savedKeys();
    ASSERT_EQ(keys.size(), 78u);
    EXPECT_EQ(keys.front(), "loadOK");
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 78u);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "niwatoriSortieCount"), 0) << "read at load, written by no save";
    // This spelling is the stored key itself. Correcting it would leave the value in existing
    // saves unread.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "mokuhyouHiyokoCout"), 1);
}

TEST(Persistence, NewGameSavedRestoredAndSavedAgainGivesTheSameRows) {
    test::ProFixture fx;
    auto p = fx.make();
    p->dataSave();
    fx.store->flush();
    const auto rows = fx.store->rows();
    EXPECT_EQ(rows.at("loadOK").value, "1");
    EXPECT_EQ(rows.at("dailyAt").value, "Wed May 21 2025 12:00:00 PM");
    EXPECT_EQ(rows.at("getBadgeStats").type, "VI");
    EXPECT_EQ(rows.count("chudanTimeMoney"), 0u) << "an unset time is no row";

    fx.store->restart();
    auto loaded = fx.make();
    EXPECT_EQ(loaded->loadOK, 1);
    loaded->dataSave();
    fx.store->flush();
    // After the restart the scalars are texts, so equal rows show that reading and writing a value
    // again does not alter its text.
    EXPECT_EQ(fx.store->rows(), rows);
}

TEST(Persistence, EveryFieldComesBack) {
    test::ProFixture fx;
    auto p = fx.make();
    p->money = 1.5e40;
    p->rankUpItem = 321;
    p->playerName = "ぴよこ";
    p->selectFieldKey = 4;
    p->selectAreaKey = 33;
    p->getNiwatoriStats[7] = 1;
    p->getNiwatoriLevels[1] = 123;
    p->skillIntervalStat[2] = 2;
    p->houchiMoney = 77.5;
    p->selectEnemyHP = 1e30;
    p->ed = 1;
    p->edLoopCount = 9;
    // Set to 4 but not among the saved keys, so it comes back as 0.
    p->niwatoriSortieCount = 4;
    p->dataSave();
    fx.store->flush();
    fx.store->restart();
    // An hour on is 13:00 of the same day, so the daily values load without a reset.
    fx.advance(3600 * 1000.0);  // later the same day
    auto q = fx.make();
    EXPECT_EQ(q->money, 1.5e40);
    EXPECT_EQ(q->rankUpItem, 321);
    EXPECT_EQ(q->playerName, "ぴよこ");
    EXPECT_EQ(q->selectFieldKey, 4);
    EXPECT_EQ(q->selectAreaKey, 33);
    EXPECT_EQ(q->getNiwatoriStats[7], 1);
    EXPECT_EQ(q->getNiwatoriLevels[1], 123);
    EXPECT_EQ(q->skillIntervalStat[2], 2);
    EXPECT_EQ(q->houchiMoney, 77.5);
    EXPECT_EQ(q->selectEnemyHP, 1e30);
    EXPECT_EQ(q->ed, 1);
    EXPECT_EQ(q->edLoopCount, 9);
    EXPECT_EQ(q->dailyAt, test::FIXTURE_NOW) << "same day: the first moment of the day stays";
    EXPECT_EQ(q->niwatoriSortieCount, 0);
    EXPECT_EQ(q->todayLoginCount, 1);
}

TEST(Persistence, WrongTypeOrLengthLoadsTheNewGameValue) {
    test::ProFixture fx;
    auto p = fx.make();
    p->money = 500;
    p->tutoStat = 999;
    p->todayNiwatoriLvupCount = 9;
    p->dataSave();
    fx.store->flush();
    fx.store->restart();
    // The damage is done in the map after the restart, so the next start meets it as if it had
    // been stored.
    auto& data = fx.store->data();
    data["money"] = std::string("lots");
    data["tutoStat"] = true;
    // 42 elements where 43 are needed. The array is refused as a whole, so element 2 reads 0 from
    // the new game and not 2 from the stored part.
    data["getNiwatoriStats"] = SaveIntVector(42, 2);
    data["itemList"] = std::string("1,2,3");
    data["playerName"] = SaveIntVector{1, 2};
    // A proper number, but no such town exists, so the range is checked as well as the type.
    data["selectFieldKey"] = 99.0;
    // These two parse as numbers but are not finite, and they load as 0.
    data["rankUpItem"] = std::string("Infinity");
    data["houchiMoney"] = std::string("NaN");
    test::LogCapture log;
    auto q = fx.make();
    EXPECT_EQ(q->money, 0);
    EXPECT_EQ(q->tutoStat, 1);
    ASSERT_EQ(q->getNiwatoriStats.size(), 43u);
    EXPECT_EQ(q->getNiwatoriStats[1], 2);
    EXPECT_EQ(q->getNiwatoriStats[2], 0);
    EXPECT_EQ(q->itemList[4], 1);
    EXPECT_EQ(q->playerName, "マザー");
    EXPECT_EQ(q->selectFieldKey, 1);
    EXPECT_EQ(q->rankUpItem, 0);
    EXPECT_EQ(q->houchiMoney, 0);
    EXPECT_EQ(q->todayNiwatoriLvupCount, 9) << "good keys load as stored";
    // The log must name each refused key, so that a player's lost value can be traced.
    for (const char* key : {"money", "tutoStat", "getNiwatoriStats", "itemList", "playerName", "selectFieldKey"})
        EXPECT_GE(log.find(std::string("保存値が不正なため初期値を使います: ") + key), 0) << key;
}

TEST(Persistence, TextsAndNumbersConvertAndADamagedDateResetsTheDay) {
    test::ProFixture fx;
    // With loadOK present the start is a load, even though most keys are missing.
    fx.store->write("loadOK", std::string("1"));
    fx.store->write("money", std::string("1e+21"));
    // A whole-number field drops the fraction, so "5.9" gives 5. In the other direction the number
    // 12 becomes the name "12", without decimals.
    fx.store->write("tutoStat", std::string("5.9"));
    fx.store->write("playerName", 12.0);
    fx.store->write("todayNiwatoriLvupCount", std::string("40"));
    fx.store->write("dailyAt", std::string("Someday"));
    auto p = fx.make();
    EXPECT_EQ(p->money, 1e21);
    EXPECT_EQ(p->tutoStat, 5);
    EXPECT_EQ(p->playerName, "12");
    // The stored 40 was read, then cleared because a date that cannot be parsed leads to a daily
    // reset.
    EXPECT_EQ(p->todayNiwatoriLvupCount, 0) << "an unreadable date is never today";
    EXPECT_EQ(p->dailyAt, test::FIXTURE_NOW);
    EXPECT_EQ(p->getNiwatoriStats[1], 2) << "missing keys take their new-game values";
}

TEST(Persistence, LoadOnANewDayResetsTheDailyCounters) {
    test::ProFixture fx;
    auto p = fx.make();
    p->todayNiwatoriLvupCount = 30;
    p->todayDailyNos[1] = 1;
    p->dataSave();
    fx.store->flush();
    fx.store->restart();
    fx.advance(86400 * 1000.0);
    auto q = fx.make();
    EXPECT_EQ(q->todayNiwatoriLvupCount, 0);
    EXPECT_EQ(q->todayDailyNos[1], 0);
    // The reset clears yesterday's login and the start counts today's, hence 1.
    EXPECT_EQ(q->todayLoginCount, 1);
    EXPECT_EQ(q->dailyAt, test::FIXTURE_NOW + 86400 * 1000.0);
}

TEST(Persistence, DeferredSave) {
    test::ProFixture fx;
    auto p = fx.make();
    p->play_loop();
    EXPECT_EQ(fx.store->flushCount, 0) << "nothing marked: nothing saved";
    // addSkill() sets the save mark. The next play_loop() writes the whole state in one flush and
    // clears the mark, so many changes in one frame cost one save.
    p->addSkill(1);
    p->money = 42;  // earned meanwhile, saved with the marked change
    p->play_loop();
    EXPECT_EQ(fx.store->flushCount, 1);
    EXPECT_EQ(p->soFlushFlg, 0);
    EXPECT_EQ(fx.store->rows().at("money").value, "42");
    // The saved flag is written as 1 while the field stays 0, so the running session still counts
    // as a new game.
    EXPECT_EQ(fx.store->rows().at("loadOK").value, "1");
    EXPECT_EQ(p->loadOK, 0) << "in memory the flag stays as it was";
    p->play_loop();
    EXPECT_EQ(fx.store->flushCount, 1);
}

TEST(Persistence, AFailedFlushKeepsPlayGoing) {
    test::ProFixture fx;
    auto p = fx.make();
    fx.store->writable = false;
    p->onFlush("test");
    p->play_loop();
    // The mark is cleared although the flush failed, so play_loop() does not try again on every
    // frame. The values stay in the store's map, and a later flush that succeeds writes them.
    EXPECT_EQ(p->soFlushFlg, 0);
    EXPECT_TRUE(fx.store->rows().empty());
    EXPECT_EQ(fx.store->read("loadOK"), ProSaveValue(1.0)) << "the map still holds the state";
}

TEST(Persistence, MissingOrOversizedDataFileIsAStartUpError) {
    struct Case {
        const char* name;
        std::function<void(test::InstallFolder&)> spoil;
        const char* loaderLine;
    };
    const Case cases[] = {
        {"missing", [](test::InstallFolder& d) { d.remove("mobData.txt"); }, "データファイルを開けません"},
        {"oversized",
         [](test::InstallFolder& d) { d.write("mobData.txt", std::string(TextLoader::MAX_BYTES + 1, '\t')); },
         "データファイルが大きすぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a folder of its own, so the shipped files stay untouched.
        test::InstallFolder dir(true);
        c.spoil(dir);
        test::ProFixture fx;
        fx.folder = dir.path();
        // Capturing must begin before make(), because the messages are logged while the
        // constructor runs.
        test::LogCapture log;
        EXPECT_THROW(fx.make(), MasterDataError);
        EXPECT_GE(log.find(c.loaderLine), 0);
        // The loader tells what went wrong and Pro() which file it was; both lines are needed to
        // find the cause.
        EXPECT_GE(log.find("<ERROR> Pro() @ マスターデータを読めないため起動できません: mobData.txt"), 0);
    }
}

TEST(Persistence, DateText) {
    EXPECT_EQ(DateText::format(test::FIXTURE_NOW), "Wed May 21 2025 12:00:00 PM");
    EXPECT_EQ(DateText::parse("Wed May 21 2025 12:00:00 PM"), test::FIXTURE_NOW);
    // 20:30, an afternoon hour that must survive the 12-hour form.
    EXPECT_EQ(DateText::parse(DateText::format(test::FIXTURE_NOW + 8.5 * 3600 * 1000)), test::FIXTURE_NOW + 8.5 * 3600 * 1000);
    // Midnight is written as 12 AM and noon as 12 PM, the two hours where a plain "add 12 for PM"
    // goes wrong.
    EXPECT_EQ(DateText::format(test::FIXTURE_NOW - 12 * 3600 * 1000), "Wed May 21 2025 12:00:00 AM");
    // Each text breaks one thing: empty, no time, unknown month, a day that does not exist, hour
    // 13 on a 12-hour clock, and text after the end. February 31 matters because mktime would turn
    // it into March 3 instead of refusing it.
    for (const char* bad : {"", "Wed May 21 2025", "Wed Foo 21 2025 12:00:00 PM", "Wed Feb 31 2025 01:00:00 PM",
                            "Wed May 21 2025 13:00:00 PM", "Wed May 21 2025 12:00:00 PM x"})
        EXPECT_TRUE(std::isnan(DateText::parse(bad))) << bad;
}
