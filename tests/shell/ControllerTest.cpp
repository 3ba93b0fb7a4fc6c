#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "runtime/Runtime.h"
#include "platform/Sqlite.h"
#include "common/BaseSharedObject.h"
#include "savedata/DataIkouPop.h"
#include "services/MyOptIn.h"
#include "shell/MainShori.h"
#include "shell/ShellFixture.h"

namespace mofu {
namespace {

using test::linesOf;
using test::ShellTest;
using test::ShellWithoutInterstitialVideoTest;

bool logged(const test::LogCapture& log, const std::string& fragment) { return log.find(fragment) >= 0; }

TEST_F(ShellTest, ARequestWhileTheCurtainClosesBuildsOnlyTheLastScene) {
    ASSERT_TRUE(h.settle());
    auto old = title();
    ASSERT_TRUE(h.tapTitleStart());
    h.step(3);
    h.scenes().toScene(SceneClass::of<MainScene>());
    h.step(2);
    h.scenes().toScene(SceneClass::of<MainScene>());
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(old->record().calls(), (std::vector<std::string>{"_start", "_remove", "_delete"}));
    EXPECT_EQ(test::childrenOf<MainScene>(h.main()).size(), 1u);
    EXPECT_TRUE(test::childrenOf<TitleScene>(h.main()).empty());
    EXPECT_EQ(mainScene()->record().count("_start"), 1);
}

TEST_F(ShellTest, ARequestAfterTheSceneWasBuiltDropsItUnstarted) {
    ASSERT_TRUE(h.settle());
    ASSERT_TRUE(h.tapTitleStart());
    h.step(9);  // closed on tick 8: the main scene is built and waits for the gate
    auto unstarted = mainScene();
    ASSERT_TRUE(unstarted);
    ASSERT_FALSE(h.scenes().is_start);
    EXPECT_EQ(h.scenes().loading->currentFrame(), BaseLoading::FRAME_HOLD);

    h.scenes().toScene(SceneClass::of<TitleScene>());
    h.runtime().flushScripts();
    EXPECT_EQ(h.scenes().loading->currentFrame(), 2);  // the held curtain closes once more
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(unstarted->record().calls(), (std::vector<std::string>{"_remove", "_delete"}));
    EXPECT_FALSE(unstarted->parent());
    EXPECT_TRUE(title());
    EXPECT_EQ(test::childrenOf<TitleScene>(h.main()).size(), 1u);
}

TEST_F(ShellTest, LeavingTheTitleStartsTheOptInChainAndLeavingTheGameDoesNot) {
    // The desktop's chain completed at start-up, so each call it hears says so on the debug log.
    h.main().mainShori->optIn->setDebugLogEnabled();
    const std::string heard = "[MyOptIn] call() @ スキップ: 完了コールバック実行済み";
    const auto calls = [&] { return std::count(h.log().lines().begin(), h.log().lines().end(), heard); };
    enterMainScene();
    EXPECT_EQ(calls(), 1);
    h.scenes().toScene(SceneClass::of<TitleScene>());
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(calls(), 1);
    h.scenes().toScene(SceneClass::of<MainScene>());
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(calls(), 2) << "a title rebuilt after a reboot calls again, and is ignored";
}

TEST_F(ShellTest, ASlowDeviceGetsItsSceneAfterAboutThreeSecondsOfFailedWindows) {
    ASSERT_TRUE(h.settle());
    // Half the nominal rate: 20 ticks take 1.7 s, so no one-second window ever holds them.
    h.runtime().stage().setFrameRate(12);
    ASSERT_TRUE(h.tapTitleStart());
    EXPECT_EQ(ticksToStart(), 41);
    EXPECT_TRUE(mainScene());
    EXPECT_TRUE(logged(h.log(), "[SceneController] <WARNING> fpsCheck() @ "));
}

// A pause that falls inside the frame-rate check is no failed window: after it the scene starts on the
// next good window, and the slow-device give-up does not fire however long the pause was.
TEST_F(ShellTest, APauseDuringTheFrameRateCheckIsNotAFailedWindow) {
    ASSERT_TRUE(h.settle());
    ASSERT_TRUE(h.tapTitleStart());
    h.step(5);
    ASSERT_FALSE(h.scenes().is_start);
    h.systemPause(5 * 60 * 1000.0);
    const int ticks = ticksToStart();
    EXPECT_GT(ticks, 0);
    EXPECT_LT(ticks, 41) << "sooner than a device that fails three seconds of windows";
    EXPECT_TRUE(mainScene());
    EXPECT_FALSE(logged(h.log(), "[SceneController] <WARNING> fpsCheck() @ "));
}

TEST_F(ShellWithoutInterstitialVideoTest, AnInSceneInterstitialShowsBehindTheCurtainOnItsTwentiethTick) {
    auto game = enterMainScene();
    auto& ads = *h.main().adManager;
    ads.enableAdFailureMode(true);
    h.scenes().showInterNow("idle");
    EXPECT_FALSE(h.scenes().loading->isShown()) << "nothing is ready";

    ads.enableAdFailureMode(false);
    ASSERT_TRUE(waitRectanReady());
    h.scenes().showInterNow("idle");
    ASSERT_TRUE(h.scenes().loading->isShown());
    const int loops = game->loopCount;
    h.step(26);  // closed on tick 8, which counts as the first of twenty
    EXPECT_FALSE(ads.isShownInterAdMC());
    h.step();
    EXPECT_TRUE(ads.isShownInterAdMC());
    EXPECT_EQ(game->loopCount, loops + 27) << "the scene runs on behind the curtain";
    h.step(10);
    EXPECT_EQ(h.scenes().loading->currentFrame(), BaseLoading::FRAME_HOLD);
    ASSERT_TRUE(closeOverlay());
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(mainScene(), game);
    EXPECT_EQ(game->record().count("_remove"), 0);
    EXPECT_TRUE(logged(h.log(), "interAdEndCallback() @ 静止インステ終了。 区分: SceneChange"));
}

TEST_F(ShellWithoutInterstitialVideoTest, AnInSceneInterstitialThatIsNoLongerReadyJustReopens) {
    enterMainScene();
    auto& ads = *h.main().adManager;
    ASSERT_TRUE(waitRectanReady());
    h.scenes().showInterNow("idle");
    ads.enableAdFailureMode(true);
    h.step(27);
    EXPECT_FALSE(ads.isShownInterAdMC());
    EXPECT_FALSE(h.scenes().isShowingInterNow());
    ASSERT_TRUE(h.settle(20));

    ads.enableAdFailureMode(false);
    ads.enableNoAdsMode();
    h.scenes().showInterNow("idle");
    EXPECT_FALSE(h.scenes().loading->isShown());
}

TEST_F(ShellTest, AnUnregisteredClassLeavesTheCurtainClosedUntilAValidRequest) {
    ASSERT_TRUE(h.settle());
    h.scenes().toScene(SceneClass{"Nowhere", nullptr});
    h.step(30);
    EXPECT_TRUE(logged(h.log(), "★ERROR:Nowhereはシーンコントローラーに登録されていません！！"));
    EXPECT_TRUE(h.scenes().loading->isShown());
    EXPECT_FALSE(h.scenes().isChanging());
    h.scenes().toScene(SceneClass::of<TitleScene>());
    ASSERT_TRUE(h.settle());
    EXPECT_TRUE(title());
}

TEST_F(ShellTest, TheTransferPopupFollowsTheMarkAtEverySceneStart) {
    ASSERT_TRUE(h.settle());
    EXPECT_FALSE(DataIkouPop::isShown());
    h.main().so->data.set("dataikou", 1);
    enterMainScene();
    EXPECT_TRUE(DataIkouPop::isShown());
    h.main().so->data.set("dataikou", 0);
    h.scenes().toScene(SceneClass::of<TitleScene>());
    ASSERT_TRUE(h.settle());
    EXPECT_FALSE(DataIkouPop::isShown());
    h.main().so->torikomiSaikidou = true;
    enterMainScene();
    EXPECT_TRUE(DataIkouPop::isShown());
}

// A controller whose check answers yes: the change waits behind the curtain for the interstitial.
TEST_F(ShellWithoutInterstitialVideoTest, ASceneChangeInterstitialHoldsTheCurtainUntilItCloses) {
    ASSERT_TRUE(h.settle());
    auto& ads = *h.main().adManager;
    ASSERT_TRUE(waitRectanReady());
    // The app's own check answers no; this one answers yes.
    auto alone = std::make_shared<SceneController>(Main::getInstancePtr(), h.main().adManager,
                                                   [](const SceneClass&, const SceneClass&) { return true; });
    alone->registScence(SceneClass::of<MainScene>());
    alone->set_fps_ok_sec(1);
    alone->toScene(SceneClass::of<MainScene>());
    EXPECT_TRUE(alone->showInterFlg);
    EXPECT_EQ(alone->loading->innerMc()->currentFrame(), 2);  // the advert look
    int ticks = 0;
    while (!ads.isShownInterAdMC() && ticks < 100) h.step(), ++ticks;
    // Gate passed on tick 20; the wait begins on 21 and counts to fps / 2.5 = 9.6 on 31; shown on 32.
    EXPECT_EQ(ticks, 32);
    h.step(20);
    EXPECT_FALSE(alone->is_start);
    ASSERT_TRUE(closeOverlay());
    h.step(2);
    EXPECT_TRUE(alone->is_start);
}

}  // namespace
}  // namespace mofu

namespace mofu {
namespace {

// The backup copy is taken on the closed-curtain tick of a change, when something was written since.
using test::ShellTest;
TEST_F(ShellTest, ASceneChangeBacksUpWhatWasWrittenSinceTheLastBackup) {
    ASSERT_TRUE(h.settle());
    const std::string backup = h.storageFolder() + "/mofuDB_BACKUP.db";
    ASSERT_TRUE(h.files().exists(backup));
    auto marker = [&] {
        auto c = plat::SqliteConnection::open(backup, plat::OpenMode::ReadOnly);
        std::vector<plat::SqlRow> rows;
        if (c) c->query("SELECT value FROM etc_data_mofu WHERE key = 'marker'", {}, &rows);
        return rows.empty() ? std::optional<std::string>() : rows[0].text("value");
    };
    h.main().so->data.set("marker", 42);
    h.main().so->flush();
    EXPECT_FALSE(marker());
    h.scenes().toScene(SceneClass::of<TitleScene>());
    h.step(7);
    EXPECT_FALSE(marker());
    h.step();  // the closed-curtain tick
    EXPECT_EQ(marker(), "42");
}

}  // namespace
}  // namespace mofu
