/*
 * Tracks which fingers are down and turns accepted changes into bubbling events aimed at the
 * object under the finger, or at the stage if none is hit. down_ holds the last points and order_
 * the order of arrival; both change before dispatch, so handlers see the new state. Only dispatch
 * tests the input mode, so fingers are tracked in every mode.
 */
#include "runtime/TouchInput.h"

#include <algorithm>

#include "runtime/HitTest.h"
#include "runtime/Stage.h"

namespace rt {

Point TouchEvent::localPoint() const {
    auto t = targetObject();
    if (!t) return stagePoint();
    return t->globalToLocal(stagePoint());
}

void TouchInput::dispatch(const char* type, int touchId, Point p) {
    if (mode_ != MultitouchInputMode::TouchPoint) return;
    std::shared_ptr<DisplayObject> target = hit::findTarget(*stage_, p);
    if (!target) target = stage_;
    TouchEvent e(type, touchId, hasPrimary_ && primary_ == touchId, p.x, p.y);
    dispatchBubbling(target, e);
}

void TouchInput::begin(int touchId, Point p) {
    if (isDown(touchId)) return;
    // With 1 and 2 down, lifting 1 does not promote 2, and a new finger 3 is not primary either.
    if (down_.empty()) {
        primary_ = touchId;
        hasPrimary_ = true;
    }
    down_[touchId] = p;
    order_.push_back(touchId);
    dispatch(TouchEvent::TOUCH_BEGIN, touchId, p);
}

void TouchInput::move(int touchId, Point p) {
    auto it = down_.find(touchId);
    if (it == down_.end()) return;
    it->second = p;
    dispatch(TouchEvent::TOUCH_MOVE, touchId, p);
}

void TouchInput::end(int touchId, Point p) {
    auto it = down_.find(touchId);
    if (it == down_.end()) return;
    down_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), touchId), order_.end());
    dispatch(TouchEvent::TOUCH_END, touchId, p);
    // The primary mark goes only once the whole contact has ended.
    if (down_.empty()) hasPrimary_ = false;
}

void TouchInput::endAll() {
    // Copied because end changes order_; a handler may also lift other fingers, hence the lookup
    // below.
    const auto ids = order_;
    for (int id : ids) {
        auto it = down_.find(id);
        if (it != down_.end()) end(id, it->second);
    }
}

}  // namespace rt
