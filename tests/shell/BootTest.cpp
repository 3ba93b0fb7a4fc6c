/*
 * Runs the whole game against a test harness and checks what start-up, shutdown and restart leave
 * in the log, the save database, the display list and the static members. Most cases use a fixture
 * whose game has already booted, then step its clock or shut it down, edit mofuDB.db directly and
 * boot again to see what the next run reads. The start-up failure and the screen size cases build
 * their own harness, because they need a changed install folder or device identity before the
 * boot. Expected values are tied to ticks and to exact log lines, so changes in call order show up
 * here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Sqlite.h"
#include "runtime/BitmapData.h"
#include "runtime/Sprite.h"
#include "savedata/DataBackup.h"
#include "savedata/MySqlLite.h"
#include "savedata/StorageOverlay.h"
#include "shell/TextFileLoader.h"
#include "shell/MainShori.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "shell/ShellFixture.h"

namespace mofu {
namespace {

using test::linesOf;
using test::ShellTest;

// The second-start test looks for these keys in its write record; one that turns up there means
// the first-run step ran again over a player's data.
const std::vector<std::string> kFirstKeys = {"ini", "op", "ed", "review", "soundNg"};

// The block expected for one ad check on the way to the title scene. Only the previous scene
// varies; the counters are fixed at 0 changes, 120 seconds and 30 seconds, so a check made after a
// counted scene change would not match.
std::vector<std::string> checkLines(const std::string& before) {
    return {"************** interAdCheckCallback ***************",
            "前のシーン: " + before,
            "次のシーン: TitleScene",
            "前回インステ表示してからのシーンチェンジ数: 0",
            "前回インステ表示してから経過した秒数: 120",
            "前回リワード表示してから経過した秒数: 30"};
}

TEST_F(ShellTest, FirstStartWritesItsLinesInOrder) {
    ASSERT_TRUE(h.settle());
    // The list is compared as a whole, so order and number both matter: one check block, the three
    // load lines with the completion line, a second check block, then the start line. The
    // percentages are cut, not rounded: 2/3 gives 66.
    std::vector<std::string> expected = checkLines("null");
    for (const char* l : {"ファイルロード状況: 1/3 (33%)", "ファイルロード状況: 2/3 (66%)", "ファイルロード状況: 3/3 (100%)",
                          "全てのファイルのロードが完了した。"})
        expected.push_back(l);
    for (const auto& l : checkLines("null")) expected.push_back(l);
    expected.push_back("appStartCallback() @ アプリ起動。");
    EXPECT_EQ(linesOf(h.log(), "Main"), expected);
    EXPECT_EQ(h.main().sampleTextData.substr(0, 6), "これ");
    EXPECT_EQ(h.main().sampleTsvData.size(), 2u);
    EXPECT_EQ(h.main().sampleCsvData.size(), 2u);
    // The loader is let go once its three files are in, so code running after the load can't count
    // on textFileManager being set.
    EXPECT_FALSE(h.main().textFileManager);
}

TEST_F(ShellTest, FirstStartStoresAndFlushesTheFirstRunKeys) {
    // Read from disk before the first frame: written and flushed by the start-up itself.
    EXPECT_EQ(h.storedValue("ini"), "1");
    for (const char* key : {"op", "ed", "review", "soundNg"}) EXPECT_EQ(h.storedValue(key), "0") << key;
    EXPECT_EQ(h.storedValue("System.EventUserKubun"), "1");
}

TEST_F(ShellTest, SecondStartWritesNoFirstRunKeyAgain) {
    ASSERT_TRUE(h.settle());
    // The edits below go in between two runs, so the next boot reads them as values saved by the
    // player.
    h.shutdown();
    {
        auto c = plat::SqliteConnection::open(h.storageFolder() + "/mofuDB.db", plat::OpenMode::ReadWrite);
        ASSERT_TRUE(c);
        // Values a first-run step would put back to 0: the ending reached, and two marks.
        ASSERT_TRUE(c->exec("UPDATE etc_data_mofu SET value = '1' WHERE key IN ('ed', 'soundNg');"
                            "UPDATE etc_data_mofu SET value = '7' WHERE key IN ('op', 'review');")
                        .ok());
        // The triggers copy the key of each inserted or updated row into wlog. They are created
        // after the two UPDATE statements above, so those edits are not recorded and only writes
        // of the second run count.
        ASSERT_TRUE(c->exec("CREATE TABLE wlog (key TEXT);"
                            "CREATE TRIGGER wi AFTER INSERT ON etc_data_mofu BEGIN INSERT INTO wlog VALUES (NEW.key); END;"
                            "CREATE TRIGGER wu AFTER UPDATE ON etc_data_mofu BEGIN INSERT INTO wlog VALUES (NEW.key); END;")
                        .ok());
    }
    h.boot();
    ASSERT_TRUE(h.settle());
    h.systemPause(1000);  // writes its own keys, which shows the record works
    h.shutdown();
    auto c = plat::SqliteConnection::open(h.storageFolder() + "/mofuDB.db", plat::OpenMode::ReadOnly);
    std::vector<plat::SqlRow> rows;
    c->query("SELECT key FROM wlog", {}, &rows);
    std::vector<std::string> written;
    for (const auto& r : rows) written.push_back(*r.text("key"));
    // Proves that the triggers fired at all. With an empty wlog the loop below would pass without
    // having tested anything.
    EXPECT_NE(std::find(written.begin(), written.end(), "System.LastLaunch"), written.end());
    for (const auto& k : kFirstKeys)
        EXPECT_EQ(std::find(written.begin(), written.end(), k), written.end()) << "written again: " << k;
    // The values survive as well as the write record: a first-run step would have put ed back to 0
    // and op from 7 to 0.
    EXPECT_EQ(h.storedValue("ed"), "1");
    EXPECT_EQ(h.storedValue("op"), "7");
    EXPECT_EQ(h.storedValue("ini"), "1");
}

TEST_F(ShellTest, TheFirstSceneIsDrawnOnTheFirstTickWithNoCurtainAndLaterChangesCloseIt) {
    // The title was requested twice before the first tick: one change, one gate.
    EXPECT_EQ(h.scenes().use_fps_ok_per, 0.6);
    EXPECT_EQ(h.scenes().use_fps_ok_sec, 0.1);
    EXPECT_TRUE(h.scenes().isBootChange());
    EXPECT_FALSE(title());
    h.step();
    ASSERT_TRUE(title());
    EXPECT_EQ(title()->parent().get(), &h.main()) << "on the display list for the first frame";
    EXPECT_FALSE(h.scenes().is_start);
    // 2 ticks of 42 ms pass on tick 2, the scene starts on the next; the curtain never shows.
    int ticks = 1;
    // Gathered after each step, because a curtain that closed and opened again before the scene
    // started would be missed by one look at the end.
    bool curtainShown = false;
    // The count began at 1 for the step already taken, so the expected 3 means two more steps. The
    // limit of 100 turns a scene that never starts into a failed check instead of an endless loop.
    while (!h.scenes().is_start && ticks < 100) {
        h.step();
        ++ticks;
        curtainShown = curtainShown || h.scenes().loading->isShown();
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(curtainShown);
    EXPECT_FALSE(h.scenes().isBootChange());
    EXPECT_EQ(title()->record().calls(), (std::vector<std::string>{"_start"}));
    EXPECT_EQ(h.scenes().onetime_fps_ok_per, 0);
    h.step(4);  // the buttons take presses once their guard has passed

    ASSERT_TRUE(h.tapTitleStart());
    EXPECT_TRUE(h.scenes().loading->isShown()) << "a later change closes the curtain";
    EXPECT_EQ(h.scenes().use_fps_ok_per, 0.8);
    EXPECT_EQ(h.scenes().use_fps_ok_sec, 1);
    // 20 counted ticks (closing ones included) within 1000 ms pass on tick 20; the start comes on 21.
    EXPECT_EQ(ticksToStart(), 21);
    EXPECT_TRUE(mainScene());
}

// A request that comes once the first scene is built is an ordinary change: the built, unstarted
// scene goes behind the curtain.
TEST_F(ShellTest, ARequestAfterTheFirstSceneWasBuiltClosesTheCurtainOverIt) {
    h.step();
    // Keeping this pointer lets the test read the scene's call record after the scene has been
    // replaced.
    auto first = title();
    ASSERT_TRUE(first);
    h.scenes().toScene(SceneClass::of<TitleScene>());
    EXPECT_FALSE(h.scenes().isBootChange());
    EXPECT_TRUE(h.scenes().loading->isShown());
    ASSERT_TRUE(h.settle());
    // The replaced scene never received _start, yet it still goes through _remove and then
    // _delete. Clean-up code in a scene therefore can't assume that its start ran.
    EXPECT_EQ(first->record().calls(), (std::vector<std::string>{"_remove", "_delete"}));
    EXPECT_EQ(test::childrenOf<TitleScene>(h.main()).size(), 1u);
    EXPECT_EQ(title()->record().count("_start"), 1);
}

TEST_F(ShellTest, EndsWithOneTitleSceneAndTheCurtainOpen) {
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(test::childrenOf<TitleScene>(h.main()).size(), 1u);
    EXPECT_FALSE(h.scenes().loading->isShown());
    ASSERT_TRUE(title());
    EXPECT_EQ(title()->record().count("_start"), 1);
    EXPECT_EQ(title()->versionText->text(), "Ver. 1.0.0");
    // The scene has only just started when settle() returns, so one more tick is taken before
    // looking at its loop counter.
    h.step();
    EXPECT_GT(title()->loopCount, 0);
}

TEST_F(ShellTest, LateSampleFilesDoNotPullThePlayerOutOfTheGame) {
    auto game = enterMainScene();
    // A load that completes only now, after the player left the title.
    h.main().fileLoadCompletionCallback({});
    // Forty ticks are more than the 21 a later change needs, so a change set off by the late
    // callback would have replaced the scene by now.
    h.step(40);
    EXPECT_EQ(mainScene(), game);
    EXPECT_FALSE(h.scenes().isChanging());
}

TEST_F(ShellTest, AnInterstitialOfTheIdleOrResumeKindLeavesTheAdFlag) {
    // One call and its expected effect: video picks the wording of the log line, while sets is
    // whether adFlg is true afterwards. The flag follows kubun and not video, as Houchi and Any
    // are both still ads but differ in it.
    struct Case {
        const char* kubun;
        bool video;
        bool sets;
    };
    for (const Case c : {Case{"Houchi", false, false}, Case{"Chudan", true, false}, Case{"SceneChange", true, true},
                         Case{"Any", false, true}}) {
        // Cleared for each row, since the callback is only expected to raise the flag. Without
        // this the Any row would pass on the true left by SceneChange.
        h.main().pro->adFlg = false;
        h.main().interAdStartCallback(c.video, c.kubun);
        EXPECT_EQ(h.main().pro->adFlg, c.sets) << c.kubun;
    }
    auto lines = linesOf(h.log(), "Main");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "interAdStartCallback() @ 静止インステ開始。 区分: Houchi"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "interAdStartCallback() @ 動画インステ開始。 区分: Chudan"), lines.end());
    EXPECT_FALSE(h.main().interAdCheckCallback({}, SceneClass::of<MainScene>()));
}

TEST_F(ShellTest, ASecondDocumentObjectStaysInert) {
    // The second object shares the platform of the running one. It must not take over
    // getInstance() or build a scene controller, or two games would drive the same platform.
    auto second = Main::create(h.main().platformPtr());
    EXPECT_FALSE(second->started());
    EXPECT_EQ(Main::getInstance(), &h.main());
    EXPECT_FALSE(second->sceneController);
}

// A device and the layout expected for it. The scale is screen width over display width, as in
// 1080 / 640 = 1.6875, and adjY is half the height beyond 1120, as in (1270 - 1120) / 2 = 75 or
// (1138 - 1120) / 2 = 9. The height is not always screen height over scale: 2340 / 1.6875 would be
// about 1386, but 1270 is expected.
struct DisplayCase {
    plat::DeviceIdentity identity;
    int width, height;
    double scale;
    int adjY;
};

TEST_F(ShellTest, TheEndOfARunPutsBackEveryStaticItsCodeSet) {
    ASSERT_TRUE(h.settle());
    int reads = 0;
    // This reader counts calls and never answers them. If it outlived the shutdown, the next run's
    // sample files would not arrive and reads would rise above 0.
    TextFileLoader::setReader([&](const std::string&, auto) { ++reads; });
    DataBackup::setContext({nullptr, nullptr, [] { return std::string("posed"); }, nullptr});
    h.shutdown();
    EXPECT_FALSE(MySqlLite::getInstance());
    EXPECT_FALSE(MainShori::chudanSystemFlg);
    h.boot();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(reads, 0) << "the sample files are read from disk again";
    EXPECT_FALSE(h.main().sampleTextData.empty());
    const auto backup = DataBackup::exportToJson();
    ASSERT_TRUE(backup);
    // The posed context supplied this word, so finding it in the export would mean that the
    // context set before the shutdown was still in use.
    EXPECT_EQ(backup->find("posed"), std::string::npos);
}

TEST(StartUpTest, AMissingDataFileStopsTheStartUpWithItsNameOnScreenAndNothingSaved) {
    namespace fs = std::filesystem;
    // Booting is put off so that the data folder can be changed before the game reads it.
    test::GameHarness::Options o;
    o.boot = false;
    test::GameHarness h(o);
    // The install folder's data files, one of them missing.
    const fs::path data = fs::path(h.files().installFolder()) / "textfile";
    // The installed folder is a symbolic link to the real data. Removing the link and copying its
    // target into a real folder means that deleting mobData.txt below touches the copy and not the
    // shared source.
    const fs::path source = fs::read_symlink(data);
    fs::remove(data);
    fs::copy(source, data);
    fs::remove(data / "mobData.txt");

    h.boot();
    ASSERT_TRUE(h.main().startUpError());
    EXPECT_NE(h.main().startUpError()->find("mobData.txt"), std::string::npos);
    EXPECT_GE(h.log().find("<ERROR> Pro() @ マスターデータを読めないため起動できません: mobData.txt"), 0);
    auto overlay = std::dynamic_pointer_cast<StorageOverlay>(h.app().platform().storagePresenter);
    ASSERT_TRUE(overlay && overlay->textF());
    EXPECT_NE(overlay->textF()->text().find("textfile/mobData.txt"), std::string::npos);
    // Neither object exists after a failed start, so code that can run in this state, such as the
    // frame loop stepped below, must cope with both being null.
    EXPECT_FALSE(h.main().so);
    EXPECT_FALSE(h.main().pro);
    h.step(30);  // the loop runs on with the message shown
    EXPECT_TRUE(overlay->mc()->parent());
    EXPECT_FALSE(fs::exists(fs::path(h.storageFolder()) / "mofuDB.db")) << "nothing saved is touched";
}

TEST(DisplaySizeTest, FollowsTheScreenExceptOnTheDesktop) {
    const std::vector<DisplayCase> cases = {
        {plat::androidIdentity(1080, 2340, 1080, 2340), 640, 1270, 1.6875, 75},
        {plat::iosIdentity("iPad8,1", 1536, 2048, 0, 2048, true), 840, 1120, 1536.0 / 840, 0},
        {plat::iosIdentity("iPhone10,1", 750, 1334, 0, 1334), 640, 1138, 1.171875, 9},
        {plat::androidIdentity(720, 1260, 720, 1260), 640, 1120, 720.0 / 640, 0},
        {plat::headlessDesktopIdentity(), 640, 1120, 1, 0},
    };
    for (const auto& c : cases) {
        test::GameHarness::Options o;
        o.identity = c.identity;
        // A new harness for each device, because the size is worked out during the boot.
        // screenScale and kuroobiFlg are static, so they are read while this run is still up.
        test::GameHarness h(o);
        EXPECT_EQ(h.main().displayWidth, c.width) << c.identity.os;
        EXPECT_EQ(h.main().displayHeight, c.height) << c.identity.os;
        EXPECT_DOUBLE_EQ(MainShori::screenScale, c.scale) << c.identity.os;
        EXPECT_EQ(h.main().adjY, c.adjY) << c.identity.os;
        EXPECT_FALSE(MainShori::kuroobiFlg);
    }
}

}  // namespace
}  // namespace mofu

namespace mofu {
namespace {

// The volume an effect gets when played right after the start-up (the title scene, which applies the
// game state's own switches, has not started yet).
double effectVolumeAtStart(test::GameHarness& h) {
    h.sound().clearRecord();
    h.main().soundMaster->playSE("SE_button_ok");
    for (const auto& p : h.sound().plays())
        if (p.name == "SE_button_ok" && p.channel != 0) return h.sound().volume(p.channel);
    // No audible channel was found. The value is below 0 so that a missing effect fails both the
    // check for a positive volume and the check for exactly 0, and is not taken for a muted one.
    return -1;
}

TEST_F(ShellTest, AStoredSoundNgOfOneStartsMuted) {
    // Measured first with the stored 0 of a new save, so that the 0 after the restart is known to
    // come from the edited value.
    EXPECT_GT(effectVolumeAtStart(h), 0);
    h.shutdown();
    {
        auto c = plat::SqliteConnection::open(h.storageFolder() + "/mofuDB.db", plat::OpenMode::ReadWrite);
        ASSERT_TRUE(c->exec("UPDATE etc_data_mofu SET value = '1' WHERE key = 'soundNg'").ok());
    }
    h.boot();
    EXPECT_EQ(effectVolumeAtStart(h), 0);
    EXPECT_EQ(h.storedValue("soundNg"), "1");
}

TEST_F(ShellTest, BitmapDataDrawsDisplayObjectsHeadlessAsInTheWindow) {
    auto box = std::make_shared<rt::Sprite>();
    box->graphics().beginFill(0x3366CC);
    box->graphics().drawRect(2, 2, 4, 4);
    rt::BitmapData picture(8, 8, true, 0);
    ASSERT_TRUE(picture.draw(*box));
    // The square covers 2 to 6 on both axes, so (3, 3) lies inside it and has the fill colour with
    // full alpha in front: 0x3366CC becomes 0xFF3366CC. (0, 0) lies outside and keeps the
    // transparent 0 the bitmap was made with.
    EXPECT_EQ(picture.getPixel32(3, 3), 0xFF3366CCu);
    EXPECT_EQ(picture.getPixel32(0, 0), 0u);
    h.shutdown();
    EXPECT_FALSE(rt::drawHook()) << "the run's renderer goes with the run";
}

}  // namespace
}  // namespace mofu
