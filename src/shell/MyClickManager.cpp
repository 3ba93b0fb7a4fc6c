/*
 * Turns mouse events on display objects into press, release, roll and drag callbacks, with a
 * brightness change and an optional second frame as press feedback. The manager keeps one MyClick
 * record per live object and forwards registrations to it; the record attaches the runtime
 * listeners, tracks the press in down_flg and queues the stored handler through defer. Drag
 * handlers take another path: the press starts a per-frame poller that calls them directly.
 * Registering a handler or a key creates the record on demand, whereas tint and enable settings
 * act on an existing record only.
 */
#include "shell/MyClickManager.h"

#include <algorithm>
#include <cmath>

#include "runtime/DisplayObject.h"
#include "runtime/EnterFrame.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/IFScene.h"
#include "shell/Main.h"

namespace mofu {
namespace {

// Pairs the poller's registration with its removal, so both must pass the same key.
constexpr const char* kMoveLoop = "move_loop";
constexpr double kDeferMs = 1;

}  // namespace

// ---- MyClick

MyClick::MyClick(const std::shared_ptr<rt::DisplayObject>& object) : obj(object), identity_(object.get()) {
    // Scenes and the document object keep their colours.
    if (dynamic_cast<const Main*>(object.get()) || dynamic_cast<const IFScene*>(object.get())) meido_change_ng = true;
}

// Works from the raw pointer, because shared ownership has already ended here and shared_from_this
// would throw.
MyClick::~MyClick() {
    detachAll();
    if (pollerRunning_) rt::offEnterFrame(this, kMoveLoop);
}

// The address alone is not enough: a new object may be allocated where a destroyed one stood, and
// the expiry test keeps the old record from matching it.
bool MyClick::isFor(const rt::DisplayObject* object) const {
    return object && identity_ == object && !obj.expired();
}

// Attaches each kind at most once, so registrations may overlap: a click followed by a move asks
// for L_DOWN twice and the second request returns at once.
void MyClick::attach(Listener which) {
    if (attached_[which]) return;
    auto o = obj.lock();
    if (!o) return;
    std::weak_ptr<MyClick> self = weak_from_this();
    const char* type = nullptr;
    // Holding the step as a member pointer lets one closure body serve all five listener kinds.
    void (MyClick::*step)(rt::Event&) = nullptr;
    switch (which) {
        case L_DOWN: type = rt::MouseEvent::MOUSE_DOWN, step = &MyClick::_mouse_down; break;
        case L_UP: type = rt::MouseEvent::MOUSE_UP, step = &MyClick::_mouse_up; break;
        case L_UP2: type = rt::MouseEvent::MOUSE_UP, step = &MyClick::_mouse_up2; break;
        case L_OUT: type = rt::MouseEvent::ROLL_OUT, step = &MyClick::_roll_out; break;
        case L_OVER: type = rt::MouseEvent::ROLL_OVER, step = &MyClick::_roll_over; break;
        default: return;
    }
    // The tag is the address of a byte inside this record, hence unique per record and kind;
    // detachAll uses it to remove exactly what was added here.
    o->addEventListener(
        type,
        rt::bindWeak(self, [step](MyClick& r, rt::Event& e) { (r.*step)(e); }),
        tag(which));
    attached_[which] = true;
}

void MyClick::detachAll() {
    auto o = obj.lock();
    for (int i = 0; i < L_COUNT; ++i) {
        if (!attached_[i]) continue;
        if (o) o->removeEventListeners(tag(static_cast<Listener>(i)));
        attached_[i] = false;
    }
}

// Has no effect until myAddEventListenerClick2 sets the flag. Frame 1 is the released look, frame
// 2 the pressed one.
void MyClick::showFrame(int frame) {
    if (!downFrameNextFlg) return;
    auto o = obj.lock();
    if (auto* mc = o ? o->asMovieClip() : nullptr) mc->gotoAndStop(frame);
}

// Negative values scale the channels towards black, positive ones blend them towards white. With
// 0.2 the multiplier is 0.8 and the offset 51, so a channel of 100 becomes 131; with -0.2 it
// becomes 80.
void MyClick::meidoChange(double lightness) {
    if (meido_change_ng) return;
    auto o = obj.lock();
    if (!o || o->alpha() == 0) return;
    // Lightness 0 means plain colours; leaving the transform alone keeps tints that other code set.
    if (lightness == 0) return;
    // Starts from the current transform so that its alpha part is carried over.
    rt::ColorTransform ct = o->colorTransform();
    const double m = lightness < 0 ? 1 + lightness : 1 - lightness;
    const double off = lightness < 0 ? 0 : 255 * lightness;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = m;
    ct.redOffset = ct.greenOffset = ct.blueOffset = off;
    o->setColorTransform(ct);
}

void MyClick::setDefaultMeido(double lightness) {
    defMeido = lightness;
    meidoChange(defMeido);
}

// The event is copied because the call runs after the dispatch has ended. An event that is not a
// mouse event is replaced by a bare one of the same type at 0,0, so the handler still gets a
// MouseEvent.
void MyClick::defer(const PointerHandler& handler, rt::Event& event) {
    if (!handler) return;
    std::shared_ptr<rt::MouseEvent> copy;
    if (auto* me = event.asMouseEvent()) copy = std::make_shared<rt::MouseEvent>(*me);
    else copy = std::make_shared<rt::MouseEvent>(event.type(), false, 0, 0, false);
    // The handler in the slot now, even if the registration goes before the call; dropped when the
    // object itself is gone by then.
    rt::callLater(kDeferMs, rt::OwnerHandle(obj), [handler, copy] { handler(*copy); });
}

// Needs the record to be owned by a shared_ptr. The flag prevents a second registration under the
// same key.
void MyClick::startPoller() {
    if (pollerRunning_) return;
    std::weak_ptr<MyClick> self = weak_from_this();
    rt::onEnterFrame(shared_from_this(), rt::bindWeak(self, [](MyClick& r) { r.move_loop(); }), kMoveLoop);
    pollerRunning_ = true;
}

void MyClick::moveTimerStop() {
    if (!pollerRunning_) return;
    rt::offEnterFrame(this, kMoveLoop);
    pollerRunning_ = false;
}

// State and visual feedback change at once; only the handler is deferred. With clickFlg off the
// whole press is ignored, so down_flg stays 0 and _mouse_up will ignore the matching release.
void MyClick::_mouse_down(rt::Event& e) {
    if (!clickFlg) return;
    if (funcFlg[MOVE]) {
        startPoller();
        if (auto* me = e.asMouseEvent()) {
            // This copy is the template that move_loop updates and passes to the move handler.
            back_e = std::make_shared<rt::MouseEvent>(*me);
            back_eX = static_cast<int>(std::trunc(me->stageX()));
            back_eY = static_cast<int>(std::trunc(me->stageY()));
        }
    }
    down_flg = 1;
    meidoChange(meido);
    showFrame(2);
    if (downEventFlg == 1) defer(setFunc[DOWN], e);
}

// The poller is stopped before the down_flg test, so it also ends when _downCancel has already
// cleared the press.
void MyClick::_mouse_up(rt::Event& e) {
    if (funcFlg[MOVE] && pollerRunning_) moveTimerStop();
    // A release whose press began elsewhere, or was cancelled, is no click.
    if (!down_flg) return;
    down_flg = 0;
    meidoChange(defMeido);
    showFrame(1);
    // clickFlg is read again: disabling the object during a press suppresses the handler, yet the
    // press state has already been ended above.
    if (funcFlg[UP] && clickFlg) defer(setFunc[UP], e);
}

// Has no down_flg test, because myAddEventListenerUP attaches no press listener; a release counts
// here even if the press began elsewhere.
void MyClick::_mouse_up2(rt::Event& e) {
    if (funcFlg[MOVE] && pollerRunning_) moveTimerStop();
    if (clickFlg) defer(setFunc[UP], e);
}

// Leaving the object ends the press, so a later release is ignored by _mouse_up. The out handler
// runs only if a press was in progress and a down or up handler is registered too.
void MyClick::_roll_out(rt::Event& e) {
    if (funcFlg[MOVE] && pollerRunning_) moveTimerStop();
    if (!down_flg) return;
    down_flg = 0;
    if (!funcFlg[DOWN] && !funcFlg[UP]) return;
    meidoChange(defMeido);
    showFrame(1);
    if (funcFlg[OUT]) defer(setFunc[OUT], e);
}

void MyClick::_roll_over(rt::Event& e) {
    if (funcFlg[OVER]) defer(setFunc[OVER], e);
}

// Runs once per frame and calls the handler synchronously, not through defer.
void MyClick::move_loop() {
    if (!down_flg || !funcFlg[MOVE] || !back_e) return;
    auto o = obj.lock();
    auto stage = o ? o->stage() : nullptr;
    if (!stage) return;  // off the display tree: nothing to read the pointer through
    const rt::Point p = stage->pointer();
    // The comparison is with the press position, which stays fixed during the drag; a pointer
    // resting elsewhere therefore still produces a call on each frame.
    if (p.x == back_eX && p.y == back_eY) return;
    // While the original target lives, the event keeps it and gets coordinates local to it;
    // otherwise a new event carries the stage position instead.
    if (auto target = back_e->targetObject()) {
        const rt::Point local = target->globalToLocal(p);
        back_e->setLocalX(local.x);
        back_e->setLocalY(local.y);
    } else {
        back_e = std::make_shared<rt::MouseEvent>(back_e->type(), back_e->bubbles(), p.x, p.y, true);
    }
    // Local copies keep the callable and the event alive if the handler removes its own
    // registration, which empties the slot and resets back_e.
    PointerHandler handler = setFunc[MOVE];
    auto event = back_e;
    if (handler) handler(*event);
}

// A click lives in the UP slot. The press listener is still needed, since _mouse_up accepts a
// release only after down_flg was set.
bool MyClick::myAddEventListenerClick(PointerHandler handler) {
    if (funcFlg[DOWN] || funcFlg[UP]) return false;
    downEventFlg = 0;
    setFunc[UP] = std::move(handler);
    funcFlg[UP] = true;
    attach(L_DOWN), attach(L_UP), attach(L_OUT);
    return true;
}

bool MyClick::myAddEventListenerClick2(PointerHandler handler) {
    // Must be set before showFrame, which otherwise returns without touching the clip.
    downFrameNextFlg = 1;
    showFrame(1);
    return myAddEventListenerClick(std::move(handler));
}

// The up and out listeners are attached without an up handler because they are what clears
// down_flg.
bool MyClick::myAddEventListenerDown(PointerHandler handler) {
    if (funcFlg[DOWN] || funcFlg[UP]) return false;
    downEventFlg = 1;
    setFunc[DOWN] = std::move(handler);
    funcFlg[DOWN] = true;
    attach(L_DOWN), attach(L_UP), attach(L_OUT);
    return true;
}

bool MyClick::myAddEventListenerUP(PointerHandler handler) {
    if (funcFlg[UP]) return false;
    setFunc[UP] = std::move(handler);
    funcFlg[UP] = true;
    attach(L_UP2), attach(L_OUT);
    return true;
}

// Both slots are filled together or not at all.
bool MyClick::myAddEventListenerDownUp(PointerHandler down, PointerHandler up) {
    if (funcFlg[DOWN] || funcFlg[UP]) return false;
    downEventFlg = 1;
    setFunc[DOWN] = std::move(down);
    setFunc[UP] = std::move(up);
    funcFlg[DOWN] = funcFlg[UP] = true;
    attach(L_DOWN), attach(L_UP), attach(L_OUT);
    return true;
}

// Has its own slot, so it can join a click on the same object. It also switches off brightness
// changes for the whole record, whatever tint is set later.
bool MyClick::myAddEventListenerMove(PointerHandler handler) {
    if (funcFlg[MOVE]) return false;
    setFunc[MOVE] = std::move(handler);
    funcFlg[MOVE] = true;
    hasPoller_ = true;
    meido_change_ng = true;
    attach(L_DOWN), attach(L_UP), attach(L_OUT);
    return true;
}

bool MyClick::myAddEventListenerOut(PointerHandler handler) {
    if (funcFlg[OUT]) return false;
    setFunc[OUT] = std::move(handler);
    funcFlg[OUT] = true;
    attach(L_OUT);
    return true;
}

bool MyClick::myAddEventListenerOver(PointerHandler handler) {
    if (funcFlg[OVER]) return false;
    setFunc[OVER] = std::move(handler);
    funcFlg[OVER] = true;
    attach(L_OVER);
    return true;
}

// Keys, tint levels and clickFlg survive, which matters where the record stays in the registry, as
// the container's does in removeEventListenerAll.
void MyClick::myRemoveEventListener() {
    downEventFlg = 0;
    downFrameNextFlg = 0;
    for (auto& f : setFunc) f = nullptr;
    funcFlg.fill(false);
    moveTimerStop();
    hasPoller_ = false;
    back_e.reset();
    detachAll();
}

// Ends the press without calling a handler; the release that follows finds down_flg at 0 and is
// ignored.
void MyClick::_downCancel() {
    down_flg = 0;
    meidoChange(defMeido);
    showFrame(1);
}

// ---- MyClickManager

void MyClickManager::prune() const {
    // May erase elements during any lookup, even a const one, so iterators into myClickArr must
    // not be held across getMyClick, obtain or records.
    std::erase_if(myClickArr, [](const std::shared_ptr<MyClick>& r) { return r->obj.expired(); });
}

std::shared_ptr<MyClick> MyClickManager::getMyClick(const rt::DisplayObject* object) const {
    if (!object) return nullptr;
    prune();
    for (const auto& r : myClickArr)
        if (r->isFor(object)) return r;
    return nullptr;
}

// Searching before adding keeps the registry to one record per live object.
std::shared_ptr<MyClick> MyClickManager::obtain(const Object& object) {
    if (!object) return nullptr;
    if (auto r = getMyClick(object.get())) return r;
    auto r = std::make_shared<MyClick>(object);
    myClickArr.push_back(r);
    return r;
}

// Returns a copy, so callers can erase from the registry while they iterate.
std::vector<std::shared_ptr<MyClick>> MyClickManager::records() const {
    prune();
    return myClickArr;
}

void MyClickManager::setKey(const Object& object, int key) {
    if (auto r = obtain(object)) r->key = key;
}

void MyClickManager::setKeySUB(const Object& object, int key) {
    if (auto r = obtain(object)) r->key_sub = key;
}

int MyClickManager::getKey(const rt::Event& event) const {
    auto t = event.targetObject();
    auto r = getMyClick(t.get());
    // A record starts with key 0, so 0 can also mean that no key was set.
    return r ? r->key : 0;
}

int MyClickManager::getKeySUB(const rt::Event& event) const {
    auto t = event.targetObject();
    auto r = getMyClick(t.get());
    return r ? r->key_sub : 0;
}

bool MyClickManager::downCancel(const Object& object) {
    auto r = getMyClick(object.get());
    if (!r || !r->down_flg) return false;
    r->_downCancel();
    return true;
}

void MyClickManager::addEventListener(const Object& object, PointerHandler handler) {
    if (auto r = obtain(object)) {
        r->myAddEventListenerClick(std::move(handler));
        // Overwrites any earlier level, even if the registration was refused; an individual level
        // has to be set after this call.
        r->setDownMeido(commonDownMeido);
    }
}

void MyClickManager::addEventListener2(const Object& object, PointerHandler handler) {
    if (auto r = obtain(object)) {
        r->myAddEventListenerClick2(std::move(handler));
        r->setDownMeido(commonDownMeido);
    }
}

void MyClickManager::addEventListenerDown(const Object& object, PointerHandler handler) {
    if (auto r = obtain(object)) {
        r->myAddEventListenerDown(std::move(handler));
        r->setDownMeido(commonDownMeido);
    }
}

void MyClickManager::addEventListenerUP(const Object& object, PointerHandler handler) {
    if (auto r = obtain(object)) r->myAddEventListenerUP(std::move(handler));
}

void MyClickManager::addEventListenerDownUp(const Object& object, PointerHandler down, PointerHandler up) {
    if (auto r = obtain(object)) {
        r->myAddEventListenerDownUp(std::move(down), std::move(up));
        r->setDownMeido(commonDownMeido);
    }
}

void MyClickManager::addEventListenerMove(const Object& object, PointerHandler handler) {
    if (auto r = obtain(object)) r->myAddEventListenerMove(std::move(handler));
}

void MyClickManager::addEventListenerOut(const Object& object, PointerHandler handler) {
    if (auto r = obtain(object)) r->myAddEventListenerOut(std::move(handler));
}

void MyClickManager::addEventListenerOver(const Object& object, PointerHandler handler) {
    if (auto r = obtain(object)) r->myAddEventListenerOver(std::move(handler));
}

// Needs both a recorded press and a pointer that is over the object right now.
bool MyClickManager::is_down(const Object& object) const {
    auto r = getMyClick(object.get());
    if (!r || !r->down_flg) return false;
    auto stage = object->stage();
    if (!stage) return false;
    const rt::Point p = stage->pointer();
    return object->hitTestPoint(p.x, p.y, true);
}

// Finds the first record still marked as pressed although the pointer is off its object or the
// object has left the stage. The result can be passed to downCancel.
MyClickManager::Object MyClickManager::searchUpErrorMC() const {
    prune();
    for (const auto& r : myClickArr) {
        if (!r->down_flg) continue;
        auto o = r->obj.lock();
        auto stage = o ? o->stage() : nullptr;
        const rt::Point p = stage ? stage->pointer() : rt::Point{};
        if (!stage || !o->hitTestPoint(p.x, p.y, true)) return o;
    }
    return nullptr;
}

void MyClickManager::moveTimerStopAll() {
    for (const auto& r : records()) r->moveTimerStop();
}

void MyClickManager::removeEventListener(const Object& object) {
    auto r = getMyClick(object.get());
    if (!r) return;
    r->myRemoveEventListener();
    std::erase(myClickArr, r);
}

// Handlers of the container and of everything below it are removed, but only the records below
// leave the registry.
void MyClickManager::removeEventListenerAll(const Object& container) {
    if (!container) return;
    if (auto own = getMyClick(container.get())) own->myRemoveEventListener();
    std::vector<std::shared_ptr<MyClick>> below;
    for (const auto& r : records()) {
        auto o = r->obj.lock();
        if (!o) continue;
        // Starting at the parent leaves the container itself out; an object already taken off the
        // tree is not found.
        for (auto p = o->parent(); p; p = p->parent()) {
            if (p.get() == container.get()) {
                below.push_back(r);
                break;
            }
        }
    }
    for (const auto& r : below) {
        r->myRemoveEventListener();
        std::erase(myClickArr, r);
    }
}

void MyClickManager::setDefaultMeido(const Object& object, double lightness) {
    if (auto r = getMyClick(object.get())) r->setDefaultMeido(lightness);
}

void MyClickManager::setDownMeido(const Object& object, double lightness) {
    if (auto r = getMyClick(object.get())) r->setDownMeido(lightness);
}

void MyClickManager::setClickFlg(const Object& object, bool enabled) {
    if (auto r = getMyClick(object.get())) r->setClickFlg(enabled);
}

bool MyClickManager::getClickFlg(const Object& object) const {
    auto r = getMyClick(object.get());
    // An unregistered object reports false, although a new record starts out enabled.
    return r ? r->clickFlg : false;
}

}  // namespace mofu
