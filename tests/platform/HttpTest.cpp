/*
 * Checks the HTTP client against loopback servers, over http and https, together with its address
 * checks, its unpacker and the recording client used without a network. A request goes out through
 * send(), which returns a handle; the outcome reaches the callback later, from inside poll(). The
 * handle must be kept until then, because aborting or dropping it cancels the callback.
 * pollUntil() and fetch() wrap this cycle for most tests. Look-ups that take long run in a
 * separate probe program whose figures are checked here.
 */
#include <gtest/gtest.h>

#include <thread>

#include "kilnkit/utility/UrlCoding.h"
#include "platform/desktop/CurlHttpClient.h"
#include "platform/desktop/ReplyUnpacker.h"
#include "platform/headless/RecordingHttpClient.h"
#include "support/HostileReplies.h"
#include "support/LateLookup.h"
#include "support/LoopbackServer.h"

namespace mofu::test {
// GoogleTest finds this through the namespace of its argument, so it has to stand in mofu::test
// beside LoopbackServer. It makes failures show the scheme by name.
inline void PrintTo(LoopbackServer::Scheme s, std::ostream* os) { *os << (s == LoopbackServer::Scheme::Http ? "http" : "https"); }
}  // namespace mofu::test

namespace plat {
namespace {

using namespace std::chrono_literals;
using mofu::test::LoopbackReply;
using mofu::test::LoopbackServer;
using Scheme = LoopbackServer::Scheme;

// Polls the way the frame loop does until the condition holds or the time is up.
bool pollUntil(CurlHttpClient& client, const std::function<bool()>& done, std::chrono::milliseconds upTo = 10s) {
    // A steady clock, so a change of the system time can't shorten or stretch the limit.
    const auto end = std::chrono::steady_clock::now() + upTo;
    // The condition is asked before the clock and before any poll, so one that already holds
    // returns true at once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Sleeps until there is network activity or 10 ms have passed, which keeps the loop from
        // spinning.
        client.waitForActivity(10ms);
        client.poll();
    }
    return true;
}

std::unique_ptr<CurlHttpClient> clientFor(const LoopbackServer& server) {
    CurlHttpClient::Options o;
    // Makes the client accept the server's own certificate. Without it an https request ends as a
    // SecurityError, as a later test shows.
    o.caFile = server.caFile().string();
    return std::make_unique<CurlHttpClient>(o);
}

// One request to completion.
HttpResult fetch(CurlHttpClient& client, HttpRequest request) {
    std::optional<HttpResult> result;
    // The handle must stay in scope until the result arrives; letting it go would abort the
    // request. The callback writes to a local, which lives long enough because the loop below runs
    // in this same function.
    HttpCall call = client.send(std::move(request), [&](const HttpResult& r) { result = r; });
    EXPECT_FALSE(result) << "delivered from inside send()";
    EXPECT_TRUE(pollUntil(client, [&] { return result.has_value(); })) << "no outcome";
    // After a time-out the caller still gets a result it can read, so the test fails on its checks
    // and does not read an empty optional.
    return result.value_or(HttpResult::failure(HttpOutcome::IoError, "test: no outcome"));
}

// Gives each test its own server and a client that accepts it. The client is built from the
// server, so the server must be declared first; it is then also destroyed last.
class HttpOverScheme : public ::testing::TestWithParam<Scheme> {
protected:
    LoopbackServer server{GetParam()};
    std::unique_ptr<CurlHttpClient> client = clientFor(server);
};

// Runs the TEST_P cases once for each scheme, with the scheme in the test's name.
INSTANTIATE_TEST_SUITE_P(Loopback, HttpOverScheme, ::testing::Values(Scheme::Http, Scheme::Https),
                         [](const auto& info) { return info.param == Scheme::Http ? "Http" : "Https"; });

TEST_P(HttpOverScheme, GetDeliversStatusAndBodyFromPollOnly) {
    server.answer("/api_v1/get_max.php", LoopbackReply::text("max_re_and=リワード&max_in_and=x"));
    std::optional<HttpResult> result;
    // Records the thread of the callback, since callers rely on being called on the thread that
    // polls.
    std::thread::id calledOn;
    HttpCall call = client->send(HttpRequest::get(server.url("/api_v1/get_max.php?app_id=252&rnd=7&a=%E3%83%A2")),
                                 [&](const HttpResult& r) {
                                     result = r;
                                     calledOn = std::this_thread::get_id();
                                 });
    EXPECT_TRUE(call.pending());
    // The request counts as pending until its callback has run, and 0 is expected afterwards.
    EXPECT_EQ(client->pendingCount(), 1u);
    EXPECT_FALSE(result) << "delivered from inside send()";

    ASSERT_TRUE(pollUntil(*client, [&] { return result.has_value(); }));
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(result->ok()) << result->description();
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "max_re_and=リワード&max_in_and=x");
    EXPECT_EQ(result->description(), "");
    EXPECT_FALSE(call.pending());
    EXPECT_EQ(client->pendingCount(), 0u);

