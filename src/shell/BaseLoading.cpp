#include "shell/BaseLoading.h"

#include "runtime/Runtime.h"

namespace mofu {
namespace {
constexpr const char* kWatcherKey = "BaseLoading.finish";
}

BaseLoading::BaseLoading(std::string_view symbol) : rt::MovieClip(symbol) {}

void BaseLoading::setup(std::shared_ptr<rt::MovieClip> innerMc) { in_ = std::move(innerMc); }

void BaseLoading::startFadeOut() {
    _startFadeOut();
    gotoAndPlay(2);
}

void BaseLoading::keepFadeOut() { gotoAndStop(FRAME_HOLD); }

void BaseLoading::startFadeIn(std::function<void()> callback) {
    _startFadeIn(std::move(callback));
    gotoAndPlay(FRAME_HOLD);
}

void BaseLoading::changeToLoading() {
    if (in_) in_->gotoAndStop(1);
}

void BaseLoading::changeToPreInter() {
    if (in_) in_->gotoAndStop(2);
}

void BaseLoading::changeToShowInterNow() { changeToPreInter(); }

void BaseLoading::_startFadeOut() {
    auto me = self<BaseLoading>();
    if (!me) return;
    // Held weakly: the watcher ends with the curtain.
    rt::onEnterFrame(me, rt::bindWeak(me, [](BaseLoading& c) { c.watchFinish(); }), kWatcherKey);
}

void BaseLoading::_startFadeIn(std::function<void()> callback) { fadeInCallback_ = std::move(callback); }

void BaseLoading::watchFinish() {
    // The frame script of the last frame runs after this watcher in the same tick: the callback waits
    // for the tick after the curtain has left the display list.
    if (currentFrame() != FRAME_OPEN || isShown()) return;
    rt::offEnterFrame(this, kWatcherKey);
    if (fadeInCallback_) {
        auto call = std::move(fadeInCallback_);
        fadeInCallback_ = nullptr;
        call();
    }
}

Loading::Loading() : BaseLoading(SYMBOL) {
    // Without the library's drawing the curtain still keeps its timeline, so scene changes go on.
    if (!isBuilt()) setTotalFrames(FRAME_OPEN);
    addFrameScript(1, [this] {
        stop();
        setVisible(false);
        setX(-3000);
    });
    addFrameScript(2, [this] {
        setVisible(true);
        setPosition(320, 560);
    });
    addFrameScript(FRAME_OPEN, [this] {
        stop();
        removeFromParent();
    });
    setup(getChild<rt::MovieClip>("_in"));
}

}  // namespace mofu
