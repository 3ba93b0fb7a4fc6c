/*
 * Steps the fever's start and finish banners, one poll a frame, and freezes them while the help
 * popup is open. The scene calls start once and step each frame; step runs the subclass's
 * play_loop, which acts on the frame the playhead stands on, so a frame must not be polled twice.
 * The two polls drive shared flags in Pro: the start banner's end raises kanemochiStartFlg, the
 * finish banner's end clears all three fever flags.
 */
#include "field/FeverBannerMC.h"

#include "field/OverlayHost.h"
#include "kilnkit/utility/McUtil.h"
#include "state/Pro.h"

namespace mofu {

FeverBannerMC::FeverBannerMC(const char* symbol) : rt::MovieClip(symbol) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void FeverBannerMC::start() {
    // A hold left over from an earlier run would make step skip this run's first poll.
    heldByHelp_ = false;
    setVisible(true);
    gotoAndPlay(2);
}

void FeverBannerMC::step(OverlayHost& mainScene, bool helpOpen) {
    if (heldByHelp_) {
        if (helpOpen) return;
        // The frame it stands on was polled when it was held.
        heldByHelp_ = false;
        play();
        return;
    }
    play_loop(mainScene);
    // On its last frame the banner's own script parks it on frame 2; holding it there would replay it.
    if (helpOpen && isPlaying() && currentFrame() < totalFrames()) {
        stop();
        heldByHelp_ = true;
    }
}

void FeverBannerMC::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
}

FeverStartMC::FeverStartMC() : FeverBannerMC(SYMBOL) {}

void FeverStartMC::play_loop(OverlayHost& mainScene) {
    if (currentFrame() == totalFrames()) {
        setVisible(false);
        if (Pro* p = ctx_.pro()) p->kanemochiStartFlg = true;
    }
    if (currentFrame() == FINGER_FRAME) mainScene.showFeverFinger();
    if (frameHasLabel("SE_gong")) ctx_.playSE("SE_gong");
}

FeverFinishMC::FeverFinishMC() : FeverBannerMC(SYMBOL) {}

void FeverFinishMC::play_loop(OverlayHost& mainScene) {
    if (currentFrame() == totalFrames()) {
        setVisible(false);
        if (Pro* p = ctx_.pro()) {
            p->kanemochiFlg = false;
            p->kanemochiOpenFlg = false;
            p->kanemochiStartFlg = false;
        }
        mainScene.openKanemochiKekkaPop();
    }
    if (frameHasLabel("SE_gong_2")) ctx_.playSE("SE_gong_2");
}

}  // namespace mofu
