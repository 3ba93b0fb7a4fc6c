/*
 * Runs the own-company pages inside the whole game: the app wall, the full-screen page at the
 * title, and the desktop's page cards that stand in for web views. The first tests use recorded
 * views, so each test decides when a page completes, fails or navigates, and then reads the
 * viewport and the recorded browser calls. The page card tests fetch real replies from a loopback
 * server and therefore wait on the page's state. A page shows nothing until its load is accepted,
 * and closing it by its button or dropping it through the ad manager leads to different results on
 * the next opening.
 */
#include <gtest/gtest.h>

#include <regex>

#include "ads/AdManager.h"
#include "ads/Appjisha.h"
#include "ads/InterAdMC.h"
#include "ads/Zengamen.h"
#include "runtime/HitTest.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"
#include "shell/MySoundManager.h"
#include "shell/SoundMaster.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "support/GameHarness.h"
#include "support/LoopbackServer.h"
#include "support/Required.h"

namespace mofu::test {
namespace {

// An identity turns the harness into that phone; without one it keeps its own default.
GameHarness::Options pageOptions(std::optional<plat::DeviceIdentity> identity = std::nullopt) {
    GameHarness::Options o;
    // Any host that is not reserved: the recording views load nothing.
    o.settings.serverHost = "127.0.0.1";
    o.settings.adRedirectHost = "go.adnet.example";
    o.identity = std::move(identity);
    return o;
}

// The pages in the running game, their views played by the test.
struct OwnPagesTest : ::testing::Test {
    GameHarness h{pageOptions()};
    // EXPECT is used because the ASSERT macros return from the function and can't be used in a
    // constructor. By the time a test body runs, the title scene has already opened its
    // full-screen page.
    OwnPagesTest() { EXPECT_TRUE(h.settle()); }

    AdManager& ads() { return *h.main().adManager; }
    // The view made most recently, so take the reference right after opening a page. Another page
    // opened later would change the answer.
    plat::RecordingWebView& lastView() { return required(h.webViews().last(), "a web view"); }
    bool loadingShown(rt::MovieClip& page) { return page.part("anim_loading")->visible(); }

