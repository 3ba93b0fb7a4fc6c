#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/NativeWebViewPackage.h"
#include "ads/OwnPageEnv.h"
#include "kilnkit/core/BaseClipClass.h"

namespace rt {
class BitmapData;
class DisplayObjectContainer;
}

namespace mofu {

class Appjisha;

// The app wall's page: its address, loading it, judging it, placing or parking the view, its links.
class AdAppJisha {
public:
    AdAppJisha(Appjisha& overlay, const OwnPageEnv& env, int displayWidth, int displayHeight);
    AdAppJisha(const AdAppJisha&) = delete;
    AdAppJisha& operator=(const AdAppJisha&) = delete;

    void _createWebView();
    void _set(double x, double y, double w, double h);
    void _start();
    void _stop();

    NativeWebViewPackage* webView() const { return webView_.get(); }

    std::string adUrl;
    std::string adUrl_ram;
    int ngFlg = 99;
    int compFlg = 0;
    int startFlg = 0;
    int setFlg = 0;
    int adX = 0, adY = 0, adW = 0, adH = 0;

private:
    void place();
    void park();
    // A new random suffix and a load; a refused load counts as a failed page.
    void loadPage();
    void failed();
    void onComplete();
    void onLocationChanging(plat::WebViewEvent& e);

    Appjisha& overlay_;
    OwnPageEnv env_;
    std::unique_ptr<NativeWebViewPackage> webView_;
    int handlers_[3] = {0, 0, 0};
};

// The app wall: a full-screen overlay with a background, a title, a close button, the page's frame and
// a loading animation. Its owner builds it, opens and closes it, and drops it.
class Appjisha : public BaseClipClass {
public:
    static constexpr const char* SYMBOL = "Appjisha";
    static constexpr const char* VERSION = "2.0.2";
    static constexpr int STAT_NOT_COMMUNICATING = 0;
    static constexpr int STAT_CONNECTING = 1;
    static constexpr int STAT_SUCCESS = 2;
    static constexpr int STAT_FAILURE = 9;
    static constexpr double HEIGHT_CAP = 1280;

    using Bitmap = std::shared_ptr<rt::BitmapData>;

    static std::shared_ptr<Appjisha> create(const std::shared_ptr<rt::DisplayObjectContainer>& document, OwnPageEnv env,
                                            int mode, Bitmap haikei, Bitmap closeButton, Bitmap title,
                                            std::string lang = "ja");
    ~Appjisha() override;

    void _start();
    void call_stop(int flag);
    bool isStart() const { return adAppJisha_ && adAppJisha_->startFlg == 1; }
    void setStopCallback(std::function<void(int)> f) { stopCallback_ = std::move(f); }
    void setCompleteCallback(std::function<void()> f) { completeCallback_ = std::move(f); }
    void setFailedCallback(std::function<void()> f) { failedCallback_ = std::move(f); }
    void _complete();
    void _error();
    void onClose() { call_stop(0); }

    int stat() const { return stat_; }
    const std::string& version() const { return version_; }
    AdAppJisha& controller() { return *adAppJisha_; }
    double displayWidth() const { return displayWidth_; }
    double displayHeight() const { return displayHeight_; }

private:
    Appjisha(std::weak_ptr<rt::DisplayObjectContainer> document, std::string lang);
    void build(OwnPageEnv env, Bitmap haikei, Bitmap closeButton, Bitmap title);
    void showLoading(bool on);
    std::shared_ptr<rt::DisplayObject> self() { return std::static_pointer_cast<rt::DisplayObject>(shared_from_this()); }

    std::weak_ptr<rt::DisplayObjectContainer> document_;
    std::string lang_;
    std::string version_ = VERSION;
    std::unique_ptr<AdAppJisha> adAppJisha_;
    std::shared_ptr<rt::DisplayObject> closeButton_;
    int stat_ = STAT_NOT_COMMUNICATING;
    double displayWidth_ = 640, displayHeight_ = 1120;
    std::function<void(int)> stopCallback_;
    std::function<void()> completeCallback_, failedCallback_;
};

}  // namespace mofu
