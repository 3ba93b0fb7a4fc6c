#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/WebView.h"

namespace plat {
class Browser;
}

namespace mofu {

// The rules the two own-company pages share: judging a loaded page, routing its links, sizing the page.
namespace ownpage {

// A page failed when its title is empty, or when "404", "Not" or "ページが" occurs after its first
// character (an error title such as "404 Not Found"); a title that begins with one of them is accepted.
bool isFailedTitle(std::string_view title);

enum class LinkRoute { Follow, Browser, Cancel };

struct LinkState {
    std::string location;  // the view's current page
    std::string adUrl;     // the page address without its random suffix
    std::string adUrlRam;  // the address of the last load
    bool accepted = false;
    // The host whose https links stay inside the view (with its subdomains); empty: none does.
    std::string redirectHost;
};

// Where a link about to be followed goes. The URL is parsed, not searched: only an https link whose host
// is the redirect host (or below it) stays in the view by that rule, links off the accepted page go to
// the browser when they are http(s), and every other scheme is cancelled wherever it comes from.
LinkRoute routeLink(std::string_view target, const LinkState& state);
// Routes the link of a "location changing" event: cancels it in the view unless it stays, and hands a
// leaving http(s) link to the browser.
void handleLink(plat::WebViewEvent& e, const LinkState& state, const std::shared_ptr<plat::Browser>& browser);

// The location cut before its first "&xram=" (when that comes after the first character).
std::string withoutRandomSuffix(const std::string& location);

struct DisplaySize {
    double width = 640, height = 1120;
};
// The page's visible area in stage units for a screen of rx x ry pixels: the stage widened or
// lengthened to the screen's shape, the stage itself on a desktop, the height capped when cap > 0.
DisplaySize displaySize(double rx, double ry, bool desktop, double heightCap);

// The runtime version as a whole number: its text after the last "/", fraction dropped; 0 when unreadable.
int runtimeVersionNumber(const std::string& version);

}  // namespace ownpage
}  // namespace mofu
