/*
 * Runs new game, save and reload against the real SQLite store instead of the in-memory one.
 * Calling start() again plays a new process: it opens the store on the same files and builds a
 * second game state from what was saved. The rows are also read straight from the files, so a
 * fault shared by saving and loading would still show.
 */
#include <gtest/gtest.h>

#include "ProFixture.h"
#include "platform/headless/HeadlessFiles.h"
#include "savedata/MySqlLite.h"
#include "savedata/ProStoreAdapter.h"
#include "support/SaveStoreOpener.h"

using namespace mofu;

namespace {

// The game state on the SQLite save store, through the store's adapter of the seam.
struct ProOnSaveStore : ::testing::Test {
    // Shared by every start() of a test, which is how data outlives one game state.
    std::shared_ptr<plat::HeadlessFiles> files = std::make_shared<plat::HeadlessFiles>();
    test::ProFixture fx;
    void TearDown() override { test::closeSaveStores(); }
    std::unique_ptr<Pro> start() {
        auto env = fx.env();
        env.store = makeProSaveStore(test::openSaveStore(files));
        return std::make_unique<Pro>(env);
    }
};

}  // namespace

TEST_F(ProOnSaveStore, NewGameSavedRestoredAndSavedAgainGivesTheSameRows) {
    auto p = start();
    EXPECT_EQ(p->loadOK, 0);
    p->dataSave();
    ASSERT_TRUE(p->store().flush());
    const auto rows = test::storedRows(*files);
    ASSERT_EQ(rows.count("loadOK"), 1u);
    EXPECT_EQ(rows.at("loadOK").first, "1");
    EXPECT_EQ(rows.at("getNiwatoriStats").second, "VI");
    EXPECT_EQ(rows.at("playerName").first, "マザー");
    EXPECT_EQ(rows.count("chudanTimeMoney"), 0u) << "an unset interruption time is no row";

    p = start();  // a new process on the same files
    EXPECT_EQ(p->loadOK, 1);
    EXPECT_EQ(p->getNiwatoriStats[1], 2);
    p->dataSave();
    ASSERT_TRUE(p->store().flush());
    // The clock has not moved, so even the saved date must be the same text.
    EXPECT_EQ(test::storedRows(*files), rows);
}

TEST_F(ProOnSaveStore, ProgressAndInterruptionTimesSurviveARestart) {
    auto p = start();
    // Setting money marks nothing; it is saved because addSkill() marks a change and play_loop()
    // then writes the whole state.
    p->money = 12345.5;
    p->getNiwatoriStats[2] = 1;
    p->addSkill(1);
    p->play_loop();
    p->chudan_money();
    p = start();
    EXPECT_EQ(p->money, 12345.5);
    EXPECT_EQ(p->getNiwatoriStats[2], 1);
    EXPECT_EQ(p->getSkillStats[1], 1);
    EXPECT_EQ(p->storedTime("chudanTimeMoney"), test::FIXTURE_NOW);
    EXPECT_TRUE(std::isnan(p->storedTime("chudanTimeOther")));
}

TEST_F(ProOnSaveStore, AnArrayElementChangedWithoutADirtyMarkReachesTheFileAtAnotherCallersFlush) {
    auto p = start();
    p->dataSave();
    // The same store the game state writes through, reached here as other code would reach it.
    auto store = MySqlLite::getInstance();
    ASSERT_TRUE(store && store->flush());
    // With no mark set, the flush itself has to collect the current array from the game state.
    p->getNiwatoriStats[3] = 1;  // no onFlush, no dataSave
    ASSERT_TRUE(store->flush());  // as the shell's pause flush would
    p = start();
    EXPECT_EQ(p->getNiwatoriStats[3], 1);
}
