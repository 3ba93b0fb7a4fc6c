#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"
#include "shell/MatrixHelper.h"

namespace rt {
class DisplayObject;
class Event;
class Stage;
class TouchEvent;
}  // namespace rt

namespace mofu {

// Moves a large display object (the target) with one finger and zooms it with two, inside a view area of
// the stage, with a glide after a flick and a bounce back into the allowed scale and position. Touches
// come straight from the runtime's touch points (begins and moves on the event object, ends anywhere on
// the stage). The owner calls play_loop once per frame; nothing moves while stopped.
//
// Both objects are held weakly: when the target or the event object goes, the drag does nothing.
class MultiDraggable {
public:
    MultiDraggable(const std::shared_ptr<rt::DisplayObject>& target, const std::shared_ptr<rt::DisplayObject>& eventTarget);
    virtual ~MultiDraggable();
    MultiDraggable(const MultiDraggable&) = delete;
    MultiDraggable& operator=(const MultiDraggable&) = delete;

    void _start();
    void _stop();
    void play_loop();

    void setScaleLimit(double min, double max);
    void setScaleLimitOver(double min, double max);
    void setViewArea(double top, double bottom, double left, double right);
    void updateRect();
    // Scales about the target point under the stage point (320, 480).
    void setScale(double scaleX, double scaleY);
    void slide(double tx, double ty);
    void moveTo(double x, double y);
    // Brings the target back into the view at once.
    void fix();
    void moment_clear();
    void shutdown();
    void touchReset();
    void _remove();

    bool isZoom() const { return _is_zoom; }
    bool isMove() const { return _is_move; }
    void flgReset() { _is_zoom = _is_move = false; }
    rt::Point center() const { return _center; }
    // The target's vertical scale.
    double scale() const;
    // The moved object (not the event object).
    std::shared_ptr<rt::DisplayObject> eventTarget() const { return _target.lock(); }
    int getUpdateFlg() const { return updateFlg; }

    // Follows the target's x and bottom edge when set.
    std::shared_ptr<rt::DisplayObject> marker;

    double SCALE_MIN = 0.8;
    double SCALE_MAX = 2;
    double SCALE_MIN_OVER = 0.6;
    double SCALE_MAX_OVER = 2.5;
    double SCALE_SPEED = 0.5;
    double VIEW_STAGE_MIN_X = -120;
    double VIEW_STAGE_MAX_X = 760;
    double VIEW_STAGE_MIN_Y = -100;
    double VIEW_STAGE_MAX_Y = 1220;

    static double easeCircOut(double t, double b, double c, double d);
    static double easeCubicIn(double t, double b, double c, double d);

    // The queued glide positions, for owners that want to know whether the target still moves.
    const std::deque<double>& glideX() const { return momentX; }
    const std::deque<double>& glideY() const { return momentY; }
    bool scaleBounceRunning() const { return (shiftFlg & 2) != 0; }

protected:
    struct Sample {
        double x = 0;
        double y = 0;
        int finger = 0;
    };

    double checkLimitX() const;
    double checkLimitY() const;
    double checkOverLimitX() const { return checkLimitX(); }
    double checkOverLimitY() const { return checkLimitY(); }

    void start(rt::TouchEvent& e);
    void update(rt::TouchEvent& e);
    virtual void end(rt::TouchEvent& e);
    void leave();
    void _touchShori(const TouchPoints& points);
    void _touchEndShori();
    void resync();
    void shift(double x, double y);

    double getHidari() const;
    double getMigi() const;
    double getUe() const;
    double getShita() const;

    bool startFlg = false;
    int touchEndFlg = 0;
    int limitCheckFlg = 0;
    int shiftFlg = 0;

private:
    void listenGesture();
    void stopGesture();
    void limitCheck(double throwX, double throwY);
    double limitX(double throwX) const;
    double limitY(double throwY) const;
    void scaleBounceStep();
    // Scales the target's whole transform about the stage point, keeping that point in place.
    void zoomAbout(rt::Point stagePoint, double factor, bool limitToOver, std::optional<double> exactScale);
    std::optional<rt::Point> fingerNow(std::size_t index) const;
    std::shared_ptr<rt::Stage> stage() const;

    std::weak_ptr<rt::DisplayObject> _target;
    std::weak_ptr<rt::DisplayObject> _eventTarget;
    std::weak_ptr<rt::Stage> _stage;
    rt::Matrix _downMatrix;
    std::vector<int> _downQueue;
    std::map<int, rt::Point> _touches;
    TouchPoints pts;
    std::deque<Sample> mouseLocus;
    bool locusUpdate = false;
    double mx = 0, my = 0;
    int mid = 0;
    int locusUpdateCnt = 0;
    int downTime = 0;
    int lastUpdateTime = 0;
    int lt = 0;
    int updateFlg = 0;
    double lx = 0, ly = 0;
    double frame_moment_x = 0, frame_moment_y = 0;
    std::array<double, 6> moment_x_log{};
    std::array<double, 6> moment_y_log{};
    std::deque<double> momentX;
    std::deque<double> momentY;
    bool momentIgnore = false;
    int lastDistUpdateFlg = 0;
    double last_dist = 0;
    double new_dist = 0;
    rt::Point _center_gp;
    rt::Point _center;
    rt::Rectangle OBJECT_RECT;
    bool _is_zoom = false;
    bool _is_move = false;
    bool gestureListening_ = false;
    bool removed_ = false;
};

// The app's drag: ignoreCheck drops a waiting gesture end, and touch ends are ignored while stopped.
class MyMultiDraggable : public MultiDraggable {
public:
    using MultiDraggable::MultiDraggable;
    // No bounce-back or glide for the gesture that just ended.
    void ignoreCheck();

protected:
    void end(rt::TouchEvent& e) override;
};

}  // namespace mofu
