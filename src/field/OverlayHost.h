#pragma once

namespace mofu {

// What the field overlays and the skill buttons ask of the scene that shows them (the main scene). They
// hold it weakly or take it per call, so nothing reaches a scene that is gone.
class OverlayHost {
public:
    virtual ~OverlayHost() = default;

    // The news report, at the end of a news cut-in.
    virtual void openNewsPop() = 0;
    // The fever result, at the end of the finish banner.
    virtual void openKanemochiKekkaPop() = 0;
    // The footer's summon finger, shown while the start banner plays.
    virtual void showFeverFinger() = 0;

    // The boss-victory popup is open: the skill buttons' frame counters stand still.
    virtual bool isBossWinPopOpen() const = 0;
    // A popup that holds the skill timers is open.
    virtual bool skillTimersPausedByPopup() const = 0;
};

}  // namespace mofu
