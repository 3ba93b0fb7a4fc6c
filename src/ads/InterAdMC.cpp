/*
 * Shows a full overlay with an ad, either on request or after a stretch of frames without input.
 * While armed, a per-frame check counts up and clicks or mouse moves set the count back to zero;
 * at the limit it calls show() itself. show() and close() are a pair guarded by isShown_: what the
 * first mutes, hides and raises, the second undoes before telling the ad manager. The ad manager
 * is held as a plain pointer, so detach() must be called before it goes away.
 */
#include "ads/InterAdMC.h"

#include "ads/AdManager.h"
#include "ads/InterAdType.h"
#include "kilnkit/core/Log.h"
#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/Main.h"
#include "shell/SoundMaster.h"

namespace mofu {

namespace {
// The frame callback is added and removed under this key, so arm() and disarm() must use the same
// one.
constexpr const char* kHouchiCheck = "houchiCheck";
}

BaseInterAdMC::BaseInterAdMC(AdManager& ads, std::weak_ptr<Main> main) : ads_(&ads), main_(std::move(main)) {
    setVisible(false);
    stop();
}

BaseInterAdMC::~BaseInterAdMC() { disarm(); }

void BaseInterAdMC::setup(std::shared_ptr<rt::DisplayObject> adDummy, std::shared_ptr<rt::DisplayObject> closeButton,
                          int defaultHouchiSec) {
    adDummy_ = std::move(adDummy);
    closeButton_ = std::move(closeButton);
    auto m = main_.lock();
    // The limit is kept in frames: 30 seconds at 24 frames per second make 720. 24 also stands in
    // when Main is gone.
    houchiFrameLimit_ = defaultHouchiSec * (m ? m->fps : 24);
    // A plain release listener: no pressed scaling, no sound.
    if (closeButton_)
        closeButton_->addEventListener(rt::MouseEvent::MOUSE_UP,
                                       rt::bindWeak(lifetime_, [this](rt::Event&) { onCloseButton(); }), this);
    // Waits at index 0, behind the other children, until keepTop() raises it.
    if (m) m->addChildAt(self<rt::DisplayObject>(), 0);
}

bool BaseInterAdMC::isReadyAd() const { return ads_ && ads_->isReadyInterAdRectan(); }

void BaseInterAdMC::setMuted(bool muted) {
    auto m = main_.lock();
    if (!m || !m->soundMaster || !m->soundMaster->sm) return;
    if (muted) m->soundMaster->sm->mute(true);
    else m->soundMaster->sm->unMute(true);
}

void BaseInterAdMC::show(const std::string& interAdType) {
    // A repeated call only mutes again; the start callback and the hiding of the other ads are not
    // run twice.
    if (isShown_) {
        setMuted(true);
        return;
    }
    // Set before the callbacks, so a show() made from inside one of them takes the short path
    // above.
    isShown_ = true;
    if (ads_) ads_->callInterAdStartCallback(false, interAdType);
    changeDispType(interAdType);
    if (ads_) {
        // Both pages lie above the overlay (the desktop's page card above the whole stage): they go first.
        ads_->closeJishaWall();
        ads_->closeJishaZengamen();
    }
    setMuted(true);
    if (ads_) {
        ads_->hideAllAds();
        ads_->showInterAdRectan(adDummy_.get());
    }
    setVisible(true);
    keepTop();
}

// The flag is cleared first, so a close() from one of the callbacks returns at once. After
// detach() the overlay still hides, sinks to index 0 and restores the sound; only the ad manager's
// steps are left out.
void BaseInterAdMC::close() {
    if (!isShown_) return;
    isShown_ = false;
    setVisible(false);
    if (auto p = parent()) p->setChildIndex(self<rt::DisplayObject>(), 0);
    setMuted(false);
    if (!ads_) return;
    ads_->closeInterAdRectan();
    ads_->unHideAllAds();
    ads_->callInterAdEndCallback();
    ads_->interAdClosedCallback();
    ads_->resetInterAdCondition();
}

void BaseInterAdMC::keepTop() {
    auto m = main_.lock();
    // Reorders only when Main is the direct parent, since the index counts Main's children.
    if (m && m == parent()) m->setChildIndex(self<rt::DisplayObject>(), m->numChildren() - 1);
}

// Each call restarts the count. A sec of -1 keeps the present limit; 5 at 24 frames per second
// sets 120, and 0 makes the next unblocked check show the overlay. Turning it on has no effect in
// the two modes tested below, which disarm instead.
void BaseInterAdMC::setHouchi(bool on, int sec) {
    isEnabledHouchi_ = on;
    houchiFrameCount_ = 0;
    if (sec != -1) {
        Log::logInfo(LOG_NAME, "放置判定時間を変更します。新しい秒数は " + std::to_string(sec) + " 秒です。");
        auto m = main_.lock();
        houchiFrameLimit_ = sec * (m ? m->fps : 24);
    }
    if (on && ads_ && !ads_->isSinsaMode() && !ads_->isNoAdMode()) {
        Log::logInfo(LOG_NAME, "放置時チェックを ON にしました。");
        arm();
    } else {
        Log::logInfo(LOG_NAME, "放置時チェックを OFF にしました。");
        disarm();
    }
}

// Input anywhere on the stage counts, also over what lies above the document (the desktop's page cards).
std::shared_ptr<rt::EventDispatcher> BaseInterAdMC::inputRoot() const {
    auto m = main_.lock();
    if (!m) return nullptr;
    if (auto stage = m->stage()) return stage;
    return m;
}

// One listener for each input kind: the events bubble up from wherever they land, so the cost of a
// move does not grow with the number of objects on the stage.
void BaseInterAdMC::arm() {
    auto root = inputRoot();
    if (!root) return;
    // The root can change from Main to the stage once Main is placed on it. The old listeners come
    // off first, so input is not handled on both.
    if (armedOn_.lock() != root) disarm();
    armedOn_ = root;
    const auto reset = rt::bindWeak(lifetime_, [this](rt::Event&) { resetHouchiTime(); });
    // The checks let arm() run repeatedly without adding a second listener.
    if (!root->hasEventListener(rt::MouseEvent::CLICK, this)) root->addEventListener(rt::MouseEvent::CLICK, reset, this);
    if (!root->hasEventListener(rt::MouseEvent::MOUSE_MOVE, this))
        root->addEventListener(rt::MouseEvent::MOUSE_MOVE, reset, this);
    if (rt::Runtime::current()) rt::onEnterFrame(lifetime_.owner(), [this] { houchiCheck(); }, kHouchiCheck);
}

// Harmless when nothing is armed. The runtime is tested because the destructor also comes here and
// may run when no runtime is current.
void BaseInterAdMC::disarm() {
    if (auto root = armedOn_.lock()) {
        root->removeEventListener(rt::MouseEvent::CLICK, this);
        root->removeEventListener(rt::MouseEvent::MOUSE_MOVE, this);
    }
    armedOn_.reset();
    if (rt::Runtime::current()) rt::offEnterFrame(lifetime_.owner().get(), kHouchiCheck);
}

bool BaseInterAdMC::isHouchiArmed() const {
    auto root = armedOn_.lock();
    return root && root->hasEventListener(rt::MouseEvent::MOUSE_MOVE, this);
}

// The early returns hold the count rather than reset it, so time while the overlay is up, no ad is
// ready or chudanFlg is set does not add to the wait. With a limit of 720 the 720th counted frame
// shows the overlay. The count is zeroed before that, so a full wait begins after closing.
void BaseInterAdMC::houchiCheck() {
    if (isShown_ || !ads_) return;
    auto m = main_.lock();
    if (!m || m->chudanFlg != 0) return;
    if (!ads_->isReadyInterAdRectan() || ads_->isShownJishaZengamen()) return;
    if (++houchiFrameCount_ < houchiFrameLimit_) return;
    houchiFrameCount_ = 0;
    show(InterAdType::Houchi);
}

// From here on isReadyAd() is false and setHouchi() can no longer arm the check.
void BaseInterAdMC::detach() {
    disarm();
    ads_ = nullptr;
}

// ---------------------------------------------------------------- the drawn overlay

std::shared_ptr<InterAdMC> InterAdMC::create(AdManager& ads, std::weak_ptr<Main> main) {
    std::shared_ptr<InterAdMC> mc(new InterAdMC(ads, std::move(main)));
    // Has to come before part(), which looks up the pieces built here.
    mc->buildFrom(SYMBOL);
    mc->stop();
    auto dummy = mc->part("adDummy");
    mc->setup(dummy, mc->part("closeButton"));
    // The placeholder itself stays hidden; show() only passes it to the ad manager along with the
    // request for the ad.
    if (dummy) dummy->setVisible(false);
    return mc;
}

InterAdMC::InterAdMC(AdManager& ads, std::weak_ptr<Main> main) : BaseInterAdMC(ads, std::move(main)) {
    setName(SYMBOL);
}

// Frame 2 is for the overlay raised by houchiCheck(); every other type uses frame 1.
void InterAdMC::changeDispType(const std::string& interAdType) { gotoAndStop(interAdType == InterAdType::Houchi ? 2 : 1); }

}  // namespace mofu
