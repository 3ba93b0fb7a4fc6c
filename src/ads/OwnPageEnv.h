#pragma once

#include <memory>
#include <string>

#include "ads/NativeWebViewPackage.h"

namespace plat {
class Browser;
class WebViews;
}

namespace mofu {

// What the two own-company pages need from the app: the web views, the browser for links that leave,
// the page address's parts and the screen.
struct OwnPageEnv {
    std::shared_ptr<plat::WebViews> webViews;
    std::shared_ptr<plat::Browser> browser;
    std::string domain;
    int appID = 252;
    std::string vNo;
    std::string airVer;
    // https links to this host (or below it) stay inside the view; empty: none does.
    std::string redirectHost;
    WebViewScreen screen;
    // The desktop shows the stage's own size, whatever the screen.
    bool desktop = true;
};

}  // namespace mofu