    // Opens the wall; its view is the one made last.
    Appjisha& openWall() {
        ads().showJishaWall();
        return required(ads().jishaWall(), "the app wall");
    }
};

// The 620 x 1000 here are the same numbers the wall sends in its address as width and height.
constexpr plat::WebViewport WALL_PAGE{10, 100, 620, 1000};

TEST_F(OwnPagesTest, TheWallAsksForItsPageAndJudgesTheTitle) {
    const std::pair<const char*, bool> titles[] = {
        {"ブライトキルンのアプリ", true}, {"Not Found", true}, {"ページが見つかりません", true},
        {"404 Not Found", false},         {"", false},
    };
    for (const auto& [title, accepted] : titles) {
        Appjisha& wall = openWall();
        auto& view = lastView();
        ASSERT_EQ(view.loads().size(), 1u) << title;
        // Everything but the last number is fixed. "xram" is drawn anew for each request and must
        // lie between 1 and 1000, which the two checks below verify.
        static const std::regex url(
            "https://127\\.0\\.0\\.1/prof/index_ver3\\.php\\?app_id=252&v_no=1\\.0\\.0&width=620&height=1000&airVer=1"
            "&platform=native&xram=([0-9]+)");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(view.loads()[0], m, url)) << view.loads()[0];
        EXPECT_GE(std::stoi(m[1]), 1);
        EXPECT_LE(std::stoi(m[1]), 1000);
        EXPECT_TRUE(loadingShown(wall));

        view.finishLoad(title);
        EXPECT_TRUE(ads().isShownJishaWall()) << title << ": a failed page leaves the wall open to be closed";
        // An open wall stands at x = 0 and a closed one at -3000, so a failed page has to leave it
        // at 0.
        EXPECT_EQ(wall.x(), 0) << title;
        EXPECT_FALSE(loadingShown(wall)) << title;
        if (accepted) EXPECT_EQ(view.viewport(), WALL_PAGE) << title;
        else EXPECT_EQ(view.viewport().y, -2000) << title;
        EXPECT_EQ(wall.stat(), accepted ? Appjisha::STAT_SUCCESS : Appjisha::STAT_FAILURE) << title;
        // Dropping the wall makes each title start with a fresh view and a single load. A close by
        // the button would keep the old wall.
        ads().closeJishaWall();  // the next opening builds a new wall with a new view
        EXPECT_TRUE(view.disposed()) << "a dropped wall releases its view";
    }
    EXPECT_EQ(h.webViews().shutdowns(), 0);
}

TEST_F(OwnPagesTest, TheMainScenesOwnCompanyButtonOpensTheWall) {
    h.advance(3000);  // the title's full-screen page gives up on its load
    ASSERT_FALSE(ads().isShownJishaZengamen());
    // The progress values are set before the title is tapped, so the main scene finds them from
    // its start.
    h.main().pro->tutoStat = 999;
    h.main().pro->badgeTutoStat = 1;
    ASSERT_TRUE(h.tapTitleStart());
    ASSERT_TRUE(h.settle());
    ASSERT_TRUE(h.tap("main_button_jisha"));
    h.step(2);
    EXPECT_TRUE(ads().isShownJishaWall());
    EXPECT_NE(lastView().loads().at(0).find("/prof/index_ver3.php?"), std::string::npos);
    ASSERT_TRUE(h.reaches("Appjisha/button_close")) << "the wall is on top";
}

TEST_F(OwnPagesTest, AnAcceptedWallReopensAtOnceAndALateOneWaitsForTheNextOpening) {
    Appjisha& wall = openWall();
    auto& view = lastView();
    std::vector<int> stops;
    // Collects the flag of each stop, so the test sees both how often the callback ran and with
    // what value.
    wall.setStopCallback([&stops](int flg) { stops.push_back(flg); });
    ASSERT_TRUE(h.tap("Appjisha/button_close")) << "closes on the press";
    EXPECT_FALSE(ads().isShownJishaWall());
    EXPECT_EQ(stops, std::vector<int>{0}) << "the stop callback, with 0, gives the banners back";
    EXPECT_EQ(wall.x(), -3000);

    // The view lives on while the wall is closed, so its load may still complete. The result is
    // kept, but the page must stay out of sight.
    view.finishLoad("ブライトキルンのアプリ");  // the first load completes after the closing
    EXPECT_LT(view.viewport().y, 0) << "nothing shows while closed";
    // Comparing the addresses shows that the same wall object came back, and with it the page that
    // finished loading meanwhile.
    ASSERT_EQ(&openWall(), &wall) << "closing by its button keeps the wall";
    EXPECT_EQ(view.loads().size(), 1u) << "no new request";
    EXPECT_EQ(view.viewport(), WALL_PAGE);
    EXPECT_FALSE(loadingShown(wall));

    ASSERT_TRUE(h.tap("Appjisha/button_close"));
    openWall();
    EXPECT_EQ(view.loads().size(), 1u);
    EXPECT_EQ(view.viewport(), WALL_PAGE);
}

TEST_F(OwnPagesTest, WallLinksLeaveForTheBrowserOrStayInTheView) {
    openWall();
    auto& view = lastView();
    ASSERT_FALSE(view.loads().empty());
    const std::string own = view.loads()[0];
    // Cuts the random number off the requested address. The wall counts both forms, with its own
    // number and without any, as its own page.
    const std::string base = own.substr(0, own.find("&xram="));
    view.finishLoad("ブライトキルンのアプリ");

    EXPECT_FALSE(view.navigate("https://apps.maker.example/app/1"));
    EXPECT_EQ(h.browser().opened(), (std::vector<std::string>{"https://apps.maker.example/app/1"}));
    EXPECT_EQ(view.viewport(), WALL_PAGE) << "the wall stays on its page";
    EXPECT_FALSE(view.navigate("javascript:alert(1)"));
    // The draw ends at 1000, so 1001 can never be the number of this wall. The address therefore
    // counts as foreign and goes to the browser.
    EXPECT_FALSE(view.navigate(base + "&xram=1001"));
    // The two entries are the shop link and the address with the wrong number. The javascript link
    // was cancelled and added none.
    EXPECT_EQ(h.browser().opened().size(), 2u) << "no scheme but http(s) reaches the browser";
    EXPECT_TRUE(view.navigate(own)) << "the page itself reloads in the view";
    view.finishLoad("ブライトキルンのアプリ");
    EXPECT_TRUE(view.navigate(base));
    view.finishLoad("ブライトキルンのアプリ");

    // Once on the ad network's page every link stays, also across a closing, until the wall is rebuilt.
    EXPECT_TRUE(view.navigate("https://go.adnet.example/c?id=3"));
    view.finishLoad("Landing");
    // The same kind of link went to the browser a moment ago. It stays now because the view has
    // left the wall's page for the redirect host.
    EXPECT_TRUE(view.navigate("https://store.example/app/3"));
    ASSERT_TRUE(h.tap("Appjisha/button_close"));
    openWall();
    EXPECT_EQ(view.viewport(), WALL_PAGE);
    EXPECT_EQ(h.browser().opened().size(), 2u);

    // Only dropping the wall ends the browsing on foreign pages; the new wall sends the same shop
    // link to the browser as its third entry.
    ads().closeJishaWall();
    openWall();
    auto& fresh = lastView();
    ASSERT_NE(&fresh, &view);
    fresh.finishLoad("ブライトキルンのアプリ");
    EXPECT_FALSE(fresh.navigate("https://store.example/app/3"));
    EXPECT_EQ(h.browser().opened().size(), 3u);
}

// A full-screen page opened now (the title's own opening is long over once the scene has settled); its
// stop callback is recorded here.
struct FullScreenPageTest : OwnPagesTest {
    std::vector<int> stops;
    Zengamen& open() {
        // Clears the title's own page first, so that the opening below builds a new page with a
        // new view.
        ads().closeAllAdsAndJisha();
        ads().openJishaZengamen();
        Zengamen& page = *ads().jishaZengamen();
        // Set after the opening, so what it records are the stops that follow.
        page.setStopCallback([this](int flag) { stops.push_back(flag); });
        return page;
    }
};

TEST_F(FullScreenPageTest, ItShowsItsFrameWhenThePageCompletesInTime) {
    Zengamen& page = open();
    ASSERT_TRUE(ads().isShownJishaZengamen());
    auto& view = lastView();
    static const std::regex url(
        "https://127\\.0\\.0\\.1/app_cm/300x250_disp_ver2\\.php\\?app_id=252&d_h=1120&d_w=640&v_no=1\\.0\\.0&airVer=1"
        "&platform=native&xram=[0-9]+");
    ASSERT_EQ(view.loads().size(), 1u);
    EXPECT_TRUE(std::regex_match(view.loads()[0], url)) << view.loads()[0];
    EXPECT_FALSE(page.part("mc_adFrame")->visible());
    EXPECT_LT(view.viewport().y, 0);

    // Still 100 ms inside the 3 seconds a page has to complete.
    h.advance(2900);
    view.finishLoad("おすすめアプリ");
    EXPECT_TRUE(page.part("mc_adFrame")->visible());
    EXPECT_FALSE(loadingShown(page));
    // The 480 x 400 page is centred on the 640 x 1120 stage: (640 - 480) / 2 = 80 and (1120 - 400)
    // / 2 = 360.
    EXPECT_EQ(view.viewport(), (plat::WebViewport{80, 360, 480, 400}));
    EXPECT_FALSE(page.timerRunning());
    // Far beyond the loading limit: once the page has completed, its timer must no longer close
    // it.
    h.advance(10000);
    EXPECT_TRUE(ads().isShownJishaZengamen()) << "no display limit";

    ASSERT_TRUE(h.tap("Zengamen/mc_adFrame/button_close"));
    EXPECT_FALSE(ads().isShownJishaZengamen());
    EXPECT_EQ(stops, (std::vector<int>{0}));
}

TEST_F(FullScreenPageTest, APageNotReadyInThreeSecondsClosesItself) {
    Zengamen& page = open();
    auto& view = lastView();
    // 2990 ms and then 20 more put the two checks on either side of the 3000 ms limit.
    h.advance(2990);
    EXPECT_TRUE(ads().isShownJishaZengamen());
    h.advance(20);
    EXPECT_FALSE(ads().isShownJishaZengamen());
    EXPECT_EQ(stops, (std::vector<int>{0})) << "the stop callback, as for the close button";
    // The page object and its view outlive the closing, so the load can still complete; neither
    // the view nor the frame may come back.
    view.finishLoad("おすすめアプリ");
    EXPECT_LT(view.viewport().y, 0) << "a late page shows nothing";
    EXPECT_FALSE(page.part("mc_adFrame")->visible());
}

TEST_F(FullScreenPageTest, AFailingPageVanishesWithoutTellingItsOwner) {
    Zengamen& page = open();
    lastView().finishLoad("404 Not Found");
    EXPECT_FALSE(ads().isShownJishaZengamen());
    EXPECT_EQ(page.x(), -3000);
    EXPECT_FALSE(page.timerRunning());
    // Waits past the 3 seconds, so a timer left running would show itself through the stop
    // callback.
    h.advance(5000);
    EXPECT_TRUE(stops.empty());

    Zengamen& again = open();
    lastView().failLoad();
    EXPECT_FALSE(ads().isShownJishaZengamen()) << "an error event fails the same way";
    EXPECT_EQ(again.stat(), Zengamen::STAT_FAILURE);
    EXPECT_TRUE(stops.empty());
}

TEST_F(FullScreenPageTest, ASceneChangeWhileThePageLoadsClosesItOnceAndDropsItsTimer) {
    open();
    // A weak pointer sees whether the page is really destroyed; a shared one would keep it alive
    // and hide a leak.
    std::weak_ptr<Zengamen> page = ads().jishaZengamen();
    auto& view = lastView();
    h.scenes().addScene(h.main().titleSceneClass);
    EXPECT_TRUE(h.settle());
    EXPECT_EQ(stops, (std::vector<int>{0}));
    EXPECT_TRUE(page.expired()) << "the dropped page goes with its timer";
    EXPECT_TRUE(view.disposed());
    EXPECT_EQ(ads().jishaZengamen(), nullptr) << "a return to the title does not reopen it";
    // A timer that survived its page would fire within these 5 seconds and add a second stop.
    h.advance(5000);
    EXPECT_EQ(stops.size(), 1u);
}

TEST(OwnPagesOnPhonesTest, TheWallsHeightStopsAtItsCapAndTheFullScreenPageHasNone) {
    GameHarness h(pageOptions(plat::iosIdentity("iPhone14,2", 1170, 2532, 141, 2250)));
    ASSERT_TRUE(h.settle());
    AdManager& ads = *h.main().adManager;
    ASSERT_TRUE(h.webViews().last());
    // The last view after settling belongs to the title's full-screen page. Its height follows the
    // phone's shape without a cap: 640 * 2532 / 1170 = 1385.03, sent as 1385.
    EXPECT_NE(h.webViews().last()->loads().at(0).find("&d_h=1385&d_w=640&"), std::string::npos);
    ads.showJishaWall();
    ASSERT_TRUE(h.webViews().last());
    // The wall takes the height capped at 1280 less 120, which is 1160, just as 1120 less 120
    // gives the 1000 on the desktop. The width is 620 in both cases.
    EXPECT_NE(h.webViews().last()->loads().at(0).find("&width=620&height=1160&"), std::string::npos);
}

// The desktop's page cards against a loopback server, tapped as a player does.
struct PageCardPagesTest : ::testing::Test {
    // Declared before the harness, whose initializer reads the server's host and certificate file.
    // It is also destroyed after the harness, so requests never outlive it.
    LoopbackServer server{LoopbackServer::Scheme::Https};
    GameHarness h{[this] {
        GameHarness::Options o = pageOptions();
        o.realHttp = GameHarness::Options::RealHttp{server.host(), server.caFile().string()};
        return o;
    }()};
    AdManager& ads() { return *h.main().adManager; }
    // Wraps a body as an HTML page in UTF-8, which the Japanese titles need.
    static LoopbackReply page(std::string body) {
        LoopbackReply r = LoopbackReply::text(std::move(body));
        r.contentType = "text/html; charset=UTF-8";
        return r;
    }
};

TEST_F(PageCardPagesTest, TheFullScreenPageShowsItsCardAndALinkOpensTheBrowser) {
    server.answer("/app_cm/300x250_disp_ver2.php",
                  page("<title>おすすめ</title><a href=\"/app/7\">7</a><a href=\"javascript:alert(1)\">x</a>"));
    ASSERT_TRUE(h.settle());
    ads().closeAllAdsAndJisha();
    ads().openJishaZengamen();
    Zengamen& z = *ads().jishaZengamen();
    // The reply comes over a real connection, so the number of frames it takes is unknown. The
    // test steps until the state leaves "not communicating" and only then asks for the outcome.
    ASSERT_TRUE(h.stepUntil([&] { return z.stat() != Zengamen::STAT_NOT_COMMUNICATING; }));
    ASSERT_EQ(z.stat(), Zengamen::STAT_SUCCESS);
    // One more frame after the success, since the card is looked up on the stage and follows the
    // page's state.
    h.step();
    auto card = h.find("pageCards/pageCard");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->x(), 80);
    EXPECT_EQ(card->y(), 360);
    EXPECT_FALSE(h.find("pageCards/pageCard/pageLink1")) << "javascript: gets no button";
    ASSERT_TRUE(h.tap("pageCards/pageCard/pageLink0"));
    // "/app/7" is resolved against the page's address before it goes to the browser.
    EXPECT_EQ(h.browser().opened(), (std::vector<std::string>{server.url("/app/7")}));
    EXPECT_TRUE(ads().isShownJishaZengamen()) << "the page stays";
}