    const auto req = server.requests().at(0);
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.path, "/api_v1/get_max.php");
    // The query must travel byte for byte as given; the decoded pairs below show that the server
    // read the escape as one character.
    EXPECT_EQ(req.rawQuery, "app_id=252&rnd=7&a=%E3%83%A2");
    EXPECT_EQ(req.query, (mofu::test::Pairs{{"app_id", "252"}, {"rnd", "7"}, {"a", "モ"}}));
}

TEST_P(HttpOverScheme, FormPostCarriesTheFieldsExactly) {
    server.answer("/ikou_ver2/save_json.php", LoopbackReply::text("res_stat=ok&savekey=AB12CD34"));
    // The values hold "+", "/", "=", "&", a space and non-ASCII names, the characters a wrong
    // encoding would lose or split.
    const mofu::FormFields fields = {
        {"jsonStr", "U1FMaXRlIGZvcm1hdCAz+/="}, {"savekey", ""}, {"rand_id", "12&34=5"}, {"名前", "モフ ランド"}};
    // The first "?" starts the query and the second is its first character, so neither may be
    // tidied away.
    const HttpResult r = fetch(*client, HttpRequest::postForm(server.url("/ikou_ver2/save_json.php??xram=9&xtime=1"),
                                                             mofu::UrlCoding::formEncode(fields)));
    EXPECT_TRUE(r.ok()) << r.description();
    EXPECT_EQ(r.body, "res_stat=ok&savekey=AB12CD34");

    const auto req = server.requests().at(0);
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(req.form, fields);
    EXPECT_EQ(req.path, "/ikou_ver2/save_json.php");
    EXPECT_EQ(req.rawQuery, "?xram=9&xtime=1");  // the transfer paths end in "?" themselves
}

// The parameters stay in the address, and the request is still a POST although it has no body.
TEST_P(HttpOverScheme, PostWithQueryParametersAndAnEmptyBody) {
    const HttpResult r =
        fetch(*client, HttpRequest::postEmpty(server.url("/api/v1/firebase_token?app_id=252&os=other&token=t0k&rnd=3")));
    EXPECT_TRUE(r.ok()) << r.description();
    const auto req = server.requests().at(0);
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.body, "");
    EXPECT_EQ(req.rawQuery, "app_id=252&os=other&token=t0k&rnd=3");
}

TEST_P(HttpOverScheme, ErrorStatusIsAnInputOutputErrorThatKeepsStatusAndBody) {
    // An error status is a failure to the caller, yet the server's text may explain it, so both
    // are kept in the result.
    for (int status : {500, 404}) {
        server.answerNext(LoopbackReply::text("oops", status));
        const HttpResult r = fetch(*client, HttpRequest::get(server.url("/x")));
        EXPECT_EQ(r.outcome, HttpOutcome::IoError);
        EXPECT_EQ(r.description(), "IOError: HTTP " + std::to_string(status));
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.body, "oops");
    }
}

