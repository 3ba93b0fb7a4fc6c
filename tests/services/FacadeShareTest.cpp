/*
 * Runs the analytics, link and share services inside a game harness, then drives the desktop share
 * sheet directly on a temporary folder. Calls go in through SysUtil or the running game's share
 * object, and results are read back from the harness: queued events, opened links, shared
 * contents, log and stored values. The pause flag ties the phone-style share tests together: a
 * share sets it, and the close report or a failure clears it. The sheet tests look at the
 * clipboard and the files left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "platform/PlatformLogCapture.h"
#include "platform/desktop/DesktopShareSheet.h"
#include "platform/headless/MemoryClipboard.h"
#include "runtime/BitmapData.h"
#include "services/MyAnalytics.h"
#include "services/MyShare.h"
#include "services/ServicesFixture.h"
#include "services/SysUtil.h"
#include "shell/MainShori.h"
#include "support/TempFolder.h"

namespace mofu::test {
namespace {

namespace fs = std::filesystem;

// The third argument of sendEvent is the digit count the number is padded to, so 7 with 3 gives
// 007; without a number the name goes out bare. Stage events are queued under First and Total, but
// a true flag at stage start leaves Total out.
TEST(FacadeTest, EventsAreNumberedAndStageEventsPaired) {
    GameHarness h;
    auto& analytics = *h.main().mainShori->analytics;
    h.step(2);
    struct Case {
        std::function<void()> raise;
        std::vector<std::string> queued;
    } cases[] = {
        {[] { SysUtil::sendEvent("banchi-1", 7, 3); }, {"banchi-1-007"}},
        {[] { SysUtil::sendEvent("banchi-1"); }, {"banchi-1"}},
        {[] { SysUtil::sendStageStartEvent(3, false); }, {"Stage-First-003-Begin", "Stage-Total-003-Begin"}},
        {[] { SysUtil::sendStageStartEvent(3, true); }, {"Stage-First-003-Begin"}},
        {[] { SysUtil::sendStageClearEvent(12, false); }, {"Stage-First-012-Clear", "Stage-Total-012-Clear"}},
    };
    for (auto& c : cases) {
        // The steps let the previous case's events leave the queue; otherwise the comparison below
        // would also see old names.
        h.step(3);
        ASSERT_TRUE(analytics.waiting().empty());
        c.raise();
        EXPECT_EQ(analytics.waiting(), c.queued);
    }
}

// The review and friend links take the game's own host, while the privacy page takes the
// configured maker site. No language gives the plain page, and both en and fr give the English
// one.
TEST(FacadeTest, LinksOpenTheirPagesAndPlayDataStartsAtZero) {
    GameHarness::Options o;
    o.settings.makerSiteHost = "maker.test";
    GameHarness h(o);
    const std::string host = hostOf(h);
    SysUtil::openReview();
    SysUtil::openLineFriend();
    SysUtil::openPrivacyPolicy();
    SysUtil::openPrivacyPolicy("en");
    SysUtil::openPrivacyPolicy("fr");
    EXPECT_EQ(h.browser().opened(), (std::vector<std::string>{
                                        "https://" + host + "/api_v1/review.php?app_id=252",
                                        "https://" + host + "/bk-friend?252-banner",
                                        "https://maker.test/app_p/privacy.html",
                                        "https://maker.test/app_p/privacy_en.html",
                                        "https://maker.test/app_p/privacy_en.html",
                                    }));
    EXPECT_EQ(SysUtil::storeRedirectUrl(), "https://" + host + "/bk-mofu");
    EXPECT_EQ(SysUtil::getPlayTimeSec(), 0);
    EXPECT_EQ(SysUtil::getISViewsCount() + SysUtil::getRVViewsCount(), 0);
    const std::string id = SysUtil::getUserId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[A-Za-z]{16}"))) << id;
    // The id is made once and kept: a second call returns the same sixteen letters, which are also
    // in storage by then.
    EXPECT_EQ(SysUtil::getUserId(), id);
    EXPECT_EQ(h.storedValue("bk_user_id"), id);
    EXPECT_THROW(SysUtil::openContact(), std::runtime_error);
}

struct ShareTest : ::testing::Test {
    // Support for sharing has to be in the options before the harness is built, hence the lambda
    // called on the spot.
    GameHarness h{[] {
        GameHarness::Options o;
        o.shareSheetSupported = true;
        return o;
    }()};
    MyShare& share() { return *h.main().mainShori->share; }
    int paused() { return h.main().chudanFlg; }
};

TEST_F(ShareTest, TheAppStaysPausedUntilTheSheetReportsItClosed) {
    ASSERT_TRUE(h.settle());
    auto picture = std::make_shared<rt::BitmapData>(4, 3, true, 0xFF336699);
    share().shareStrImage("msg", picture, "https://x.test/");
    EXPECT_EQ(paused(), 1);
    ASSERT_EQ(h.shareSheet().shared().size(), 1u);
    const auto& sent = h.shareSheet().shared()[0];
    EXPECT_EQ(sent.text, "msg");
    EXPECT_EQ(sent.url, "https://x.test/");
    ASSERT_TRUE(sent.picture);
    EXPECT_EQ(sent.picture->width, 4);
    EXPECT_EQ(sent.picture->rgba.size(), 4u * 3 * 4);

    // Regained focus or a completed report could be mistaken for the end of the share; the flag
    // must stay 1 through both and fall to 0 after close().
    h.window().fire(plat::WindowEvent::Deactivate);
    h.window().fire(plat::WindowEvent::Activate);
    h.shareSheet().complete("mail");
    h.step();
    EXPECT_EQ(paused(), 1) << "neither the window nor the completed report resumes";
    h.shareSheet().close();
    h.step();
    EXPECT_EQ(paused(), 0);
}

TEST_F(ShareTest, AShareThatFailsResumesAtOnce) {
    ASSERT_TRUE(h.settle());
    h.shareSheet().failNextShare("no activity");
    share().shareStrImage("msg");
    // The flag is read with no step after the share, so the resume has to happen inside
    // shareStrImage itself.
    EXPECT_EQ(paused(), 0);
    EXPECT_GE(h.log().find("toShare でERROR発生"), 0);
    EXPECT_GE(h.log().find("no activity"), 0);
}

TEST(ShareDesktopTest, UnsupportedSharingNeitherPausesNorShows) {
    GameHarness h;
    ASSERT_TRUE(h.settle());
    h.log().clear();
    h.main().mainShori->share->shareStrImage("msg");
    EXPECT_EQ(h.main().chudanFlg, 0);
    EXPECT_GE(h.log().find("この端末はサポートされていません。"), 0);
    EXPECT_EQ(h.shareSheet().shared().size(), 1u) << "the platform keeps it in its own way";
}

TEST(DesktopShareSheetTest, KeepsTheTextOnTheClipboardAndThePictureAsPng) {
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal clears leftovers from an earlier process with the same id.
    const fs::path dir = fs::temp_directory_path() / ("mofu-share-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    auto clipboard = std::make_shared<plat::MemoryClipboard>();
    plat::DesktopShareSheet sheet(clipboard, dir.string());
    EXPECT_FALSE(sheet.isSupported());
    plat::ShareContent c{"hello", plat::RgbaImage{2, 2, std::vector<std::uint8_t>(16, 200)}, "https://x.test/a"};
    sheet.share(c);
    EXPECT_EQ(clipboard->getText(), "hello\nhttps://x.test/a");
    int pngs = 0;
    // Every entry is counted, whatever its name, so a total of 1 also shows that no temporary file
    // was left behind.
    for (const auto& e : fs::directory_iterator(dir / "share")) {
        ++pngs;
        auto back = plat::PngEncoder::readFile(e.path().string());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 2);
    }
    EXPECT_EQ(pngs, 1);
    fs::remove_all(dir);
}

// The share folder of a desktop share sheet on a fresh storage folder, and the widths of its pictures.
class DesktopShareFolder : public ::testing::Test {
protected:
    // Widths identify the pictures, so the tests give them different widths. Files that do not
    // decode are skipped, the order is the directory's, and a missing share folder throws.
    std::vector<int> pictures() const {
        std::vector<int> widths;
        for (const auto& e : fs::directory_iterator(dir.path() / "share"))
            if (e.path().extension() == ".png")
                if (auto back = plat::PngEncoder::readFile(e.path().string())) widths.push_back(back->width);
        return widths;
    }
    static plat::ShareContent withPicture(int width) {
        return {"a", plat::RgbaImage{width, 1, std::vector<std::uint8_t>(4 * std::size_t(width), 90)}, ""};
    }

    // Members are initialised in declaration order, and the two below read the path of dir, so it
    // has to come first.
    TempFolder dir{"mofu-share"};
    fs::path share = dir.path() / "share";
    plat::DesktopShareSheet sheet{std::make_shared<plat::MemoryClipboard>(), dir.path().string()};
};

// Every share replaces the last one's picture; a share without one leaves none, and other files stay.
TEST_F(DesktopShareFolder, OnlyTheLatestSharesPictureStays) {
    fs::create_directories(share);
    { std::ofstream(share / "notes.txt") << "mine"; }
    // No share below uses width 1, so this picture would show up in pictures() if it survived.
    ASSERT_TRUE(plat::PngEncoder::writeFile((share / "share-1767000000000-1.png").string(), std::vector<std::uint8_t>(4, 1).data(), 1, 1));
    for (int w : {2, 3, 4}) sheet.share(withPicture(w));
    EXPECT_EQ(pictures(), std::vector<int>{4}) << "a picture of the earlier naming goes too";
    EXPECT_TRUE(fs::exists(share / plat::DesktopShareSheet::PICTURE_NAME));
    sheet.share({"no picture", std::nullopt, ""});
    EXPECT_TRUE(pictures().empty());
    EXPECT_TRUE(fs::exists(share / "notes.txt"));
}

// A picture that cannot be written, or whose pixels do not fill its size, leaves the last share's picture
// whole; the next one written replaces it.
TEST_F(DesktopShareFolder, APictureNotWrittenKeepsTheLastOne) {
    sheet.share(withPicture(2));
    ASSERT_EQ(pictures(), std::vector<int>{2});

    // A non-empty directory sits where the picture's .part file has to go, so the write fails
    // before the finished picture is touched.
    const fs::path blocker = share / (std::string(plat::DesktopShareSheet::PICTURE_NAME) + ".part");
    fs::create_directories(blocker / "in-the-way");
    plat::test::PlatformLogCapture log;
    sheet.share(withPicture(3));
    EXPECT_EQ(pictures(), std::vector<int>{2});
    EXPECT_TRUE(log.any("<WARNING> share kept locally: text on the clipboard, picture not written")) << log.joined();
    fs::remove_all(blocker);

    // 300 by 200 pixels need 240000 bytes, and 16 are given.
    sheet.share({"short", plat::RgbaImage{300, 200, std::vector<std::uint8_t>(16, 90)}, ""});
    EXPECT_EQ(pictures(), std::vector<int>{2});
    EXPECT_TRUE(log.any("picture not written (its pixels do not fill its size)")) << log.joined();

    sheet.share(withPicture(5));
    EXPECT_EQ(pictures(), std::vector<int>{5});
    EXPECT_FALSE(fs::exists(blocker));
}

}  // namespace
}  // namespace mofu::test
