/*
 * Drives the game's event sender inside a headless game and checks the requests it opens, the
 * lines it logs and the values it leaves in storage. Most tests queue events, step the harness so
 * that a request goes out, and then answer that request by hand through the recording HTTP client.
 * Order matters: a request can be answered only once a step has opened it, and the next queued
 * event leaves only after a good answer to the one before. The last test needs no game and checks
 * the text forms in which events are stored and logged.
 */
#include <gtest/gtest.h>
#include <iostream>

#include "kilnkit/utility/Str.h"
#include "common/BaseSharedObject.h"
#include "services/MyAnalytics.h"
#include "services/ServicesFixture.h"
#include "shell/MainShori.h"

namespace mofu::test {
namespace {

using plat::HttpOutcome;
using plat::HttpResult;
using State = plat::RecordingHttpClient::State;

constexpr const char* EVENTS = "/api_v1/send_event_ver2.php";

// The constructor relaunches the harness as an Android phone, because on the desktop the service
// logs its events without opening a request and there would be nothing to answer.
struct AnalyticsTest : ::testing::Test {
    GameHarness h;
    AnalyticsTest() { relaunchAs(h, androidPhone()); }

    MyAnalytics& analytics() { return *h.main().mainShori->analytics; }
    std::vector<std::size_t> sends() { return requestsTo(h, EVENTS); }
    std::string prefixOf(std::size_t index) {
        const std::string& url = h.http().requests().at(index).request.url;
        const auto at = url.find("&prefix=");
        // The 8 is the length of "&prefix=". It is added to reach the start of the value and taken
        // off again to turn the end position into a length, so rnd has to come straight after
        // prefix in the query.
        return url.substr(at + 8, url.find("&rnd=") - at - 8);
    }
    // Lists attempts, not deliveries: an event that was sent twice appears twice.
    std::vector<std::string> sentPrefixes() {
        std::vector<std::string> out;
        for (auto i : sends()) out.push_back(prefixOf(i));
        return out;
    }
    int openSends() {
        int n = 0;
        for (auto i : sends()) n += h.http().requests()[i].state == State::Open;
        return n;
    }
    void answerLast(HttpResult r) {
        // A failed assertion here leaves only this helper. The calling test runs on, which is why
        // some tests check sends() themselves before they index it.
        ASSERT_FALSE(sends().empty()) << "no event request to answer";
        h.http().answer(sends().back(), std::move(r));
    }
    void store(const std::string& key, const std::string& value) {
        h.main().so->data.set(key, value);
        h.main().so->flush();
    }
};

TEST_F(AnalyticsTest, EventsGoOneAtATimeInOrderWithTheFullQuery) {
    analytics().sendEvent("banchi-1-001");
    analytics().sendEvent("banchi-1-002");
    // Five steps pass without an answer, so the second event has to stay queued behind the open
    // request.
    h.step(5);
    ASSERT_EQ(sends().size(), 1u);
    EXPECT_EQ(openSends(), 1);
    const std::string url = h.http().requests()[sends()[0]].request.url;
    // The host and path are quoted because a plain dot in a pattern would match any character.
    // Only rnd is left open, as one to three digits.
    const std::string expected = "https://" + regexQuote(hostOf(h)) + regexQuote(EVENTS) +
                                 R"(\?app_id=252&os=2&v_no=)" + regexQuote(MainShori::vNo) +
                                 R"(&event_user_kubun=1&prefix=banchi-1-001&rnd=\d{1,3})";
    EXPECT_TRUE(std::regex_match(url, std::regex(expected))) << url;
    EXPECT_EQ(h.http().requests()[sends()[0]].request.method, plat::HttpMethod::Get);

    answerLast(HttpResult::reply(200, ""));
    h.step(3);
    EXPECT_EQ(sentPrefixes(), (std::vector<std::string>{"banchi-1-001", "banchi-1-002"}));
    EXPECT_EQ(openSends(), 1);
}

TEST_F(AnalyticsTest, AFailedOrSilentServerHoldsTheQueueAndTheSameEventIsRetriedEvery30s) {
    analytics().sendEvent("a-1");
    analytics().sendEvent("a-2");
    h.step();
    answerLast(HttpResult::reply(500, "busy"));  // an error status is a failure, not a delivery
    h.step();
    // 29 s is just short of the retry delay, and the next 1.5 s carry the clock past 30 s. The
    // queue's head goes again, so a-2 is still held back.
    h.advance(29000);
    EXPECT_EQ(sends().size(), 1u);
    h.advance(1500);
    ASSERT_EQ(sends().size(), 2u);
    EXPECT_EQ(prefixOf(sends()[1]), "a-1");
    h.advance(30000);  // no answer: times out, then waits 30 s more
    EXPECT_EQ(sends().size(), 2u);
    // The two stretches add up to 60.5 s, which covers the time-out and the 30 s wait after it.
    // The first stretch alone is too short for both.
    h.advance(30500);
    ASSERT_EQ(sends().size(), 3u);
    EXPECT_EQ(prefixOf(sends()[2]), "a-1");
    EXPECT_TRUE(analytics().sent().empty());
}

TEST_F(AnalyticsTest, NamesAreCleanedAndCheckedBeforeQueueing) {
    // Underscores become hyphens before the check, so this name passes. A space, an ampersand, an
    // at sign or an empty name is refused and logged, and does not reach the queue.
    analytics().sendEvent("Stage_Clear_001");
    for (const char* bad : {"event 01", "event&01", "event@01", ""}) {
        analytics().sendEvent(bad);
        EXPECT_GE(h.log().find(std::string("sendEvent() @ 使用不可の文字が含まれているためイベントのため送信しません。 Event: ") + bad), 0)
            << bad;
    }
    EXPECT_EQ(analytics().waiting(), std::vector<std::string>{"Stage-Clear-001"});
}

TEST_F(AnalyticsTest, AFirstStageEventGoesOncePerInstallTotalsEveryTime) {
    // The second argument chooses Begin (false) or Clear (true), and the third adds a Total event
    // to the First one. Three calls therefore ask for three First events and one Total, of which
    // two requests remain.
    analytics().sendStageEvent(1, false, false);
    analytics().sendStageEvent(1, false, false);
    analytics().sendStageEvent(1, false, true);  // first (dropped) then total
    for (int i = 0; i < 6; ++i) {
        h.step();
        if (openSends()) answerLast(HttpResult::reply(200, "ok"));
    }
    h.step(2);
    EXPECT_EQ(sentPrefixes(), (std::vector<std::string>{"Stage-First-001-Begin", "Stage-Total-001-Begin"}));
    // The record keeps the short form: F for First, 001 for the stage and B for Begin. The Total
    // event leaves no entry, which is why it can go again below.
    EXPECT_EQ(h.storedValue(MyAnalytics::KEY_SENT_UNIQUE_STAGE), "F001B");
    analytics().sendStageEvent(1, false, true);
    for (int i = 0; i < 4; ++i) {
        h.step();
        if (openSends()) answerLast(HttpResult::reply(200, "ok"));
    }
    ASSERT_EQ(sentPrefixes().size(), 3u);
    EXPECT_EQ(sentPrefixes().back(), "Stage-Total-001-Begin");
}

TEST_F(AnalyticsTest, AStoredQueueIsRestoredInOrderSkippingBrokenPiecesAndRewrittenOnDelivery) {
    // A leading # marks a stage event and * a unique one; other pieces are plain names. #F004C
    // reads back as Stage-First-004-Clear, while the empty piece, #X12Q and the name with a space
    // are dropped and the rest keep their order.
    store(MyAnalytics::KEY_WAITING, "#F004C,,#T004C,#X12Q,bad name,banchi-2-005,*hint-001-002");
    h.restart();
    EXPECT_EQ(analytics().waiting(), (std::vector<std::string>{"Stage-First-004-Clear", "Stage-Total-004-Clear",
                                                                "banchi-2-005", "hint-001-002"}));
    EXPECT_GE(h.log().find("保存キューの空の項目を読み飛ばします。"), 0);
    EXPECT_GE(h.log().find("Item: #X12Q"), 0);
    EXPECT_GE(h.log().find("Item: bad name"), 0);
    h.step();
    answerLast(HttpResult::reply(200, ""));
    h.step();
    // Delivery of the first event rewrites the stored queue at once, without waiting for a
    // suspend. The restart below therefore begins with the second event.
    EXPECT_EQ(h.storedValue(MyAnalytics::KEY_WAITING), "#T004C,banchi-2-005,*hint-001-002");
    // An unclean exit now (no suspend) resends nothing already delivered.
    h.restart();
    h.step();
    ASSERT_FALSE(sends().empty());
    EXPECT_EQ(prefixOf(sends().back()), "Stage-Total-004-Clear");
}

TEST_F(AnalyticsTest, SuspendingWithOneInFlightStoresItFirstAndTheResumeSendsItAgain) {
    analytics().sendEvent("a-1");
    analytics().sendEvent("a-2");
    h.step();
    ASSERT_FALSE(sends().empty());
    const auto inFlight = sends().back();
    h.window().fire(plat::WindowEvent::Deactivate);
    EXPECT_EQ(h.http().requests()[inFlight].state, State::Aborted);
    // The aborted event goes back in front of a-2, so the order survives. Its delivery is unknown
    // at this point, and it is sent again on resume.
    EXPECT_EQ(h.storedValue(MyAnalytics::KEY_WAITING), "a-1,a-2");
    analytics().sendEvent("a-3");
    h.step(3);
    EXPECT_EQ(sends().size(), 1u) << "nothing goes while suspended";
    h.window().fire(plat::WindowEvent::Activate);
    h.step();
    ASSERT_EQ(sends().size(), 2u);
    EXPECT_EQ(prefixOf(sends().back()), "a-1");
}

TEST_F(AnalyticsTest, TheInstallDateGoesWithEveryEventOnceTheInstallIsReported) {
    // The install report is answered by hand, since the date label is read from storage only after
    // that report has succeeded. The first test leaves it open, and its expected query has no
    // install_date.
    h.http().answer(requestsTo(h, "/install/").at(0), HttpResult::reply(200, ""));
    h.step();
    analytics().sendEvent("a-1");
    h.step();
    ASSERT_FALSE(sends().empty());
    const auto installDay = h.storedValue("install_date_label");
    ASSERT_TRUE(installDay);
    const std::string url = h.http().requests()[sends().back()].request.url;
    EXPECT_NE(url.find("&event_user_kubun=1&install_date=" + *installDay + "&prefix=a-1&rnd="),
              std::string::npos) << url;
}

TEST(AnalyticsDesktopTest, TheDesktopLogsEachEventAsSentWithoutARequest) {
    GameHarness h;
    auto& analytics = *h.main().mainShori->analytics;
    analytics.sendStageEvent(2, true, false);
    h.step(2);
    EXPECT_TRUE(requestsTo(h, EVENTS).empty());
    const int notSent = h.log().find("iOS または Android 環境ではないので実際には送信しません。");
    ASSERT_GE(notSent, 0);
    // The search starts at the line found before, which proves that the event is reported as sent
    // after the notice that nothing really goes out.
    EXPECT_GE(h.log().find("イベント送信完了 @ Event: Stage-First-002-Clear(Stage)", notSent), 0);
    EXPECT_EQ(h.storedValue(MyAnalytics::KEY_SENT_UNIQUE_STAGE), "F002C");
}

TEST(AnalyticsEventTest, TextFormsRoundTrip) {
    struct Case {
        MyAnalyticsEvent event;
        std::string text;
        std::string log;
    } cases[] = {
        {MyAnalyticsEvent("Stage-First-004-Clear", false, true), "#F004C", "Stage-First-004-Clear(Stage)"},
        {MyAnalyticsEvent("Stage-Total-004-Begin", false, true), "#T004B", "Stage-Total-004-Begin(Stage)"},
        {MyAnalyticsEvent("hint-001-002", true), "*hint-001-002", "hint-001-002(Unique)"},
        {MyAnalyticsEvent("banchi-2-005", false), "banchi-2-005", "banchi-2-005"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.event.toString(), c.text);
        EXPECT_EQ(c.event.toLogString(), c.log);
        // Only the short text is parsed back. It has to restore the full name and both flags,
        // because a restored queue has nothing else to go by.
        const auto back = MyAnalyticsEvent::createFrom(c.text);
        EXPECT_EQ(back.eventName, c.event.eventName);
        EXPECT_EQ(back.isUnique, c.event.isUnique);
        EXPECT_EQ(back.isStageEvent, c.event.isStageEvent);
    }
}

}  // namespace
}  // namespace mofu::test
