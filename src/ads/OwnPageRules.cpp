/*
 * Decides, without keeping any state, how an embedded web page is treated: whether its title means
 * failure, where its links go, how large its visible area is and which whole number a runtime
 * version gives. A link event enters through handleLink, which asks routeLink for a verdict and
 * then leaves the event alone or cancels it and opens the browser or writes a log line. routeLink
 * works out the scheme first, because the redirect-host test depends on it. Whatever the verdict
 * needs to know about the page arrives in LinkState.
 */
#include "ads/OwnPageRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/Browser.h"
#include "platform/Http.h"
#include "platform/PlatformLog.h"

namespace mofu::ownpage {

namespace {

std::string lowerCopy(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The scheme of an absolute URL in lower case; empty for a relative or schemeless target.
std::string schemeOf(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // A character that no scheme may hold, found before the colon, means the colon belongs to
        // something else: "a/b:c" is a relative path and yields an empty scheme.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return lowerCopy(url.substr(0, colon));
}

bool isWeb(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

bool isRedirectLink(std::string_view target, const std::string& scheme, const std::string& redirectHost) {
    // The scheme test must come before substr: it guarantees the six characters of "https:", so
    // offset 6 is at most the end of the text and substr cannot throw.
    if (redirectHost.empty() || scheme != "https" || target.substr(6, 2) != "//") return false;
    const std::string host = plat::urlHost(target);
    const std::string want = lowerCopy(redirectHost);
    // The added dot makes the match end at a label boundary: for "b.c", "a.b.c" matches and "ab.c"
    // does not.
    return host == want || (host.size() > want.size() && host.ends_with("." + want));
}

}  // namespace

bool isFailedTitle(std::string_view title) {
    if (title.empty()) return true;
    for (std::string_view word : {std::string_view("404"), std::string_view("Not"), std::string_view("ページが")}) {
        const std::size_t at = title.find(word);
        // Only the first occurrence of a word counts. "404 Not Found" passes the "404" test at
        // position 0 but fails on "Not" at position 4.
        if (at != std::string_view::npos && at > 0) return true;
    }
    return false;
}

std::string withoutRandomSuffix(const std::string& location) {
    const std::size_t at = location.find("&xram=");
    return at != std::string::npos && at > 0 ? location.substr(0, at) : location;
}

LinkRoute routeLink(std::string_view target, const LinkState& state) {
    const std::string scheme = schemeOf(target);
    // A control character (a NUL above all) would let our host check read one host and the connection
    // another: such a link, like any that is not http(s), goes nowhere.
    if (!isWeb(scheme) || !plat::isCleanWebUrl(target)) return LinkRoute::Cancel;
    if (isRedirectLink(target, scheme, state.redirectHost)) return LinkRoute::Follow;
    const std::string& l = state.location;
    // A link leaves for the browser only from an accepted page that is still at the last loaded
    // address. A target equal to the page's own address, with or without the suffix, counts as a
    // reload and stays.
    if (state.accepted && l == state.adUrlRam && withoutRandomSuffix(l) == state.adUrl && target != l &&
        target != state.adUrl)
        return LinkRoute::Browser;
    return LinkRoute::Follow;
}

void handleLink(plat::WebViewEvent& e, const LinkState& state, const std::shared_ptr<plat::Browser>& browser) {
    const LinkRoute route = routeLink(e.url, state);
    if (route == LinkRoute::Follow) return;
    e.preventDefault();
    if (route == LinkRoute::Browser) {
        if (browser) browser->openUrl(e.url);
        return;
    }
    // Shown with its control characters as '?', so the log line stays one line.
    std::string shown = e.url.substr(0, 200);
    // Without the cast, bytes of UTF-8 text would be negative where char is signed and would be
    // replaced too.
    std::replace_if(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
    plat::log(plat::LogLevel::Warning, "OwnPage", "a link that is not a clean http(s) address was not followed: " + shown);
}

DisplaySize displaySize(double rx, double ry, bool desktop, double heightCap) {
    DisplaySize d;
    if (!desktop && rx > 0 && ry > 0) {
        // Compares the two shapes by cross-multiplying, without dividing. For 1080 x 2400, lhs
        // 1536000 exceeds rhs 1209600, so the height becomes about 1422; for 1536 x 2048 the width
        // becomes 840.
        const double lhs = ry * 640, rhs = rx * 1120;
        if (lhs < rhs) d.width = rx / ry * 1120;
        else if (lhs > rhs) d.height = ry / rx * 640;
    }
    // The cap also applies to the default size on a desktop, and the width is not scaled with it.
    if (heightCap > 0 && d.height > heightCap) d.height = heightCap;
    return d;
}

int runtimeVersionNumber(const std::string& version) {
    const std::size_t slash = version.rfind('/');
    const std::string tail = slash == std::string::npos ? version : version.substr(slash + 1);
    int n = 0;
    // Parsing stops at the first non-digit, so "X/33.1" gives 33; a number too large for int
    // reports an error and gives 0.
    const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), n);
    return error == std::errc() && end != tail.data() ? n : 0;
}

}  // namespace mofu::ownpage
