/*
 * Writes typed values through the adapter, flushes, and reopens the store over the same headless
 * files to see what returns. Stored rows are also read directly, which separates a value that was
 * never stored from one that merely reads as empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/headless/HeadlessFiles.h"
#include "savedata/ProStoreAdapter.h"
#include "support/SaveStoreOpener.h"

namespace mofu::test {
namespace {

struct ProStoreAdapterTest : ::testing::Test {
    std::shared_ptr<plat::HeadlessFiles> files = std::make_shared<plat::HeadlessFiles>();
    std::shared_ptr<ProSaveStore> store = makeProSaveStore(openSaveStore(files));
    void TearDown() override { closeSaveStores(); }
    // Only the files carry over, so what was not flushed cannot be seen through the new store.
    void restart() { store = makeProSaveStore(openSaveStore(files)); }
};

TEST_F(ProStoreAdapterTest, WhatTheGameStateWritesComesBackAfterARestart) {
    store->write("money", 1500.0);
    store->write("playerName", std::string("ぴよ"));
    store->write("flag", true);
    store->write("stats", SaveIntVector{0, 2, 1});
    // NaN stands for an unset number: it is accepted here but leaves no row, and after the restart
    // it reads like a missing key.
    store->write("chudanTimeMoney", std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(store->read("missing")));
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(storedType(*files, "stats"), "VI");
    EXPECT_FALSE(storedValue(*files, "chudanTimeMoney"));  // unset: no row

    restart();
    EXPECT_EQ(store->read("money"), ProSaveValue(std::string("1500")));  // scalars come back as text
    EXPECT_EQ(store->read("playerName"), ProSaveValue(std::string("ぴよ")));
    // Unlike numbers, a boolean regains its type.
    EXPECT_EQ(store->read("flag"), ProSaveValue(true));
    EXPECT_EQ(store->read("stats"), ProSaveValue(SaveIntVector{0, 2, 1}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(store->read("chudanTimeMoney")));

    store->write("stats", SaveIntVector{0, 2, 2});
    store->write("money", std::monostate{});  // deleted
    ASSERT_TRUE(store->flush());
    // Each element is closed by a newline, the last one included.
    EXPECT_EQ(storedValue(*files, "stats"), "0\n2\n2\n");
    EXPECT_FALSE(storedValue(*files, "money"));
}

}  // namespace
}  // namespace mofu::test
