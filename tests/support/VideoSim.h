#pragma once

#include <string>
#include <string_view>

namespace mofu {
class AdMediationStub;
}

namespace mofu::test {

class GameHarness;

// Plays the desktop ad simulation as a player does: waits for its videos and presses the buttons of the
// shown video through the stage.
class VideoSim {
public:
    explicit VideoSim(GameHarness& h) : h_(h) {}

    // The simulation, once the SDK start has built it.
    AdMediationStub* stub() const;
    // Steps until the SDK start built the simulation (an interstitial is then always in stock).
    bool waitStarted(int maxFrames = 100);
    // Steps until the simulation runs and holds a rewarded video; false after maxFrames.
    bool waitRewardedReady(int maxFrames = 400);
    // Whether the video view is on the ad layer.
    bool showing() const;
    // Pointer down on a button of the shown video (its instance name), then the pointer leaves the
    // stage, so no release lands on the game beneath.
    bool press(std::string_view button);
    // Steps until a video shows (a request may wait for its load), then ends it the way a player gets
    // `result`: "finished" watched (or closed, for an interstitial), "canceled" stopped at once, "failed"
    // playback failed; the rewarded outcome's second passes. "timeout": the loads stall and the wait
    // popup's 30 s run out. False when no video came.
    bool end(const std::string& result);
    // Rewarded loads take longer than the wait popup's limit from now on.
    void stallRewardedLoads();

private:
    GameHarness& h_;
};

}  // namespace mofu::test
