#pragma once

#include <functional>
#include <memory>

#include "runtime/Point.h"

namespace rt {
class DisplayObject;
}

namespace mofu {

// Moves one unit clip along a scripted path, one step per play_loop, and calls the owner's end function
// once when the motion ends. The clip is held weakly (the unit owns its helper); a gone clip ends nothing.
class MoveAnimHelper {
public:
    static constexpr int ANIM_STAT_KAI_TOUJOU = 1;
    static constexpr int ANIM_STAT_JUMP = 2;
    static constexpr int ANIM_STAT_YAMANARI = 3;
    static constexpr int ANIM_STAT_ENERGY_BALL = 4;
    static constexpr int END_MODE_ZAHYOU = 1;
    static constexpr int END_MODE_TARGET = 2;
    static constexpr int END_MODE_TIME = 3;
    static constexpr int END_MODE_FLG = 4;
    static constexpr int END_MODE_DIS = 5;

    using EndFunction = std::function<void()>;

    MoveAnimHelper() = default;
    // `fps` paces the hop (the frame rate of Main).
    explicit MoveAnimHelper(int fps) : fps_(fps > 0 ? fps : 24) {}

    // Eased approach: each step covers (1 - factor) of the way left; ends on the end point once the
    // remaining distance is below the threshold.
    void setAnimTojoKai(const std::shared_ptr<rt::DisplayObject>& clip, rt::Point start, rt::Point end,
                        double disThreshold = 30, double factor = 0.8, EndFunction endFunction = {});
    // Arc through a relay point 50 px beside the midpoint (towards -x when side < 0); ends after `steps`.
    void setAnimYamanari(const std::shared_ptr<rt::DisplayObject>& clip, int steps, rt::Point start, rt::Point end,
                         int side, EndFunction endFunction = {});
    // A small hop of 10 px; ends when it comes down past the end point's y.
    void setAnimJump(const std::shared_ptr<rt::DisplayObject>& clip, int steps, rt::Point start, rt::Point end,
                     EndFunction endFunction = {});
    // A straight shot at constant speed for `steps` steps.
    void setAnimEnergyBall(const std::shared_ptr<rt::DisplayObject>& clip, double speed, double startX, double startY,
                           double radian, int steps, EndFunction endFunction = {});

    void play_loop();
    int getCurrentTime() const { return currentTime; }
    void resetAnim();
    void _remove();

    bool idle() const { return elementMC.expired() || endFlg == 1; }

    int endFlg = 0;
    int setAnimNo = 0;
    int endMode = 0;
    rt::Point startPoint, endPoint, chukanPoint;
    double dis = 0, disMax = 0;
    double disThreshold = 30;
    double disKeisu = 0.8;
    int currentTime = 0;
    int time = 0;
    int seizonCnt = 0, seizonLimit = 0;
    double speed = 0, moveRadian = 0;
    int moveScaleX = 0;
    int endModeFlg = 0;

private:
    void end(bool place);
    void placeOnCurve(rt::DisplayObject& clip, rt::Point control, double p) const;

    std::weak_ptr<rt::DisplayObject> elementMC;
    EndFunction endFunction;
    int fps_ = 24;
};

}  // namespace mofu
