/*
 * Checks the rules the own-company pages rely on, as plain functions without a view or a stage:
 * which page titles mean failure, where a tapped link goes, and how large the display counts as
 * being. Link routing depends on a state that holds the current page, whether it was accepted, and
 * a redirect host; the link test changes that state step by step, so its later checks build on the
 * earlier ones.
 */
#include <gtest/gtest.h>

#include "ads/OwnPageRules.h"

namespace mofu::test {
namespace {

using ownpage::LinkRoute;

// An empty title marks a failure, and so does a marker found anywhere but at the very start. "Page
// 404" fails while "404" alone passes, and the Japanese phrase counts only with words before it.
TEST(OwnPageRulesTest, TitlesThatMarkAFailedPage) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"404 Not Found", true},  // "Not" after the code
        {"Page 404", true},
        {"お探しのページが見つかりません", true},
        {"Not Found", false},  // at the very start it does not count
        {"404", false},
        {"ページが見つかりません", false},
        {"おすすめアプリ", false},
        {"Notable apps", false},
    };
    for (const auto& [title, failed] : cases) EXPECT_EQ(ownpage::isFailedTitle(title), failed) << title;
    EXPECT_FALSE(ownpage::isFailedTitle(std::string(10000, 'a')));
}

TEST(OwnPageRulesTest, LinksOffTheAcceptedPage) {
    const std::string base = "https://127.0.0.1/prof/index_ver3.php?app_id=252&v_no=1.0.0";
    ownpage::LinkState s{base + "&xram=7", base, base + "&xram=7", true, "go.adnet.example"};
    // The redirect host matches as a whole or after a dot, so "notgo" and a name that merely
    // begins with it go to the browser. One address holds a NUL, so its length is passed: 24
    // characters, the NUL and 19 more make 44. Without the length the string would end at the NUL
    // and test something else.
    const std::pair<std::string, LinkRoute> cases[] = {
        {"https://apps.maker.example/app/1", LinkRoute::Browser},
        {"http://apps.maker.example/app/1", LinkRoute::Browser},
        {"https://go.adnet.example/c?id=1", LinkRoute::Follow},
        {"https://Track.GO.ADNET.example/c", LinkRoute::Follow},  // a subdomain, any case
        {"http://go.adnet.example/c", LinkRoute::Browser},         // only https stays
        {"https://other.example/?u=https://go.adnet.example/x", LinkRoute::Browser},
        {"https://go.adnet.example.evil.example/x", LinkRoute::Browser},
        {"https://notgo.adnet.example/x", LinkRoute::Browser},
        {base + "&xram=7", LinkRoute::Follow},  // the wall page itself reloads
        {base, LinkRoute::Follow},
        {base + "&xram=8", LinkRoute::Browser},
        {"javascript:alert(1)", LinkRoute::Cancel},
        {"file:///etc/passwd", LinkRoute::Cancel},
        {"intent://scan/#Intent;scheme=zxing;end", LinkRoute::Cancel},
        {"data:text/html,<b>x</b>", LinkRoute::Cancel},
        {"itms-apps://apps.example/app/1", LinkRoute::Cancel},
        {"", LinkRoute::Cancel},
        {"/prof/other.php", LinkRoute::Cancel},
        // Read by curl as evil.example.net: neither followed nor handed to the browser.
        {std::string("https://evil.example.net\0.go.adnet.example/p", 44), LinkRoute::Cancel},
        {"https://evil.example.net\t.go.adnet.example/p", LinkRoute::Cancel},
    };
    for (const auto& [url, route] : cases) EXPECT_EQ(ownpage::routeLink(url, s), route) << url;

    // Without a redirect host nothing stays by that rule; while loading, and on another page, links follow.
    s.redirectHost.clear();
    // The redirect host stays empty from here on, so the answers below come from the other parts
    // of the state.
    EXPECT_EQ(ownpage::routeLink("https://go.adnet.example/c", s), LinkRoute::Browser);
    s.accepted = false;
    EXPECT_EQ(ownpage::routeLink("https://apps.maker.example/app/1", s), LinkRoute::Follow);
    s.accepted = true;
    s.location = "https://go.adnet.example/landing";
    EXPECT_EQ(ownpage::routeLink("https://apps.maker.example/app/1", s), LinkRoute::Follow);
    // The scheme is judged before the page: a link that is neither http nor https is cancelled
    // even where the others follow.
    EXPECT_EQ(ownpage::routeLink("javascript:alert(1)", s), LinkRoute::Cancel);
}

TEST(OwnPageRulesTest, DisplaySizeAndRuntimeVersion) {
    // The width counts as 640 and the height follows the shape: 640 * 1890 / 1080 = 1120. The last
    // argument caps the height and 0 means no cap, so 1125 x 2436 gives about 1385.8 without one
    // and 1280 with it. A screen wider than the stage keeps 1120 and grows sideways: 1120 * 1536 /
    // 2048 = 840.
    EXPECT_EQ(ownpage::displaySize(1080, 1890, false, 1280).height, 1120);
    EXPECT_NEAR(ownpage::displaySize(1125, 2436, false, 0).height, 640.0 * 2436 / 1125, 1e-9);
    EXPECT_EQ(ownpage::displaySize(1125, 2436, false, 1280).height, 1280);
    EXPECT_NEAR(ownpage::displaySize(1536, 2048, false, 1280).width, 840, 1e-9);
    EXPECT_EQ(ownpage::displaySize(1125, 2436, true, 1280).height, 1120) << "the desktop shows the stage";
    // The whole number after the last slash is taken, 33 of "33.1". Without a number there the
    // result is 0.
    EXPECT_EQ(ownpage::runtimeVersionNumber("http://ns.runtime.example/application/33.1"), 33);
    EXPECT_EQ(ownpage::runtimeVersionNumber(""), 0);
    EXPECT_EQ(ownpage::runtimeVersionNumber("ns/x"), 0);
}

}  // namespace
}  // namespace mofu::test
