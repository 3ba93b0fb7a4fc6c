/*
 * Scrolls a sprite vertically by dragging, lets it coast after release, pulls it back inside its
 * limits and hides rows outside the masked view. Listeners record the finger in mouseDownFlg (0
 * released, 1 pressed, 3 dragging) and move the container during a drag; play_loop, meant to run
 * once per frame, does the coasting. checkMySize derives MIN_Y, MAX_Y and DISTANCE, on which the
 * percentages rest. DepthManager turns bar positions into percentages for OrderDepth, and
 * synchroDepth moves the bar the other way.
 */
#include "shell/MyScroll.h"

#include <algorithm>
#include <cmath>

#include "runtime/Event.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "shell/IFScene.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"

namespace mofu {
namespace {

// Null while there is no Main or it has no manager, so callers test the result.
MyClickManager* clickManager() {
    Main* main = Main::getInstance();
    return main ? main->myClickManager.get() : nullptr;
}

// Measures in the parent's space, the one the object's own y is expressed in, so the two can be
// combined.
rt::Rectangle boundsInParent(const rt::DisplayObject& o) {
    auto parent = o.parent();
    return o.getBounds(parent ? static_cast<const rt::DisplayObject*>(parent.get()) : nullptr);
}

}  // namespace

// ---- DummySprite

void DummySprite::_start(const std::shared_ptr<rt::Sprite>& user, double positionX, double positionY, double _width,
                         double _height, int layerIndex) {
    if (!user) return;
    auto self = this->self<DummySprite>();
    if (!self) return;
    // Clamping keeps the index valid: asking for layer 5 among 3 children appends at 3.
    user->addChildAt(self, std::clamp(layerIndex, 0, user->numChildren()));
    graphics().clear();
    // The rectangle is never displayed; it only supplies the shape for the hit area set below.
    graphics().beginFill(0xFFFFFF);
    graphics().drawRect(positionX, positionY, _width, _height);
    graphics().endFill();
    setVisible(false);
    user->setHitArea(self);
}

void DummySprite::_remove() {
    auto parent = this->parent();
    auto* user = parent ? dynamic_cast<rt::Sprite*>(parent.get()) : nullptr;
    if (!user) return;
    // Cleared only if it still points here, so a hit area assigned by other code stays.
    if (user->hitArea().get() == this) user->setHitArea(nullptr);
    user->removeChild(this);
    graphics().clear();
}

// ---- DepthManager

DepthManager::DepthManager(const std::shared_ptr<MyScroll>& monitor, const std::shared_ptr<rt::DisplayObject>& depthBar,
                           const std::shared_ptr<rt::DisplayObject>& _depthEventArea)
    : myMonitor(monitor), myBar(depthBar), depthEventArea(_depthEventArea) {
    if (depthEventArea && myBar) {
        // The limits are inset by half a bar so that a bar with its origin at the centre stays
        // within the area. An area from 100 to 300 with a bar 40 high gives 120 to 280 and a
        // DISTANCE of 160.
        const rt::Rectangle area = boundsInParent(*depthEventArea);
        const double half = myBar->height() / 2;
        MIN_Y = area.top() + half;
        MAX_Y = area.bottom() - half;
        DISTANCE = MAX_Y - MIN_Y;
    }
    if (myBar) {
        // Presses on the bar should fall through to the area beneath it, where the move handler is
        // registered.
        myBar->setMouseEnabled(false);
        if (auto* c = myBar->asContainer()) c->setMouseChildren(false);
    }
}

// Separate from the constructor because weak_from_this is empty until a shared_ptr owns the
// object.
void DepthManager::start() {
    auto* cm = clickManager();
    if (!cm || !depthEventArea) return;
    std::weak_ptr<DepthManager> self = weak_from_this();
    cm->addEventListenerMove(depthEventArea,
        rt::bindWeak(self, [](DepthManager& d, rt::MouseEvent& e) { d._barMove(e); }));
}

void DepthManager::addUpDownBtn(const std::shared_ptr<rt::DisplayObject>& ue_btn,
                                const std::shared_ptr<rt::DisplayObject>& shita_btn) {
    myUEbtn = ue_btn;
    mySHITAbtn = shita_btn;
    auto* cm = clickManager();
    if (!cm) return;
    std::weak_ptr<DepthManager> self = weak_from_this();
    if (myUEbtn) {
        cm->addEventListener(myUEbtn, [self](rt::MouseEvent&) {
            if (auto d = self.lock()) d->_scrollUp();
        });
        // Must follow addEventListener, which sets the common press tint on the record.
        cm->setDownMeido(myUEbtn, 0);
    }
    if (mySHITAbtn) {
        cm->addEventListener(mySHITAbtn, [self](rt::MouseEvent&) {
            if (auto d = self.lock()) d->_scrollDown();
        });
        cm->setDownMeido(mySHITAbtn, 0);
    }
}

// Up raises the percentage, since 1 stands for MAX_Y, where the start of the content shows. From
// 0.98 the step gives 1.03, clamped to 1.
void DepthManager::_scrollUp() {
    if (auto m = myMonitor.lock()) m->OrderDepth(std::clamp(m->getNowPercent() + 0.05, 0.0, 1.0));
}

void DepthManager::_scrollDown() {
    if (auto m = myMonitor.lock()) m->OrderDepth(std::clamp(m->getNowPercent() - 0.05, 0.0, 1.0));
}

// std::clamp requires ordered bounds, and a bar taller than its area leaves MAX_Y below MIN_Y.
double DepthManager::checkLimit(double y) const { return std::clamp(y, std::min(MIN_Y, MAX_Y), std::max(MIN_Y, MAX_Y)); }

// The pointer is converted into the space of the target's parent, and that y is used directly for
// the bar. With limits 120 and 280, a bar at 160 gives (280 - 160) / 160 = 0.75.
void DepthManager::_barMove(rt::MouseEvent& e) {
    if (!myBar) return;
    auto target = e.targetObject();
    auto parent = target ? target->parent() : nullptr;
    const rt::Point p = parent ? parent->globalToLocal(e.stagePoint()) : e.stagePoint();
    myBar->setY(checkLimit(p.y));
    // The bar has moved already; without a range there is no percentage to compute.
    if (DISTANCE == 0) return;
    if (auto m = myMonitor.lock()) m->OrderDepth((MAX_Y - myBar->y()) / DISTANCE);
}

// The remembered value makes the per-frame call from play_loop cheap while nothing moves.
// Overscroll can pass values outside 0 to 1, and checkLimit then holds the bar at its end.
void DepthManager::synchroDepth(double percents) {
    if (percents == memento) return;
    memento = percents;
    if (myBar) myBar->setY(checkLimit(MAX_Y - DISTANCE * percents));
}

void DepthManager::_remove() {
    // Done while the pointers are still held, because the manager finds records by object. Each
    // whole record goes, along with other handlers registered on that object.
    if (auto* cm = clickManager()) {
        if (myUEbtn) cm->removeEventListener(myUEbtn);
        if (mySHITAbtn) cm->removeEventListener(mySHITAbtn);
        if (depthEventArea) cm->removeEventListener(depthEventArea);
    }
    myMonitor.reset();
    myBar.reset();
    myUEbtn.reset();
    mySHITAbtn.reset();
    depthEventArea.reset();
}

// ---- MyScroll

MyScroll::MyScroll(const std::shared_ptr<rt::Sprite>& target)
    : TargetContainer(target), tgHitArea(std::make_shared<DummySprite>()) {}

MyScroll::~MyScroll() { _remove(); }

// All four listeners carry this as their tag, which lets _remove take them off the container, and
// off each registered clip, in one call.
void MyScroll::listenOn(const std::shared_ptr<rt::DisplayObject>& object) {
    if (!object) return;
    std::weak_ptr<MyScroll> self = weak_from_this();
    object->addEventListener(rt::MouseEvent::MOUSE_MOVE, [self](rt::Event& e) {
        auto s = self.lock();
        if (s && e.asMouseEvent()) s->_move(*e.asMouseEvent());
    }, this);
    object->addEventListener(rt::MouseEvent::MOUSE_DOWN,
        rt::bindWeak(self, [](MyScroll& s, rt::Event& e) { s._tapDown(e.asMouseEvent()); }), this);
    object->addEventListener(rt::MouseEvent::MOUSE_UP,
        rt::bindWeak(self, [](MyScroll& s, rt::Event& e) { s._noTouch(&e); }), this);
    object->addEventListener(rt::MouseEvent::ROLL_OUT,
        rt::bindWeak(self, [](MyScroll& s, rt::Event& e) { s._noTouch(&e); }), this);
}

// Call after a shared_ptr owns the object, since the listeners bind weakly to it.
void MyScroll::init() {
    if (!TargetContainer) return;
    std::weak_ptr<MyScroll> self = weak_from_this();
    // The nearest enclosing scene (the container included) ends a press on release and roll-out too.
    for (std::shared_ptr<rt::DisplayObject> o = TargetContainer; o; o = o->parent()) {
        if (dynamic_cast<IFScene*>(o.get())) {
            scene = o;
            // A separate tag keeps these apart from the listeners of listenOn when the container
            // is itself the scene.
            o->addEventListener(rt::MouseEvent::MOUSE_UP,
                rt::bindWeak(self, [](MyScroll& s, rt::Event& e) { s._noTouch(&e); }), &sceneTag_);
            o->addEventListener(rt::MouseEvent::ROLL_OUT,
                rt::bindWeak(self, [](MyScroll& s, rt::Event& e) { s._noTouch(&e); }), &sceneTag_);
            break;
        }
    }
    listenOn(TargetContainer);
    if (rt::Runtime* r = rt::Runtime::current()) {
        auto st = r->stagePtr();
        stage = st;
        st->addEventListener(rt::Event::MOUSE_LEAVE,
            rt::bindWeak(self, [](MyScroll& s, rt::Event& e) { s._mouseLeave(&e); }), this);
    }
    // The limits are a snapshot; content whose size changes later needs another checkMySize.
    checkMySize();
}

// Ignores a clip it already has, as a second set of listeners would process each event twice.
void MyScroll::addRegistHandler(const std::shared_ptr<rt::DisplayObject>& clip) {
    if (!clip) return;
    for (const auto& h : handlers)
        if (h.lock() == clip) return;
    handlers.push_back(clip);
    listenOn(clip);
}

void MyScroll::toUseDepthMeter(const std::shared_ptr<rt::DisplayObject>& _sign,
                               const std::shared_ptr<rt::DisplayObject>& depthEventArea,
                               const std::shared_ptr<rt::DisplayObject>& depthUe,
                               const std::shared_ptr<rt::DisplayObject>& depthShita) {
    // The old meter must release its click records first; if the same area were reused, its taken
    // move slot would refuse the new handler.
    toEjectDepthMeter();
    depthManager = std::make_shared<DepthManager>(shared_from_this(), _sign, depthEventArea);
    depthManager->start();
    if (depthUe && depthShita) depthManager->addUpDownBtn(depthUe, depthShita);
}

void MyScroll::toEjectDepthMeter() {
    if (!depthManager) return;
    depthManager->_remove();
    depthManager.reset();
}

bool MyScroll::isMoving() const { return std::fabs(loopMovementY) > 5 || std::fabs(movementY) > 5; }

// Stops coasting and spring-back without moving the content or ending a press.
void MyScroll::movementReset() {
    movementY = 0;
    loopMovementY = 0;
    zeroFlg = 0;
}

void MyScroll::_mouseLeave(rt::Event*) { mouseDownFlg = 0; }

// The speed is left alone: loopMovementY still holds the last drag step, which play_loop then uses
// for coasting.
void MyScroll::_noTouch(rt::Event*) { mouseDownFlg = 0; }

// A press already in state 1 is left as it is, so the same event arriving through a second
// listener changes nothing. Zeroing the speeds makes a touch halt coasting content.
void MyScroll::_tapDown(rt::MouseEvent* event) {
    if (mouseDownFlg == 1) return;
    if (event) {
        mX = event->stageX();
        mY = event->stageY();
        down = downT = rt::getTimer();
    }
    zeroFlg = 0;
    movementY = 0;
    loopMovementY = 0;
    click_Y = def_click_Y = event ? event->stageY() : 0;
    mouseDownFlg = 1;
}

void MyScroll::_move(rt::MouseEvent& event) {
    if (!TargetContainer) return;
    const double fingerY = event.stageY();
    if (mouseDownFlg == 1) {
        // The fraction is dropped before the test, so 10.9 pixels still count as a tap and
        // dragging starts at 11. Until then the content does not move.
        const double travelled = std::trunc(std::fabs(def_click_Y - fingerY));
        if (travelled <= 10) return;
        mouseDownFlg = 3;
    }
    if (mouseDownFlg == 3) {
        // A finger going from 200 to 185 gives a step of 15: y drops by 15 and loopMovementY
        // becomes -15, ready for coasting.
        const double step = click_Y - fingerY;
        movementY = step;
        TargetContainer->setY(TargetContainer->y() - step);
        click_Y = def_click_Y = fingerY;
        loopMovementY = -step;
    }
}

void MyScroll::play_loop() {
    if (!startFlg || !TargetContainer) return;
    double y = TargetContainer->y();
    // Spring-back starts only with the finger up and no spring already marked. zeroFlg records the
    // side: 1 below MIN_Y, 2 above MAX_Y. With MIN_Y at -300 and y at -340 the speed is 5, which
    // the damping below turns into a first move of 4.6.
    if (mouseDownFlg == 0 && zeroFlg == 0) {
        if (y < MIN_Y) {
            loopMovementY = (MIN_Y - y) / 8;
            zeroFlg = 1;
        } else if (y > MAX_Y) {
            loopMovementY = (MAX_Y - y) / 8;
            zeroFlg = 2;
        }
    }
    if (loopMovementY != 0 && mouseDownFlg == 0) {
        const double a = std::trunc(std::fabs(movementY));
        loopMovementY *= 0.92;
        // The truncated value is below 0.5 when the last drag step was under one pixel. Clearing
        // zeroFlg then makes the next frame compute the spring afresh from the remaining gap.
        if (a < 0.5) {
            movementY = 0;
            zeroFlg = 0;
        }
        // Damping alone would leave ever smaller steps; this ends them. A speed of 10 takes 47
        // frames to fall below 0.2.
        if (-0.2 < loopMovementY && loopMovementY < 0.2) {
            loopMovementY = 0;
            zeroFlg = 0;
        }
        y += loopMovementY;
        // A spring that reaches or crosses its limit lands exactly on it, so the content does not
        // run on into the range.
        if (zeroFlg == 2 && y <= MAX_Y) {
            y = MAX_Y;
            loopMovementY = 0;
            zeroFlg = 0;
        } else if (zeroFlg == 1 && y >= MIN_Y) {
            y = MIN_Y;
            loopMovementY = 0;
            zeroFlg = 0;
        }
        TargetContainer->setY(y);
    }
    // Runs during a drag as well, so the rows and the bar follow the finger.
    _visibleCheck();
    if (depthManager && DISTANCE != 0) depthManager->synchroDepth((TargetContainer->y() - MIN_Y) / DISTANCE);
}

void MyScroll::_visibleCheck() {
    if (!TargetContainer) return;
    const double y = TargetContainer->y();
    if (y == TargetMementoY) return;
    // Returns before the position is remembered, so the check is still due once a view area has
    // been set.
    if (!viewAreaSet || (VIEW_AREA_MIN_Y == 0 && VIEW_AREA_MAX_Y == 0)) return;
    TargetMementoY = y;
    // Rebuilt whenever the child list changed, so rows replaced by as many others are picked up.
    if (!containsBuilt || containsChange != TargetContainer->changeCount()) {
        containsMcs.clear();
        for (const auto& child : TargetContainer->children())
            if (child->asMovieClip()) containsMcs.push_back(std::static_pointer_cast<rt::MovieClip>(child));
        containsChange = TargetContainer->changeCount();
        containsBuilt = true;
    }
    for (const auto& w : containsMcs) {
        auto clip = w.lock();
        if (!clip) continue;
        // r is the row's position in the space of the view area. For a view from 0 to 400 and a
        // row 50 high, the row is hidden when r is below -50 or above 450.
        const double r = clip->y() + y;
        const double h = clip->height();
        clip->setVisible(!(r + h < VIEW_AREA_MIN_Y || r - h > VIEW_AREA_MAX_Y));
    }
}

void MyScroll::checkMySize() {
    if (!TargetContainer) return;
    auto& c = *TargetContainer;
    // The old hit area is a child of the container and would be measured with the content, so it
    // has to go first.
    tgHitArea->_remove();
    // Own coordinates are needed here because the hit area is drawn inside the container.
    const rt::Rectangle b = c.getBounds(&c);
    // Small content still gets a hit area of the minimum height.
    const double h = std::max(b.height, MIN_HIT_SIZE);
    tgHitArea->_start(TargetContainer, b.x, b.y, b.width, h, 0);
    isMinimum = b.height < MIN_HIT_SIZE;

    const rt::Rectangle pb = boundsInParent(c);
    const double y = c.y();
    // These are the distances from the container's origin to its upper and lower edges. With y and
    // the top at 100, the bottom at 700 and a mask from 100 to 400, under is 600, so MIN_Y is
    // -200, MAX_Y is 100 and DISTANCE is 300.
    const double over = std::fabs(y - pb.top());
    const double under = std::fabs(y - pb.bottom());
    MIN_Y = y - under;
    MAX_Y = y + over;
    viewAreaSet = false;
    if (auto mask = c.mask()) {
        const rt::Rectangle mb = boundsInParent(*mask);
        VIEW_AREA_MIN_Y = mb.top();
        VIEW_AREA_MAX_Y = mb.bottom();
        viewAreaSet = true;
        MIN_Y = mb.bottom() - under;
        MAX_Y = mb.top() + over;
    }
    // Content shorter than the mask gives crossed limits; both collapse to the current y, and the
    // zero DISTANCE switches off the percentage calculations.
    if (MAX_Y < MIN_Y) MIN_Y = MAX_Y = y;
    DISTANCE = MAX_Y - MIN_Y;
}

// Gives 0 when there is nothing to scroll, and clamps because y may lie beyond the limits during
// overscroll.
double MyScroll::getNowPercent() const {
    if (!TargetContainer || DISTANCE == 0) return 0;
    return std::clamp((TargetContainer->y() - MIN_Y) / DISTANCE, 0.0, 1.0);
}

// Expects 0 to 1 and does not clamp: 0 puts the container at MIN_Y, 1 at MAX_Y. With limits -200
// and 100, 0.5 gives -50.
void MyScroll::OrderDepth(double percents) {
    if (!TargetContainer) return;
    TargetContainer->setY(MIN_Y + DISTANCE * percents);
    if (depthManager && DISTANCE != 0) depthManager->synchroDepth((TargetContainer->y() - MIN_Y) / DISTANCE);
}

// Can run twice, as it does when an explicit call is followed by the destructor: the pointers are
// null by then and the lists empty. TargetContainer is released last because its listeners must
// come off first.
void MyScroll::_remove() {
    if (tgHitArea) {
        tgHitArea->_remove();
        tgHitArea.reset();
    }
    mouseDownFlg = 0;
    loopMovementY = movementY = TargetMementoY = DISTANCE = MAX_Y = MIN_Y = 0;
    toEjectDepthMeter();
    containsMcs.clear();
    containsBuilt = false;
    if (TargetContainer) TargetContainer->removeEventListeners(this);
    if (auto st = stage.lock()) st->removeEventListeners(this);
    if (auto sc = scene.lock()) sc->removeEventListeners(&sceneTag_);
    for (const auto& w : handlers)
        if (auto h = w.lock()) h->removeEventListeners(this);
    handlers.clear();
    scene.reset();
    stage.reset();
    TargetContainer.reset();
}

}  // namespace mofu