// A wall page moved to another path: the card shows where it is, its relative links go there, a title
// longer than its line ends with "…", and only links the card can open are buttons.
TEST_F(PageCardPagesTest, ARedirectedWallPageShowsItsFinalAddressAndAFittedTitle) {
    LoopbackReply moved = LoopbackReply::text("", 302);
    moved.headers = {{"Location", "/prof/v3/"}};
    server.answer("/prof/index_ver3.php", moved);
    const std::string title = "ブライトキルンのおすすめアプリとゲームの一覧です。毎日更新しています";
    // Both relative links must be resolved against the final address: "./x/../app_cm/" steps into
    // x and back out, which leaves /prof/v3/app_cm/. Against the requested address they would lack
    // the "v3" part.
    server.answer("/prof/v3/", page("<title>" + title + "</title><a href=\"app/1\">1</a><a href=\"./x/../app_cm/\">2</a>"
                                    "<a href=\"mailto:a@b\">m</a><a href=\"data:,x\">d</a>"));
    ASSERT_TRUE(h.settle());
    ads().showJishaWall();
    Appjisha& wall = *ads().jishaWall();
    ASSERT_TRUE(h.stepUntil([&] { return wall.stat() != Appjisha::STAT_NOT_COMMUNICATING; }));
    ASSERT_EQ(wall.stat(), Appjisha::STAT_SUCCESS);
    h.step();
    auto shown = std::dynamic_pointer_cast<rt::TextField>(h.find("pageCards/pageCard/pageTitle"));
    ASSERT_TRUE(shown);
    const std::string text = shown->text();
    ASSERT_GE(text.size(), 3u);
    // The ellipsis takes three bytes in UTF-8, so the last three bytes of the text are compared
    // with it.
    EXPECT_EQ(text.substr(text.size() - 3), "…") << text;
    // rfind with position 0 can match at the start only, so this asks whether the shown text, less
    // its ellipsis, is the beginning of the full title.
    EXPECT_EQ(title.rfind(text.substr(0, text.size() - 3), 0), 0u) << text;
    EXPECT_LE(shown->textWidth(), shown->fieldWidth() - 4);
    const auto cards = h.pageCards()->cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->location(), server.url("/prof/v3/"));
    EXPECT_EQ(cards[0]->links(), (std::vector<std::string>{server.url("/prof/v3/app/1"), server.url("/prof/v3/app_cm/")}));
    auto host = std::dynamic_pointer_cast<rt::TextField>(h.find("pageCards/pageCard/pageHost"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->text(), "127.0.0.1");
    EXPECT_TRUE(h.find("pageCards/pageCard/pageLink1"));
    EXPECT_FALSE(h.find("pageCards/pageCard/pageLink2")) << "mailto: and data: get no button";
}

