/*
 * Builds the error popup from its symbol and runs its open and close cycle. Opening does not
 * attach the clip to a parent, which is the caller's part, while closing detaches it, so it must
 * be added again before it can be seen next time.
 */
#include "ads/NetworkWatcher.h"

#include <algorithm>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Event.h"

namespace mofu {

std::shared_ptr<DefaultNetworkErrorPop> DefaultNetworkErrorPop::create() {
    std::shared_ptr<DefaultNetworkErrorPop> p(new DefaultNetworkErrorPop());
    p->setName(SYMBOL);
    p->buildFrom(SYMBOL);
    p->stop();
    p->closeButton_ = p->part("mc_closeBtn");
    p->setVisible(false);
    return p;
}

void DefaultNetworkErrorPop::open(double x, double y) {
    // The listener is keyed by this object, so opening twice without closing does not stack a
    // second handler, and close() can remove it by the same key.
    if (closeButton_ && !closeButton_->hasEventListener(rt::MouseEvent::MOUSE_UP, this))
        closeButton_->addEventListener(rt::MouseEvent::MOUSE_UP, rt::bindWeak(lifetime_, [this](rt::Event&) { close(); }),
                                       this);
    setX(x);
    setY(y);
    setVisible(true);
    isOpen_ = true;
    run(onOpen_);
}

void DefaultNetworkErrorPop::close() {
    if (!isOpen_) return;
    setVisible(false);
    // Cleared before the callbacks run, so one that calls close() again returns at once.
    isOpen_ = false;
    // Held: a closing callback may drop the last other handle.
    auto keep = self<rt::DisplayObject>();
    run(onClose_);
    if (closeButton_) closeButton_->removeEventListener(rt::MouseEvent::MOUSE_UP, this);
    if (auto p = parent()) p->removeChild(keep);
}

DefaultNetworkErrorPop::CallbackId DefaultNetworkErrorPop::add(List& list, Callback f) {
    list.emplace_back(nextId_, std::move(f));
    return nextId_++;
}

void DefaultNetworkErrorPop::remove(List& list, CallbackId id) {
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; }), list.end());
}

// A copy: a callback may add or remove others.
void DefaultNetworkErrorPop::run(const List& list) {
    const List calls = list;
    for (const auto& [id, f] : calls)
        if (f) f();
}

}  // namespace mofu
