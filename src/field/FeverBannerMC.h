#pragma once

#include "field/FieldContext.h"
#include "runtime/MovieClip.h"

namespace mofu {

class OverlayHost;

// A fever banner of the main scene's fever layer: it waits, stopped and hidden, on frame 2 until the
// scene shows it and plays it from frame 2; the scene polls it once a frame and the poll acts on its last
// frame, before the banner's own script sends it back to frame 2.
//
// While the help popup is open the fever clock stands still and so does the banner: its playhead is
// held after the poll of the frame it reached, and it plays on when the help closes, so an end that
// falls in that time is never skipped.
class FeverBannerMC : public rt::MovieClip {
public:
    explicit FeverBannerMC(const char* symbol);
    // The game of the scene that shows the banner (the fever flags, the gong).
    void setContext(GameContextPtr game) { ctx_.game = std::move(game); }

    // The scene's step: the poll, unless the banner is held by the help popup.
    void step(OverlayHost& mainScene, bool helpOpen);
    virtual void play_loop(OverlayHost& mainScene) = 0;
    void _delete();
    // Shows the banner and plays it from frame 2.
    void start();
    bool heldByHelp() const { return heldByHelp_; }

protected:
    FieldContext ctx_;

private:
    bool heldByHelp_ = false;
};

// "Fever!": at its last frame the fever's countdown starts.
class FeverStartMC : public FeverBannerMC {
public:
    static constexpr const char* SYMBOL = "FeverStartMC";
    static constexpr int FINGER_FRAME = 40;
    FeverStartMC();
    void play_loop(OverlayHost& mainScene) override;
};

// "Finish": at its last frame the fever is over and its result opens.
class FeverFinishMC : public FeverBannerMC {
public:
    static constexpr const char* SYMBOL = "FeverFinishMC";
    FeverFinishMC();
    void play_loop(OverlayHost& mainScene) override;
};

}  // namespace mofu
