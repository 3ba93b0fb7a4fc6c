#pragma once

#include <map>
#include <memory>
#include <vector>

#include "runtime/Event.h"
#include "runtime/Point.h"

namespace rt {

class DisplayObject;
class Stage;

// A touch point event: one finger going down, moving or lifting. Bubbles from the innermost hit object
// up to the stage like a pointer event; the stage coordinates are those of the finger.
class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";

    TouchEvent(std::string type, int touchPointID, bool isPrimaryTouchPoint, double stageX, double stageY)
        : Event(std::move(type), true),
          touchPointID_(touchPointID),
          primary_(isPrimaryTouchPoint),
          stageX_(stageX),
          stageY_(stageY) {}

    int touchPointID() const { return touchPointID_; }
    // The first finger of the current contact (the one the pointer events come from).
    bool isPrimaryTouchPoint() const { return primary_; }
    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }
    Point stagePoint() const { return {stageX_, stageY_}; }
    // The finger in the target's coordinates.
    Point localPoint() const;

private:
    int touchPointID_;
    bool primary_;
    double stageX_;
    double stageY_;
};

// How fingers reach the display list. Only in TouchPoint mode are touch events dispatched; the pointer
// events of the primary finger are fed to PointerInput by the platform in every mode.
enum class MultitouchInputMode { None, Gesture, TouchPoint };

// Turns the platform's touch points (begin, move, end, each with an identifier and stage coordinates)
// into TouchEvents. A begin for an identifier already down and a move or end for one that is not down
// are dropped, so a confused platform cannot leave a finger stuck.
class TouchInput {
public:
    explicit TouchInput(std::shared_ptr<Stage> stage) : stage_(std::move(stage)) {}

    MultitouchInputMode inputMode() const { return mode_; }
    void setInputMode(MultitouchInputMode mode) { mode_ = mode; }

    void begin(int touchId, Point stagePoint);
    void move(int touchId, Point stagePoint);
    void end(int touchId, Point stagePoint);
    // Lifts every finger still down at its last point (the window lost the input), newest last.
    void endAll();

    bool isDown(int touchId) const { return down_.count(touchId) != 0; }
    std::size_t downCount() const { return down_.size(); }
    // The identifiers down, in the order they went down.
    std::vector<int> downIds() const { return order_; }

private:
    void dispatch(const char* type, int touchId, Point p);

    std::shared_ptr<Stage> stage_;
    MultitouchInputMode mode_ = MultitouchInputMode::Gesture;
    std::map<int, Point> down_;
    std::vector<int> order_;
    int primary_ = -1;
    bool hasPrimary_ = false;
};

}  // namespace rt