TEST_P(HttpOverScheme, TimeOutIsItsOwnOutcome) {
    // The reply would take 3 s and the request allows 200 ms. Ending in under 2 s shows that the
    // limit ended it and not the reply.
    server.answerNext(LoopbackReply::text("late").after(3s));
    const auto started = std::chrono::steady_clock::now();
    const HttpResult r = fetch(*client, HttpRequest::get(server.url("/slow"), 200ms));
    EXPECT_EQ(r.outcome, HttpOutcome::Timeout);
    EXPECT_EQ(r.description(), "Timeout.");
    // No status line arrived, so the status is -1 and can't be mistaken for one a server sent.
    EXPECT_EQ(r.status, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST_P(HttpOverScheme, ClosedConnectionAndGarbageAreInputOutputErrors) {
    for (const LoopbackReply& reply : {LoopbackReply::closeConnection(), LoopbackReply::garbage()}) {
        server.answerNext(reply);
        const HttpResult r = fetch(*client, HttpRequest::get(server.url("/broken")));
        EXPECT_EQ(r.outcome, HttpOutcome::IoError) << r.description();
        // rfind() with position 0 can match only at the start, so this asks whether the text
        // begins with the prefix.
        EXPECT_EQ(r.description().rfind("IOError: ", 0), 0u) << r.description();
        EXPECT_GT(r.errorText.size(), 0u);
    }
    // The client recovers on a fresh connection.
    EXPECT_TRUE(fetch(*client, HttpRequest::get(server.url("/fine"))).ok());
}

TEST_P(HttpOverScheme, AbortedAndDroppedCallsNeverCallBack) {
    // The delay leaves time to abort two requests after they have reached the server and before
    // any reply is due.
    server.answerOthers(LoopbackReply::text("late").after(800ms));
    int called = 0;
    HttpCall aborted = client->send(HttpRequest::get(server.url("/a")), [&](const HttpResult&) { ++called; });
    std::optional<HttpCall> dropped = client->send(HttpRequest::get(server.url("/b")), [&](const HttpResult&) { ++called; });
    std::optional<HttpResult> control;
    HttpCall kept = client->send(HttpRequest::get(server.url("/c")), [&](const HttpResult& r) { control = r; });
    // Waits until the server has seen the three requests, so the abort meets transfers that are
    // really under way.
    ASSERT_TRUE(pollUntil(*client, [&] { return server.requestCount() == 3; }));
    aborted.abort();
    dropped.reset();  // the owner went away
    EXPECT_FALSE(aborted.pending());
    EXPECT_EQ(client->pendingCount(), 1u);
    // The kept request has the same delay as the others, so its arrival shows that their replies
    // were due as well.
    ASSERT_TRUE(pollUntil(*client, [&] { return control.has_value(); }));
    // One more pause and poll give a late callback its chance before the count is checked.
    std::this_thread::sleep_for(100ms);
    client->poll();
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(control->ok());
}

TEST_P(HttpOverScheme, ACallbackMaySendTheNextRequestAndDropTheClient) {
    std::vector<std::string> bodies;
    // Both handles live outside the callbacks. A handle local to the first callback would be
    // dropped on its return and would cancel the second request.
    HttpCall first, second;
    server.answer("/1", LoopbackReply::text("one"));
    server.answer("/2", LoopbackReply::text("two"));
    first = client->send(HttpRequest::get(server.url("/1")), [&](const HttpResult& r) {
        bodies.push_back(r.body);
        second = client->send(HttpRequest::get(server.url("/2")), [&](const HttpResult& r2) {
            bodies.push_back(r2.body);
            // This destroys the client while its poll() is still on the stack, so poll() must not
            // touch the client once this callback has returned.
            client.reset();  // the owner of the client goes away inside its own callback
        });
    });
    const auto end = std::chrono::steady_clock::now() + 10s;
    // pollUntil() can't be used here: it holds a reference to the client, which would dangle after
    // the reset. This loop looks at the pointer before each turn.
    while (client && std::chrono::steady_clock::now() < end) {
        client->waitForActivity(10ms);
        client->poll();
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"one", "two"}));
    // The handle outlives its client and must still answer.
    EXPECT_FALSE(second.pending());
}

TEST(HttpClient, UntrustedCertificatesAreRefusedAsSecurityErrors) {
    LoopbackServer server(Scheme::Https);
    LoopbackServer stranger(Scheme::Https);
    // Tried with no authority file named, then with the file of another server. Neither vouches
    // for this server's certificate.
    for (const std::string& ca : {std::string(), stranger.caFile().string()}) {
        CurlHttpClient::Options options;
        options.caFile = ca;
        CurlHttpClient client(options);
        const HttpResult r = fetch(client, HttpRequest::get(server.url("/secret")));
        EXPECT_EQ(r.outcome, HttpOutcome::SecurityError) << r.description();
        EXPECT_EQ(r.description().rfind("SecurityError: ", 0), 0u) << r.description();
    }
    // The handshake fails first, so the request itself never reaches the server.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(HttpClient, UnreachableServerAndOversizedReplyAreInputOutputErrors) {
    std::string refusedUrl;
    {
        // The server is gone at the end of this block, which leaves an address where nobody is
        // expected to listen.
        LoopbackServer gone;
        refusedUrl = gone.url("/nobody");
    }
    CurlHttpClient client;
    EXPECT_EQ(fetch(client, HttpRequest::get(refusedUrl)).outcome, HttpOutcome::IoError);
    // A scheme that is not web, an unclosed bracket and an empty address come back as ordinary
    // results, so callers need no separate path for a bad address.
    for (const char* url : {"ftp://127.0.0.1/file", "http://[::1", ""})
        EXPECT_EQ(fetch(client, HttpRequest::get(url)).outcome, HttpOutcome::IoError) << url;

    LoopbackServer server;
    server.answerOthers(LoopbackReply::text(std::string(5000, 'x')));
    CurlHttpClient::Options limited;
    // The reply has 5000 bytes, five times the cap.
    limited.maxReplyBytes = 1000;
    CurlHttpClient small(limited);
    const HttpResult r = fetch(small, HttpRequest::get(server.url("/big")));
    EXPECT_EQ(r.outcome, HttpOutcome::IoError);
    EXPECT_EQ(r.description(), "IOError: reply larger than 1000 bytes");
}

