#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/NativeWebViewPackage.h"
#include "ads/OwnPageEnv.h"
#include "kilnkit/core/BaseClipClass.h"

namespace rt {
class DisplayObjectContainer;
class Timer;
}

namespace mofu {

class Zengamen;

// The full-screen page's page: its address, loading it, judging it, placing or parking the 480 x 400 view,
// its links.
class AdZengamen {
public:
    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 400;

    AdZengamen(Zengamen& overlay, const OwnPageEnv& env, int displayHeight, int displayWidth);
    AdZengamen(const AdZengamen&) = delete;
    AdZengamen& operator=(const AdZengamen&) = delete;

    void _createWebView();
    void _set(int x, int y);
    void _start();
    void _stop();

    NativeWebViewPackage* webView() const { return webView_.get(); }

    std::string adUrl;
    std::string adUrl_ram;
    int ngFlg = 99;
    int compFlg = 0;
    int startFlg = 0;
    int setFlg = 0;
    int adX = 0, adY = 0, adW = WIDTH, adH = HEIGHT;

private:
    void place();
    void park(double y = -1000);
    void loadPage();
    void failed();
    void onComplete();
    void onLocationChanging(plat::WebViewEvent& e);

    Zengamen& overlay_;
    OwnPageEnv env_;
    std::unique_ptr<NativeWebViewPackage> webView_;
    int handlers_[3] = {0, 0, 0};
};

// The full-screen page: a dimmed overlay, a frame with a close button around the page, and a loading
// animation. The page gets three seconds to load; the overlay closes itself when it is not ready by then.
class Zengamen : public BaseClipClass {
public:
    static constexpr const char* SYMBOL = "Zengamen";
    static constexpr const char* VERSION = "2.0.2";
    static constexpr int STAT_NOT_COMMUNICATING = 0;
    static constexpr int STAT_CONNECTING = 1;
    static constexpr int STAT_SUCCESS = 2;
    static constexpr int STAT_FAILURE = 9;
    static constexpr double LOAD_LIMIT_MS = 3000;

    static std::shared_ptr<Zengamen> create(std::weak_ptr<rt::DisplayObjectContainer> document, OwnPageEnv env,
                                            std::string lang = "ja");
    ~Zengamen() override;

    void set_alpha(double value = 0.6);
    void _start();
    void call_zengamen_stop(int flag);
    bool isStart() const { return adZengamen_ && adZengamen_->startFlg == 1; }
    void setStopCallback(std::function<void(int)> f) { stopCallback_ = std::move(f); }
    void setCompleteCallback(std::function<void()> f) { completeCallback_ = std::move(f); }
    void setFailedCallback(std::function<void()> f) { failedCallback_ = std::move(f); }
    void _complete();
    void _error();
    void onClose() { call_zengamen_stop(0); }

    int stat() const { return stat_; }
    bool timerRunning() const;
    const std::string& version() const { return version_; }
    AdZengamen& controller() { return *adZengamen_; }

private:
    Zengamen(std::weak_ptr<rt::DisplayObjectContainer> document, std::string lang);
    void build(OwnPageEnv env);
    void stopTimer();
    void _abortLoading();
    // Drops the close button, the timer, the document and the callbacks: a time limit that finds the page closed.
    void _remove();
    void showLoading(bool on);
    std::shared_ptr<rt::DisplayObject> self() { return std::static_pointer_cast<rt::DisplayObject>(shared_from_this()); }
    bool inDocument() const;

    std::weak_ptr<rt::DisplayObjectContainer> document_;
    std::string lang_;
    std::string version_ = VERSION;
    std::unique_ptr<AdZengamen> adZengamen_;
    std::shared_ptr<rt::DisplayObject> closeButton_;
    std::shared_ptr<rt::Timer> timer_;
    int stat_ = STAT_NOT_COMMUNICATING;
    int timerFlg = 0;
    std::function<void(int)> stopCallback_;
    std::function<void()> completeCallback_, failedCallback_;
};

}  // namespace mofu
