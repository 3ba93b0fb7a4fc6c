#include <gtest/gtest.h>

#include <optional>

#include "platform/HtmlScan.h"
#include "platform/PageCardWebView.h"
#include "platform/desktop/CurlHttpClient.h"
#include "support/LoopbackServer.h"

namespace plat {
namespace {

using namespace std::chrono_literals;
using mofu::test::LoopbackReply;
using mofu::test::LoopbackServer;

TEST(HtmlScanTest, TitlesAsAPageCardShowsThem) {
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
        EXPECT_EQ(p.hasTitle, title.has_value()) << html;
        EXPECT_EQ(p.title, title.value_or("")) << html;
    }
    const std::string longTitle(10000, 'x');
    EXPECT_EQ(scanPage("<title>" + longTitle + "</title>").title, longTitle);
}

TEST(HtmlScanTest, LinksAreTheHrefsOfAnchorsInOrder) {
    const PageSummary p = scanPage(
        "<a href=\"https://a.example/1\">1</a> <A HREF='/rel?x=1&amp;y=2'>2</A> <a class=b href=plain>3</a>"
        "<a name=\"x\">no href</a> <abbr href=\"not-a-link\">no</abbr> <a href=\"\">empty</a>"
        "<a title=\"a > b\" href=\" &#106;avascript:x \">js</a><!-- <a href=\"commented\"> -->"
        "<script>document.write('<a href=\"scripted\">')</script><a href=\"unterminated");
    EXPECT_EQ(p.links, (std::vector<std::string>{"https://a.example/1", "/rel?x=1&y=2", "plain", "", "javascript:x"}));
    EXPECT_EQ(scanPage("<a href=1><a href=2><a href=3>", 2).links.size(), 2u);
}

TEST(HtmlScanTest, RelativeLinksResolveAgainstThePage) {
    const std::string base = "https://127.0.0.1:8443/prof/index.php?app_id=252#top";
    const std::pair<const char*, const char*> cases[] = {
        {"https://a.example/x", "https://a.example/x"},
        {"javascript:alert(1)", "javascript:alert(1)"},
        {"//cdn.example/y", "https://cdn.example/y"},
        {"/app/2", "https://127.0.0.1:8443/app/2"},
        {"other.php", "https://127.0.0.1:8443/prof/other.php"},
        {"?page=2", "https://127.0.0.1:8443/prof/index.php?page=2"},
        {"#more", "https://127.0.0.1:8443/prof/index.php?app_id=252#more"},
        {"", "https://127.0.0.1:8443/prof/index.php?app_id=252"},
    };
    for (const auto& [href, url] : cases) EXPECT_EQ(resolveLink(base, href), url) << href;
    EXPECT_EQ(resolveLink("https://h.example", "a"), "https://h.example/a");
}

// Page cards over the real client against a loopback server.
struct PageCardTest : ::testing::Test {
    LoopbackServer server{LoopbackServer::Scheme::Https};
    std::shared_ptr<CurlHttpClient> client = [this] {
        CurlHttpClient::Options o;
        o.caFile = server.caFile().string();
        return std::make_shared<CurlHttpClient>(o);
    }();
    PageCardWebViews views{client};
    std::vector<std::string> events;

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
    EXPECT_TRUE(c->loading());
    ASSERT_TRUE(settle(*c));
    EXPECT_EQ(events, (std::vector<std::string>{"change", "complete"}));
    EXPECT_EQ(c->title(), "アプリ一覧");
    EXPECT_EQ(c->location(), server.url("/prof/index.php?x=1"));
    EXPECT_EQ(c->links(), (std::vector<std::string>{server.url("/app/1"), "javascript:x"}));

    std::vector<std::string> asked;
    bool cancel = true;
    c->subscribe(WebViewEventKind::LocationChanging, [&](WebViewEvent& e) {
        asked.push_back(e.url);
        if (cancel) e.preventDefault();
    });
    c->follow(0);
    EXPECT_FALSE(c->loading()) << "cancelled: the card stays";
    cancel = false;
    c->follow(1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "error") << "a scheme the card cannot load fails the load";
    c->follow(0);
    ASSERT_TRUE(settle(*c));
    EXPECT_EQ(asked, (std::vector<std::string>{server.url("/app/1"), "javascript:x", server.url("/app/1")}));
    EXPECT_EQ(c->location(), server.url("/app/1"));
    c->follow(99);  // past the end: nothing
}

TEST_F(PageCardTest, BadRepliesEndInAnErrorAndBadAddressesAreRefused) {
    const std::pair<const char*, LoopbackReply> replies[] = {
        {"/big", html("<title>big</title>" + std::string(5u << 20, 'x'))},
        {"/closed", LoopbackReply::closeConnection()},
        {"/half", LoopbackReply::garbage("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n"
                                         "<html><title>half")},
        {"/missing", LoopbackReply::text("<title>404 Not Found</title>", 404)},
    };
    for (const auto& [path, reply] : replies) {
        server.answer(path, reply);
        events.clear();
        auto c = card();
        c->load(server.url(path));
        ASSERT_TRUE(settle(*c)) << path;
        EXPECT_EQ(events, (std::vector<std::string>{"error"})) << path;
    }
    auto c = card();
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "https://", "https://mofu.brightkiln.example/x"})
        EXPECT_THROW(c->load(url), std::invalid_argument) << url;
}

TEST_F(PageCardTest, ReleasingOneCardLeavesTheOthers) {
    server.answer("/p", html("<title>p</title>"));
    auto a = card();
    auto b = card();
    a->load(server.url("/p"));
    a->dispose();
    EXPECT_FALSE(a->loading()) << "its load ends with it";
    EXPECT_EQ(views.cards(), (std::vector<std::shared_ptr<PageCard>>{b}));
    b->load(server.url("/p"));
    ASSERT_TRUE(settle(*b));
    EXPECT_EQ(b->title(), "p");
    views.shutdown();
    EXPECT_TRUE(views.cards().empty());
}

}  // namespace
}  // namespace plat
