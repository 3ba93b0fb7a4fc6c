#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "runtime/Sprite.h"

namespace rt {
class Stage;
class TextField;
class Timer;
}  // namespace rt

namespace mofu {

class AdViewPosition;

// The full-screen placeholder video with one button per outcome; buttons act on pointer down and the
// close callback runs once per show.
class AdMediationStubVideoView : public rt::Sprite {
public:
    using CloseCallback = std::function<void(bool rewarded, bool failed)>;
    static constexpr const char* NAME = "Max_VIDEO_AD";
    // Instance names of the buttons.
    static constexpr const char* X_BUTTON = "xButton";
    static constexpr const char* CLOSE_BUTTON = "closeButton";
    static constexpr const char* WATCHED_BUTTON = "watchedButton";
    static constexpr const char* STOPPED_BUTTON = "stoppedButton";
    static constexpr const char* FAILED_BUTTON = "failedButton";

    static std::shared_ptr<AdMediationStubVideoView> create(double width, double height);
    void setTitle(const std::string& name);
    void setAdUnitId(const std::string& adUnitId);
    void setUseRewardAndCancelButton();
    void setUseCloseButton();
    void setCloseEventCallback(CloseCallback callback) { closeCallback_ = std::move(callback); }
    void dispose();

private:
    AdMediationStubVideoView() = default;
    void build(double width, double height);
    void press(bool rewarded, bool failed);

    std::shared_ptr<rt::TextField> title_, idLine_;
    std::shared_ptr<rt::Sprite> closeButton_, watchedButton_, stoppedButton_;
    CloseCallback closeCallback_;
};

// The banner placeholder: a dark band holding an inner banner that moves between three placements, by
// itself every refresh interval or on a tap.
class AdMediationStubBannerView : public rt::Sprite {
public:
    static constexpr int BANNER_WIDTH = 320;
    static constexpr int BANNER_HEIGHT = 50;
    static constexpr const char* NAME = "Max_320x50";

    static std::shared_ptr<AdMediationStubBannerView> create(const std::string& name, const std::string& adUnitId,
                                                             double adScale, double autoRefreshInterval = 15);
    ~AdMediationStubBannerView() override;
    double adScale() const { return adScale_; }
    int adWidth() const { return static_cast<int>(BANNER_WIDTH * adScale_); }
    int adHeight() const { return static_cast<int>(BANNER_HEIGHT * adScale_); }
    double getAutoRefreshInterval() const { return refreshSec_; }
    void setAutoRefreshInterval(double sec);
    void startAutoRefresh();
    void stopAutoRefresh();
    // Placement 1 (full size, top left), 2 (70 %, top centre) or 3 (70 %, bottom centre).
    int placement() const { return placement_; }
    void dispose();

private:
    AdMediationStubBannerView() = default;
    void place(int placement);

    double adScale_ = 2;
    double refreshSec_ = 15;
    int placement_ = 2;
    std::shared_ptr<rt::Sprite> inner_;
    std::shared_ptr<rt::Timer> refresh_;
    std::minstd_rand random_{20240};
};

// The rectangle placeholder.
class AdMediationStubRectView : public rt::Sprite {
public:
    static std::shared_ptr<AdMediationStubRectView> create(const std::string& name, const std::string& adUnitId,
                                                           int width, int height, double adScale);
    double adScale() const { return adScale_; }
    int adWidth() const { return static_cast<int>(width_ * adScale_); }
    int adHeight() const { return static_cast<int>(height_ * adScale_); }
    void dispose() {}

private:
    AdMediationStubRectView() = default;
    int width_ = 300, height_ = 250;
    double adScale_ = 2;
};

// The desktop simulation of the mediation extension: placeholder adverts on a layer above the game, and
// answers as status events in the extension's level format, mostly inside the call that causes them.
class AdMediationStub : public std::enable_shared_from_this<AdMediationStub> {
public:
    using StatusSink = std::function<void(const std::string& code, const std::string& level)>;
    static constexpr const char* AD_LAYER_NAME = "Max_AdLayer";
    // The screen below the stage in stage units: the desktop window leaves this band for the bottom
    // banner (its height at the bridge's scale), as a phone taller than the stage has bars there.
    static constexpr int BOTTOM_BAND = AdMediationStubBannerView::BANNER_HEIGHT * 2;

    static std::shared_ptr<AdMediationStub> create(rt::Stage& stage, StatusSink sink, double stubRVDelaySec = 5,
                                                   double adScale = 2);
    ~AdMediationStub();
    void dispose();

    bool isInitialized() const { return initialized_; }
    void initialize();

    bool isReadyInterstitialAd() const { return initialized_; }
    void initInterstitialAd(const std::string& adUnitID);
    void loadInterstitialAd();
    bool showInterstitialAd();

    bool isReadyRewardedAd() const { return initialized_ && loadedRewarded_; }
    void initRewardedAd(const std::string& adUnitID);
    void loadRewarded();
    bool showRewardedAd();

    void createMRec(const std::string& adUnitId);
    void updateMRecPosition(const std::string& adUnitId, double pctWidth, int centerX, int centerY);
    void showMRec(const std::string& adUnitId);
    void hideMRec(const std::string& adUnitId);
    void destroyMRec(const std::string& adUnitId);

    // Throws std::invalid_argument for a position other than top centre, centred and bottom centre.
    void createBanner(const std::string& adUnitId, const AdViewPosition& adPosition);
    void showBanner(const std::string& adUnitId);
    void hideBanner(const std::string& adUnitId);
    void destroyBanner(const std::string& adUnitId);

    // The per-frame step: counts a pending rewarded load.
    void enterFrameLoop();

    const std::shared_ptr<rt::Sprite>& adLayer() const { return adLayer_; }
    const std::shared_ptr<AdMediationStubVideoView>& videoView() const { return videoView_; }
    const std::shared_ptr<AdMediationStubBannerView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<AdMediationStubRectView>& mrecView() const { return mrecView_; }
    int rewardedAdLoadDelayFrame() const { return loadDelayFrame_; }
    // How long a rewarded load takes from now on (a slow network).
    void setRewardedAdLoadDelaySec(double sec);

private:
    AdMediationStub(rt::Stage& stage, StatusSink sink, double stubRVDelaySec, double adScale);
    void status(const std::string& code, const std::string& adUnitId);
    void ensureVideoView();
    void stageEvent(const char* type);
    void onInterstitialClosed(bool rewarded, bool failed);
    void onRewardedClosed(bool rewarded, bool failed);

    rt::Stage* stage_;
    StatusSink sink_;
    std::shared_ptr<rt::Sprite> adLayer_;
    double adScale_;
    bool initialized_ = false;
    std::shared_ptr<AdMediationStubVideoView> videoView_;
    std::shared_ptr<AdMediationStubRectView> mrecView_;
    std::shared_ptr<AdMediationStubBannerView> bannerView_;
    std::string idIS_, idRV_, idMR_, idBN_;
    bool loadedRewarded_ = false;
    bool needsLoadRewarded_ = false;
    int loadDelayFrame_ = 120;
    int loadWaitFrame_ = 0;
};

}  // namespace mofu