TEST_F(PageCardPagesTest, ABadWallPageLeavesAFrameThatSaysSoNotALoadingOne) {
    // Three ways to fail: a body of 5 * 1048576 = 5242880 filler bytes, a page whose title is
    // empty for lack of one, and a reply that promises 9999 bytes but ends after a few.
    const std::pair<const char*, LoopbackReply> bad[] = {
        {"5 MB", page("<title>big</title>" + std::string(5u << 20, 'x'))},
        {"no title", page("<p>no title</p>")},
        {"cut off", LoopbackReply::garbage("HTTP/1.1 200 OK\r\nContent-Length: 9999\r\n\r\n<title>cut")},
    };
    ASSERT_TRUE(h.settle());
    for (const auto& [what, reply] : bad) {
        server.answer("/prof/index_ver3.php", reply);
        ads().showJishaWall();
        Appjisha& wall = *ads().jishaWall();
        ASSERT_TRUE(h.stepUntil([&] { return wall.stat() != Appjisha::STAT_NOT_COMMUNICATING; })) << what;
        EXPECT_EQ(wall.stat(), Appjisha::STAT_FAILURE) << what;
        // The failed wall stays open with its notice in place of the loading animation, so the
        // player can close it.
        EXPECT_TRUE(ads().isShownJishaWall()) << what;
        EXPECT_FALSE(wall.part("anim_loading")->visible()) << what;
        EXPECT_TRUE(wall.part("mc_notice")->visible()) << what;
        // Drops the wall, so the next reply meets a new one whose state starts from "not
        // communicating".
        ads().closeJishaWall();
    }
}

