#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/MyUtil.h"
#include "common/Tutility.h"
#include "runtime/DisplayObject.h"
#include "runtime/TextField.h"

namespace mofu::popparts {

// A value in the big-number form: "600.00A".
inline std::string bigNumber(double value) {
    const auto t = Tutility::convertMoneyStyle(value);
    return t[0] + "." + t[1] + t[2];
}
// The same with the unit letters coloured for a rich-text field.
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
inline void show(const std::shared_ptr<rt::DisplayObject>& o, bool visible) {
    if (o) o->setVisible(visible);
}
// A buying button that takes taps at full brightness, or none and darkened by `dim`.
inline void enable(const std::shared_ptr<rt::DisplayObject>& o, bool on, double dim = -0.5) {
    if (!o) return;
    o->setMouseEnabled(on);
    if (auto c = o->asContainer()) c->setMouseChildren(on);
    MyUtil::meidoChange(*o, on ? 0 : dim);
}

}  // namespace mofu::popparts
