#pragma once

#include <memory>

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"

namespace mofu::popparts {

inline void show(const std::shared_ptr<rt::DisplayObject>& o, bool visible) {
    if (o) o->setVisible(visible);
}

// Pointer input of the object and everything below it.
inline void setTappable(const std::shared_ptr<rt::DisplayObject>& o, bool on) {
    if (!o) return;
    o->setMouseEnabled(on);
    if (auto* c = o->asContainer()) c->setMouseChildren(on);
}

// Empties the holder and shows the picture centred on its origin, moved by (dx, dy). Returns the shown
// bitmap (null without a holder).
inline std::shared_ptr<rt::Bitmap> putCentred(const std::shared_ptr<rt::DisplayObject>& holder,
                                              std::shared_ptr<rt::BitmapData> picture, double dx = 0, double dy = 0) {
    auto* c = holder ? holder->asContainer() : nullptr;
    if (!c) return nullptr;
    c->removeChildren();
    auto b = std::make_shared<rt::Bitmap>(picture, true);
    if (picture) b->setPosition(-picture->width() / 2.0 + dx, -picture->height() / 2.0 + dy);
    c->addChild(b);
    return b;
}

}  // namespace mofu::popparts