// Every host name takes 8 s to look up: no frame waits on it, whether the request is slow, aborted,
// replaced, timed out by curl, or still looking up when the client (the window) closes.
TEST(LateLookup, NoFrameAndNoCloseWaitsOnASlowLookUp) {
    // The look-ups take 8 s, so a frame that waited on one would miss the 1 s limit below by far.
    const auto run = mofu::test::runLateLookupProbe("frames", 8000);
    ASSERT_EQ(run.exitStatus, 0);
    for (const char* figure : {"idle", "slow", "aborted", "replaced", "timedout", "close"}) {
        ASSERT_GE(run.ms(figure), 0) << figure;
        EXPECT_LT(run.ms(figure), 1000) << figure << ": a frame waited on the look-up";
    }
    EXPECT_EQ(run.figures.at("timeout_outcome"), "Timeout.");
    // Under the 8 s of a single look-up, so ending the program did not wait for one either.
    EXPECT_LT(run.wallMs, 5000) << "the program ended only after the look-ups";
    // Guards the test itself: if no name had reached the slow resolver, the short times would
    // prove nothing.
    EXPECT_FALSE(run.lookedUp.empty()) << "the names went to the late resolver";
}

// A redirect is judged before its host is looked up: reserved names (a trailing dot included) fail
// at once, and only the allowed host reaches the resolver.
TEST(LateLookup, RedirectsToReservedHostsFailWithoutALookUp) {
    // Look-ups are short here, as this run is about which names are asked for and not about
    // waiting.
    const auto run = mofu::test::runLateLookupProbe("redirects", 50);
    ASSERT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.figures.at("reserved").rfind("IOError: host not configured (redirect)", 0), 0u) << run.figures.at("reserved");
    EXPECT_EQ(run.figures.at("trailingdot").rfind("IOError: host not configured (redirect)", 0), 0u) << run.figures.at("trailingdot");
    EXPECT_EQ(run.figures.at("fine").rfind("arrived http://fine.mofu-lookup.net:", 0), 0u) << run.figures.at("fine");
    // The exact list matters: a reserved host that was looked up before being refused would appear
    // in it.
    EXPECT_EQ(run.lookedUp, (std::vector<std::string>{"fine.mofu-lookup.net"}));
}

TEST_P(HttpOverScheme, RedirectsAreFollowedAndTheReplySaysWhereItCameFrom) {
    LoopbackReply moved = LoopbackReply::text("", 302);
    // A relative target is resolved against the address that sent it, so "v3/" under /prof/ leads
    // to /prof/v3/.
    moved.headers = {{"Location", "v3/"}};
    server.answer("/prof/", moved);
    server.answer("/prof/v3/", LoopbackReply::text("page"));
    const HttpResult r = fetch(*client, HttpRequest::get(server.url("/prof/")));
    EXPECT_EQ(r.body, "page");
    // The result names the final address, not the one requested, so a page's own relative links
    // can be resolved.
    EXPECT_EQ(r.url, server.url("/prof/v3/"));

    LoopbackReply seeOther = LoopbackReply::text("", 303);
    seeOther.headers = {{"Location", "/done"}};
    server.answer("/form", seeOther);
    // Clears the log so that the form request and its follow-up are entries 0 and 1.
    server.clearRequests();
    EXPECT_TRUE(fetch(*client, HttpRequest::postForm(server.url("/form"), "a=1")).ok());
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].method, "GET") << "a 303 goes on as a GET";

    LoopbackReply loop = LoopbackReply::text("", 302);
    // The address points to itself, so nothing but the limit on redirects can end this request.
    loop.headers = {{"Location", "/loop"}};
    server.answer("/loop", loop);
    EXPECT_EQ(fetch(*client, HttpRequest::get(server.url("/loop"))).description(), "IOError: too many redirects (redirect)");
}

