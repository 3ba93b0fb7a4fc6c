/*
 * Checks the HTTP helper on its own, without a game: how it builds the address, times out,
 * retries, aborts and lets go of itself. Each test sets a URL, sends, and then lets a scripted or
 * hand-given answer arrive while the harness moves the clock. The handlers collect bodies and
 * errors in the fixture's vectors, and some tests replace them to call back into the helper from
 * inside a handler. An answer reaches the handlers only when the harness runs its loop, because a
 * poller registered there drives the client.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/headless/RecordingHttpClient.h"
#include "runtime/Runtime.h"
#include "services/ApiHelper.h"
#include "support/Harness.h"

namespace mofu {
namespace {

using plat::HttpOutcome;
using plat::HttpResult;
using plat::RecordingHttpClient;

// A helper on a bare runtime whose loop polls the recording client.
struct ApiHelperTest : ::testing::Test {
    test::Harness h;
    std::shared_ptr<RecordingHttpClient> http = std::make_shared<RecordingHttpClient>();
    std::shared_ptr<ApiHelper> api = std::make_shared<ApiHelper>(http, "TestApi");
    std::vector<std::string> successes;
    struct Error {
        std::string description;
        int status;
        int retry;
    };
    std::vector<Error> errors;

    ApiHelperTest() {
        // The poller holds its own share of the client, so the client lives as long as the runtime
        // keeps the callback, whatever the order in which the fixture's members are destroyed.
        h.runtime().addPoller({}, [http = http] { http->poll(); });
        api->successHandler = [this](const std::string& body) { successes.push_back(body); };
        api->errorHandler = [this](const std::string& d, int s, int r) { errors.push_back({d, s, r}); };
    }
    std::size_t sent() const { return http->requests().size(); }
    const std::string& urlOf(std::size_t i) const { return http->requests().at(i).request.url; }
};

TEST_F(ApiHelperTest, EachAttemptGetsAFreshCacheBusterUnlessSwitchedOff) {
    struct Case {
        std::string url;
        bool addRnd;
        std::string pattern;
    } cases[] = {
        {"https://h.test/a.php?x=1", true, R"(https://h\.test/a\.php\?x=1&rnd=\d{1,3})"},
        {"https://h.test/a.php", true, R"(https://h\.test/a\.php\?rnd=\d{1,3})"},
        {"https://h.test/a.php?x=1", false, R"(https://h\.test/a\.php\?x=1)"},
    };
    for (const auto& c : cases) {
        // The number is joined with & when the address already has a query and with ? when it has
        // none. With the last argument false the address goes out unchanged.
        api->setUrl(c.url, true, 10, 10, c.addRnd);
        api->sendRequest();
        EXPECT_TRUE(std::regex_match(urlOf(sent() - 1), std::regex(c.pattern))) << urlOf(sent() - 1);
        EXPECT_EQ(api->url(), c.url) << "the stored URL never holds the number";
    }
    // Draws differ between attempts: over many attempts more than one number turns up.
    std::set<std::string> seen;
    api->setUrl("https://h.test/a.php");
    for (int i = 0; i < 20; ++i) {
        api->sendRequest();
        seen.insert(urlOf(sent() - 1));
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(ApiHelperTest, AnErrorHandlerThatAbortsAtCountTwoGivesThreeAttempts) {
    api->errorHandler = [this](const std::string& d, int s, int r) {
        errors.push_back({d, s, r});
        // The count passed to the handler starts at 0, so three failures report 0, 1 and 2.
        // Aborting at 2 cancels the retry that would follow, and 60 s leave ample time for a
        // fourth attempt at a 5 s delay to show itself.
        if (r == 2) api->abortRequest();
    };
    http->setScript([](const plat::HttpRequest&) { return HttpResult::reply(500, "down"); });
    api->setUrl("https://h.test/p.php", true, 10, 5);
    api->sendRequest();
    h.advance(60000);
    ASSERT_EQ(sent(), 3u);
    ASSERT_EQ(errors.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(errors[i].description, "IOError: HTTP 500");
        EXPECT_EQ(errors[i].status, 500);
        EXPECT_EQ(errors[i].retry, i);
    }
    EXPECT_TRUE(api->isFinished());
    EXPECT_FALSE(api->isRetryWaiting());
}

TEST_F(ApiHelperTest, ATimeOutReportsMinusOneAndRetriesAfterTheDelay) {
    // Time-out and retry delay are both 10 s. The error is due at 10 s, and the second attempt
    // falls between 19.9 s and 20.1 s.
    api->setUrl("https://h.test/p.php", true, 10, 10);
    api->sendRequest();
    h.advance(10000);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].description, "Timeout.");
    EXPECT_EQ(errors[0].status, -1);
    EXPECT_EQ(errors[0].retry, 0);
    ASSERT_FALSE(http->requests().empty());
    EXPECT_EQ(http->requests()[0].state, RecordingHttpClient::State::Aborted) << "the late reply can never arrive";
    h.advance(9900);
    EXPECT_EQ(sent(), 1u);
    h.advance(200);
    EXPECT_EQ(sent(), 2u);
    EXPECT_TRUE(h.log().find("retryHandler() @ Retrying... (1)") >= 0);
    http->answer(HttpResult::reply(200, "ok"));
    h.step();
    EXPECT_EQ(successes, std::vector<std::string>{"ok"});
    // A success sets the count back to 0, so a later failure starts counting afresh.
    EXPECT_EQ(api->retryCount(), 0);
}

TEST_F(ApiHelperTest, SendRequestWhileARetryWaitsStartsAtOnceWithCountZero) {
    api->setUrl("https://h.test/p.php", true, 10, 10);
    api->sendRequest();
    http->answer(HttpResult::failure(HttpOutcome::IoError, "refused"));
    h.step();
    ASSERT_TRUE(api->isRetryWaiting());
    EXPECT_EQ(api->retryCount(), 1);
    // A direct send replaces the waiting retry instead of joining it. The count falls from 1 to 0,
    // and the old delay must not open a third request.
    api->sendRequest();
    EXPECT_EQ(sent(), 2u);
    EXPECT_EQ(api->retryCount(), 0);
    EXPECT_FALSE(api->isRetryWaiting());
    h.advance(9000);
    EXPECT_EQ(sent(), 2u) << "the cancelled retry never runs";
}

TEST_F(ApiHelperTest, RetryRequestFromTheSuccessHandlerTriesOnceMoreAfterTheDelay) {
    api->successHandler = [this](const std::string& body) {
        successes.push_back(body);
        // Only the first body asks for another try; without this condition each success would
        // start a further request. The 3 s delay applies here just as it does after an error.
        if (successes.size() == 1) api->retryRequest();
    };
    api->setUrl("https://h.test/p.php", true, 10, 3);
    api->sendRequest();
    http->answer(HttpResult::reply(200, "garbled"));
    h.step();
    h.advance(2900);
    EXPECT_EQ(sent(), 1u);
    h.advance(200);
    ASSERT_EQ(sent(), 2u);
    http->answer(HttpResult::failure(HttpOutcome::SecurityError, "bad certificate"));
    h.step();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].description, "SecurityError: bad certificate");
    EXPECT_TRUE(api->isRetryWaiting()) << "retried as usual";
}

TEST_F(ApiHelperTest, NoUrlLogsAndSendsNothing) {
    api->sendRequest();
    EXPECT_EQ(sent(), 0u);
    EXPECT_TRUE(h.log().find("sendRequest() @ URL が指定されていません。") >= 0);
}

// A NUL would cut the address where the connection reads it: such a URL is not taken at all.
TEST_F(ApiHelperTest, AUrlWithAControlCharacterIsNotTaken) {
    // The explicit length of 40 keeps the NUL and the text behind it in the string. Built from the
    // bare literal, the string would end at the NUL and the check would see an ordinary address.
    api->setUrl(std::string("https://127.0.0.1/api_v1/x.php\0.evil.net", 40));
    EXPECT_TRUE(api->url().empty());
    api->sendRequest();
    EXPECT_EQ(sent(), 0u);
    EXPECT_GE(h.log().find("setUrl() @ 制御文字を含む URL は使えません。"), 0);
}

TEST_F(ApiHelperTest, AHelperReleasedInsideItsHandlerFinishesThatHandlerFirst) {
    bool after = false;
    api->successHandler = [this, &after](const std::string&) {
        api->dispose();
        // This drops the fixture's share while the handler is still running, so something else has
        // to hold the helper until the call returns. The weak pointer, taken before the answer,
        // shows that nothing holds it afterwards.
        api.reset();  // the owner lets go from inside
        after = true;
    };
    api->setUrl("https://h.test/p.php");
    api->sendRequest();
    std::weak_ptr<ApiHelper> weak = api;
    http->answer(HttpResult::reply(200, "1"));
    h.step();
    EXPECT_TRUE(after);
    EXPECT_TRUE(weak.expired());
    h.advance(30000);
    EXPECT_EQ(sent(), 1u);
}

}  // namespace
}  // namespace mofu
