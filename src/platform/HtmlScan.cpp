/*
 * Pulls the title and link targets out of an HTML page in one forward pass, and resolves a link
 * against a base URL. scanPage jumps from '<' to '<', steps over comments, scripts and styles, and
 * hands each anchor to readHref, which decodes the attribute through decodeEntities. An anchor
 * tag, comment, script, style or title that never closes ends the scan with what was gathered so
 * far. resolveLink works apart from the scan: joinLink combines base and href as text, then
 * normalised removes the dot segments. No state is kept between calls.
 */
#include "platform/HtmlScan.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

namespace plat {

namespace {

constexpr std::size_t MAX_ENTITY = 12;  // the longest entity between '&' and ';' we decode, ';' included

// ASCII only, without the locale: markup names are ASCII, and this runs for every '<' of a page.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Only `s` is lowered, so `word` must be lower case already. `at` must not exceed s.size(), since
// the unsigned subtraction would wrap.
bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(s[at + i]) != word[i]) return false;
    return true;
}

// The position of `word` (lower case) at or after `from`, case-insensitive; npos when absent.
std::size_t findNoCase(std::string_view s, std::string_view word, std::size_t from) {
    while (from < s.size()) {
        // The first character is matched exactly, which is enough for the words passed here: they
        // start with '<'.
        const std::size_t lt = s.find(word[0] == '<' ? '<' : word[0], from);
        if (lt == std::string_view::npos) return lt;
        if (startsWithNoCase(s, lt, word)) return lt;
        from = lt + 1;
    }
    return std::string_view::npos;
}

// Whether the tag name that starts at `at` is exactly `name` (followed by a blank, '>' or '/').
bool tagIs(std::string_view s, std::size_t at, std::string_view name) {
    if (!startsWithNoCase(s, at, name)) return false;
    const std::size_t end = at + name.size();
    return end == s.size() || isSpace(s[end]) || s[end] == '>' || s[end] == '/';
}

// Code points that text must not hold (0, surrogates, beyond 0x10FFFF) become U+FFFD. The rest
// take one to four bytes: 0xA9 goes out as C2 A9.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Joins the words with single blanks and leaves none at the ends. A no-break space is no blank to
// isSpace, so a decoded one stays.
std::string collapseSpace(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (isSpace(s[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && !isSpace(s[end])) ++end;
        if (!out.empty()) out += ' ';
        out.append(s.substr(i, end - i));
        i = end;
    }
    return out;
}

// Parses the attributes of the tag whose name ends at `at` up to its '>'; returns the href value and
// moves `at` past the tag. False when the tag never closes.
bool readHref(std::string_view s, std::size_t& at, std::string& href, bool& found) {
    found = false;
    // Each pass takes one attribute or the closing '>'. It always advances: a stray '=' gives an
    // empty name and is itself consumed.
    while (at < s.size()) {
        while (at < s.size() && (isSpace(s[at]) || s[at] == '/')) ++at;
        if (at >= s.size()) return false;
        if (s[at] == '>') {
            ++at;
            return true;
        }
        const std::size_t nameStart = at;
        while (at < s.size() && !isSpace(s[at]) && s[at] != '=' && s[at] != '>' && s[at] != '/') ++at;
        const std::string_view name = s.substr(nameStart, at - nameStart);
        while (at < s.size() && isSpace(s[at])) ++at;
        std::string_view value;
        bool hasValue = false;
        if (at < s.size() && s[at] == '=') {
            ++at;
            while (at < s.size() && isSpace(s[at])) ++at;
            if (at >= s.size()) return false;
            hasValue = true;
            // Inside quotes a '>' is part of the value and does not close the tag.
            if (s[at] == '"' || s[at] == '\'') {
                const char q = s[at++];
                const std::size_t close = s.find(q, at);
                if (close == std::string_view::npos) return false;
                value = s.substr(at, close - at);
                at = close + 1;
            } else {
                const std::size_t start = at;
                while (at < s.size() && !isSpace(s[at]) && s[at] != '>') ++at;
                value = s.substr(start, at - start);
            }
        }
        // The first href wins. One without a value counts as found with an empty link, which
        // joinLink resolves to the base without its fragment.
        if (!found && name.size() == 4 && startsWithNoCase(name, 0, "href")) {
            found = true;
            href = hasValue ? decodeEntities(value) : std::string();
            // Leading and trailing blanks of a URL attribute are not part of it.
            const auto b = href.find_first_not_of(" \t\n\r\f");
            const auto e = href.find_last_not_of(" \t\n\r\f");
            href = b == std::string::npos ? std::string() : href.substr(b, e - b + 1);
        }
    }
    return false;
}

}  // namespace

