/*
 * Turns touch events into movement of the target in two stages: the event handlers only record
 * fingers, positions and flags, and play_loop applies them frame by frame. A recorded move becomes
 * a sample in mouseLocus, waits out a short hold and reaches the target through _touchShori. When
 * the gesture ends and its samples are used up, _touchEndShori either starts a scale bounce or has
 * limitCheck queue a glide, which later play_loop calls play back. Nothing is applied until _start
 * has been called, and _remove ends the object's work for good.
 */
#include "shell/MultiDraggable.h"

#include <algorithm>
#include <cmath>

#include "runtime/DisplayObject.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/TouchInput.h"

namespace mofu {
namespace {

// Stored in downTime while two or more fingers are down, so that samples are applied without a
// hold.
constexpr int kNoHold = -999;
constexpr double kMoveThreshold = 10;
constexpr double kZoomThreshold = 2;
constexpr int kThrowWindowMs = 80;
constexpr int kGlideFrames = 10;

double distance(rt::Point a, rt::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The hold before the oldest sample is applied grows with the samples taken since the touch-down.
int holdTime(int samples) {
    if (samples <= 2) return 0;
    // Integer division adds 30 ms for every two further samples: 3 or 4 samples give 30, 5 give
    // 60, and 11 or more stay at 150.
    return std::min(150, 30 * ((samples - 1) / 2));
}

// A stage point in the coordinates of the object's parent (the space of its transform).
rt::Point stageToParent(const rt::DisplayObject& obj, rt::Point p) {
    auto parent = obj.parent();
    return parent ? parent->globalToLocal(p) : p;
}

}  // namespace

// The listeners capture a raw this and are registered under it as their key, which is how _remove
// finds them again; they must be gone before the object dies, hence the call in the destructor.
// With a null event object no touch-down is ever received.
MultiDraggable::MultiDraggable(const std::shared_ptr<rt::DisplayObject>& target,
                               const std::shared_ptr<rt::DisplayObject>& eventTarget)
    : _target(target), _eventTarget(eventTarget) {
    auto& runtime = rt::Runtime::get();
    runtime.touch().setInputMode(rt::MultitouchInputMode::TouchPoint);
    _stage = runtime.stagePtr();
    if (eventTarget)
        eventTarget->addEventListener(
            rt::TouchEvent::TOUCH_BEGIN, [this](rt::Event& e) { start(static_cast<rt::TouchEvent&>(e)); }, this);
    runtime.stage().addEventListener(rt::Event::MOUSE_LEAVE, [this](rt::Event&) { leave(); }, this);
    updateRect();
}

MultiDraggable::~MultiDraggable() { _remove(); }

std::shared_ptr<rt::Stage> MultiDraggable::stage() const { return _stage.lock(); }

void MultiDraggable::_start() {
    if (startFlg) return;
    startFlg = true;
}

// Emptying the finger queue makes update drop further moves of fingers that are still down. Glide
// positions already queued are kept and play on after the next _start unless something clears them
// first.
void MultiDraggable::_stop() {
    if (!startFlg) return;
    startFlg = false;
    _downQueue.clear();
}

double MultiDraggable::scale() const {
    auto t = _target.lock();
    return t ? t->matrix().d : 1;
}

// Fast at first, slow at the end: with b = 0, c = 1 and d = 10, t = 1 already gives about 0.44, t
// = 5 gives 0.87 and t = 10 exactly 1. Capping t at d holds the end value afterwards; d must not
// be 0.
double MultiDraggable::easeCircOut(double t, double b, double c, double d) {
    const double tt = std::min(t, d);
    const double u = tt / d - 1;
    return c * std::sqrt(1 - u * u) + b;
}

// Slow at first: halfway through the duration only an eighth of the change c is reached.
double MultiDraggable::easeCubicIn(double t, double b, double c, double d) {
    const double u = std::min(t, d) / d;
    return c * u * u * u + b;
}

// Also overwrites the outer limits that a pinch may reach, so setScaleLimitOver has to come after
// this call to have an effect. For 0.8 and 2 the outer limits become 0.4 and 3.
void MultiDraggable::setScaleLimit(double min, double max) {
    if (min > max) std::swap(min, max);
    SCALE_MIN = min;
    SCALE_MIN_OVER = min * 0.5;
    SCALE_MAX = max;
    SCALE_MAX_OVER = max * 1.5;
}

void MultiDraggable::setScaleLimitOver(double min, double max) {
    if (min > max) std::swap(min, max);
    SCALE_MIN_OVER = min;
    SCALE_MAX_OVER = max;
}

// Accepts opposite sides in either order, because limitX and limitY rely on each minimum not
// exceeding its maximum.
void MultiDraggable::setViewArea(double top, double bottom, double left, double right) {
    VIEW_STAGE_MIN_Y = std::min(top, bottom);
    VIEW_STAGE_MAX_Y = std::max(top, bottom);
    VIEW_STAGE_MIN_X = std::min(left, right);
    VIEW_STAGE_MAX_X = std::max(left, right);
}

// The bounds are cached in the target's own coordinates, and the edge getters scale them. Call
// this again when the target's content changes size, or the limits work with the old edges.
void MultiDraggable::updateRect() {
    if (auto t = _target.lock()) OBJECT_RECT = t->getBounds(t.get());
}

// Edge in the parent's coordinates: with x = 100, a left bound of -50 and scale 2, the result is
// 0. Rotation is not taken into account.
double MultiDraggable::getHidari() const {
    auto t = _target.lock();
    return t ? t->x() + OBJECT_RECT.left() * t->scaleX() : 0;
}
double MultiDraggable::getMigi() const {
    auto t = _target.lock();
    return t ? t->x() + OBJECT_RECT.right() * t->scaleX() : 0;
}
double MultiDraggable::getUe() const {
    auto t = _target.lock();
    return t ? t->y() + OBJECT_RECT.top() * t->scaleY() : 0;
}
double MultiDraggable::getShita() const {
    auto t = _target.lock();
    return t ? t->y() + OBJECT_RECT.bottom() * t->scaleY() : 0;
}

void MultiDraggable::zoomAbout(rt::Point stagePoint, double factor, bool limitToOver, std::optional<double> exactScale) {
    auto t = _target.lock();
    if (!t) return;
    // Taken before the matrix changes: this is the target's point under the finger centre that has
    // to stay there.
    const rt::Point local = t->globalToLocal(stagePoint);
    rt::Matrix m = t->matrix();
    const bool square = m.a == m.d;
    m.scale(factor, factor);
    if (exactScale) {
        // A bounce that lands on a limit lands on it exactly, not a rounding step beside it.
        m.d = *exactScale;
        if (square) m.a = *exactScale;
    }
    // A pinch may pass SCALE_MIN and SCALE_MAX as far as the outer limits; the bounce after
    // release brings the scale back.
    if (limitToOver) {
        m.a = std::clamp(m.a, SCALE_MIN_OVER, SCALE_MAX_OVER);
        m.d = std::clamp(m.d, SCALE_MIN_OVER, SCALE_MAX_OVER);
    }
    // Measured with the final matrix, so the correction also holds when the scale was clamped or
    // set exactly.
    const rt::Point want = stageToParent(*t, stagePoint);
    const rt::Point now = m.transformPoint(local);
    m.tx += want.x - now.x;
    m.ty += want.y - now.y;
    t->setMatrix(m);
}

void MultiDraggable::setScale(double scaleX, double scaleY) {
    auto t = _target.lock();
    if (!t) return;
    const rt::Point anchor{320, 480};
    // Must be read before the scale changes, since afterwards another point of the target lies
    // under the anchor.
    const rt::Point local = t->globalToLocal(anchor);
    t->setScaleX(scaleX);
    t->setScaleY(scaleY);
    rt::Matrix m = t->matrix();
    const rt::Point want = stageToParent(*t, anchor);
    const rt::Point now = m.transformPoint(local);
    m.tx += want.x - now.x;
    m.ty += want.y - now.y;
    t->setMatrix(m);
    // _touchShori rebuilds the transform from _downMatrix, so without this a drag in progress
    // would return to the old scale.
    _downMatrix = t->matrix();
    updateFlg = 0;
}

void MultiDraggable::shift(double x, double y) {
    auto t = _target.lock();
    if (!t) return;
    rt::Matrix m = t->matrix();
    m.translate(x, y);
    t->setMatrix(m);
}

void MultiDraggable::slide(double tx, double ty) {
    auto t = _target.lock();
    if (!t) return;
    shift(tx, ty);
    // Keeps a running drag from starting again at the transform before the slide.
    _downMatrix = t->matrix();
    updateFlg = 0;
}

void MultiDraggable::moveTo(double x, double y) {
    if (auto t = _target.lock()) t->setPosition(x, y);
    // Glide positions are absolute, so any left in the queue would pull the target back on the
    // next frame.
    moment_clear();
}

// A limit check with no throw yields just the shift needed to satisfy the view limits, 0 on an
// axis that already does. The queued glide is dropped so that it cannot undo the correction.
void MultiDraggable::fix() {
    const double dx = checkLimitX();
    const double dy = checkLimitY();
    shift(dx, dy);
    momentX.clear();
    momentY.clear();
    limitCheckFlg &= ~1;
}

void MultiDraggable::moment_clear() {
    momentX.clear();
    momentY.clear();
    // Stops a scale bounce at its current scale, which also lets start accept touches again.
    shiftFlg = 0;
    limitCheckFlg = 0;
}

// Drops the gesture and all pending movement but keeps the touch-down listener, so a new touch
// starts a fresh drag; _remove is the final variant.
void MultiDraggable::shutdown() {
    touchReset();
    moment_clear();
    touchEndFlg = 0;
    locusUpdate = false;
    mouseLocus.clear();
}

void MultiDraggable::listenGesture() {
    // Every touch-down calls this, so the flag keeps a second finger from registering the
    // listeners twice.
    if (gestureListening_) return;
    gestureListening_ = true;
    if (auto et = _eventTarget.lock())
        et->addEventListener(
            rt::TouchEvent::TOUCH_MOVE, [this](rt::Event& e) { update(static_cast<rt::TouchEvent&>(e)); }, this);
    // Our dispatcher has no priorities: nothing else listens for touch ends on the stage.
    if (auto s = stage())
        s->addEventListener(
            rt::TouchEvent::TOUCH_END, [this](rt::Event& e) { end(static_cast<rt::TouchEvent&>(e)); }, this);
}

void MultiDraggable::stopGesture() {
    if (!gestureListening_) return;
    gestureListening_ = false;
    if (auto et = _eventTarget.lock()) et->removeEventListener(rt::TouchEvent::TOUCH_MOVE, this);
    if (auto s = stage()) s->removeEventListener(rt::TouchEvent::TOUCH_END, this);
}

void MultiDraggable::touchReset() {
    _downQueue.clear();
    stopGesture();
}

void MultiDraggable::_remove() {
    // Runs once; the destructor may call it again after an owner did. From here on start, leave
    // and play_loop return at once.
    if (removed_) return;
    removed_ = true;
    stopGesture();
    if (auto et = _eventTarget.lock()) et->removeEventListener(rt::TouchEvent::TOUCH_BEGIN, this);
    if (auto s = stage()) s->removeEventListener(rt::Event::MOUSE_LEAVE, this);
    _downQueue.clear();
    _touches.clear();
    _downMatrix = rt::Matrix();
    _target.reset();
    _eventTarget.reset();
    marker.reset();
    mouseLocus.clear();
    momentX.clear();
    momentY.clear();
    startFlg = false;
}

// The index is the order of touch-down, not the touch id. Positions in _touches outlive the
// finger, so _downQueue alone decides which fingers count.
std::optional<rt::Point> MultiDraggable::fingerNow(std::size_t index) const {
    if (index >= _downQueue.size()) return std::nullopt;
    auto it = _touches.find(_downQueue[index]);
    if (it == _touches.end()) return std::nullopt;
    return it->second;
}

// Makes the present transform and finger positions the new baseline for slides. Zeroing lx and ly
// gives the first sample no speed, and lastDistUpdateFlg makes the first measured finger distance
// the zoom's reference.
void MultiDraggable::resync() {
    if (auto t = _target.lock()) _downMatrix = t->matrix();
    pts = {fingerNow(0), fingerNow(1), std::nullopt, std::nullopt};
    lx = ly = 0;
    if (_downQueue.size() >= 2) lastDistUpdateFlg = 1;
}

void MultiDraggable::start(rt::TouchEvent& e) {
    // Touches are refused during a scale bounce, whereas a touch during a glide is accepted and
    // stops it below.
    if (removed_ || (shiftFlg & 2)) return;
    listenGesture();
    const int id = e.touchPointID();
    if (std::find(_downQueue.begin(), _downQueue.end(), id) == _downQueue.end()) _downQueue.push_back(id);
    _touches[id] = e.stagePoint();
    mouseLocus.clear();
    moment_x_log.fill(0);
    moment_y_log.fill(0);
    // Needs the finger's position stored above, because it reads it back through fingerNow.
    resync();
    momentX.clear();
    momentY.clear();
    momentIgnore = false;
    limitCheckFlg |= 1;
    downTime = 0;
    locusUpdateCnt = 0;
    // A new touch cancels the end of the previous gesture if play_loop has not handled it yet.
    touchEndFlg = 0;
}

void MultiDraggable::update(rt::TouchEvent& e) {
    const int id = e.touchPointID();
    auto it = std::find(_downQueue.begin(), _downQueue.end(), id);
    if (it == _downQueue.end()) return;
    const rt::Point p = e.stagePoint();
    // Small moves of one finger add up until they pass the threshold together.
    if (_downQueue.size() == 1 && distance(p, _touches[id]) < kMoveThreshold) return;
    _touches[id] = p;
    // Only the latest position is kept, so several moves between two frames become one sample.
    locusUpdate = true;
    mx = p.x;
    my = p.y;
    mid = static_cast<int>(it - _downQueue.begin());
    const int now = rt::getTimer();
    lastUpdateTime = now;
    if (_downQueue.size() == 1) {
        // Zero means that no hold is running; the first accepted move starts its clock.
        if (downTime == 0) downTime = now;
    } else {
        // Waiting samples belong to a one-finger drag and must not be mixed into the pinch.
        mouseLocus.clear();
        downTime = kNoHold;
    }
}

// Lifting one finger ends the gesture for all of them: a finger still down has no effect until a
// new touch-down. One-finger samples stay queued and are played out first, while those of a pinch
// are dropped. The queue size must therefore be read before touchReset empties it.
void MultiDraggable::end(rt::TouchEvent&) {
    if (_downQueue.size() >= 2) {
        mouseLocus.clear();
        locusUpdate = false;
    }
    touchReset();
    // If the last sample taken by play_loop is more than 80 ms old, the finger rested before
    // lifting and the target is not thrown.
    if (rt::getTimer() - lt > kThrowWindowMs) momentIgnore = true;
    touchEndFlg = 1;
}

void MultiDraggable::leave() {
    if (removed_) return;
    touchReset();
    touchEndFlg = 1;
}

// Runs one frame with a fixed priority: scale bounce, then queued glide, then touch samples. The
// first two return early, so samples wait while either is running.
void MultiDraggable::play_loop() {
    if (!startFlg || removed_) return;
    auto t = _target.lock();
    if (!t) return;

    if (shiftFlg & 2) {
        scaleBounceStep();
        // When the step has just finished the bounce, the frame goes on and can play the first
        // glide position that limitCheck queued.
        if (shiftFlg & 2) return;
    }

    if (!momentX.empty() || !momentY.empty()) {
        if (!momentX.empty()) {
            t->setX(momentX.front());
            momentX.pop_front();
        }
        if (!momentY.empty()) {
            t->setY(momentY.front());
            momentY.pop_front();
        }
        _is_move = true;
        return;
    }

    frame_moment_x = frame_moment_y = 0;
    if (locusUpdate) {
        mouseLocus.push_back({mx, my, mid});
        lt = lastUpdateTime;
        ++locusUpdateCnt;
        locusUpdate = false;
    }

    const int now = rt::getTimer();
    // The hold delays a one-finger drag slightly, which leaves time for a second finger to arrive
    // and discard the samples.
    const bool held = downTime == kNoHold || (downTime != 0 && now - downTime > holdTime(locusUpdateCnt));
    if (held && !mouseLocus.empty()) {
        const Sample s = mouseLocus.front();
        mouseLocus.pop_front();
        updateFlg = 1;
        const rt::Point at{s.x, s.y};
        // The sampled finger uses its recorded position, the other its latest one. After a release
        // fingerNow finds nothing, yet a one-finger sample still fills the third point, so the
        // slide can be finished.
        TouchPoints p{pts[0], pts[1], s.finger == 0 ? std::optional<rt::Point>(at) : fingerNow(0),
                      s.finger != 0 ? std::optional<rt::Point>(at) : fingerNow(1)};
        _touchShori(p);
        // With the samples used up, the next move starts a new hold.
        if (downTime != kNoHold && mouseLocus.empty()) downTime = 0;
    }

    // Shifts the history one place back; the oldest value wraps to index 0 and is overwritten with
    // this frame's movement, which is 0 when no sample was applied.
    std::rotate(moment_x_log.rbegin(), moment_x_log.rbegin() + 1, moment_x_log.rend());
    std::rotate(moment_y_log.rbegin(), moment_y_log.rbegin() + 1, moment_y_log.rend());
    moment_x_log[0] = frame_moment_x;
    moment_y_log[0] = frame_moment_y;

    // Waits for the held samples, so that the throw is computed from the complete movement.
    if (touchEndFlg && mouseLocus.empty()) {
        touchEndFlg = 0;
        _touchEndShori();
    }

    if (marker) {
        marker->setX(t->x());
        marker->setY(getShita());
    }
    updateFlg = 0;
}

void MultiDraggable::_touchShori(const TouchPoints& p) {
    auto t = _target.lock();
    if (!t) return;
    if (auto delta = MatrixHelper::deltaMatrixArray(p)) {
        // The slide is the whole distance since the baseline, so it is applied to _downMatrix and
        // not to the current matrix, where it would add up on each sample.
        t->setMatrix(_downMatrix.concat(*delta));
        const double dx = delta->tx;
        const double dy = delta->ty;
        if (lx != 0 && ly != 0) {
            // Movement since the previous sample: slides of 12 and then 20 give 8, which the throw
            // later uses.
            frame_moment_x = dx - lx;
            frame_moment_y = dy - ly;
        }
        lx = dx;
        ly = dy;
        _is_move = true;
        return;
    }
    if (!p[1] || !p[3] || _downQueue.empty() || !p[2] || !p[0]) return;

    const double dist = distance(*p[2], *p[3]);
    if (lastDistUpdateFlg) {
        lastDistUpdateFlg = 0;
        last_dist = dist;
    }
    if (_downQueue.size() >= 2) {
        // The centre comes from the baseline points, not the moving fingers, so it stays put
        // during a pinch.
        _center_gp = {(p[0]->x + p[1]->x) / 2, (p[0]->y + p[1]->y) / 2};
        _center = t->globalToLocal(_center_gp);
        new_dist = dist;
    }
    if (new_dist != last_dist) {
        const double change = new_dist - last_dist;
        last_dist = new_dist;
        // Jitter of a few pixels is dropped, not added up.
        if (std::fabs(change) > kZoomThreshold) {
            // With SCALE_SPEED at 0.5, fingers moving from 100 to 120 apart give a factor of 1.1.
            zoomAbout(_center_gp, 1 + change / 100 * SCALE_SPEED, true, std::nullopt);
            _is_zoom = true;
            limitCheckFlg |= 2;
        }
    }
}

// Chooses one outcome: after a zoom, a bounce or a plain position check; after a rest, a position
// check without a throw; otherwise a throw from the last two frames.
void MultiDraggable::_touchEndShori() {
    auto t = _target.lock();
    if (!t) return;
    if (limitCheckFlg & 2) {
        limitCheckFlg &= ~2;
        const double d = t->matrix().d;
        // Only the flag is set here; play_loop runs the bounce, which checks the position itself
        // when it finishes.
        if (d < SCALE_MIN || d > SCALE_MAX) shiftFlg |= 2;
        else limitCheck(0, 0);
        return;
    }
    if (momentIgnore) {
        momentIgnore = false;
        moment_x_log.fill(0);
        moment_y_log.fill(0);
        limitCheck(0, 0);
        return;
    }
    auto throwOf = [](const std::array<double, 6>& log) {
        const double newest = log[0];
        const double second = log[1];
        const int dir = std::fabs(newest) < 1 ? 0 : (newest > 0 ? 1 : -1);
        // Movements of 8 and, before it, 12 throw by 20; 3 after -15 throws by 3 alone, because
        // the reversal exceeds 10.
        double sum = newest;
        // A finger that turned back at the very end does not throw the other way.
        if (!(dir != 0 && second * dir < -10)) sum += second;
        return sum;
    };
    limitCheck(throwOf(moment_x_log), throwOf(moment_y_log));
}

double MultiDraggable::limitX(double tx) const {
    const double left = getHidari();
    const double right = getMigi();
    const double viewW = VIEW_STAGE_MAX_X - VIEW_STAGE_MIN_X;
    // A target wider than the view must leave no gap at either side. With a view of -120 to 760
    // and edges at -200 and 1000, a shift of -300 would put the right edge at 700, so it is cut to
    // -240.
    if (right - left > viewW) {
        if (right + tx < VIEW_STAGE_MAX_X) tx += VIEW_STAGE_MAX_X - (right + tx);
        if (left + tx > VIEW_STAGE_MIN_X) tx -= (left + tx) - VIEW_STAGE_MIN_X;
    } else {
        // A narrower target must stay inside: with edges at 0 and 100, a shift of -150 is cut to
        // -120.
        if (left + tx < VIEW_STAGE_MIN_X) tx += VIEW_STAGE_MIN_X - (left + tx);
        if (right + tx > VIEW_STAGE_MAX_X) tx -= (right + tx) - VIEW_STAGE_MAX_X;
    }
    return tx;
}

double MultiDraggable::limitY(double ty) const {
    const double top = getUe();
    const double bottom = getShita();
    const double viewH = VIEW_STAGE_MAX_Y - VIEW_STAGE_MIN_Y;
    // Same rule as limitX for height: in a view of -100 to 1220, edges at -150 and 1250 allow a
    // shift of 80 to become only 50.
    if (bottom - top > viewH) {
        if (bottom + ty < VIEW_STAGE_MAX_Y) ty += VIEW_STAGE_MAX_Y - (bottom + ty);
        if (top + ty > VIEW_STAGE_MIN_Y) ty -= (top + ty) - VIEW_STAGE_MIN_Y;
    } else {
        if (top + ty < VIEW_STAGE_MIN_Y) ty += VIEW_STAGE_MIN_Y - (top + ty);
        if (bottom + ty > VIEW_STAGE_MAX_Y) ty -= (bottom + ty) - VIEW_STAGE_MAX_Y;
    }
    return ty;
}

double MultiDraggable::checkLimitX() const { return limitX(0); }
double MultiDraggable::checkLimitY() const { return limitY(0); }

void MultiDraggable::limitCheck(double throwX, double throwY) {
    momentX.clear();
    momentY.clear();
    auto t = _target.lock();
    if (!t) return;
    const double tx = limitX(throwX);
    const double ty = limitY(throwY);
    if (tx == 0 && ty == 0) return;
    const double x0 = t->x();
    const double y0 = t->y();
    // Queues absolute positions for ten frames; the last factor is 1, so the glide ends on the
    // limited position. Both axes get equally many entries even if one does not move.
    for (int i = 1; i <= kGlideFrames; ++i) {
        const double k = easeCircOut(i, 0, 1, kGlideFrames);
        momentX.push_back(x0 + tx * k);
        momentY.push_back(y0 + ty * k);
    }
}

void MultiDraggable::scaleBounceStep() {
    auto t = _target.lock();
    if (!t) return;
    const double d = t->matrix().d;
    if (d >= SCALE_MIN && d <= SCALE_MAX) {
        shiftFlg &= ~2;
        // Zooming can leave the edges outside the view limits, so the position is corrected once
        // the scale is back in range.
        limitCheck(0, 0);
        return;
    }
    double factor;
    std::optional<double> exact;
    if (d > SCALE_MAX) {
        factor = 0.75;
        // A step that would pass the limit is shortened to reach it: from 2.5 with a maximum of 2,
        // 0.75 would give 1.875, so the factor becomes 0.8. The exact value matters because a
        // rounding error outside the range would keep the bounce going.
        if (d * factor < SCALE_MAX) factor = SCALE_MAX / d, exact = SCALE_MAX;
    } else {
        factor = 1.25;
        // From 0.6 with a minimum of 0.8, the first step gives 0.75 and the second lands on 0.8.
        if (d * factor > SCALE_MIN) factor = SCALE_MIN / d, exact = SCALE_MIN;
    }
    _is_zoom = true;
    zoomAbout(_center_gp, factor, false, exact);
}

// Works only between the end of the gesture and the play_loop call that would handle it.
void MyMultiDraggable::ignoreCheck() {
    touchEndFlg = 0;
    limitCheckFlg = 0;
}

void MyMultiDraggable::end(rt::TouchEvent& e) {
    // _stop has already emptied the finger queue, so there is no gesture to finish, and no throw
    // is left waiting for the next _start.
    if (!startFlg) return;
    MultiDraggable::end(e);
}

}  // namespace mofu
