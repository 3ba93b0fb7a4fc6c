/*
 * Checks the way of an HTML page from text to what a card shows: scanPage picks out the title and
 * the anchors' hrefs, resolveLink makes addresses absolute, and PageCard loads pages and raises
 * events. The scanning tests work on plain strings; the card tests fetch over HTTPS from a
 * loopback server, apart from one reply handed over by a recording client. A load moves on while
 * its client is polled, so the tests call load, poll until it settles and then look at events,
 * location and links.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/HtmlScan.h"
#include "platform/PageCardWebView.h"
#include "platform/desktop/CurlHttpClient.h"
#include "platform/headless/RecordingHttpClient.h"
#include "support/HostileReplies.h"
#include "support/LoopbackServer.h"

namespace plat {
namespace {

using namespace std::chrono_literals;
using mofu::test::LoopbackReply;
using mofu::test::LoopbackServer;

TEST(HtmlScanTest, TitlesAsAPageCardShowsThem) {
    // Named, decimal and hexadecimal entities are decoded, while an unknown one and a lone
    // ampersand stay as written. Runs of white space shrink to one space and vanish at both ends.
    // Titles inside comments or scripts do not count, nor does a tag that merely begins with the
    // word, and an unclosed title counts as none.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"<html><head><title>A &amp; B &#x3042;&#12354; &lt;x&gt; &bogus; &</title>", "A & B ああ <x> &bogus; &"},
        {"<TITLE lang=ja>\n   Two\n\t lines  </TITLE>", "Two lines"},
        {"<!-- <title>hidden</title> --><title>shown</title>", "shown"},
        {"<script>var t = '<title>no</title>';</script><title>yes</title>", "yes"},
        {"<title>first</title><title>second</title>", "first"},
        {"<titles>no</titles><p>no title at all</p>", std::nullopt},
        {"<title>never closed", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [html, title] : cases) {
        const PageSummary p = scanPage(html);
        // hasTitle carries the difference between no title and an empty one, since the title text
        // is empty in both cases.
        EXPECT_EQ(p.hasTitle, title.has_value()) << html;
        EXPECT_EQ(p.title, title.value_or("")) << html;
    }
    const std::string longTitle(10000, 'x');
    EXPECT_EQ(scanPage("<title>" + longTitle + "</title>").title, longTitle);
}

TEST(HtmlScanTest, LinksAreTheHrefsOfAnchorsInOrder) {
    // The awkward parts are deliberate: a > inside a quoted attribute does not end the tag, &#106;
    // decodes to j, and a comment runs on to a real -->, so the arrow and the single > inside it
    // do not close it. An empty href is kept as an empty link, but an anchor without one, or with
    // an unterminated one, gives nothing.
    const PageSummary p = scanPage(
        "<a href=\"https://a.example/1\">1</a> <A HREF='/rel?x=1&amp;y=2'>2</A> <a class=b href=plain>3</a>"
        "<a name=\"x\">no href</a> <abbr href=\"not-a-link\">no</abbr> <a href=\"\">empty</a>"
        "<a title=\"a > b\" href=\" &#106;avascript:x \">js</a><!-- <a href=\"commented\"> -->"
        "<!-- a -> b <a href=\"arrowed\"> - > --->"
        "<script>document.write('<a href=\"scripted\">')</script><a href=\"unterminated");
    EXPECT_EQ(p.links, (std::vector<std::string>{"https://a.example/1", "/rel?x=1&y=2", "plain", "", "javascript:x"}));
    // The second argument caps the number of links, here two out of three.
    EXPECT_EQ(scanPage("<a href=1><a href=2><a href=3>", 2).links.size(), 2u);
}

TEST(HtmlScanTest, RelativeLinksResolveAgainstThePage) {
    // The base has a query and a fragment so that the cases can show what each kind of link
    // replaces: "?page=2" swaps the query, "#more" keeps it and swaps the fragment, and an empty
    // link just drops the fragment.
    const std::string base = "https://127.0.0.1:8443/prof/index.php?app_id=252#top";
    // Dot segments are removed from paths alone, not from queries, fragments or javascript: links.
    // Climbing stops at the root: from /prof/, "../../../x/./y/.." goes up to /, enters x and y
    // and steps back, which gives /x/.
    const std::pair<const char*, const char*> cases[] = {
        {"https://a.example/x", "https://a.example/x"},
        {"javascript:alert(1)", "javascript:alert(1)"},
        {"//cdn.example/y", "https://cdn.example/y"},
        {"/app/2", "https://127.0.0.1:8443/app/2"},
        {"other.php", "https://127.0.0.1:8443/prof/other.php"},
        {"?page=2", "https://127.0.0.1:8443/prof/index.php?page=2"},
        {"#more", "https://127.0.0.1:8443/prof/index.php?app_id=252#more"},
        {"", "https://127.0.0.1:8443/prof/index.php?app_id=252"},
        {"./app/1", "https://127.0.0.1:8443/prof/app/1"},
        {"../app/1?a=../b", "https://127.0.0.1:8443/app/1?a=../b"},
        {"../../../x/./y/..", "https://127.0.0.1:8443/x/"},
        {"a/b/../../c/.", "https://127.0.0.1:8443/prof/c/"},
        {"/./top/../app_cm/", "https://127.0.0.1:8443/app_cm/"},
        {"https://b.example/a/../b#x/../y", "https://b.example/b#x/../y"},
        {"javascript:a/../b", "javascript:a/../b"},
    };
    for (const auto& [href, url] : cases) EXPECT_EQ(resolveLink(base, href), url) << href;
    // A base without any path still gets the slash between host and link.
    EXPECT_EQ(resolveLink("https://h.example", "a"), "https://h.example/a");
}

// Every hostile shape at 1 MB scans in one linear pass (a quadratic scan takes seconds per shape).
TEST(HtmlScanTest, HostilePagesScanInOnePass) {
    for (const auto& shape : mofu::test::hostilePages()) {
        const std::string page = shape.make(1u << 20);
        const auto start = std::chrono::steady_clock::now();
        const PageSummary p = scanPage(page);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 1.0) << shape.name;
        if (std::string_view(shape.name) == "ampersands") {
            // Nothing may be lost or decoded in this shape: the title is exactly what lies between
            // the head and the tail.
            EXPECT_EQ(p.title.size(), page.size() - shape.head.size() - shape.tail.size());
        }
        if (std::string_view(shape.name) == "longattributes") {
            EXPECT_FALSE(p.links.empty());
        }
    }
    // A reference without its semicolon stays as text. The lone &, &amp; and &#x26; give three
    // ampersands, then &#38, &; and the final &amp pass through unchanged.
    EXPECT_EQ(decodeEntities("&&amp;&#x26;&#38&;&amp"), "&&&&#38&;&amp");
}

// Page cards over the real client against a loopback server.
struct PageCardTest : ::testing::Test {
    LoopbackServer server{LoopbackServer::Scheme::Https};
    // Built in place by a lambda that is called at once, since the client must accept the server's
    // own certificate. It reads the CA file from server, so server has to be declared before it,
    // and views after it.
    std::shared_ptr<CurlHttpClient> client = [this] {
        CurlHttpClient::Options o;
        o.caFile = server.caFile().string();
        return std::make_shared<CurlHttpClient>(o);
    }();
    PageCardWebViews views{client};
    std::vector<std::string> events;

    // Returns a card whose complete, change and error events are noted in events in the order they
    // arrive. The handlers hold this, so a card must not raise events after the fixture is gone.
    // LocationChanging is left out; a test that needs it subscribes itself.
    std::shared_ptr<PageCard> card() {
        auto c = std::static_pointer_cast<PageCard>(views.create({0, 0, 480, 400}));
        for (auto kind : {WebViewEventKind::Complete, WebViewEventKind::LocationChange, WebViewEventKind::Error})
            c->subscribe(kind, [this](WebViewEvent& e) {
                events.push_back(e.kind == WebViewEventKind::Complete ? "complete"
                                 : e.kind == WebViewEventKind::Error  ? "error"
                                                                      : "change");
            });
        return c;
    }
    // Drives the client from the test's own thread until the card stops loading. The wait of 10 ms
    // keeps the loop from spinning, and after 10 s it returns false, so a load that hangs fails
    // the test instead of blocking the run.
    bool settle(PageCard& c) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (c.loading()) {
            if (std::chrono::steady_clock::now() > end) return false;
            client->waitForActivity(10ms);
            client->poll();
        }
        return true;
    }
    static LoopbackReply html(std::string body) {
        LoopbackReply r = LoopbackReply::text(std::move(body));
        r.contentType = "text/html; charset=UTF-8";
        return r;
    }
};

TEST_F(PageCardTest, ALoadedPageGivesItsTitleAndLinksAndALinkPressIsAskedFirst) {
    server.answer("/prof/index.php", html("<title>アプリ一覧</title><a href=\"/app/1\">1</a><a href=\"javascript:x\">2</a>"));
    auto c = card();
    c->load(server.url("/prof/index.php?x=1"));
    // The reply cannot have been handled yet, as nothing has polled the client since load.
    EXPECT_TRUE(c->loading());
    ASSERT_TRUE(settle(*c));
    EXPECT_EQ(events, (std::vector<std::string>{"change", "complete"}));
    EXPECT_EQ(c->title(), "アプリ一覧");
    EXPECT_EQ(c->location(), server.url("/prof/index.php?x=1"));
    EXPECT_EQ(c->links(), (std::vector<std::string>{server.url("/app/1")})) << "javascript: gets no button";

    std::vector<std::string> asked;
    bool cancel = true;
    // Called before the card leaves its page. Both variables are captured by reference, so
    // changing cancel later alters the answer of the same handler.
    c->subscribe(WebViewEventKind::LocationChanging, [&](WebViewEvent& e) {
        asked.push_back(e.url);
        if (cancel) e.preventDefault();
    });
    c->follow(0);
    EXPECT_FALSE(c->loading()) << "cancelled: the card stays";
    cancel = false;
    c->follow(0);
    ASSERT_TRUE(settle(*c));
    // Two entries for two presses: the cancelled one was asked about as well.
    EXPECT_EQ(asked, (std::vector<std::string>{server.url("/app/1"), server.url("/app/1")}));
    EXPECT_EQ(c->location(), server.url("/app/1"));
    c->follow(99);  // past the end: nothing
}

TEST_F(PageCardTest, BadRepliesEndInAnErrorAndBadAddressesAreRefused) {
    // Replies that must each end in a single "error", with no "change" or "complete" before it: a
    // page of more than 5 MiB, a closed connection, a body far shorter than its Content-Length, a
    // 404 that does have a title, and small packed bodies that unpack to 64 MiB.
    const std::pair<const char*, LoopbackReply> replies[] = {
        {"/big", html("<title>big</title>" + std::string(5u << 20, 'x'))},
        {"/closed", LoopbackReply::closeConnection()},
        {"/half", LoopbackReply::garbage("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n"
                                         "<html><title>half")},
        {"/missing", LoopbackReply::text("<title>404 Not Found</title>", 404)},
        {"/gzip", mofu::test::packedBomb("gzip", 64u << 20)},
        {"/zstd", mofu::test::packedBomb("zstd", 64u << 20)},
        {"/br", mofu::test::packedBomb("br", 64u << 20)},
    };
    for (const auto& [path, reply] : replies) {
        server.answer(path, reply);
        // The events are shared by all cards of the fixture, so the previous reply's entry has to
        // go first.
        events.clear();
        auto c = card();
        c->load(server.url(path));
        ASSERT_TRUE(settle(*c)) << path;
        EXPECT_EQ(events, (std::vector<std::string>{"error"})) << path;
    }
    auto c = card();
    // These addresses are refused by load itself, with an exception and not an error event. The
    // last one is built with an explicit length because a plain C string would end at its NUL.
    for (const std::string& url : {std::string("javascript:alert(1)"), std::string("file:///etc/passwd"), std::string("https://"),
                                   std::string("https://mofu.brightkiln.example/x"), std::string("https://LOCALHOST./x"),
                                   server.url("/p") + std::string("\0.x", 3)})
        EXPECT_THROW(c->load(url), std::invalid_argument) << url;
}

// After a redirect the page is where it came from: its location, and the base of its relative links.
// Only links the card can open get a button.
TEST_F(PageCardTest, ARedirectedPageResolvesItsLinksAgainstTheFinalAddress) {
    LoopbackReply moved = LoopbackReply::text("", 302);
    moved.headers = {{"Location", "/prof/v3/"}};
    server.answer("/prof/index_ver3.php", moved);
    // The requested page lies in /prof/, the final one in /prof/v3/. Against the first, "app/1"
    // would become /prof/app/1, so the links expected below show which base was used. The mailto:,
    // data:, file: and JavaScript: links get no button, whatever their capitals.
    server.answer("/prof/v3/", html("<title>v3</title><a href=\"app/1\">1</a><a href=\"./a/../b\">2</a>"
                                    "<a href=\"mailto:x@y\">m</a><a href=\"data:text/html,x\">d</a>"
                                    "<a href=\"file:///etc/passwd\">f</a><a href=\"JavaScript:x\">j</a>"));
    auto c = card();
    c->load(server.url("/prof/index_ver3.php"));
    ASSERT_TRUE(settle(*c));
    EXPECT_EQ(c->location(), server.url("/prof/v3/"));
    EXPECT_EQ(c->links(), (std::vector<std::string>{server.url("/prof/v3/app/1"), server.url("/prof/v3/b")}));

    // Through a client that says where the reply came from, another server's host is the card's.
    auto recording = std::make_shared<RecordingHttpClient>();
    PageCardWebViews other(recording);
    auto o = std::static_pointer_cast<PageCard>(other.create({0, 0, 480, 400}));
    o->load("https://first.host.net/prof/");
    HttpResult r = HttpResult::reply(200, "<a href=\"../app_cm/\">x</a>");
    // The reply names another address than the one requested. From /prof/v3/ the link "../app_cm/"
    // leads to /prof/app_cm/, while from the requested /prof/ it would lead to /app_cm/.
    r.url = "https://second.host.net/prof/v3/";
    recording->answer(r);
    recording->poll();
    EXPECT_EQ(o->location(), "https://second.host.net/prof/v3/");
    EXPECT_EQ(o->links(), (std::vector<std::string>{"https://second.host.net/prof/app_cm/"}));
}

TEST_F(PageCardTest, ReleasingOneCardLeavesTheOthers) {
    server.answer("/p", html("<title>p</title>"));
    auto a = card();
    auto b = card();
    a->load(server.url("/p"));
    a->dispose();
    // Already true without a poll in between: dispose ends the load at once.
    EXPECT_FALSE(a->loading()) << "its load ends with it";
    EXPECT_EQ(views.cards(), (std::vector<std::shared_ptr<PageCard>>{b}));
    // Both cards share one client, so this load shows that dropping the first card's request did
    // not disturb it.
    b->load(server.url("/p"));
    ASSERT_TRUE(settle(*b));
    EXPECT_EQ(b->title(), "p");
    views.shutdown();
    EXPECT_TRUE(views.cards().empty());
}

}  // namespace
}  // namespace plat