// Decodes in one pass: what an entity yields is not looked at again, so "&amp;lt;" becomes "&lt;".
// What is not recognised stays as written.
std::string decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            const std::size_t amp = std::min(text.find('&', i), text.size());
            out.append(text.substr(i, amp - i));
            // One before the '&', as the loop's ++i then lands on it.
            i = amp - 1;
            continue;
        }
        // Every entity starts with a letter or '#'.
        const char next = i + 1 < text.size() ? text[i + 1] : ' ';
        if (next != '#' && !(lower(next) >= 'a' && lower(next) <= 'z')) {
            // A run of '&' goes out whole but for its last, which may start an entity.
            const std::size_t last = std::min(text.find_first_not_of('&', i), text.size()) - 1;
            // For "&&&amp;" two go out and the loop lands on the third; a lone '&' goes out
            // itself.
            out.append(std::max<std::size_t>(last - i, 1), '&');
            i = last > i ? last - 1 : i;
            continue;
        }
        // An entity is a few characters: the ';' is looked for only that far, so the decoding stays linear
        // however many '&' the text holds.
        const std::size_t semi = text.substr(i + 1, MAX_ENTITY).find(';');
        if (semi == std::string_view::npos) {
            out += '&';
            continue;
        }
        const std::string_view name = text.substr(i + 1, semi);
        std::uint32_t cp = 0;
        bool known = true;
        if (!name.empty() && name[0] == '#') {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const std::string_view digits = name.substr(hex ? 2 : 1);
            known = !digits.empty();
            for (char c : digits) {
                const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c)) ? lower(c) - 'a' + 10
                                                                                     : -1;
                if (d < 0) {
                    known = false;
                    break;
                }
                // Capped just past the last code point: long digit runs cannot overflow, and
                // appendUtf8 turns the cap into U+FFFD.
                cp = std::min<std::uint32_t>(cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d), 0x110000);
            }
        } else if (name == "amp") cp = '&';
        else if (name == "lt") cp = '<';
        else if (name == "gt") cp = '>';
        else if (name == "quot") cp = '"';
        else if (name == "apos") cp = '\'';
        else if (name == "nbsp") cp = 0xA0;
        else if (name == "copy") cp = 0xA9;
        else known = false;
        if (!known) {
            // Only the '&' is written; the characters after it are then copied as plain text.
            out += '&';
            continue;
        }
        appendUtf8(out, cp);
        // Steps to the ';': in "&#x41;" semi is 4 and i moves 5, then the loop passes it.
        i += semi + 1;
    }
    return out;
}

PageSummary scanPage(std::string_view s, std::size_t maxLinks) {
    PageSummary page;
    std::size_t at = 0;
    while (at < s.size()) {
        std::size_t lt = s.find('<', at);
        if (lt == std::string_view::npos) break;
        // Of a run of '<' only the last can open anything.
        lt = std::min(s.find_first_not_of('<', lt), s.size()) - 1;
        at = lt + 1;
        // Only these can start what the scan looks for; any other '<' costs one comparison.
        const char first = at < s.size() ? lower(s[at]) : ' ';
        if (first != '!' && first != 's' && first != 't' && first != 'a') continue;
        // The search for the end starts at + 5, so the opener's own dashes cannot serve as the
        // closer's; it also keeps close - 2 in range.
        if (startsWithNoCase(s, at, "!--")) {
            // The "-->" that closes it, found by its '>' (rarer than '-' in any page).
            std::size_t close = s.find('>', at + 5);
            while (close != std::string_view::npos && (s[close - 1] != '-' || s[close - 2] != '-')) close = s.find('>', close + 1);
            if (close == std::string_view::npos) break;
            at = close + 1;
        } else if (tagIs(s, at, "script") || tagIs(s, at, "style")) {
            // Script and style bodies are skipped whole, since a '<' in them opens no tag. The
            // second letter tells the two apart.
            const std::string_view close = lower(s[at]) == 's' && lower(s[at + 1]) == 'c' ? "</script" : "</style";
            const std::size_t end = findNoCase(s, close, at);
            if (end == std::string_view::npos) break;
            at = end + close.size();
        } else if (!page.hasTitle && tagIs(s, at, "title")) {
            const std::size_t open = s.find('>', at);
            if (open == std::string_view::npos) break;
            const std::size_t end = findNoCase(s, "</title", open + 1);
            if (end == std::string_view::npos) break;
            page.hasTitle = true;
            // Entities are decoded before blanks are collapsed, so a line break written as a
            // numeric entity collapses too.
            page.title = collapseSpace(decodeEntities(s.substr(open + 1, end - open - 1)));
            at = end + 7;
        } else if (tagIs(s, at, "a")) {
            at += 1;
            std::string href;
            bool found = false;
            if (!readHref(s, at, href, found)) break;
            // Links past the limit are dropped, but the scan goes on, as the title may still come.
            if (found && page.links.size() < maxLinks) page.links.push_back(std::move(href));
        }
    }
    return page;
}

