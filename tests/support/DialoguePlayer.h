#pragma once

#include <memory>

#include "runtime/Point.h"

namespace rt {
class DisplayObject;
}

namespace mofu {
class MainScene;
}

namespace mofu::test {

class GameHarness;

// Plays the scene's open dialogue the way a player does, through the hit test: taps the box when it
// waits for a tap, uses the control a tutorial finger points at (the summon button, the upgrade and badge
// buttons, the panel's buttons under a finger), names the hen, pages the help and closes it, closes the
// certificate once its buttons work.
class DialoguePlayer {
public:
    DialoguePlayer(GameHarness& harness, MainScene& scene) : h_(harness), scene_(scene) {}

    // One player's action for this frame, if the dialogue wants one (no frame is stepped). False when no
    // dialogue is open.
    bool act();
    // Acts and steps until the dialogue is gone; false if it is still open after `maxFrames`.
    bool playToEnd(int maxFrames = 24 * 600);

    MainScene& scene() const { return scene_; }

    // Whether the object and every parent of it are shown.
    static bool shown(const std::shared_ptr<rt::DisplayObject>& o);
    // A press and release at the middle of the object, then the click registry's 1 ms.
    void tapOn(const std::shared_ptr<rt::DisplayObject>& o);
    void tapAt(rt::Point stagePoint);

private:
    bool actOnPopups();
    bool actOnFingers();

    GameHarness& h_;
    MainScene& scene_;
    int frame_ = 0;
};

}  // namespace mofu::test
