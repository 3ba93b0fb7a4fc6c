/*
 * Simulates adverts with drawn placeholders: it puts them on a layer of the stage and reports each
 * step as a code and a level string through the sink. Interstitial and rewarded video share one
 * full-screen view, so a show fills in the texts, the buttons and the close callback before adding
 * the view to the layer. A pressed button runs that callback, which takes the view down and
 * reports the outcome. Only the rewarded load takes time, counted in frames; the other answers
 * come inside the call. Views refer back to their owner through weak pointers, so dispose or the
 * last release really ends the simulation.
 */
#include "ads/AdMediationStub.h"

#include <stdexcept>

#include "ads/AdMediation.h"
#include "runtime/EnterFrame.h"
#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

namespace mofu {
namespace {

// Every placeholder text is in the game's one font.
constexpr const char* kFont = "_ゴシック";

// The box is 8 taller than the font size, a sum that button repeats to centre its label. The field
// takes no mouse input, so a press on the text counts for the sprite behind it.
std::shared_ptr<rt::TextField> line(const std::string& text, int size, std::uint32_t color, double width) {
    auto f = std::make_shared<rt::TextField>();
    rt::TextFormat format(kFont, size, color);
    format.align = rt::TextAlign::Center;
    f->setDefaultTextFormat(format);
    f->setSize(width, size + 8);
    f->setSelectable(false);
    f->setMouseEnabled(false);
    f->setText(text);
    return f;
}

std::shared_ptr<rt::Sprite> button(const std::string& name, const std::string& label, double w, double h, int size) {
    auto b = std::make_shared<rt::Sprite>();
    b->setName(name);
    b->graphics().lineStyle(3, 0x333333);
    b->graphics().beginFill(0xffffff);
    b->graphics().drawRoundRect(0, 0, w, h, 16);
    b->graphics().endFill();
    auto t = line(label, size, 0x222222, w);
    // Centres the 8-taller label box: a 50 high button with size 26 text gives (50 - 34) / 2 = 8.
    t->setY((h - (size + 8)) / 2);
    b->addChild(t);
    b->setMouseChildren(false);
    return b;
}

}  // namespace

// ---------------------------------------------------------------- the video view

std::shared_ptr<AdMediationStubVideoView> AdMediationStubVideoView::create(double width, double height) {
    // build calls shared_from_this, which works only once a shared_ptr owns the object, so it
    // can't run from the constructor.
    std::shared_ptr<AdMediationStubVideoView> v(new AdMediationStubVideoView());
    v->build(width, height);
    return v;
}

void AdMediationStubVideoView::build(double w, double h) {
    setName(NAME);
    graphics().beginFill(0x101820);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
    // Everything but the × is placed from the middle. At a height of 1120 the title is at 420, the
    // id at 460, the row of buttons at 610 and the failure button at 710.
    const double mid = h / 2;
    title_ = line("xxxxx (VideoAd)", 20, 0xffffff, w);
    title_->setY(mid - 100 - 40);
    idLine_ = line("AdUnitId: xxxxx", 20, 0xc8d0d8, w);
    idLine_->setY(mid - 100);
    addChild(title_);
    addChild(idLine_);

    auto x = button(X_BUTTON, "×", 50, 50, 40);
    x->setX(w - 20 - 50);
    x->setY(20);
    closeButton_ = button(CLOSE_BUTTON, "閉じる", 250, 50, 26);
    closeButton_->setX(w / 2 - 125);
    closeButton_->setY(mid + 50);
    watchedButton_ = button(WATCHED_BUTTON, "最後まで視聴した", 250, 50, 26);
    // At a width of 640 this button spans 60 to 310 and the next one 330 to 580. The single close
    // button spans 195 to 445 across both, which is why the two sets are never visible together.
    watchedButton_->setX(w / 2 - 10 - 250);
    watchedButton_->setY(mid + 50);
    stoppedButton_ = button(STOPPED_BUTTON, "視聴を中断した", 250, 50, 26);
    stoppedButton_->setX(w / 2 + 10);
    stoppedButton_->setY(mid + 50);
    auto failed = button(FAILED_BUTTON, "再生失敗した", 250, 50, 26);
    failed->setX(w / 2 - 125);
    failed->setY(mid + 50 + 50 + 50);

    // The view owns the buttons and they own their listeners; a strong pointer here would close a
    // circle and keep the view from ever being freed.
    const std::weak_ptr<AdMediationStubVideoView> self = std::static_pointer_cast<AdMediationStubVideoView>(
        shared_from_this());
    auto on = [self](rt::Sprite& b, bool rewarded, bool failed) {
        b.addEventListener(rt::MouseEvent::MOUSE_DOWN, [self, rewarded, failed](rt::Event&) {
            if (auto v = self.lock()) v->press(rewarded, failed);
        });
    };
    // The arguments are rewarded, then failed. The ×, the close button and the stopped button give
    // the same answer, neither rewarded nor failed.
    on(*x, false, false);
    on(*closeButton_, false, false);
    on(*watchedButton_, true, false);
    on(*stoppedButton_, false, false);
    on(*failed, false, true);
    for (auto& b : {x, closeButton_, watchedButton_, stoppedButton_, failed}) addChild(b);
    // Starts with the single close button. The × and the failure button belong to both sets and
    // stay visible.
    setUseCloseButton();
}

// The callback is forgotten before it runs: a second press before the next show does nothing.
void AdMediationStubVideoView::press(bool rewarded, bool failed) {
    // Working from a local also lets the callback start the next show: the callback set by that
    // show is not wiped when this one returns.
    auto call = std::move(closeCallback_);
    closeCallback_ = nullptr;
    if (call) call(rewarded, failed);
}

void AdMediationStubVideoView::setTitle(const std::string& name) { title_->setText(name + " (VideoAd)"); }
void AdMediationStubVideoView::setAdUnitId(const std::string& id) { idLine_->setText("AdUnitId: " + id); }

void AdMediationStubVideoView::setUseRewardAndCancelButton() {
    closeButton_->setVisible(false);
    watchedButton_->setVisible(true);
    stoppedButton_->setVisible(true);
}

void AdMediationStubVideoView::setUseCloseButton() {
    closeButton_->setVisible(true);
    watchedButton_->setVisible(false);
    stoppedButton_->setVisible(false);
}

// Dropping the callback first means that a later press reports nothing to the owner.
void AdMediationStubVideoView::dispose() {
    closeCallback_ = nullptr;
    if (auto p = parent()) p->removeChild(this);
}

// ---------------------------------------------------------------- the banner view

std::shared_ptr<AdMediationStubBannerView> AdMediationStubBannerView::create(const std::string& name,
                                                                             const std::string& adUnitId,
                                                                             double adScale, double refreshSec) {
    std::shared_ptr<AdMediationStubBannerView> v(new AdMediationStubBannerView());
    v->setName(NAME);
    v->adScale_ = adScale;
    v->refreshSec_ = refreshSec;
    // The size is already scaled and cut to whole units: scale 2 gives 640 by 100. The band and
    // the inner banner are drawn equally large, and place shrinks only the inner one.
    const double w = v->adWidth(), h = v->adHeight();
    v->graphics().beginFill(0x000000, 0.5);
    v->graphics().drawRect(0, 0, w, h);
    v->graphics().endFill();
    v->inner_ = std::make_shared<rt::Sprite>();
    v->inner_->setName("innerBanner");
    v->inner_->graphics().lineStyle(2, 0xffffff);
    v->inner_->graphics().beginFill(0x2a6fb0);
    v->inner_->graphics().drawRect(0, 0, w, h);
    v->inner_->graphics().endFill();
    auto first = line(name + " (" + std::to_string(v->adWidth()) + "x" + std::to_string(v->adHeight()) + ")", 20,
                      0xffffff, w);
    first->setY(h / 2 - 28);
    auto second = line("AdUnitId: " + adUnitId, 20, 0xffffff, w);
    second->setY(h / 2 + 2);
    v->inner_->addChild(first);
    v->inner_->addChild(second);
    v->inner_->setMouseChildren(false);
    v->addChild(v->inner_);
    // The inner sprite and the timer both belong to the view, so their callbacks hold it weakly.
    const std::weak_ptr<AdMediationStubBannerView> self = v;
    v->inner_->addEventListener(rt::MouseEvent::MOUSE_UP, [self](rt::Event&) {
        auto b = self.lock();
        if (!b) return;
        // A tap fixes the banner where it lands: automatic moves stay off until startAutoRefresh
        // is called again.
        b->stopAutoRefresh();
        // Steps round the placements: 1 to 2, 2 to 3, 3 to 1.
        b->place(b->placement_ % 3 + 1);
    });
    // The interval is in seconds, the timer counts milliseconds. It is only created here; showing
    // the banner starts it.
    v->refresh_ = rt::Timer::create(refreshSec * 1000);
    v->refresh_->setOnTimer([self] {
        // The draw may repeat the current placement, so a tick can leave the banner where it is.
        // The generator has a constant seed, so each new view runs through the same sequence.
        if (auto b = self.lock()) b->place(std::uniform_int_distribution<int>(1, 3)(b->random_));
    });
    v->place(2);
    return v;
}

AdMediationStubBannerView::~AdMediationStubBannerView() { dispose(); }

// Worked for a 640 by 100 band: at 0.7 the inner banner is 448 by 70, so x is 96, and y is 0 for
// placement 2 or 30 for placement 3. Placement 1 fills the band.
void AdMediationStubBannerView::place(int placement) {
    placement_ = placement;
    const double w = adWidth(), h = adHeight();
    const double scale = placement == 1 ? 1.0 : 0.7;
    inner_->setScaleX(scale);
    inner_->setScaleY(scale);
    inner_->setX(placement == 1 ? 0 : (w - w * scale) / 2);
    inner_->setY(placement == 3 ? h - h * scale : 0);
}

void AdMediationStubBannerView::setAutoRefreshInterval(double sec) {
    refreshSec_ = sec;
    if (refresh_) refresh_->setDelay(sec * 1000);
}

// A timer already running is left alone, so showing a visible banner again doesn't begin a new
// interval.
void AdMediationStubBannerView::startAutoRefresh() {
    if (refresh_ && !refresh_->running()) refresh_->start();
}

void AdMediationStubBannerView::stopAutoRefresh() {
    if (refresh_) refresh_->stop();
}

// Resetting the timer turns later start, stop and interval calls into no-ops on it, and lets the
// destructor run this again after an explicit call.
void AdMediationStubBannerView::dispose() {
    if (refresh_) refresh_->stop();
    refresh_.reset();
    if (inner_) inner_->removeAllEventListeners();
}

// ---------------------------------------------------------------- the rectangle view

std::shared_ptr<AdMediationStubRectView> AdMediationStubRectView::create(const std::string& name,
                                                                         const std::string& adUnitId, int width,
                                                                         int height, double adScale) {
    std::shared_ptr<AdMediationStubRectView> v(new AdMediationStubRectView());
    v->width_ = width;
    v->height_ = height;
    v->adScale_ = adScale;
    // The instance name uses the unscaled size, such as Max_300x250, while the label shows the
    // scaled one, 600x500 at scale 2.
    v->setName("Max_" + std::to_string(width) + "x" + std::to_string(height));
    const double w = v->adWidth(), h = v->adHeight();
    v->graphics().lineStyle(2, 0xffffff);
    v->graphics().beginFill(0x000000, 0.5);
    v->graphics().drawRect(0, 0, w, h);
    v->graphics().endFill();
    auto first = line(name + " (" + std::to_string(v->adWidth()) + "x" + std::to_string(v->adHeight()) + ")", 16,
                      0xffffff, w);
    first->setY(h / 2 - 26);
    auto second = line("AdUnitId: " + adUnitId, 16, 0xffffff, w);
    second->setY(h / 2 + 2);
    v->addChild(first);
    v->addChild(second);
    return v;
}

// ---------------------------------------------------------------- the simulation

std::shared_ptr<AdMediationStub> AdMediationStub::create(rt::Stage& stage, StatusSink sink, double stubRVDelaySec,
                                                         double adScale) {
    std::shared_ptr<AdMediationStub> s(new AdMediationStub(stage, std::move(sink), stubRVDelaySec, adScale));
    // The frame callback holds the object weakly, so being registered doesn't keep it alive.
    // Registration waits until here because the constructor has no shared_ptr to hand over yet.
    const std::weak_ptr<AdMediationStub> self = s;
    rt::onEnterFrame(s, [self] {
        if (auto me = self.lock()) me->enterFrameLoop();
    }, "AdMediationStub");
    return s;
}

// The stage is kept as a plain pointer and must outlive every later call that shows, positions or
// measures an advert.
AdMediationStub::AdMediationStub(rt::Stage& stage, StatusSink sink, double stubRVDelaySec, double adScale)
    : stage_(&stage), sink_(std::move(sink)), adScale_(adScale) {
    // Seconds become whole frames, cut down: 5 seconds at 30 frames per second are 150 frames.
    loadDelayFrame_ = static_cast<int>(stage.frameRate() * stubRVDelaySec);
    // A layer already on the stage under this name is reused, so a later instance draws on the
    // same one. dispose leaves the layer in place for that.
    adLayer_ = std::dynamic_pointer_cast<rt::Sprite>(stage.getChildByName(AD_LAYER_NAME));
    if (!adLayer_) {
        adLayer_ = std::make_shared<rt::Sprite>();
        adLayer_->setName(AD_LAYER_NAME);
        adLayer_->setMouseEnabled(false);
        stage.addChild(adLayer_);
    }
}

AdMediationStub::~AdMediationStub() { dispose(); }

// The name must match the one given at registration in create. After this the show calls find no
// view: the video ones return false, the others do nothing.
void AdMediationStub::dispose() {
    rt::offEnterFrame(this, "AdMediationStub");
    destroyMRec(idMR_);
    destroyBanner(idBN_);
    if (videoView_) videoView_->dispose();
    videoView_.reset();
}

// The level is the id behind a fixed prefix: id abc gives AdUnitID:abc. Without a sink the report
// is dropped.
void AdMediationStub::status(const std::string& code, const std::string& adUnitId) {
    if (sink_) sink_(code, "AdUnitID:" + adUnitId);
}

// Tells the stage's listeners that the game loses or regains the foreground, as it would around a
// real full-screen advert.
void AdMediationStub::stageEvent(const char* type) {
    rt::Event e(type);
    stage_->dispatchEvent(e);
}

void AdMediationStub::initialize() {
    // Set before the report, so a sink that asks isInitialized at once gets true.
    initialized_ = true;
    if (sink_) sink_(AdMediationEvent::DID_INITIALIZE_SDK, "null");
}

// The view takes the stage's size when first needed and keeps it. Either init call creates it, and
// a show before both returns false.
void AdMediationStub::ensureVideoView() {
    if (!videoView_) videoView_ = AdMediationStubVideoView::create(stage_->stageWidth(), stage_->stageHeight());
}

// ---- interstitial

void AdMediationStub::initInterstitialAd(const std::string& id) {
    idIS_ = id;
    ensureVideoView();
}

// Answers at once, without the frame count that a rewarded load goes through.
void AdMediationStub::loadInterstitialAd() { status(AdMediationEvent::DID_LOAD, idIS_); }

bool AdMediationStub::showInterstitialAd() {
    if (!adLayer_ || !videoView_) return false;
    // The view may last have served a rewarded video, so texts and buttons are set anew on every
    // show.
    videoView_->setTitle("ダミー動画インタースティシャル");
    videoView_->setAdUnitId(idIS_);
    videoView_->setUseCloseButton();
    const std::weak_ptr<AdMediationStub> self = weak_from_this();
    videoView_->setCloseEventCallback([self](bool rewarded, bool failed) {
        if (auto me = self.lock()) me->onInterstitialClosed(rewarded, failed);
    });
    // The view is up before the report, and the stage is deactivated last. Closing runs in the
    // order removal, activation, report, so a sink that starts another show from the report finds
    // the layer free.
    adLayer_->addChild(videoView_);
    status(AdMediationEvent::DID_DISPLAY, idIS_);
    stageEvent(rt::Event::DEACTIVATE);
    return true;
}

// An interstitial gives no reward, so only the failure flag decides the code.
void AdMediationStub::onInterstitialClosed(bool, bool failed) {
    if (!adLayer_ || !videoView_) return;
    adLayer_->removeChild(videoView_);
    stageEvent(rt::Event::ACTIVATE);
    status(failed ? AdMediationEvent::DID_FAIL_TO_DISPLAY : AdMediationEvent::DID_HIDE, idIS_);
}

// ---- rewarded video

void AdMediationStub::initRewardedAd(const std::string& id) {
    idRV_ = id;
    ensureVideoView();
}

// A load already waiting is measured against the new delay too: after 40 frames, a new delay of 30
// ends it on the next frame.
void AdMediationStub::setRewardedAdLoadDelaySec(double sec) {
    loadDelayFrame_ = static_cast<int>(stage_->frameRate() * sec);
}

// Readiness is withdrawn until the new wait is over. A repeated call during the wait keeps the
// frames already counted.
void AdMediationStub::loadRewarded() {
    loadedRewarded_ = false;
    needsLoadRewarded_ = true;
}

void AdMediationStub::enterFrameLoop() {
    if (loadedRewarded_ || !needsLoadRewarded_) return;
    // With a delay of 150 the load ends on the 150th frame after the request. A delay of 0 still
    // waits for the next frame, so the answer never comes inside loadRewarded.
    if (++loadWaitFrame_ < loadDelayFrame_) return;
    loadWaitFrame_ = 0;
    needsLoadRewarded_ = false;
    loadedRewarded_ = true;
    // The flags are settled before the report, so the sink sees the advert as ready and may
    // already request another load.
    status(AdMediationEvent::DID_LOAD, idRV_);
}

bool AdMediationStub::showRewardedAd() {
    if (!adLayer_ || !videoView_) return false;
    videoView_->setTitle("ダミー動画リワード");
    videoView_->setAdUnitId(idRV_);
    videoView_->setUseRewardAndCancelButton();
    const std::weak_ptr<AdMediationStub> self = weak_from_this();
    videoView_->setCloseEventCallback([self](bool rewarded, bool failed) {
        if (auto me = self.lock()) me->onRewardedClosed(rewarded, failed);
    });
    adLayer_->addChild(videoView_);
    status(AdMediationEvent::DID_DISPLAY, idRV_);
    stageEvent(rt::Event::DEACTIVATE);
    return true;
}

void AdMediationStub::onRewardedClosed(bool rewarded, bool failed) {
    // A show uses up the load whatever its outcome; loadRewarded has to be called before the next
    // advert is ready.
    loadedRewarded_ = false;
    if (!adLayer_ || !videoView_) return;
    adLayer_->removeChild(videoView_);
    stageEvent(rt::Event::ACTIVATE);
    if (failed) {
        status(AdMediationEvent::DID_FAIL_TO_DISPLAY, idRV_);
        return;
    }
    // The hide comes before the reward, so a receiver must not take the hide as the final result.
    // A failed show sends neither.
    status(AdMediationEvent::DID_HIDE, idRV_);
    if (rewarded) status(AdMediationEvent::DID_REWARD_USER, idRV_);
}

// ---- rectangle

void AdMediationStub::createMRec(const std::string& id) {
    idMR_ = id;
    // A repeated call keeps the existing view and its position, and still answers with a load.
    if (!mrecView_) mrecView_ = AdMediationStubRectView::create("ダミーレクタン広告", id, 300, 250, adScale_);
    status(AdMediationEvent::DID_LOAD, idMR_);
}

void AdMediationStub::updateMRecPosition(const std::string&, double pctWidth, int centerX, int centerY) {
    if (!mrecView_) return;
    // pctWidth is a fraction of the stage width, not a percentage. On a 640 wide stage 0.75 asks
    // for 480; a 600 by 500 view gets factor 0.8 and becomes 480 by 400, so centre 320, 560 puts
    // its corner at 80, 360.
    const double factor = stage_->stageWidth() * pctWidth / mrecView_->adWidth();
    mrecView_->setScaleX(factor);
    mrecView_->setScaleY(factor);
    mrecView_->setX(centerX - mrecView_->adWidth() * factor / 2);
    mrecView_->setY(centerY - mrecView_->adHeight() * factor / 2);
}

void AdMediationStub::showMRec(const std::string&) {
    if (!adLayer_ || !mrecView_) return;
    adLayer_->addChild(mrecView_);
    status(AdMediationEvent::DID_AD_EXPANDED, idMR_);
}

void AdMediationStub::hideMRec(const std::string&) {
    if (!adLayer_ || !mrecView_) return;
    // Hiding a rectangle that isn't on the layer skips the removal but still reports the collapse.
    if (adLayer_->contains(mrecView_)) adLayer_->removeChild(mrecView_);
    status(AdMediationEvent::DID_AD_COLLAPSED, idMR_);
}

// There is one rectangle at a time, so the id plays no part; the same holds for the banner calls.
void AdMediationStub::destroyMRec(const std::string&) {
    if (!mrecView_) return;
    if (auto p = mrecView_->parent()) p->removeChild(mrecView_);
    mrecView_->dispose();
    mrecView_.reset();
}

// ---- banner

void AdMediationStub::createBanner(const std::string& id, const AdViewPosition& position) {
    idBN_ = id;
    // A second call moves the existing banner to the new position instead of building another.
    if (!bannerView_) bannerView_ = AdMediationStubBannerView::create("ダミーバナー広告", id, adScale_);
    const double h = bannerView_->adHeight();
    if (position == AdViewPosition::TOP_CENTER) {
        bannerView_->setX(0);
        bannerView_->setY(0);
    } else if (position == AdViewPosition::CENTERED) {
        bannerView_->setX(0);
        bannerView_->setY(stage_->stageHeight() / 2 - h / 2);
    } else if (position == AdViewPosition::BOTTOM_CENTER) {
        // The window's band below the stage, where a taller phone puts it: the footer stays free.
        bannerView_->setX(0);
        // At scale 2 the banner is 100 high, as much as the band, so it starts right at the
        // stage's lower edge. A smaller one rests on the bottom of the band.
        bannerView_->setY(stage_->stageHeight() + BOTTOM_BAND - h);
    } else {
        throw std::invalid_argument("Not supported ad position. adPosition: " + position.getPosition());
    }
    status(AdMediationEvent::DID_LOAD, idBN_);
}

void AdMediationStub::showBanner(const std::string&) {
    if (!adLayer_ || !bannerView_) return;
    adLayer_->addChild(bannerView_);
    // Also resumes the automatic moves that a tap or a hide has stopped.
    bannerView_->startAutoRefresh();
    status(AdMediationEvent::DID_AD_EXPANDED, idBN_);
}

void AdMediationStub::hideBanner(const std::string&) {
    if (!adLayer_ || !bannerView_) return;
    if (adLayer_->contains(bannerView_)) {
        adLayer_->removeChild(bannerView_);
        bannerView_->stopAutoRefresh();
    }
    status(AdMediationEvent::DID_AD_COLLAPSED, idBN_);
}

void AdMediationStub::destroyBanner(const std::string&) {
    if (!bannerView_) return;
    if (auto p = bannerView_->parent()) p->removeChild(bannerView_);
    // Stops the timer before the reference is dropped, even if someone else still holds the view.
    bannerView_->dispose();
    bannerView_.reset();
}

}  // namespace mofu
