/*
 * Runs the game's services over a real HTTP client against a loopback HTTPS server, and checks
 * what arrives there and how late, broken, oversized or untrusted replies are treated. A test sets
 * the reply for a path, launches a harness built from overHttps, and steps it until an effect
 * shows in the store, the log or a service's state. Two clocks are in play: h.advance moves the
 * game's virtual time, while replies travel in real time. The server is declared before the
 * harness, so it is destroyed after it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "kilnkit/utility/Str.h"
#include "services/MyAnalytics.h"
#include "services/MyDB.h"
#include "services/ServicesFixture.h"
#include "shell/MainShori.h"
#include "support/HostileReplies.h"
#include "support/LoopbackServer.h"

namespace mofu::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* PING = "/install/mofu_install.php";
constexpr const char* EVENTS = "/api_v1/send_event_ver2.php";

// With trusted false the certificate file is left empty, so the client has no ground to accept the
// server. maxReply is the client's own limit in bytes, 16 MiB (16,777,216) unless a test lowers
// it.
GameHarness::Options overHttps(const LoopbackServer& server, bool trusted = true, std::size_t maxReply = 16u << 20) {
    GameHarness::Options o;
    o.realHttp = GameHarness::Options::RealHttp{server.host(), trusted ? server.caFile().string() : "", maxReply};
    return o;
}

std::size_t countTo(const LoopbackServer& server, const std::string& path) {
    std::size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& r : server.requests()) n += r.path == path;
    return n;
}

TEST(RealHttpTest, TheInstallPingReachesTheServerOverHttpsAndItsAnswerIsStored) {
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.answer(PING, LoopbackReply::text("ok"));
    GameHarness h(overHttps(server));
    ASSERT_TRUE(h.stepUntil([&] { return h.storedValue("install").has_value(); }));
    // The label follows the harness's clock, not the machine's, so the expected date has to come
    // from h.clock() too.
    EXPECT_EQ(h.storedValue("install_date_label"), Str::dateFormat(h.clock().epochMs(), "yyyy-MM-dd"));
    ASSERT_EQ(countTo(server, PING), 1u);
    for (const auto& r : server.requests())
        if (r.path == PING) {
            EXPECT_EQ(r.method, "GET");
            // regex_match must cover the whole query, so an extra, missing or reordered parameter
            // fails; only the digits of ram may vary.
            EXPECT_TRUE(std::regex_match(r.rawQuery, std::regex(R"(ram=\d+&os=2&mode=ini&app_id=252)"))) << r.rawQuery;
        }
}

TEST(RealHttpTest, ABadReplyStoresNothingForThePing) {
    // The untrusted row answers with the same good "ok" as the passing test, so only the
    // certificate can make it fail. The 60 MiB row goes far over the client's default limit of 16
    // MiB.
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool trusted;
    } cases[] = {
        {"garbage", LoopbackReply::garbage(), true},
        {"dropped", LoopbackReply::closeConnection(), true},
        {"error status", LoopbackReply::text("no", 503), true},
        {"untrusted certificate", LoopbackReply::text("ok"), false},
        {"60 MiB", hugeReply(60u << 20), true},
        {"gzip bomb", packedBomb("gzip", 16u << 20), true},
        {"zstd bomb", packedBomb("zstd", 64u << 20), true},
        {"brotli bomb", packedBomb("br", 64u << 20), true},
    };
    for (const auto& c : cases) {
        LoopbackServer server(LoopbackServer::Scheme::Https);
        // Set before the harness exists, because the ping goes out during the launch.
        server.answer(PING, c.reply);
        GameHarness h(overHttps(server, c.trusted));
        // The stored value is missing while a ping is under way as well as after it fails, so the
        // wait is for install_chu to be 0 instead.
        ASSERT_TRUE(h.stepUntil([&] { return h.main().myDB->install_chu == 0; })) << c.name;
        EXPECT_EQ(h.storedValue("install"), std::nullopt) << c.name;
    }
}

TEST(RealHttpTest, APingSlowerThanItsTimeOutStoresNothing) {
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.answer(PING, LoopbackReply::text("ok").after(1500ms));
    GameHarness h(overHttps(server));
    // The ping must have reached the server before virtual time moves, so that the time-out hits a
    // request whose reply is already on its way.
    ASSERT_TRUE(h.stepUntil([&] { return countTo(server, PING) == 1; }));
    h.advance(30000);  // the virtual 30 s pass before the real reply
    EXPECT_EQ(h.main().myDB->install_chu, 0);
    // 1700 ms of real time is longer than the reply's delay of 1500 ms, so the late "ok" has been
    // sent by now.
    std::this_thread::sleep_for(1700ms);
    // The condition is never true, so this simply steps the game for 300 ms and gives the late
    // reply its chance to be taken in wrongly.
    h.stepUntil([] { return false; }, 300ms);
    EXPECT_EQ(h.storedValue("install"), std::nullopt);
}

// Each service's reply is a few bytes to a few KB: a larger one, plain or packed, fails at 64 KiB of
// unpacked bytes as a bad reply does, whatever the client itself would take.
TEST(RealHttpTest, ServiceRepliesLargerThanTheirCapFailAsBadReplies) {
    // Pairs the path of a service with the tag its log lines carry.
    const std::pair<const char*, const char*> services[] = {
        {"/tenjin/get_tenjin_stat.php", "[Tenjin_API]"},
        {"/api_v1/get_shinsei.php", "[SinsaCheckApi]"},
        {"/api_v1/get_max.php", "[AppLovinMax_API]"},
    };
    for (const bool packed : {false, true}) {
        LoopbackServer server(LoopbackServer::Scheme::Https);
        for (const auto& [path, name] : services) server.answer(path, packed ? packedBomb("gzip", 16u << 20) : hugeReply(60u << 20));
        auto o = overHttps(server);
        o.identity = iosPhone();  // the review version is asked on iOS alone
        GameHarness h(o);
        for (const auto& [path, name] : services) {
            SCOPED_TRACE(std::string(path) + (packed ? " gzip bomb" : " 60 MiB"));
            // The init capture copies name, since C++17 does not let a lambda capture a structured
            // binding directly.
            ASSERT_TRUE(h.stepUntil([&, name = name] {
                const int at = h.log().find("error() @ IOError: reply larger than 65536 bytes");
                // The services log the same message, so each occurrence is looked at until one
                // also carries this service's tag. The 65536 bytes in the text show that the
                // service's cap was hit, not the client's 16 MiB.
                for (int i = at; i >= 0; i = h.log().find("error() @ IOError: reply larger than 65536 bytes", i + 1))
                    if (h.log().lines()[i].find(name) != std::string::npos) return true;
                return false;
            }));
        }
    }
}

// Analytics needs a phone; the first launch on the desktop packages the master database.
struct RealHttpAnalyticsTest : ::testing::Test {
    // Declared before h so that the server outlives the harness that talks to it.
    LoopbackServer server{LoopbackServer::Scheme::Https};
    std::unique_ptr<GameHarness> h;

    // Kept apart from the constructor so that a test can still change the options, such as the
    // version number, before the first launch.
    void launch(GameHarness::Options o) {
        h = std::make_unique<GameHarness>(std::move(o));
        relaunchAs(*h, androidPhone());
    }
    MyAnalytics& analytics() { return *h->main().mainShori->analytics; }
};

TEST_F(RealHttpAnalyticsTest, QueryValuesAreEncodedSoTheQueryStaysWhole) {
    auto o = overHttps(server);
    o.descriptor.versionNumber = "1.0 &#+é";
    launch(std::move(o));
    analytics().sendEvent("banchi-1-001");
    ASSERT_TRUE(h->stepUntil([&] { return !analytics().sent().empty(); }));
    std::optional<LoopbackRequest> event;
    for (const auto& r : server.requests())
        if (r.path == EVENTS) event = r;
    ASSERT_TRUE(event);
    EXPECT_EQ(event->queryValue("v_no"), "1.0 &#+é");
    EXPECT_EQ(event->queryValue("prefix"), "banchi-1-001");
    EXPECT_EQ(event->queryValue("app_id"), "252");
    // An unescaped "&" in the version would split it into a further parameter, so the exact count
    // matters as well as the values.
    ASSERT_EQ(event->query.size(), 6u);
    EXPECT_EQ(event->query.back().first, "rnd");
}

TEST_F(RealHttpAnalyticsTest, GarbageOrAnOversizedReplyIsAFailureAndTheEventIsRetried) {
    // Lowers the client's limit to 1024 bytes, so the 4096 bytes sent below are already too many.
    launch(overHttps(server, true, 1024));
    server.answer(EVENTS, LoopbackReply::garbage());
    analytics().sendEvent("a-1");
    ASSERT_TRUE(h->stepUntil([&] { return h->log().find("error() @ IOError: Received HTTP/0.9") >= 0; }));
    // Each new reply is set before the clock moves, so the retry that the 30.5 virtual seconds
    // bring on meets it.
    server.answer(EVENTS, LoopbackReply::text(std::string(4096, 'x')));
    h->advance(30500);
    ASSERT_TRUE(h->stepUntil([&] { return h->log().find("reply larger than 1024 bytes") >= 0; }));
    EXPECT_TRUE(analytics().sent().empty());
    server.answer(EVENTS, LoopbackReply::text("ok"));
    h->advance(30500);
    ASSERT_TRUE(h->stepUntil([&] { return !analytics().sent().empty(); }));
    // One event, three requests: the garbage, the oversized reply and the accepted "ok".
    EXPECT_EQ(countTo(server, EVENTS), 3u);
}

}  // namespace
}  // namespace mofu::test