// The window's configuration (no debug switch) in the main scene: the player opens the app wall and its
// page card comes up above the whole stage.
struct IdleOverTheWallTest : PageCardPagesTest {
    void SetUp() override {
        ASSERT_FALSE(h.main().platform().settings.debug);
        // As a release build's server does, it names the ad units: the rectangle the idle overlay shows loads.
        server.answer("/api_v1/get_max.php", LoopbackReply::text("max_re_and=re&max_in_and=in&max_ban_and=ban&max_rec_and=rec"));
        server.answer("/prof/index_ver3.php", page("<title>アプリ</title><a href=\"/app/1\">1</a><a href=\"/app/2\">2</a>"));
        ASSERT_TRUE(h.settle());
        // The title's full-screen page has no page on this server: it goes once its load has failed.
        ASSERT_TRUE(h.stepUntil([&] { return !ads().isShownJishaZengamen(); }));
        // Set before the title is left, so that the main scene starts with this progress.
        h.main().pro->tutoStat = 5;
        h.main().pro->badgeTutoStat = 1;
        ASSERT_TRUE(h.tapTitleStart());
        ASSERT_TRUE(h.settle());
        h.step(4);
        ASSERT_TRUE(h.tap("main_header/main_button_jisha"));
        h.step();
        ASSERT_TRUE(ads().jishaWall());
        Appjisha& wall = *ads().jishaWall();
        ASSERT_TRUE(h.stepUntil([&] { return wall.stat() != Appjisha::STAT_NOT_COMMUNICATING; }));
        ASSERT_EQ(wall.stat(), Appjisha::STAT_SUCCESS);
        h.step();
        card = h.find("pageCards/pageCard");
        ASSERT_TRUE(card && card->visible());
        // The overlay needs its rectangle loaded before it can show. Waiting here keeps the minute
        // counted by the tests free of loading time.
        ASSERT_TRUE(h.stepUntil([&] { return ads().isReadyInterAdRectan(); }, std::chrono::seconds(20)));
        ads().setHouchiOn(true);  // the count from 0
    }
    bool muted() { return h.main().soundMaster->sm->isMutedFromSystem(); }
    // Looks the card up anew each time, because it may have been hidden or removed since the last
    // frame.
    bool cardShown() {
        auto c = h.find("pageCards/pageCard");
        return c && c->visible();
    }
    std::shared_ptr<rt::DisplayObject> card;
    // One minute in frames: 60 seconds at 24 frames make 1440.
    static constexpr int MINUTE = 60 * 24;
};

