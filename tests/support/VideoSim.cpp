/*
 * Drives the ad simulation from a test by stepping the game's frames until a state is reached,
 * then sending pointer events to the video's buttons. Each method fetches the simulation afresh
 * through the ad manager, so all of them can be called before it exists.
 */
#include "support/VideoSim.h"

#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/AdMediation.h"
#include "ads/AdMediationStub.h"
#include "ads/VideoAdResult.h"
#include "runtime/Runtime.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace mofu::test {

AdMediationStub* VideoSim::stub() const {
    auto& ads = h_.main().adManager;
    if (!ads || !ads->adapter() || !ads->adapter()->bridge()) return nullptr;
    return ads->adapter()->bridge()->stub();
}

// Looks before it steps, so a simulation that is already running costs no frame.
bool VideoSim::waitStarted(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (auto* s = stub(); s && s->isInitialized()) return true;
        h_.step();
    }
    return false;
}

bool VideoSim::waitRewardedReady(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (auto* s = stub(); s && s->isReadyRewardedAd()) return true;
        h_.step();
    }
    return false;
}

bool VideoSim::showing() const {
    auto* s = stub();
    return s && s->videoView() && s->videoView()->parent();
}

bool VideoSim::press(std::string_view button) {
    auto* s = stub();
    if (!showing()) {
        ADD_FAILURE() << "no video is shown";
        return false;
    }
    auto b = s->videoView()->getChildByName(button);
    if (!b || !b->visible()) {
        ADD_FAILURE() << "no button \"" << button << "\" on the video";
        return false;
    }
    const rt::Point p = b->getBounds(nullptr).center();
    auto& r = h_.runtime();
    r.pointerMove(p);
    r.pointerDown(p);
    r.pointerLeave();
    return true;
}

bool VideoSim::end(const std::string& result) {
    if (result == VideoAdResult::timeout) {
        // New loads are stalled first, then 30.1 s pass, just beyond the popup's 30 s limit;
        // afterwards the load delay is set to 5 s. No button is pressed.
        stallRewardedLoads();
        h_.advance(30000 + 100);
        if (auto* s = stub()) s->setRewardedAdLoadDelaySec(5);
        return true;
    }
    for (int i = 0; i < 400 && !showing(); ++i) h_.step();
    if (!showing()) {
        ADD_FAILURE() << "no video came";
        return false;
    }
    auto& view = *stub()->videoView();
    // The watched button is visible only on a rewarded video, which decides the button for each
    // result. Any result other than finished or canceled presses the failed button.
    const bool rewarded = view.getChildByName(AdMediationStubVideoView::WATCHED_BUTTON)->visible();
    const char* button = AdMediationStubVideoView::FAILED_BUTTON;
    if (result == VideoAdResult::finished)
        button = rewarded ? AdMediationStubVideoView::WATCHED_BUTTON : AdMediationStubVideoView::CLOSE_BUTTON;
    else if (result == VideoAdResult::canceled)
        button = rewarded ? AdMediationStubVideoView::STOPPED_BUTTON : AdMediationStubVideoView::X_BUTTON;
    if (!press(button)) return false;
    // A closed rewarded video's outcome waits a second for a late reward notice.
    if (rewarded && result != VideoAdResult::failed) h_.advance(1000 + 1);
    return true;
}

void VideoSim::stallRewardedLoads() {
    if (auto* s = stub()) s->setRewardedAdLoadDelaySec(3600);
}

}  // namespace mofu::test
