/*
 * Turns pointer positions into mouse events on the display list. Every move, press and release
 * first stores the new state in the stage, then hit-tests, settles the roll-over chain, and only
 * then sends its own event. The order matters because dispatchMouse reads the button state back
 * from the stage. Hovered and pressed objects are held weakly, so one destroyed between two
 * deliveries simply drops out.
 */
#include "runtime/PointerInput.h"

#include <algorithm>

#include "runtime/HitTest.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace rt {

std::shared_ptr<DisplayObject> PointerInput::targetAt(Point p) const {
    if (auto t = hit::findTarget(*stage_, p)) return t;
    return stage_;
}

void PointerInput::dispatchMouse(const std::shared_ptr<DisplayObject>& target, const char* type, bool bubbles, Point p) {
    MouseEvent e(type, bubbles, p.x, p.y, stage_->pointerDown());
    dispatchBubbling(target, e);
}

// Compares the old and new ancestor chains, so shared ancestors hear nothing. Going from A to its
// sibling B under P sends rollOut to A and rollOver to B, while P and the stage stay hovered.
void PointerInput::updateOver(const std::shared_ptr<DisplayObject>& target, Point p) {
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (auto o = target; o; o = o->parent()) chain.push_back(o);
    std::vector<std::shared_ptr<DisplayObject>> old;
    for (auto& w : over_)
        if (auto o = w.lock()) old.push_back(o);
    auto in = [](const std::vector<std::shared_ptr<DisplayObject>>& v, const std::shared_ptr<DisplayObject>& o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    // Stored before any event goes out, so a handler that leads back here compares against the new
    // chain and does not repeat these events.
    over_.assign(chain.begin(), chain.end());
    // Left objects hear first, innermost first; entered objects after, outermost first.
    for (const auto& o : old)
        if (!in(chain, o)) dispatchMouse(o, MouseEvent::ROLL_OUT, false, p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!in(old, *it)) dispatchMouse(*it, MouseEvent::ROLL_OVER, false, p);
}

void PointerInput::updateFocus(const std::shared_ptr<DisplayObject>& target, Point p) {
    stage_->dropLostFocus();
    auto focused = stage_->focus();
    TextField* field = target ? target->asTextField() : nullptr;
    if (field && field->type() == TextFieldType::Input) {
        if (focused.get() != field) field->requestSoftKeyboard();
        // The caret goes where the press was; a composition in progress ends there.
        field->setComposition("", 0);
        field->setCaretIndex(field->indexAt(field->globalToLocal(p)));
        return;
    }
    if (focused) focused->closeSoftKeyboard();
}

void PointerInput::move(Point p) {
    stage_->setPointer(p, true, stage_->pointerDown());
    auto target = targetAt(p);
    updateOver(target, p);
    dispatchMouse(target, MouseEvent::MOUSE_MOVE, true, p);
}

void PointerInput::down(Point p) {
    stage_->setPointer(p, true, true);
    auto target = targetAt(p);
    updateOver(target, p);
    pressed_ = target;
    dispatchMouse(target, MouseEvent::MOUSE_DOWN, true, p);
    // Comes after the mouseDown handlers, so the focus is judged as they left it.
    updateFocus(target, p);
}

void PointerInput::up(Point p) {
    stage_->setPointer(p, true, false);
    auto target = targetAt(p);
    updateOver(target, p);
    dispatchMouse(target, MouseEvent::MOUSE_UP, true, p);
    // The press is taken and cleared before click goes out, so a click handler finds none pending.
    // Press on A and release on B gives mouseUp on B and no click.
    auto pressed = pressed_.lock();
    pressed_.reset();
    if (pressed && pressed == target) dispatchMouse(target, MouseEvent::CLICK, true, p);
}

void PointerInput::leave() {
    Point p = stage_->pointer();
    // Read before setPointer clears it, so a second leave in a row sends no second mouseLeave.
    bool wasPresent = stage_->pointerPresent();
    stage_->setPointer(p, false, false);
    pressed_.reset();
    std::vector<std::shared_ptr<DisplayObject>> old;
    for (auto& w : over_)
        if (auto o = w.lock()) old.push_back(o);
    over_.clear();
    for (const auto& o : old) dispatchMouse(o, MouseEvent::ROLL_OUT, false, p);
    if (wasPresent) {
        Event e(Event::MOUSE_LEAVE);
        stage_->dispatchEvent(e);
    }
}

void PointerInput::refresh() {
    if (!stage_->pointerPresent()) return;
    Point p = stage_->pointer();
    updateOver(targetAt(p), p);
}

}  // namespace rt
