/*
 * Checks how form requests are addressed and sent, and how each outcome reaches the callback as a
 * record of text fields. Most tests use a recording client: a test starts a request, hands in a
 * reply, and pumps the runtime, which is when the callback runs. Timeouts are driven by advancing
 * the runtime's clock, so they cost no real time. The remaining tests send the same requests
 * through curl to a local HTTPS server, where pumping has to wait on real network activity.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/UrlCoding.h"
#include "platform/desktop/CurlHttpClient.h"
#include "platform/headless/RecordingHttpClient.h"
#include "runtime/Runtime.h"
#include "savedata/MyHTTP.h"
#include "support/LoopbackServer.h"
#include "savedata/Pump.h"

namespace mofu::test {
namespace {

using Record = MyHTTP::Record;

// The client is shared between the fixture and the MyHTTP object, so a test can inspect requests
// and supply replies while the object under test uses it.
struct MyHTTPFixture : ::testing::Test {
    rt::Runtime runtime;
    std::shared_ptr<plat::RecordingHttpClient> client = std::make_shared<plat::RecordingHttpClient>();
    MyHTTP http{"game.example:8443", client};
    std::vector<Record> records;

    // The random source is global; without the reset a test's fixed source would leak into the
    // next one.
    void TearDown() override { Random::reset(); }
    MyHTTP::Callback keep() {
        return [this](const Record& r) { records.push_back(r); };
    }
    // Handing in the result does not run the callback by itself; the pump delivers it. The
    // assertion fails if no request is waiting for an answer.
    void answer(plat::HttpResult result) {
        ASSERT_TRUE(client->answer(std::move(result)));
        runtime.pump();
    }
};

TEST_F(MyHTTPFixture, ReplyBodiesBecomeRecords) {
    struct Case {
        const char* body;
        Record want;
    };
    // Each record starts from as_stat "1" and http_stat "complete", and fields in the body replace
    // these. A blank body adds nothing. Of a repeated name the first value counts, so "a=1&a=2"
    // gives "1". A name without "=" gets an empty value, "+" becomes a space, and the malformed
    // escape "%ZZ" stays as written.
    const Case cases[] = {
        {"", {{"as_stat", "1"}, {"http_stat", "complete"}}},
        {"  \r\n\t \n", {{"as_stat", "1"}, {"http_stat", "complete"}}},
        {"res_stat=ok", {{"as_stat", "1"}, {"http_stat", "complete"}, {"res_stat", "ok"}}},
        {"\nres_stat=ok&savekey=AB+CD%2Fx&rand_id=12\n",
         {{"as_stat", "1"}, {"http_stat", "complete"}, {"res_stat", "ok"}, {"savekey", "AB CD/x"}, {"rand_id", "12"}}},
        {"as_stat=5&http_stat=odd", {{"as_stat", "5"}, {"http_stat", "odd"}}},
        {"a=1&a=2&flag", {{"as_stat", "1"}, {"http_stat", "complete"}, {"a", "1"}, {"flag", ""}}},
        {"k=%E3%83%A2%ZZ", {{"as_stat", "1"}, {"http_stat", "complete"}, {"k", "モ%ZZ"}}},
    };
    for (const auto& c : cases) {
        records.clear();
        ASSERT_TRUE(http._request("p.php", {}, keep()));
        answer(plat::HttpResult::reply(200, c.body));
        ASSERT_EQ(records.size(), 1u) << c.body;
        EXPECT_EQ(records[0], c.want) << c.body;
    }
    EXPECT_EQ(MyHTTP::asStat({{"as_stat", "5"}}), 5);
    // The entire text has to be a number: "5x" gives 0, not 5.
    EXPECT_EQ(MyHTTP::asStat({{"as_stat", "5x"}}), 0);
}

TEST_F(MyHTTPFixture, FailuresOfEveryKindAreStatusNine) {
    // The first case carries a body that would parse well, but with status 500 its fields must not
    // reach the record.
    const plat::HttpResult failures[] = {
        plat::HttpResult::reply(500, "res_stat=ok"),
        plat::HttpResult::reply(404, ""),
        plat::HttpResult::failure(plat::HttpOutcome::IoError, "connection refused"),
        plat::HttpResult::failure(plat::HttpOutcome::SecurityError, "certificate"),
    };
    for (const auto& f : failures) {
        records.clear();
        ASSERT_TRUE(http._request("p.php", {}, keep()));
        answer(f);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0], (Record{{"as_stat", "9"}, {"http_stat", "error"}})) << f.description();
    }
    // A timeout reported by the client is kept apart from the other failures: 8 instead of 9.
    records.clear();
    ASSERT_TRUE(http._request("p.php", {}, keep()));
    answer(plat::HttpResult::failure(plat::HttpOutcome::Timeout, ""));
    EXPECT_EQ(records.at(0), (Record{{"as_stat", "8"}, {"http_stat", "timeout"}}));
}

TEST_F(MyHTTPFixture, AddressFieldsAndBody) {
    // The two fixed sources mark the ends of the xram range: 0.0 gives 1 and 0.9999999, further
    // down, gives 10000.
    Random::setSource([] { return 0.0; });
    ASSERT_TRUE(http._request("ikou_ver2/save_can.php?", {{"savekey", "A B&C"}, {"app_id", "252"}}, keep()));
    // This refers into the client's own list of requests, so it is read only before the next
    // request is added.
    const auto& req = client->requests().at(0).request;
    const std::string epoch = std::to_string(static_cast<long long>(runtime.epochMs()));
    // The path already ends in "?" and the request adds its own, so two appear in a row. The
    // loopback test further down sees the second one as the start of the query.
    EXPECT_EQ(req.url, "https://game.example:8443/ikou_ver2/save_can.php??xram=1&xtime=" + epoch);
    EXPECT_EQ(http.url, req.url);
    EXPECT_EQ(req.method, plat::HttpMethod::Post);
    EXPECT_EQ(req.contentType, "application/x-www-form-urlencoded");
    // Decoding first makes the comparison about fields and their order, not about how a space or
    // "&" was escaped.
    EXPECT_EQ(UrlCoding::formDecode(req.body), (FormFields{{"savekey", "A B&C"}, {"app_id", "252"}}));
    answer(plat::HttpResult::reply(200, ""));

    Random::setSource([] { return 0.9999999; });
    ASSERT_TRUE(http._request("ikou_ver2/save_get.php", {}, keep()));
    EXPECT_EQ(client->requests().at(1).request.url.find("https://game.example:8443/ikou_ver2/save_get.php?xram=10000&"), 0u);
    answer(plat::HttpResult::reply(200, ""));

    // The slash after the directory is supplied by rootDir's user-facing result, and an empty
    // directory must not produce a double slash.
    http.rootDir("v2");
    EXPECT_EQ(http.getRootURL(), "https://game.example:8443/v2/");
    ASSERT_TRUE(http._request_get("q.php", {{"a", "1"}}, keep()));
    EXPECT_EQ(client->requests().at(2).request.method, plat::HttpMethod::Get);
    // For GET the fields travel in the address, ahead of xram, instead of in a body.
    EXPECT_EQ(client->requests().at(2).request.url.find("https://game.example:8443/v2/q.php?a=1&xram="), 0u);
    http.rootDir("");
    EXPECT_EQ(http.getRootURL(), "https://game.example:8443/");
}

TEST_F(MyHTTPFixture, OneRequestAtATime) {
    ASSERT_TRUE(http._request("a.php", {}, keep()));
    EXPECT_TRUE(http.is_setuzokuchu());
    int second = 0;
    // A request made while another is running is refused with false, and its callback is dropped,
    // not queued.
    EXPECT_FALSE(http._request("b.php", {}, [&](const Record&) { ++second; }));
    EXPECT_EQ(client->requests().size(), 1u);
    answer(plat::HttpResult::reply(200, "x=1"));
    // Moves well past the 5000 ms limit to show that the finished request leaves no timer that
    // would report a second outcome.
    runtime.advance(10000);
    EXPECT_EQ(records.size(), 1u);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(http.is_setuzokuchu());
}

TEST_F(MyHTTPFixture, TimeOutAbandonsTheRequestAndEachChainedRequestGetsItsOwnWindow) {
    ASSERT_TRUE(http._request("a.php", {}, [&](const Record& r) {
        records.push_back(r);
        // The busy flag is clear inside the callback, so the next request can start from here.
        EXPECT_TRUE(http._request("b.php", {}, keep()));
    }));
    // The game clock alone times it: no wall-clock limit that a loaded machine could reach first.
    EXPECT_EQ(client->requests().at(0).request.timeout.count(), 0);
    // The limit is 5000 ms: nothing may happen at 4999, and one more millisecond ends the request.
    runtime.advance(4999);
    EXPECT_TRUE(records.empty());
    runtime.advance(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (Record{{"as_stat", "8"}, {"http_stat", "timeout"}}));
    EXPECT_EQ(client->requests().at(0).state, plat::RecordingHttpClient::State::Aborted);

    // A late reply of the abandoned request reaches nothing.
    EXPECT_FALSE(client->answer(0, plat::HttpResult::reply(200, "late=1")));
    // The second request began at 5000 and may run until 10000, so at 9999 it must still be open.
    // A window shared with the first request would have closed it already.
    runtime.advance(4999);
    EXPECT_EQ(records.size(), 1u);
    answer(plat::HttpResult::reply(200, "b=1"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].at("b"), "1");
    runtime.advance(10000);
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(MyHTTPFixture, DestroyedClientIsNeverCalledBack) {
    int calls = 0;
    {
        // The inner scope destroys the object while its request is open. Afterwards both ways to
        // the callback are tried: a reply, and a clock advance beyond the limit.
        MyHTTP shortLived("h", client);
        ASSERT_TRUE(shortLived._request("a.php", {}, [&](const Record&) { ++calls; }));
    }
    client->answer(plat::HttpResult::reply(200, ""));
    runtime.pump();
    runtime.advance(6000);
    EXPECT_EQ(calls, 0);
}

// ---- the real client against the loopback HTTPS server

struct MyHTTPOverHttps : ::testing::Test {
    rt::Runtime runtime;
    LoopbackServer server{LoopbackServer::Scheme::Https};
    std::shared_ptr<plat::CurlHttpClient> curl = trustingClient(server);
    MyHTTP http{server.host(), curl};
    std::optional<Record> record;

    // Returns false when the request is refused or when no record arrives within pumpUntil's
    // real-time limit.
    bool run() {
        record.reset();
        if (!http._request("ikou_ver2/save_can.php?", {{"savekey", "ABCDEFGH"}}, [this](const Record& r) { record = r; }))
            return false;
        return pumpUntil(runtime, *curl, [this] { return record.has_value(); });
    }
};

TEST_F(MyHTTPOverHttps, RepliesArriveThroughTheRuntimeLoop) {
    server.answer("/ikou_ver2/save_can.php", LoopbackReply::text("res_stat=ok\n"));
    ASSERT_TRUE(run());
    EXPECT_EQ(record->at("res_stat"), "ok");
    const auto req = server.requests().at(0);
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.rawQuery.rfind("?xram=", 0), 0u) << req.target;
    EXPECT_EQ(req.formValue("savekey"), "ABCDEFGH");
}

TEST_F(MyHTTPOverHttps, BrokenRepliesAndUntrustedCertificatesFail) {
    // Covers bytes that are no HTTP reply, a connection closed without one, and a proper reply
    // with an error status; the caller sees 9 for each.
    const LoopbackReply replies[] = {LoopbackReply::garbage(), LoopbackReply::closeConnection(),
                                     LoopbackReply::text("res_stat=ok", 500)};
    for (const auto& reply : replies) {
        server.answerNext(reply);
        ASSERT_TRUE(run());
        EXPECT_EQ(MyHTTP::asStat(*record), 9);
    }

    // The same server through a client that does not trust its certificate.
    auto strict = std::make_shared<plat::CurlHttpClient>();
    MyHTTP untrusting(server.host(), strict);
    server.clearRequests();
    record.reset();
    ASSERT_TRUE(untrusting._request("x.php", {}, [this](const Record& r) { record = r; }));
    ASSERT_TRUE(pumpUntil(runtime, *strict, [this] { return record.has_value(); }));
    EXPECT_EQ(MyHTTP::asStat(*record), 9);
}

TEST_F(MyHTTPOverHttps, SlowServerTimesOutOnTheGameClock) {
    // The server holds its reply for three real seconds, so the transfer is still open when the
    // game clock jumps ahead.
    server.answerNext(LoopbackReply::text("res_stat=ok").after(std::chrono::seconds(3)));
    ASSERT_TRUE(http._request("a.php", {}, [this](const Record& r) { record = r; }));
    // Waits until the server has seen the request; otherwise the timeout could strike before
    // anything was sent, and an open transfer would not be tested.
    ASSERT_TRUE(pumpUntil(runtime, *curl, [this] { return server.requestCount() >= 1; }));
    runtime.advance(MyHTTP::TIMEOUT_MS);
    ASSERT_TRUE(record);
    EXPECT_EQ(MyHTTP::asStat(*record), 8);
    EXPECT_EQ(curl->pendingCount(), 0u) << "the abandoned transfer is closed";
}

}  // namespace
}  // namespace mofu::test

namespace mofu::test {
namespace {

TEST_F(MyHTTPOverHttps, RedirectToPlainHttpIsNotFollowed) {
    LoopbackServer plain(LoopbackServer::Scheme::Http);
    // Status 307 tells a client to repeat the same method and body at the new address, so
    // following it would send the POST form unencrypted. The redirect itself must count as a
    // failure.
    LoopbackReply redirect = LoopbackReply::text("", 307);
    redirect.headers.emplace_back("Location", plain.url("/ikou_ver2/save_can.php"));
    server.answerNext(redirect);
    ASSERT_TRUE(run());
    EXPECT_EQ(MyHTTP::asStat(*record), 9);
    EXPECT_EQ(plain.requestCount(), 0u) << "the form went out in clear";
}

}  // namespace
}  // namespace mofu::test
