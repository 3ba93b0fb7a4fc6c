/*
 * Checks the launch ping by reading the requests the game sends at start-up and answering them by
 * hand. A launch without a stored install mark sends mode=ini, a later day sends mode=act with the
 * install date, and a 200 reply is what writes the labels. Restarting the harness keeps the
 * storage but starts a new request list, which is how one launch is told from the next.
 */
#include <gtest/gtest.h>

#include "kilnkit/utility/Str.h"
#include "common/BaseSharedObject.h"
#include "services/ServicesFixture.h"

namespace mofu::test {
namespace {

using plat::HttpOutcome;
using plat::HttpResult;
using State = plat::RecordingHttpClient::State;

constexpr const char* PING = "/install/mofu_install.php";
constexpr double DAY_MS = 24 * 3600 * 1000.0;

std::string today(GameHarness& h) { return Str::dateFormat(h.clock().epochMs(), "yyyy-MM-dd"); }

// Host and path are quoted, but os and tail enter the pattern as they are, so special characters
// in them would act as regex syntax. Group 1 is the ram number.
std::string pingPattern(GameHarness& h, const std::string& os, const std::string& tail) {
    return "https://" + regexQuote(hostOf(h)) + regexQuote(PING) + R"(\?ram=(\d+)&os=)" + os + tail;
}

TEST(InstallPingTest, FirstLaunchPingsOnceThenOncePerDayOfUse) {
    GameHarness h;
    auto pings = requestsTo(h, PING);
    ASSERT_EQ(pings.size(), 1u);
    std::smatch m;
    // The match results point into this string, so it needs a name and must outlive m.
    const std::string url = h.http().requests()[pings[0]].request.url;
    ASSERT_TRUE(std::regex_match(url, m, std::regex(pingPattern(h, "2", "&mode=ini&app_id=252")))) << url;
    const int ram = std::stoi(m[1]);
    EXPECT_GE(ram, 1);
    EXPECT_LE(ram, 99999);
    h.http().answer(pings[0], HttpResult::reply(200, "whatever"));
    h.step();
    EXPECT_EQ(h.storedValue("install"), "1");
    EXPECT_EQ(h.storedValue("install_date_label"), today(h));
    EXPECT_EQ(h.storedValue("active_label"), today(h));
    // Taken before the clock moves: a day later active_label follows the new date while
    // install_date_label must still hold this one.
    const std::string installDay = today(h);

    h.restart(60000);
    EXPECT_TRUE(requestsTo(h, PING).empty()) << "the same day sends nothing";

    h.restart(DAY_MS);
    pings = requestsTo(h, PING);
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_TRUE(std::regex_match(h.http().requests()[pings[0]].request.url,
                                 std::regex(pingPattern(h, "2", "&mode=act&app_id=252&install_date=" + installDay))));
    h.http().answer(pings[0], HttpResult::reply(200, ""));
    h.step();
    EXPECT_EQ(h.storedValue("active_label"), today(h));
    EXPECT_EQ(h.storedValue("install_date_label"), installDay);
}

TEST(InstallPingTest, AnUnansweredOrFailedPingStoresNothingAndTheNextLaunchTriesAgain) {
    GameHarness h;
    const auto first = requestsTo(h, PING).at(0);
    h.advance(30000);
    EXPECT_EQ(h.http().requests()[first].state, State::Aborted);
    EXPECT_EQ(h.storedValue("install"), std::nullopt);
    EXPECT_EQ(h.storedValue("active_label"), std::nullopt);

    // Neither failure stores the install mark, so each restart is a first launch again and asks
    // with mode=ini.
    for (HttpResult failure : {HttpResult::reply(500, "oops"), HttpResult::failure(HttpOutcome::SecurityError, "bad")}) {
        h.restart();
        const auto pings = requestsTo(h, PING);
        ASSERT_EQ(pings.size(), 1u);
        EXPECT_NE(h.http().requests()[pings[0]].request.url.find("&mode=ini&"), std::string::npos);
        h.http().answer(pings[0], failure);
        h.step();
        EXPECT_EQ(h.storedValue("install"), std::nullopt);
    }
}

TEST(InstallPingTest, AStoredLabelThatIsNoDateCountsAsAnotherDay) {
    GameHarness h;
    h.main().so->data.set("install", 1);
    h.main().so->data.set("install_date_label", "2024-12-01");
    h.main().so->data.set("active_label", "not a date");
    // The values must be flushed before the restart, because the next launch reads them from
    // storage. The first launch's ping stays unanswered, so no reply overwrites them.
    h.main().so->flush();
    h.restart();
    const auto pings = requestsTo(h, PING);
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_NE(h.http().requests()[pings[0]].request.url.find("&mode=act&app_id=252&install_date=2024-12-01"),
              std::string::npos);
}

TEST(InstallPingTest, TheOsCodeIsOneOnlyOnIos) {
    struct Case {
        std::optional<plat::DeviceIdentity> identity;
        std::string os;
    } cases[] = {{iosPhone(), "1"}, {androidPhone(), "2"}, {std::nullopt, "2"}};
    for (const auto& c : cases) {
        GameHarness h(posingAs(c.identity));
        const auto pings = requestsTo(h, PING);
        ASSERT_EQ(pings.size(), 1u);
        EXPECT_NE(h.http().requests()[pings[0]].request.url.find("&os=" + c.os + "&mode=ini"), std::string::npos) << c.os;
    }
}

}  // namespace
}  // namespace mofu::test
