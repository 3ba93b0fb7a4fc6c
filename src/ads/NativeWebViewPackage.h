#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/WebView.h"

namespace mofu {

// The screen facts the conversion from stage units to device pixels needs.
struct WebViewScreen {
    double stageWidth = 640, stageHeight = 1120;      // the logical stage
    double displayWidth = 640, displayHeight = 1120;  // the visible area in stage units
    double resolutionX = 640, resolutionY = 1120;     // the screen in device pixels
    double dpi = 72;
    double measuredStageWidth = 640, measuredStageHeight = 1120;  // the stage in pixels before scaling
    bool android = false;
};

// One platform web view for an own-company page. It hides the platform's view type from the pages and
// turns rectangles in stage units into device pixels; a rectangle with a negative top parks the view.
class NativeWebViewPackage {
public:
    static constexpr const char* TYPE_WALL = "wall";
    static constexpr const char* TYPE_ZENGAMEN = "zengamen";
    static constexpr const char* TYPE_AD = "ad";
    static constexpr const char* TYPE_ADHOUCHI = "ad_houchi";

    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* LOCATION_CHANGE = "locationChange";
    static constexpr const char* LOCATION_CHANGING = "locationChanging";
    static constexpr const char* ERROR = "error";

    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
    };
    using Handler = std::function<void(plat::WebViewEvent&)>;

    // `otherPageShown` answers whether another page or the overlay covers the screen; only a view of the
    // kind "ad" hides itself then.
    NativeWebViewPackage(std::shared_ptr<plat::WebViews> service, WebViewScreen screen,
                         std::function<bool()> otherPageShown = nullptr);
    ~NativeWebViewPackage();
    NativeWebViewPackage(const NativeWebViewPackage&) = delete;
    NativeWebViewPackage& operator=(const NativeWebViewPackage&) = delete;

    void setType(std::string kind) { viewType_ = std::move(kind); }
    const std::string& viewType() const { return viewType_; }
    void viewPort(const Rect& r);
    // Throws std::invalid_argument when the view refuses the address (or there is no view).
    void loadURL(const std::string& url);
    void stop();
    std::string title() const;
    std::string location() const;
    // A kind outside the four is accepted and never fires (0 is returned).
    int addEventListener(const std::string& kind, Handler handler);
    void removeEventListener(int id);
    // Releases this view only: the service stays up for the other page's view.
    void dispose();

    // The device-pixel rectangle for a stage rectangle (no parking rule).
    static plat::WebViewport convert(const Rect& r, const WebViewScreen& s);

private:
    std::shared_ptr<plat::WebViews> service_;
    std::shared_ptr<plat::WebView> view_;
    WebViewScreen screen_;
    std::function<bool()> otherPageShown_;
    std::string viewType_ = TYPE_AD;
};

}  // namespace mofu
