/*
 * Drives two tap effects through frame scripts. EffectMC is started by startAnim and retired by
 * playLoop, with _isDisp true in between; EffectTapButton runs on its own three scripts.
 */
#include "shell/TapEffects.h"

#include "kilnkit/utility/McUtil.h"
#include "kilnkit/core/Log.h"
#include "runtime/DisplayObjectContainer.h"

namespace mofu {

namespace {
constexpr int kEffectStopFrame = 24;
constexpr double kOffStageX = 2000;
}  // namespace

EffectMC::EffectMC() : rt::MovieClip(SYMBOL) {
    setMouseEnabled(false);
    setMouseChildren(false);
    addFrameScript(kEffectStopFrame, [this] { stop(); });
}

void EffectMC::startAnim(double posX, double posY) {
    _isDisp = true;
    // Rewinding first lets a restart in the middle of a running effect begin again from frame 1.
    gotoAndStop(1);
    McUtil::playAllClips(*this);
    setPosition(posX, posY);
    setVisible(true);
    auto m = main.lock();
    auto me = self();
    if (m && me && me->parent() == m) {
        m->setChildIndex(me, m->numChildren() - 1);
    } else {
        Log::logWarning("EffectMC", "startAnim() @ Main の子ではありません");
    }
}

void EffectMC::stopAnim() {
    _isDisp = false;
    setVisible(false);
    gotoAndStop(totalFrames());
    McUtil::stopAllClips(*this);
    setX(kOffStageX);
}

void EffectMC::playLoop() {
    // stopAnim leaves the clip on its last frame, so without the _isDisp test it would run again
    // on every later call.
    if (_isDisp && currentFrame() == totalFrames()) stopAnim();
}

EffectTapButton::EffectTapButton() : rt::MovieClip(SYMBOL) {
    addFrameScript(1, [this] {
        stop();
        setVisible(false);
    });
    addFrameScript(2, [this] { setVisible(true); });
    addFrameScript(26, [this] {
        stop();
        setVisible(false);
    });
}


}  // namespace mofu
