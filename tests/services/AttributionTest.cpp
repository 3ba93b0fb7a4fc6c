/*
 * Checks the attribution service from its server switch down to the native calls it makes, along
 * with the table that turns lifetime revenue into a conversion pair. The service asks the server
 * whether it is enabled, waits for the user's consent answer, and only when it has both sets up
 * the bridge and hands over the pair; the two may come in either order. Revenue added later
 * changes the stored pair on iOS. The recording extensions stand in for the native side, so the
 * tests compare call names, arguments and order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/headless/RecordingExtensions.h"
#include "common/BaseSharedObject.h"
#include "services/AttributionBridge.h"
#include "services/AttributionConversionMap.h"
#include "services/MyTenjin.h"
#include "services/ServicesFixture.h"
#include "shell/MainShori.h"
#include "support/Required.h"

namespace mofu::test {
namespace {

using plat::ExtensionValue;
using plat::HttpOutcome;
using plat::HttpResult;

constexpr const char* SWITCH = "/tenjin/get_tenjin_stat.php";
constexpr const char* KEY = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

TEST(AttributionSwitchTest, TheDesktopAsksUntilAReplyAndSetsNothingUp) {
    GameHarness h;
    // The request is already there once the harness is built, because the game asks during its own
    // start-up.
    auto asks = requestsTo(h, SWITCH);
    ASSERT_EQ(asks.size(), 1u);
    const std::string pattern = "https://" + regexQuote(hostOf(h)) + regexQuote(SWITCH) + R"(\?app_id=252&os=other&rnd=\d{1,3})";
    EXPECT_TRUE(std::regex_match(h.http().requests()[asks[0]].request.url, std::regex(pattern)));
    h.http().answer(asks[0], HttpResult::failure(HttpOutcome::IoError, "refused"));
    h.step();
    // The retry is due 10 s after the failure, and the two advances close in on it from 9.9 s to
    // 10.1 s.
    h.advance(9900);
    EXPECT_EQ(requestsTo(h, SWITCH).size(), 1u);
    h.advance(200);
    asks = requestsTo(h, SWITCH);
    ASSERT_EQ(asks.size(), 2u);
    h.http().answer(asks[1], HttpResult::reply(200, "1"));
    h.step();
    h.advance(60000);
    EXPECT_EQ(requestsTo(h, SWITCH).size(), 2u) << "none after a reply";
    auto& tenjin = *h.main().mainShori->tenjin;
    // The reply 1 enables the service on the desktop too, but set-up stays out, so enabled and
    // initialized have to be read separately.
    EXPECT_TRUE(tenjin.isEnabled);
    EXPECT_FALSE(tenjin.isInitialized);
    EXPECT_TRUE(h.extensions().calls().empty());
}

TEST(AttributionSwitchTest, AnEmptyOrZeroReplyTurnsItOffAndAnErrorStatusIsRetried) {
    struct Case {
        HttpResult reply;
        const char* line;
        bool completed;
    } cases[] = {
        {HttpResult::reply(200, ""), "取得データが空のため終了。", true},
        {HttpResult::reply(200, "0"), "サーバー側で機能が無効化されています。", true},
        {HttpResult::reply(500, "1"), "error() @ IOError: HTTP 500", false},
    };
    for (const auto& c : cases) {
        GameHarness h(posingAs(iosPhone()));
        h.http().answer(requestsTo(h, SWITCH).at(0), c.reply);
        h.step();
        auto& tenjin = *h.main().mainShori->tenjin;
        EXPECT_GE(h.log().find(c.line), 0) << c.line;
        EXPECT_EQ(tenjin.isCompletedServerCheck, c.completed);
        EXPECT_FALSE(tenjin.isEnabled);
        // 10.5 s is just past the 10 s retry delay, so a second request can be seen if one is due.
        h.advance(10500);
        EXPECT_EQ(requestsTo(h, SWITCH).size(), c.completed ? 1u : 2u);
    }
}

// A service of its own on a posed phone, beside the game's, so the test decides every reply.
struct AttributionTest : ::testing::Test {
    GameHarness h;
    AttributionTest() { relaunchAs(h, iosPhone()); }
    std::unique_ptr<MyTenjin> tenjin;

    // Clears the recorded calls before building the service, so that whatever the game did at
    // start-up does not count in the comparisons that follow.
    void make() {
        h.extensions().clear();
        tenjin = std::make_unique<MyTenjin>(MyTenjin::Setup{h.app().platform().http, h.app().platform().extensions,
                                                            hostOf(h), plat::Secret(KEY)});
    }
    void switchOn(const std::string& reply = "1") {
        const auto asked = requestsTo(h, SWITCH);
        ASSERT_FALSE(asked.empty()) << "no switch request";
        // Takes the newest switch request, which belongs to the service made last; the game's own
        // service has asked the same address before it.
        h.http().answer(asked.back(), HttpResult::reply(200, reply));
        h.step();
    }
    std::vector<std::string> calls() { return h.extensions().callNames(AttributionBridge::EXTENSION_ID); }
    const plat::RecordingExtensions::Call& lastCall() { return lastOf(h.extensions().calls(), "extension calls"); }
};

TEST_F(AttributionTest, WithoutConsentSetUpOptsOutConnectsAndHandsOverThePair) {
    make();
    switchOn();
    EXPECT_TRUE(calls().empty()) << "no consent answer yet";
    // The consent answer is the last missing piece, so the whole set-up runs inside this call. The
    // opt-out has to come before the connect, so that the connection is made with the user's
    // refusal already in force.
    tenjin->setOptInOut(false);
    ASSERT_EQ(calls(), (std::vector<std::string>{"BKLTenjinSetup", "BKLTenjinOptOut", "BKLTenjinConnect",
                                                 "BKLTenjinUpdatePostbackConversionValue"}));
    const auto& all = h.extensions().calls();
    EXPECT_EQ(all[0].args, (plat::ExtensionArgs{std::string(KEY)}));
    // With no revenue yet the pair is 1 and low, the entry for a lifetime value of 0.
    EXPECT_EQ(all[3].args, (plat::ExtensionArgs{1, std::string("low"), false}));
    // The key goes to the native set-up as an argument, yet it must not turn up in any log line.
    for (const auto& line : h.log().lines()) EXPECT_EQ(line.find(KEY), std::string::npos) << line;

    h.extensions().clear();
    tenjin->setOptInOut(false);
    tenjin->setOptInOut(true);
    // The first three calls belong to the refusal and the last two to the consent. Consent is
    // expressed by connecting without an opt-out before it.
    EXPECT_EQ(calls(), (std::vector<std::string>{"BKLTenjinOptOut", "BKLTenjinConnect", "BKLTenjinUpdatePostbackConversionValue",
                                                 "BKLTenjinConnect", "BKLTenjinUpdatePostbackConversionValue"}))
        << "no second set-up, never an opt-in";
    EXPECT_EQ(h.extensions().contextsCreated(AttributionBridge::EXTENSION_ID), 1);
}

TEST_F(AttributionTest, TheConsentBeforeTheReplySetsUpOnTheReply) {
    make();
    // The answer is only remembered here, as the server's reply is still missing. The native calls
    // follow when switchOn delivers it.
    tenjin->setOptInOut(true);
    EXPECT_GE(h.log().find("スキップ: サーバーチェックが未完了。"), 0);
    switchOn("0\n");  // compared exactly: a line break after 0 counts as on
    EXPECT_EQ(calls(), (std::vector<std::string>{"BKLTenjinSetup", "BKLTenjinConnect", "BKLTenjinUpdatePostbackConversionValue"}));
}

TEST_F(AttributionTest, FirstLaunchStoresThePairAndOddRevenueChangesNothing) {
    EXPECT_EQ(h.storedValue(MyTenjin::KEY_CONVERSION_VALUE), "1");
    EXPECT_EQ(h.storedValue(MyTenjin::KEY_COARSE_VALUE), "low");
    EXPECT_TRUE(calls().empty());
    auto& game = *h.main().mainShori->tenjin;
    // A total of 0.3 moves the stored pair from 1 and low to 26 and medium.
    game.addAdRevenue(0.3, "USD");
    EXPECT_DOUBLE_EQ(game.getAdRevenue(), 0.3);
    EXPECT_EQ(h.storedValue(MyTenjin::KEY_CONVERSION_VALUE), "26");
    EXPECT_EQ(h.storedValue(MyTenjin::KEY_COARSE_VALUE), "medium");
    struct Case {
        double value;
        const char* currency;
    } cases[] = {{0.5, "usd"}, {0.5, "JPY"}, {std::nan(""), "USD"}, {std::numeric_limits<double>::infinity(), "USD"},
                 {-1, "USD"}};
    for (const auto& c : cases) {
        // The currency has to be exactly USD and the amount finite and not negative. Anything else
        // leaves both the total and the pair alone; a NaN, once added, would spoil each later sum.
        game.addAdRevenue(c.value, c.currency);
        EXPECT_DOUBLE_EQ(game.getAdRevenue(), 0.3) << c.value << " " << c.currency;
        EXPECT_EQ(h.storedValue(MyTenjin::KEY_CONVERSION_VALUE), "26");
    }
}

TEST(AttributionAndroidTest, RevenueIsSummedButNoPairIsKept) {
    GameHarness h;
    relaunchAs(h, androidPhone());
    auto& tenjin = *h.main().mainShori->tenjin;
    tenjin.addAdRevenue(0.25, "USD");
    tenjin.addAdRevenue(0.5, "USD");
    // 0.25 and 0.5 add up exactly in binary. The total is kept on Android as well, but the pair
    // belongs to iOS and leaves no stored value here.
    EXPECT_DOUBLE_EQ(tenjin.getAdRevenue(), 0.75);
    EXPECT_EQ(h.storedValue(MyTenjin::KEY_CONVERSION_VALUE), std::nullopt);
    EXPECT_EQ(h.storedValue(MyTenjin::KEY_COARSE_VALUE), std::nullopt);
}

// Each lower bound belongs to its own step: 0.02 gives 2, while the nearest double below it still
// gives 1. The mode shifts the scale, as 26 is reached at 0.3 in AD_ONLY but at 1 in AD_IAP, and
// an unknown mode reads as AD_ONLY. A negative value gives 0, and a NaN ends up at the top with
// 63.
TEST(ConversionMapTest, LifetimeValuesMapToTheirPairs) {
    struct Case {
        const char* mode;
        double ltv;
        int value;
        const char* coarse;
    } cases[] = {
        {"AD_ONLY", 0, 1, "low"},
        {"AD_ONLY", std::nextafter(0.02, 0.0), 1, "low"},
        {"AD_ONLY", 0.02, 2, "low"},
        {"AD_ONLY", 0.3, 26, "medium"},
        {"AD_ONLY", 0.51, 46, "medium"},
        {"AD_ONLY", 0.7, 56, "high"},
        {"AD_ONLY", 0.95, 63, "high"},
        {"AD_ONLY", 40, 63, "high"},
        {"AD_ONLY", -0.01, 0, "low"},
        {"AD_ONLY", 0.1 + 0.2, 26, "medium"},
        {"AD_ONLY", std::nan(""), 63, "high"},
        {"AD_IAP", 0.99, 25, "low"},
        {"AD_IAP", 1, 26, "medium"},
        {"AD_IAP", 17.5, 63, "high"},
        {"anything", 0.3, 26, "medium"},
    };
    for (const auto& c : cases) {
        MyTenjin::setAdType(c.mode);
        EXPECT_EQ(AttributionConversionMap::ConvertLtvToConversionValue(c.ltv), c.value) << c.mode << " " << c.ltv;
        EXPECT_EQ(AttributionConversionMap::ConvertLtvToCoarseValue(c.ltv), c.coarse) << c.mode << " " << c.ltv;
    }
    // The mode is shared by the whole program, so the default is put back for the tests that run
    // after this one.
    MyTenjin::setAdType();
    EXPECT_EQ(AttributionConversionMap::SkanConversionValueMapAdOnly.size(), 63u);
    EXPECT_EQ(AttributionConversionMap::SkanConversionValueMapAdIap.size(), 63u);
}

TEST(AttributionBridgeTest, CallsGoOutOnlyAfterSetUpWithTheirArgumentsAsGiven) {
    auto ext = std::make_shared<plat::RecordingExtensions>();
    ext->answer("BKLTenjinOptInOutUsingCMP", true);
    AttributionBridge bridge(ext);
    // The native answer prepared above is true, yet the bridge gives false: before set-up it has
    // no context and does not ask.
    EXPECT_FALSE(bridge.optInOutUsingCMP());
    bridge.connect();
    EXPECT_TRUE(ext->calls().empty());

    bridge.setup("first");
    // A second set-up is ignored, key included. That leaves one context and five recorded calls
    // for the six made from here on.
    bridge.setup("second");
    EXPECT_TRUE(bridge.optInOutUsingCMP());
    bridge.eventWithNameAndValue("ev", 5);
    bridge.updatePostbackConversionValue(7);
    bridge.transactionForIOS("p", "JPY", 2, 1.5, "tid", "rc");
    const auto& c = ext->calls();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].args, (plat::ExtensionArgs{std::string("first")}));
    EXPECT_EQ(c[1].name, "BKLTenjinOptInOutUsingCMP");
    // The number 5 goes over as text. The next check shows what the bridge adds when only the
    // value 7 is given: medium and false.
    EXPECT_EQ(c[2].args, (plat::ExtensionArgs{std::string("ev"), std::string("5")}));
    EXPECT_EQ(c[3].args, (plat::ExtensionArgs{7, std::string("medium"), false}));
    EXPECT_EQ(c[4].name, "BKLTenjinTransaction2");
    EXPECT_EQ(c[4].args, (plat::ExtensionArgs{std::string("p"), std::string("JPY"), 2, 1.5, std::string("tid"),
                                              std::string("rc")}));
    EXPECT_EQ(ext->contextsCreated(AttributionBridge::EXTENSION_ID), 1);

    auto missing = std::make_shared<plat::RecordingExtensions>();
    missing->failCreation(AttributionBridge::EXTENSION_ID);
    AttributionBridge none(missing);
    // An extension that cannot be created makes set-up throw, and the bridge is left without a
    // context.
    EXPECT_THROW(none.setup("k"), std::runtime_error);
    EXPECT_FALSE(none.hasContext());
}

TEST(ExtensionsTest, StatusEventsReachTheirContextFromThePollOnly) {
    plat::RecordingExtensions ext;
    auto a = ext.createContext("a");
    auto b = ext.createContext("b");
    std::vector<std::string> seen;
    a->setStatusListener([&](const plat::ExtensionStatus& s) { seen.push_back("a:" + s.code + "/" + s.level); });
    b->setStatusListener([&](const plat::ExtensionStatus& s) { seen.push_back("b:" + s.code + "/" + s.level); });
    ext.emitStatus("a", "LOADED", "info");
    // The event waits until the poll, so a listener is not entered from inside the code that emits
    // it.
    EXPECT_TRUE(seen.empty());
    ext.poll();
    EXPECT_EQ(seen, std::vector<std::string>{"a:LOADED/info"});
    b->dispose();
    // Context b was disposed before this event, so its listener stays silent even though the poll
    // runs.
    ext.emitStatus("b", "X", "error");
    ext.poll();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(plat::NullExtensions().createContext("a", ""), nullptr);
}

}  // namespace
}  // namespace mofu::test