namespace {

// RFC 3986's removal of "." and ".." segments from an absolute path.
std::string removeDotSegments(std::string_view path) {
    // The segments kept so far, as views into `path`; ".." takes back the last one, and at the
    // root it does nothing. "/a/b/../c" gives "/a/c".
    std::vector<std::string_view> kept;
    bool trailingSlash = false;
    // Starts after the leading slash the path must have. Going up to path.size() itself yields an
    // empty last segment for "/a/", which keeps its closing slash.
    for (std::size_t at = 1; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view seg = path.substr(at, slash - at);
        const bool last = slash == path.size();
        if (seg == "." || seg == "..") {
            if (seg == ".." && !kept.empty()) kept.pop_back();
            // A dot segment at the end names a folder: "/a/b/.." gives "/a/".
            trailingSlash = last;
        } else {
            kept.push_back(seg);
            trailingSlash = false;
        }
        at = slash + 1;
    }
    std::string out = "/";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i) out += '/';
        out += kept[i];
    }
    if (trailingSlash && !kept.empty()) out += '/';
    return out;
}

// The URL with the dot segments of its path removed (http and https only).
std::string normalised(std::string url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return url;
    std::string scheme = url.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return url;
    // Searching past the "://" finds where the host ends; a '?' or '#' first means there is no
    // path.
    const std::size_t pathStart = url.find_first_of("/?#", schemeEnd + 3);
    if (pathStart == std::string::npos || url[pathStart] != '/') return url;
    // Query and fragment are put back untouched, so dots in them stay.
    const std::size_t pathEnd = std::min(url.find_first_of("?#", pathStart), url.size());
    return url.substr(0, pathStart) + removeDotSegments(std::string_view(url).substr(pathStart, pathEnd - pathStart)) +
           url.substr(pathEnd);
}

// Joins by the form of the href, tested in turn: own scheme, "//", "/", then empty, '#', '?' and
// relative path. The order matters, as "//" also starts with "/".
std::string joinLink(std::string_view base, std::string_view href) {
    // A scheme: letters, digits, '+', '-', '.' before a ':' that comes before any '/', '?' or '#'.
    const std::size_t colon = href.find(':');
    if (colon != std::string_view::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(href[0]))) {
        // A '/' before the colon fails the test, so "a/b:c" counts as a relative path.
        const std::string_view scheme = href.substr(0, colon);
        if (std::all_of(scheme.begin(), scheme.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
            }))
            return std::string(href);
    }
    const std::size_t schemeEnd = base.find("://");
    if (schemeEnd == std::string_view::npos) return std::string(href);
    const std::size_t pathStart = base.find_first_of("/?#", schemeEnd + 3);
    const std::string_view origin = base.substr(0, pathStart);
    if (href.starts_with("//")) return std::string(base.substr(0, schemeEnd + 1)) + std::string(href);
    if (href.starts_with("/")) return std::string(origin) + std::string(href);
    const std::string_view noFragment = base.substr(0, base.find('#'));
    if (href.empty()) return std::string(noFragment);
    if (href.starts_with("#")) return std::string(noFragment) + std::string(href);
    // The query goes before the last slash is sought, as it may hold slashes: "/a/b?x/y" with "c"
    // gives "/a/c".
    const std::string_view noQuery = noFragment.substr(0, noFragment.find('?'));
    if (href.starts_with("?")) return std::string(noQuery) + std::string(href);
    // Without a path there is no slash to cut at but the scheme's own, so one is added.
    if (pathStart == std::string_view::npos || base[pathStart] != '/') return std::string(origin) + "/" + std::string(href);
    const std::size_t lastSlash = noQuery.rfind('/');
    return std::string(noQuery.substr(0, lastSlash + 1)) + std::string(href);
}

}  // namespace

// Dot segments are removed after joining, as the href may bring them in: "/a/b" with "../c" joins
// to "/a/../c" and ends as "/c".
std::string resolveLink(std::string_view base, std::string_view href) { return normalised(joinLink(base, href)); }

}  // namespace plat