// Five redirects are followed; the sixth is refused before its address is asked for.
TEST(HttpClient, AtMostFiveRedirectsAreFollowed) {
    LoopbackServer server;
    CurlHttpClient client;
    // Builds the chain /hop0 to /hop1 and so on up to /hop5 to /hop6.
    for (int hops = 1; hops <= 6; ++hops) {
        LoopbackReply moved = LoopbackReply::text("", 302);
        moved.headers = {{"Location", "/hop" + std::to_string(hops)}};
        server.answer("/hop" + std::to_string(hops - 1), moved);
    }
    server.answer("/hop6", LoopbackReply::text("six away"));
    // Replaces the redirect at /hop5 by a page, which leaves exactly five redirects. Further down
    // it is put back to make the sixth.
    server.answer("/hop5", LoopbackReply::text("five away"));
    const HttpResult five = fetch(client, HttpRequest::get(server.url("/hop0")));
    EXPECT_EQ(five.body, "five away") << five.description();
    EXPECT_EQ(five.url, server.url("/hop5"));

    LoopbackReply moved = LoopbackReply::text("", 302);
    moved.headers = {{"Location", "/hop6"}};
    server.answer("/hop5", moved);
    server.clearRequests();
    EXPECT_EQ(fetch(client, HttpRequest::get(server.url("/hop0"))).description(), "IOError: too many redirects (redirect)");
    // The six requests are /hop0 to /hop5. /hop6 must not be among them, as the limit is checked
    // before the next address is asked for.
    EXPECT_EQ(server.requestCount(), 6u);
    for (const auto& r : server.requests()) EXPECT_NE(r.path, "/hop6");
}

TEST(HttpClient, ASecureRequestIsNeverRedirectedIntoClearText) {
    LoopbackServer secure(Scheme::Https), clear;
    // A 307 repeats the POST with its body, so following it would send the form fields
    // unencrypted.
    LoopbackReply down = LoopbackReply::text("", 307);
    down.headers = {{"Location", clear.url("/x")}};
    secure.answer("/up", down);
    auto client = clientFor(secure);
    EXPECT_EQ(fetch(*client, HttpRequest::postForm(secure.url("/up"), "secret=1")).description(),
              "IOError: redirect from https to http (redirect)");
    // The refusal has to come before any contact, so the http server must have seen nothing.
    EXPECT_EQ(clear.requestCount(), 0u);
}

