#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Event.h"

namespace rt {
class DisplayObject;
}

namespace mofu {

// A pointer handler; it gets the runtime's pointer event unchanged (its target is the innermost hit).
using PointerHandler = std::function<void(rt::MouseEvent&)>;

// The registrations of one display object. Holds the object weakly: a registration never keeps a clip
// alive, and the listeners it attaches hold the record weakly in turn.
class MyClick : public std::enable_shared_from_this<MyClick> {
public:
    // Handler slots.
    enum Slot { DOWN = 0, UP = 1, MOVE = 2, OUT = 3, OVER = 4 };

    explicit MyClick(const std::shared_ptr<rt::DisplayObject>& object);
    ~MyClick();
    MyClick(const MyClick&) = delete;
    MyClick& operator=(const MyClick&) = delete;

    std::weak_ptr<rt::DisplayObject> obj;
    int down_flg = 0;
    double meido = 0;
    double defMeido = 0;
    bool clickFlg = true;
    int downEventFlg = 0;
    std::array<PointerHandler, 5> setFunc{};
    std::array<bool, 5> funcFlg{};
    int downFrameNextFlg = 0;
    int key = 0;
    int key_sub = 0;
    bool meido_change_ng = false;
    std::shared_ptr<rt::MouseEvent> back_e;
    int back_eX = 0;
    int back_eY = 0;

    // Registration steps; false when refused (a slot taken).
    bool myAddEventListenerClick(PointerHandler handler);
    bool myAddEventListenerClick2(PointerHandler handler);
    bool myAddEventListenerDown(PointerHandler handler);
    bool myAddEventListenerUP(PointerHandler handler);
    bool myAddEventListenerDownUp(PointerHandler down, PointerHandler up);
    bool myAddEventListenerMove(PointerHandler handler);
    bool myAddEventListenerOut(PointerHandler handler);
    bool myAddEventListenerOver(PointerHandler handler);

    void setDownMeido(double lightness) { meido = lightness; }
    void setDefaultMeido(double lightness);
    void setClickFlg(bool enabled) { clickFlg = enabled; }
    int getDownFlg() const { return down_flg; }
    bool hasPoller() const { return hasPoller_; }
    bool pollerRunning() const { return pollerRunning_; }
    void moveTimerStop();
    void myRemoveEventListener();
    void _downCancel();
    void meidoChange(double lightness);

    // True while the object still lives and is this very object.
    bool isFor(const rt::DisplayObject* object) const;

private:
    enum Listener { L_DOWN = 0, L_UP, L_UP2, L_OUT, L_OVER, L_COUNT };

    void attach(Listener which);
    void detachAll();
    const void* tag(Listener which) const { return &tags_[which]; }
    void showFrame(int frame);
    void startPoller();
    void defer(const PointerHandler& handler, rt::Event& event);

    void _mouse_down(rt::Event& e);
    void _mouse_up(rt::Event& e);
    void _mouse_up2(rt::Event& e);
    void _roll_out(rt::Event& e);
    void _roll_over(rt::Event& e);
    void move_loop();

    const rt::DisplayObject* identity_;
    std::array<char, L_COUNT> tags_{};
    std::array<bool, L_COUNT> attached_{};
    bool hasPoller_ = false;
    bool pollerRunning_ = false;
};

// The one path by which the screens receive taps. Handlers run 1 ms after their pointer event (never
// inside it) in event order; a deferred call is dropped when its object is gone by then. Move handlers run
// from the per-frame tick while the object is held.
class MyClickManager {
public:
    explicit MyClickManager(double commonDownMeido = 0) : commonDownMeido(commonDownMeido) {}
    MyClickManager(const MyClickManager&) = delete;
    MyClickManager& operator=(const MyClickManager&) = delete;

    using Object = std::shared_ptr<rt::DisplayObject>;

    void setKey(const Object& object, int key);
    void setKeySUB(const Object& object, int key);
    // The key of the record whose object is the event's target; 0 when there is none.
    int getKey(const rt::Event& event) const;
    int getKeySUB(const rt::Event& event) const;
    bool downCancel(const Object& object);
    void addEventListener(const Object& object, PointerHandler handler);
    void addEventListener2(const Object& object, PointerHandler handler);
    void addEventListenerDown(const Object& object, PointerHandler handler);
    void addEventListenerUP(const Object& object, PointerHandler handler);
    void addEventListenerDownUp(const Object& object, PointerHandler down, PointerHandler up);
    void addEventListenerMove(const Object& object, PointerHandler handler);
    void addEventListenerOut(const Object& object, PointerHandler handler);
    void addEventListenerOver(const Object& object, PointerHandler handler);
    bool is_down(const Object& object) const;
    Object searchUpErrorMC() const;
    void moveTimerStopAll();
    void removeEventListener(const Object& object);
    void removeEventListenerAll(const Object& container);
    bool hitCheck(const Object& object) const { return getMyClick(object.get()) != nullptr; }
    void setDefaultMeido(const Object& object, double lightness);
    void setDownMeido(const Object& object, double lightness);
    void setClickFlg(const Object& object, bool enabled);
    bool getClickFlg(const Object& object) const;

    double commonDownMeido;

    // The live records in registry order (for inspection).
    std::vector<std::shared_ptr<MyClick>> records() const;

private:
    std::shared_ptr<MyClick> getMyClick(const rt::DisplayObject* object) const;
    std::shared_ptr<MyClick> obtain(const Object& object);
    void prune() const;

    mutable std::vector<std::shared_ptr<MyClick>> myClickArr;
};

}  // namespace mofu
