/*
 * Computes the position of a clip step by step for four motions: eased approach, arc, hop and
 * straight shot. A setAnim method stores the points and picks a motion and an end mode; play_loop
 * then moves the clip and tests that end mode. When it is met, end optionally snaps the clip to
 * the end point, sets endFlg and runs the owner's function. After that play_loop does nothing
 * until a reset clears endFlg.
 */
#include "field/MoveAnimHelper.h"

#include <cmath>
#include <numbers>

#include "runtime/DisplayObject.h"

namespace mofu {

namespace {

double distance(rt::Point a, rt::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }
rt::Point midpoint(rt::Point a, rt::Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

}  // namespace

// Leaves speed, moveRadian, moveScaleX and fps_ alone; _remove clears the first three as well.
void MoveAnimHelper::resetAnim() {
    elementMC.reset();
    endFunction = nullptr;
    currentTime = time = seizonCnt = seizonLimit = 0;
    setAnimNo = endMode = endFlg = endModeFlg = 0;
    startPoint = endPoint = chukanPoint = {0, 0};
    dis = disMax = 0;
    disThreshold = 30;
    disKeisu = 0.8;
}

void MoveAnimHelper::_remove() {
    resetAnim();
    speed = moveRadian = 0;
    moveScaleX = 0;
}

void MoveAnimHelper::setAnimTojoKai(const std::shared_ptr<rt::DisplayObject>& clip, rt::Point start, rt::Point end,
                                    double threshold, double factor, EndFunction fn) {
    resetAnim();
    elementMC = clip;
    endFunction = std::move(fn);
    setAnimNo = ANIM_STAT_KAI_TOUJOU;
    endMode = END_MODE_DIS;
    disThreshold = threshold;
    // With distance 100, factor 0.8 and threshold 30, the way left runs 80, 64, 51.2, 41, 32.8,
    // 26.2, so the sixth step ends it.
    disKeisu = factor;
    startPoint = start;
    endPoint = end;
    chukanPoint = midpoint(start, end);
    dis = disMax = distance(start, end);
    if (clip) clip->setPosition(start.x, start.y);
}

void MoveAnimHelper::setAnimYamanari(const std::shared_ptr<rt::DisplayObject>& clip, int steps, rt::Point start,
                                     rt::Point end, int side, EndFunction fn) {
    // No reset: the arc sets only its own fields, as the units start each arc on a fresh helper.
    elementMC = clip;
    // endFlg is not cleared either: on a helper whose motion has already ended, play_loop would
    // return at once and the arc would never run.
    endFunction = std::move(fn);
    setAnimNo = ANIM_STAT_YAMANARI;
    endMode = END_MODE_TIME;
    currentTime = 0;
    seizonCnt = 0;
    seizonLimit = steps;
    time = fps_ * 2 - steps;
    startPoint = start;
    endPoint = end;
    dis = disMax = distance(start, end);
    chukanPoint = midpoint(start, end);
    moveScaleX = side;
}

void MoveAnimHelper::setAnimJump(const std::shared_ptr<rt::DisplayObject>& clip, int steps, rt::Point start,
                                 rt::Point end, EndFunction fn) {
    resetAnim();
    elementMC = clip;
    endFunction = std::move(fn);
    setAnimNo = ANIM_STAT_JUMP;
    endMode = END_MODE_FLG;
    currentTime = 0;
    time = steps;
    startPoint = start;
    endPoint = end;
}

void MoveAnimHelper::setAnimEnergyBall(const std::shared_ptr<rt::DisplayObject>& clip, double v, double startX,
                                       double startY, double radian, int steps, EndFunction fn) {
    resetAnim();
    elementMC = clip;
    endFunction = std::move(fn);
    setAnimNo = ANIM_STAT_ENERGY_BALL;
    endMode = END_MODE_TIME;
    speed = v;
    moveRadian = radian;
    seizonLimit = steps;
    startPoint = {startX, startY};
}

// A quadratic Bezier curve on which p is the share of the way left: 1 gives the start point, 0 the
// end point. With the midpoint as control the path is a straight line.
void MoveAnimHelper::placeOnCurve(rt::DisplayObject& clip, rt::Point control, double p) const {
    const double q = 1 - p;
    clip.setPosition(p * p * startPoint.x + 2 * p * q * control.x + q * q * endPoint.x,
                     p * p * startPoint.y + 2 * p * q * control.y + q * q * endPoint.y);
}

void MoveAnimHelper::play_loop() {
    auto clip = elementMC.lock();
    if (!clip || endFlg == 1) return;

    switch (setAnimNo) {
        case ANIM_STAT_KAI_TOUJOU:
            dis = std::max(0.0, dis * disKeisu);
            // Start and end on the same spot give disMax 0; skipping the placement avoids dividing
            // by zero, and the end test still runs.
            if (disMax > 0) placeOnCurve(*clip, chukanPoint, dis / disMax);
            break;
        case ANIM_STAT_YAMANARI:
            ++currentTime;
            ++seizonCnt;
            if (disMax > 0) {
                const rt::Point relay{chukanPoint.x + (moveScaleX < 0 ? -50 : 50), chukanPoint.y};
                // The arc eases by distance but ends by step count. After 15 steps about 0.5
                // percent of the way is left, and the clip stays there because this mode ends
                // without a snap.
                dis *= 0.7;
                placeOnCurve(*clip, relay, dis / disMax);
            }
            break;
        case ANIM_STAT_JUMP: {
            ++currentTime;
            // At 24 fps the clip is 10 px up at step 6 and back level at step 12; with the end at
            // the start's height, step 13 ends the hop. The end point must lie less than 10 px
            // below the start, since y never gets further down.
            double y = startPoint.y - 10 * std::sin(2 * std::numbers::pi * currentTime / fps_);
            if (y > endPoint.y) {
                y = endPoint.y;
                endModeFlg = 1;
            }
            clip->setY(y);
            break;
        }
        case ANIM_STAT_ENERGY_BALL:
            ++seizonCnt;
            // Moves on from wherever the clip stands; startPoint is only recorded, so the owner
            // places the clip first.
            clip->setPosition(clip->x() + speed * std::cos(moveRadian), clip->y() + speed * std::sin(moveRadian));
            break;
        default:
            break;
    }

    switch (endMode) {
        case END_MODE_DIS:
            if (dis < disThreshold) end(true);
            break;
        case END_MODE_TIME:
            if (seizonCnt >= seizonLimit) end(false);
            break;
        case END_MODE_FLG:
            if (endModeFlg > 0) end(false);
            break;
        case END_MODE_ZAHYOU:
            if (time < currentTime) end(true);
            break;
        default:
            break;
    }
}

void MoveAnimHelper::end(bool place) {
    if (place) {
        if (auto clip = elementMC.lock()) clip->setPosition(endPoint.x, endPoint.y);
    }
    // The end function may drop this helper's owner; keep the call alive while it runs.
    auto fn = endFunction;
    // Set before the call, because the end function may start a new motion on this helper and a
    // later write would mark that one as ended.
    endFlg = 1;
    if (fn) fn();
}

}  // namespace mofu