// A NUL or other control character would let a check read one host while curl, given c_str(), goes
// to another: such addresses are refused before any connection, as a redirect to one is.
TEST(HttpClient, AddressesWithControlCharactersAreRefusedBeforeAnyConnection) {
    LoopbackServer server;
    CurlHttpClient client;
    const std::string base = server.url("/a");
    // The first string states its length of 14; built from the literal alone it would end at the
    // NUL and leave a harmless address.
    for (const std::string& url : {base + std::string("\0.adhost.net/p", 14), base + "\r\nX: 1", base + " b", base + "\x7f"})
        EXPECT_EQ(fetch(client, HttpRequest::get(url)).description(), "IOError: malformed address") << url;
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(CleanWebUrl, OnlyAddressesEveryReaderReadsAlike) {
    // An upper-case scheme, a user part, a port and a bracketed IPv6 address are accepted. Refused
    // are control characters, blanks, a backslash, a percent sign in the host, a port that is not
    // a number, an open bracket, an empty host and other schemes. Some readers take a backslash
    // for a slash, so they would see a different host than others.
    const std::pair<std::string, bool> cases[] = {
        {"https://ads.adhost.net/p?q=1#f", true},
        {"HTTP://User@Host-1.example_x:8080/", true},
        {"https://[::1]:8443/x", true},
        {std::string("https://evil.example.net\0.adhost.net/p", 38), false},
        {"https://evil.example.net\t.adhost.net/p", false},
        {"https://evil.com\\.adhost.net/", false},
        {"https://evil%2ecom/", false},
        {"https://a b/", false},
        {"https://ads.adhost.net/a b", false},
        {"https://ads.adhost.net/p?q= 1", false},
        {"https://host:80x/", false},
        {"https://[::1/", false},
        {"javascript:alert(1)", false},
        {"ftp://host/x", false},
        {"https:///x", false},
    };
    for (const auto& [url, clean] : cases) EXPECT_EQ(isCleanWebUrl(url), clean) << url;
}

// Each transfer takes at most a slice of unpacked bytes per poll, so a compressed reply is unpacked over
// many frames; past its cap it fails, however small it is on the wire.
TEST(HttpClient, ACompressedReplyIsUnpackedOverManyPollsAndFailsAtItsCap) {
    LoopbackServer server;
    server.answer("/huge", mofu::test::hugeReply(60u << 20));
    CurlHttpClient client;
    // Both codings the client offers go through the same steps, one after the other.
    for (const char* coding : {"gzip", "deflate"}) {
        SCOPED_TRACE(coding);
        server.answer("/zeros", mofu::test::packedBomb(coding, 16u << 20));
        std::optional<HttpResult> result;
        HttpCall call = client.send(HttpRequest::get(server.url("/zeros")), [&](const HttpResult& r) { result = r; });
        int polls = 0;
        // The condition counts its own calls: one before each poll and a last one that ends the
        // wait.
        ASSERT_TRUE(pollUntil(client, [&] { return ++polls, result.has_value(); }));
        ASSERT_TRUE(result->ok()) << result->description();
        EXPECT_EQ(result->body, std::string(16u << 20, '\0'));
        EXPECT_GE(polls, 16) << "16 MiB unpacked in fewer polls than one MiB each";
        // The request must name just the codings the client can unpack in slices.
        EXPECT_EQ(server.requests().back().header("accept-encoding"), "gzip, deflate");

        server.answer("/bomb", mofu::test::packedBomb(coding, 64u << 20));
        for (const char* path : {"/bomb", "/huge"}) {
            HttpRequest r = HttpRequest::get(server.url(path));
            // A cap set on the request itself, 64 KiB or 65536 bytes, against replies that unpack
            // to many MiB. The client's options stay at their defaults.
            r.maxReplyBytes = 64u << 10;
            EXPECT_EQ(fetch(client, r).description(), "IOError: reply larger than 65536 bytes") << path;
        }
    }
}

// zstd and brotli pack zeros 32,000:1 and 1,300,000:1, so one read of the wire would unpack far past any
// slice: the client offers neither and refuses a reply packed in them before unpacking a byte, whether
// the coding is the content's or the transfer's. A stream that does not unpack fails as well.
TEST(HttpClient, AReplyPackedInACodingNotOfferedIsRefused) {
    LoopbackServer server;
    CurlHttpClient client;
    LoopbackReply broken = mofu::test::packedBomb("gzip", 1u << 20);
    // The headers still announce gzip, but the body is plain text.
    broken.body = "not gzip at all";
    LoopbackReply truncated = mofu::test::packedBomb("gzip", 1u << 20);
    // Half a stream unpacks without a fault up to the cut, so the missing end has to be noticed
    // for this reply to fail.
    truncated.body.resize(truncated.body.size() / 2);
    // The last packed row uses gzip, which is accepted as a content coding; as a transfer coding
    // it was not offered and is refused like the others.
    const std::pair<LoopbackReply, std::string> cases[] = {
        {mofu::test::packedBomb("zstd", 64u << 20), "IOError: reply packed as zstd, which was not offered"},
        {mofu::test::packedBomb("br", 64u << 20), "IOError: reply packed as br, which was not offered"},
        {mofu::test::transferPackedBomb("zstd", 64u << 20), "IOError: reply sent as zstd, chunked, which was not offered"},
        {mofu::test::transferPackedBomb("br", 64u << 20), "IOError: reply sent as br, chunked, which was not offered"},
        {mofu::test::transferPackedBomb("gzip", 64u << 20), "IOError: reply sent as gzip, chunked, which was not offered"},
        {broken, "IOError: reply could not be unpacked"},
        {truncated, "IOError: reply could not be unpacked"},
    };
    for (const auto& [reply, outcome] : cases) {
        server.answerNext(reply);
        EXPECT_EQ(fetch(client, HttpRequest::get(server.url("/packed"))).description(), outcome);
    }
    // A refused reply must not spoil the client for the requests that follow.
    EXPECT_TRUE(fetch(client, HttpRequest::get(server.url("/fine"))).ok()) << "the client goes on";
}

TEST(ReplyUnpacker, OnlyTheCodingsOfferedAreUnpacked) {
    using Coding = ReplyUnpacker::Coding;
    // Names are compared without regard to case or surrounding blanks, "x-gzip" counts as gzip,
    // and "identity" in a list adds nothing. Two real codings in a row are refused, even when both
    // are gzip.
    const std::pair<const char*, std::optional<Coding>> cases[] = {
        {"", Coding::Identity},       {"identity", Coding::Identity}, {"gzip", Coding::Gzip},
        {"X-Gzip", Coding::Gzip},     {" identity , GZIP ", Coding::Gzip}, {"deflate", Coding::Deflate},
        {"br", std::nullopt},         {"zstd", std::nullopt},         {"compress", std::nullopt},
        {"gzip, gzip", std::nullopt}, {"gzip, br", std::nullopt},
    };
    for (const auto& [header, coding] : cases) EXPECT_EQ(ReplyUnpacker::codingOf(header), coding) << header;
}

// However much of the stream is kept, one call unpacks no more than it is given room for.
TEST(ReplyUnpacker, EachCallUnpacksAtMostItsRoom) {
    for (const auto& [name, coding] : {std::pair{"gzip", ReplyUnpacker::Coding::Gzip}, std::pair{"deflate", ReplyUnpacker::Coding::Deflate}}) {
        SCOPED_TRACE(name);
        const std::string packed = mofu::test::packedZeros(name, 16u << 20);
        ReplyUnpacker body(coding);
        // The whole packed stream is handed over at once, so the room given to unpack() is what
        // limits the output of a call.
        body.feed(packed.data(), packed.size());
        constexpr std::size_t ROOM = 1'000'003;  // no multiple of any buffer inside
        std::string out;
        int calls = 0;
        while (!body.drained()) {
            const std::size_t before = out.size();
            ASSERT_TRUE(body.unpack(out, ROOM));
            ASSERT_LE(out.size() - before, ROOM);
            // 16 MiB is 16777216 bytes. Sixteen full calls yield 16000048 and the seventeenth the
            // rest, so 17 is reached only if the earlier calls fill their room.
            ASSERT_LE(++calls, 17);
        }
        EXPECT_EQ(out, std::string(16u << 20, '\0'));
        // Besides having no output left, the stream must have reached its proper end.
        EXPECT_TRUE(body.complete());
        EXPECT_EQ(body.packedBytes(), packed.size());
    }
}

// Follows requests through the recording client's states. A request starts open, becomes Answered
// when the test supplies a result and Delivered when poll() has run its callback; aborting it ends
// it as Aborted.
TEST(RecordingHttpClient, AnswersArriveAtTheNextPollAndNeverForAbortedCalls) {
    RecordingHttpClient client;
    std::vector<std::string> got;
    auto record = [&](const HttpResult& r) { got.push_back(r.ok() ? r.body : r.description()); };
    HttpCall a = client.send(HttpRequest::get("https://h/a"), record);
    HttpCall b = client.send(HttpRequest::postEmpty("https://h/b?x=1"), record);
    HttpCall c = client.send(HttpRequest::get("https://h/c"), record);
    ASSERT_EQ(client.requests().size(), 3u);
    EXPECT_EQ(client.requests()[1].request.method, HttpMethod::Post);

    // Without an index the oldest open request is answered. An index counts requests in the order
    // they were sent, starting at 0.
    EXPECT_TRUE(client.answer(HttpResult::reply(200, "A")));    // the oldest open: a
    EXPECT_TRUE(client.answer(2, HttpResult::reply(500, "")));  // c
    // A request can be answered once; the second try is refused and the first answer stands.
    EXPECT_FALSE(client.answer(2, HttpResult::reply(200, "again")));
    EXPECT_TRUE(got.empty());
    b.abort();
    // An aborted request can't be answered any more, so its callback stays silent.
    EXPECT_FALSE(client.answer(1, HttpResult::reply(200, "B")));
    client.poll();
    EXPECT_EQ(got, (std::vector<std::string>{"A", "IOError: HTTP 500"}));
    EXPECT_EQ(client.requests()[1].state, RecordingHttpClient::State::Aborted);

    // A scripted answer still waits for the poll; dropping the handle before it drops the answer.
    client.setScript([](const HttpRequest& r) -> std::optional<HttpResult> {
        // The script answers addresses containing "/t" and returns nullopt for others, which stay
        // open for the test to answer.
        if (r.url.find("/t") != std::string::npos) return HttpResult::failure(HttpOutcome::Timeout, "");
        return std::nullopt;
    });
    HttpCall t = client.send(HttpRequest::get("https://h/t"), record);
    { HttpCall gone = client.send(HttpRequest::get("https://h/t2"), record); }
    HttpCall open = client.send(HttpRequest::get("https://h/u"), record);
    client.poll();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), "Timeout.");
    // Three results: "A", the 500 and this time-out. The request to /t2 was answered too, but its
    // handle was dropped before the poll, so nothing arrived for it.
    EXPECT_EQ(got.size(), 3u);
    EXPECT_TRUE(open.pending());
    // Six requests have been sent by now, so the open one to /u has index 5.
    EXPECT_EQ(client.oldestOpen(), 5u);

    // Forgetting what is done with keeps the open and the answered-but-undelivered, and their calls work on.
    HttpCall queued = client.send(HttpRequest::get("https://h/q"), record);
    ASSERT_TRUE(client.answer(6, HttpResult::reply(200, "Q")));
    // Forgetting renumbers the rest: /u moves from index 5 to 0 and /q from 6 to 1. Handles held
    // by callers must go on finding their request.
    client.forgetSettled();
    ASSERT_EQ(client.requests().size(), 2u);
    EXPECT_EQ(client.requests()[0].request.url, "https://h/u");
    EXPECT_EQ(client.requests()[1].state, RecordingHttpClient::State::Answered);
    client.poll();
    EXPECT_EQ(got.back(), "Q");
    EXPECT_EQ(client.requests()[1].state, RecordingHttpClient::State::Delivered);
    open.abort();
    EXPECT_EQ(client.requests()[0].state, RecordingHttpClient::State::Aborted);
    // The handle outlives the record of its request, so aborting it must do nothing.
    a.abort();  // long forgotten: nothing to mark
    client.forgetSettled();
    EXPECT_TRUE(client.requests().empty());
    EXPECT_FALSE(client.oldestOpen());
}

}  // namespace
}  // namespace plat

