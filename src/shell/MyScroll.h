#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Sprite.h"

namespace rt {
class Event;
class MouseEvent;
class MovieClip;
}  // namespace rt

namespace mofu {

class MyScroll;

// The invisible rectangle that makes a whole list area take presses, gaps between rows included.
class DummySprite : public rt::Sprite {
public:
    void _start(const std::shared_ptr<rt::Sprite>& user, double positionX = -100, double positionY = -100,
                double _width = 840, double _height = 1160, int layerIndex = 0);
    void _remove();
};

// A scroll bar with optional up and down buttons that a scroll can carry.
class DepthManager : public std::enable_shared_from_this<DepthManager> {
public:
    DepthManager(const std::shared_ptr<MyScroll>& monitor, const std::shared_ptr<rt::DisplayObject>& depthBar,
                 const std::shared_ptr<rt::DisplayObject>& _depthEventArea);
    // Registers the event area for moves while held (needs the object built by shared_ptr).
    void start();
    void addUpDownBtn(const std::shared_ptr<rt::DisplayObject>& ue_btn,
                      const std::shared_ptr<rt::DisplayObject>& shita_btn);
    void _scrollUp();
    void _scrollDown();
    void _barMove(rt::MouseEvent& e);
    void synchroDepth(double percents);
    double checkLimit(double y) const;
    void _remove();

    double MIN_Y = 0, MAX_Y = 0, DISTANCE = 0;
    double memento = 0;

private:
    std::weak_ptr<MyScroll> myMonitor;
    std::shared_ptr<rt::DisplayObject> myBar;
    std::shared_ptr<rt::DisplayObject> depthEventArea;
    std::shared_ptr<rt::DisplayObject> myUEbtn;
    std::shared_ptr<rt::DisplayObject> mySHITAbtn;
};

// Scrolls a tall list container vertically inside the window of its mask: the container follows the
// finger once it moved more than 10 px, slides on with falling speed after release, springs back beyond
// either end, and hides the rows outside the window. The owner calls play_loop once per frame.
//
// Build with MyScroll::make<T>(container, ...) so that the listeners and the closing size check (a
// subclass's own, where it replaces it) are set up once the object is complete.
class MyScroll : public std::enable_shared_from_this<MyScroll> {
public:
    template <class T = MyScroll, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto s = std::make_shared<T>(std::forward<Args>(args)...);
        s->init();
        return s;
    }

    explicit MyScroll(const std::shared_ptr<rt::Sprite>& target);
    virtual ~MyScroll();
    MyScroll(const MyScroll&) = delete;
    MyScroll& operator=(const MyScroll&) = delete;

    void addRegistHandler(const std::shared_ptr<rt::DisplayObject>& clip);
    void toUseDepthMeter(const std::shared_ptr<rt::DisplayObject>& _sign,
                         const std::shared_ptr<rt::DisplayObject>& depthEventArea,
                         const std::shared_ptr<rt::DisplayObject>& depthUe = nullptr,
                         const std::shared_ptr<rt::DisplayObject>& depthShita = nullptr);
    void toEjectDepthMeter();
    bool isMoving() const;
    void _start() { startFlg = true; }
    void _stop() { startFlg = false; }
    virtual void play_loop();
    void movementReset();
    void _mouseLeave(rt::Event* event);
    void _noTouch(rt::Event* event = nullptr);
    virtual void checkMySize();
    double getNowPercent() const;
    void OrderDepth(double percents);
    void _remove();

    bool startFlg = false;
    double MIN_HIT_SIZE = 0;
    bool isMinimum = false;
    double mX = 0, mY = 0, down = 0, downT = 0;

    // Inspection.
    double minY() const { return MIN_Y; }
    double maxY() const { return MAX_Y; }
    double distance() const { return DISTANCE; }
    int pressState() const { return mouseDownFlg; }
    double movement() const { return movementY; }
    double loopMovement() const { return loopMovementY; }
    const std::shared_ptr<DummySprite>& hitRect() const { return tgHitArea; }

protected:
    void init();
    virtual void _visibleCheck();
    virtual void _move(rt::MouseEvent& event);
    virtual void _tapDown(rt::MouseEvent* event);
    void listenOn(const std::shared_ptr<rt::DisplayObject>& object);

    std::shared_ptr<rt::Sprite> TargetContainer;
    std::shared_ptr<DummySprite> tgHitArea;
    double MIN_Y = 0, MAX_Y = 0, DISTANCE = 0;
    double VIEW_AREA_MIN_Y = 0, VIEW_AREA_MAX_Y = 0;
    bool viewAreaSet = false;
    int mouseDownFlg = 0;
    double click_Y = 0, def_click_Y = 0;
    double movementY = 0;
    double loopMovementY = 0;
    int zeroFlg = 0;
    double TargetMementoY = 0;
    std::vector<std::weak_ptr<rt::MovieClip>> containsMcs;
    std::uint64_t containsChange = 0;
    bool containsBuilt = false;
    std::vector<std::weak_ptr<rt::DisplayObject>> handlers;
    std::weak_ptr<rt::DisplayObject> scene;
    std::weak_ptr<rt::DisplayObject> stage;
    std::shared_ptr<DepthManager> depthManager;

private:
    char sceneTag_ = 0;
};

}  // namespace mofu
