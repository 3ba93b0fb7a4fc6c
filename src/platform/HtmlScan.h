#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// What a page card shows of a page: its title and the targets of its links, as written.
struct PageSummary {
    bool hasTitle = false;
    // Entities decoded, runs of white space made one blank, trimmed.
    std::string title;
    // The href values of the <a> elements in document order, entities decoded; at most maxLinks.
    std::vector<std::string> links;
};

// One linear pass of our own over the markup: enough for a promotion page, not a parser. Comments and
// the bodies of script and style elements are skipped; broken markup ends the scan where it breaks.
PageSummary scanPage(std::string_view html, std::size_t maxLinks = 64);

// Decodes the named entities a page commonly uses and numeric references; unknown ones stay as written.
std::string decodeEntities(std::string_view text);

// `href` made absolute against the page at `base` (an http(s) URL) as a browser would, "." and ".."
// segments of an http(s) path removed; a target with another scheme of its own is returned unchanged.
std::string resolveLink(std::string_view base, std::string_view href);

}  // namespace plat
