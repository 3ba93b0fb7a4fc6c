#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/NativeWebViewPackage.h"
#include "ads/OwnPageEnv.h"
#include "kilnkit/core/BaseClipClass.h"

namespace rt {
class DisplayObjectContainer;
}

namespace mofu {

// What the two own-company overlays share: their states, their callbacks, the close button and the
// loading animation. The page loader reports to it.
class OwnPageOverlay : public BaseClipClass {
public:
    static constexpr const char* VERSION = "2.0.2";
    static constexpr int STAT_NOT_COMMUNICATING = 0;
    static constexpr int STAT_CONNECTING = 1;
    static constexpr int STAT_SUCCESS = 2;
    static constexpr int STAT_FAILURE = 9;

    ~OwnPageOverlay() override;

    void setStopCallback(std::function<void(int)> f) { stopCallback_ = std::move(f); }
    void setCompleteCallback(std::function<void()> f) { completeCallback_ = std::move(f); }
    void setFailedCallback(std::function<void()> f) { failedCallback_ = std::move(f); }
    // The page is ready and placed: the loading ends and the overlay shows.
    virtual void _complete();
    virtual void _error() = 0;
    virtual void onClose() = 0;

    int stat() const { return stat_; }
    const std::string& version() const { return version_; }

protected:
    OwnPageOverlay(std::string name, std::weak_ptr<rt::DisplayObjectContainer> document, std::string lang);

    // Presses go straight to the clip: no press scaling, no delay, no sound. Each button given closes.
    void listenClose(std::shared_ptr<rt::DisplayObject> button);
    void forgetClose();
    void bringToTop();
    void showLoading(bool on);
    std::shared_ptr<rt::DisplayObject> self() { return std::static_pointer_cast<rt::DisplayObject>(shared_from_this()); }

    std::weak_ptr<rt::DisplayObjectContainer> document_;
    std::string lang_;
    std::string version_ = VERSION;
    std::vector<std::shared_ptr<rt::DisplayObject>> closeButtons_;
    int stat_ = STAT_NOT_COMMUNICATING;
    std::function<void(int)> stopCallback_;
    std::function<void()> completeCallback_, failedCallback_;
};

// An own-company page in one platform web view: its address, loading it with a fresh random suffix,
// judging the result by its title, placing or parking the view, and the links it follows.
class OwnPageLoader {
public:
    OwnPageLoader(const OwnPageLoader&) = delete;
    OwnPageLoader& operator=(const OwnPageLoader&) = delete;
    virtual ~OwnPageLoader() = default;

    void _createWebView();

    NativeWebViewPackage* webView() const { return webView_.get(); }

    std::string adUrl;
    std::string adUrl_ram;
    int ngFlg = 99;
    int compFlg = 0;
    int startFlg = 0;
    int setFlg = 0;
    int adX = 0, adY = 0, adW = 0, adH = 0;

protected:
    // parkY: where a failed page's view waits off screen.
    OwnPageLoader(OwnPageOverlay& overlay, const OwnPageEnv& env, const char* viewType, double parkY);

    void place();
    void park() { park(parkY_); }
    void park(double y);
    // A ready page shows at once; any other gets a new request.
    void showOrLoad(bool ready);
    void failed();
    virtual void onComplete();

private:
    // A new random suffix and a load; a refused load counts as a failed page.
    void loadPage();
    void onLocationChanging(plat::WebViewEvent& e);

    OwnPageOverlay& overlay_;
    OwnPageEnv env_;
    const char* viewType_;
    double parkY_;
    std::unique_ptr<NativeWebViewPackage> webView_;
    int handlers_[3] = {0, 0, 0};
};

}  // namespace mofu