namespace {

// Only 2xx replies succeed: the edges of the range on both sides.
TEST(HttpResult, OnlyTwoHundredsAreComplete) {
    // The pairs 199/200 and 299/300 stand on either side of the limits. A redirect status counts
    // as a failure here, and the body is kept either way.
    const std::pair<int, bool> cases[] = {{199, false}, {200, true}, {204, true}, {299, true}, {300, false}, {404, false}};
    for (const auto& [status, ok] : cases) {
        SCOPED_TRACE(status);
        const auto r = plat::HttpResult::reply(status, "body");
        EXPECT_EQ(r.outcome == plat::HttpOutcome::Complete, ok);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.body, "body");
        if (!ok) {
            EXPECT_EQ(r.description(), "IOError: HTTP " + std::to_string(status));
        }
    }
}

}  // namespace

namespace plat {
namespace {

// A host is reserved when its last label is example, invalid, test or localhost, with or without a
// trailing dot. Merely containing such a word is not enough: "mytest.com" and "example.com" end in
// com. The host is compared in lower case, without user, port or brackets; an unreadable address
// gives an empty host, which is not reserved.
TEST(ReservedHosts, HostsInTheReservedDomainsAreRecognised) {
    struct Case {
        const char* url;
        const char* host;
        bool reserved;
    } cases[] = {
        {"https://mofu.brightkiln.example/api_v1/x.php?a=1", "mofu.brightkiln.example", true},
        {"https://user@Push.Brightkiln.EXAMPLE:8443/x", "push.brightkiln.example", true},
        {"http://a.invalid", "a.invalid", true},
        {"https://game.test./x", "game.test.", true},
        {"https://test/x", "test", true},
        {"https://LOCALHOST./x", "localhost.", true},
        {"https://a.localhost:8080/x", "a.localhost", true},
        {"https://127.0.0.1:8443/x", "127.0.0.1", false},
        {"https://[::1]:8443/x", "::1", false},
        {"https://mytest.com/x", "mytest.com", false},
        {"https://example.com/x", "example.com", false},
        {"not a url", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(urlHost(c.url), c.host) << c.url;
        EXPECT_EQ(isReservedHost(urlHost(c.url)), c.reserved) << c.url;
    }
}

TEST(ReservedHosts, TheClientFailsThemAtTheNextPollWithoutALookUp) {
    CurlHttpClient client;
    std::optional<HttpResult> result;
    HttpCall call = client.send(HttpRequest::get("https://mofu.brightkiln.example/install/mofu_install.php?ram=1"),
                                [&](const HttpResult& r) { result = r; });
    // The failure is known at once, yet it must not be reported from inside send(), where the
    // caller does not have its handle yet.
    EXPECT_FALSE(result);
    // A single poll without any waiting is enough, because no network work is involved.
    client.poll();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->description(), "IOError: host not configured");
    EXPECT_EQ(result->status, -1);
}

}  // namespace
}  // namespace plat
