#include <gtest/gtest.h>

#include "savedata/BaseSharedObject.h"
#include "shell/MainShori.h"
#include "shell/ShellFixture.h"
#include "shell/SystemBaseClass.h"
#include "shell/TextFileManager.h"

namespace mofu {
namespace {

using test::ShellTest;

struct Probe : SystemBaseClass {
    Probe() : SystemBaseClass("Probe") {}
    using SystemBaseClass::flushDB;
    using SystemBaseClass::getFromDB;
    using SystemBaseClass::setForDB;
};

TEST_F(ShellTest, ServicesReadTheirKeysWithADefaultForNothingStored) {
    Probe p;
    EXPECT_EQ(p.main.lock().get(), &h.main());
    EXPECT_TRUE(p.isActive);
    EXPECT_EQ(p.getFromDB("System.Probe", 5).toInt(), 5);
    h.main().so->data.set("System.Probe", nullptr);
    EXPECT_EQ(p.getFromDB("System.Probe", 5).toInt(), 5);
    p.setForDB("System.Probe", 7, true);
    EXPECT_EQ(p.getFromDB("System.Probe", 5).toInt(), 7);
    EXPECT_EQ(h.storedValue("System.Probe"), "7");
    p.exit();
    EXPECT_TRUE(p.isDisposed);
    EXPECT_FALSE(p.main.lock());
}

TEST_F(ShellTest, MainShoriIsReachedThroughItsFirstInstance) {
    // MainShori is a field of the document object and takes it again in its init.
    EXPECT_EQ(MainShori::instance(), h.main().mainShori.get());
    EXPECT_EQ(h.main().mainShori->main.lock().get(), &h.main());
    Main second;
    EXPECT_EQ(MainShori::instance(), h.main().mainShori.get()) << "the first instance stays";
}

TEST_F(ShellTest, ABatchReportsProgressAndHandsTheTextsOverInRequestOrder) {
    ASSERT_TRUE(h.settle());
    TextFileManager m;
    std::vector<std::pair<int, int>> progress;
    TextFileManager::Texts done;
    m.setProgressCallback([&](int total, int loaded) { progress.emplace_back(total, loaded); });
    m.setCompletionCallback([&](const TextFileManager::Texts& t) { done = t; });
    m.load({"sampleData.csv", "sample.txt", "sampleData.csv"});
    m.load({"sample.txt"});
    EXPECT_TRUE(h.log().find("[TextFileManager] <WARNING> startLoadingFiles() @ 既に読み込み処理が実行中です。") >= 0);
    h.step();
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {3, 3}}));
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].first, "sampleData.csv");
    EXPECT_EQ(done[1].first, "sample.txt");
    EXPECT_EQ(done[0].second, done[2].second);
    EXPECT_FALSE(m.isLoading);

    // A missing file never arrives: the batch stays open, with a line that says why.
    done.clear();
    m.load({"sample.txt", "nowhere.txt"});
    h.step();
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(m.isLoading);
    EXPECT_TRUE(h.log().find("nowhere.txt") >= 0);
    m.dispose();
    m.dispose();
}

}  // namespace
}  // namespace mofu
