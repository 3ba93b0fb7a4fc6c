#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/MyUtil.h"
#include "common/Tutility.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/TextField.h"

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

// A buying button that takes taps at full brightness, or none and darkened by `dim`.
inline void enable(const std::shared_ptr<rt::DisplayObject>& o, bool on, double dim = -0.5) {
    if (!o) return;
    setTappable(o, on);
    MyUtil::meidoChange(*o, on ? 0 : dim);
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

// A value in the big-number form as plain text: "600.00A".
inline std::string bigNumber(double value) {
    const auto t = Tutility::convertMoneyStyle(value);
    return t[0] + "." + t[1] + t[2];
}
// The same with the unit letters coloured, for a rich-text field.
inline std::string bigNumberHtml(double value) {
    const auto t = Tutility::convertMoneyStyle(value);
    return t[0] + "." + t[1] + "<font color=\"#DD553E\">" + t[2] + "</font>";
}

inline void setText(const std::shared_ptr<rt::TextField>& field, std::string_view text) {
    if (field) field->setText(text);
}
inline void setHtml(const std::shared_ptr<rt::TextField>& field, std::string_view html) {
    if (field) field->setHtmlText(html);
}

}  // namespace mofu::popparts