TEST_F(IdleOverTheWallTest, AMinuteAwayClosesTheWallUnderTheOverlayAndItsCloseIsReached) {
    h.step(MINUTE);
    ASSERT_TRUE(ads().isShownInterAdMC());
    EXPECT_FALSE(ads().isShownJishaWall()) << "the overlay closed the wall";
    // The card is gone one frame after its wall closes, so a step is needed before the check.
    h.step();
    EXPECT_FALSE(cardShown()) << "and its card";
    EXPECT_TRUE(muted());
    ASSERT_TRUE(h.tap(*ads().interAdMC()->closeButton()));
    EXPECT_FALSE(ads().isShownInterAdMC());
    EXPECT_FALSE(muted());
    // A finger lands on the game again (whatever it brought up meanwhile), not on the overlay.
    auto under = rt::hit::findTarget(h.runtime().stage(), {320, 560});
    ASSERT_TRUE(under);
    // The hit may be a child deep inside something, so the whole chain of parents is searched for
    // the overlay.
    for (auto o = under; o; o = o->parent()) EXPECT_NE(o, ads().interAdMC());
}

TEST_F(IdleOverTheWallTest, APlayerReadingTheCardIsNotIdleAndTheCardsXStillCloses) {
    const rt::Rectangle over = card->getBounds(nullptr);
    // Each round waits 1440 - 24 = 1416 frames, one second short of the idle minute, and then
    // moves the pointer. Four rounds add up to nearly four minutes, so a count that ignored the
    // moves would have run out. The target shifts by 10 each time, which makes each one a real
    // move.
    for (int i = 0; i < 4; ++i) {
        h.step(MINUTE - 24);
        h.runtime().pointer().move({over.x + 40 + 10 * i, over.y + over.height - 40});
    }
    EXPECT_FALSE(ads().isShownInterAdMC()) << "moves over the card are input";
    // The wall's close button must be reachable although the card lies above the stage, and
    // closing the wall takes the card away a frame later.
    ASSERT_TRUE(h.tap("Appjisha/button_close"));
    EXPECT_FALSE(ads().isShownJishaWall());
    h.step();
    EXPECT_FALSE(cardShown());
}

}  // namespace
}  // namespace mofu::test
