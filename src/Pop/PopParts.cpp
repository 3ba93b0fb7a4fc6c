/*
 * Sets visibility, taps, pictures and text on popup parts, and formats the numbers they show. The
 * overloads that take an owner and a path look the part up and hand it to the pointer overload,
 * which holds the null test, so a missing part is simply left alone.
 */
#include "Pop/PopParts.h"

#include <cstdio>

#include "common/MyUtil.h"
#include "common/Tutility.h"
#include "runtime/DisplayObjectContainer.h"

namespace mofu::popparts {

void show(const std::shared_ptr<rt::DisplayObject>& o, bool visible) {
    if (o) o->setVisible(visible);
}

void show(const rt::MovieClip& owner, std::string_view path, bool visible) { show(owner.part(path), visible); }

void setTappable(const std::shared_ptr<rt::DisplayObject>& o, bool on) {
    if (!o) return;
    o->setMouseEnabled(on);
    // The object's own flag does not cover its children, so a container needs both switched.
    if (auto* c = o->asContainer()) c->setMouseChildren(on);
}

void setTappable(const rt::MovieClip& owner, std::string_view path, bool on) { setTappable(owner.part(path), on); }

void enable(const std::shared_ptr<rt::DisplayObject>& o, bool on, double dim) {
    if (!o) return;
    setTappable(o, on);
    // Passing 0 when on lifts the darkening left by an earlier call with `on` false.
    MyUtil::meidoChange(*o, on ? 0 : dim);
}

std::shared_ptr<rt::Bitmap> putCentred(const std::shared_ptr<rt::DisplayObject>& holder,
                                       std::shared_ptr<rt::BitmapData> picture, double dx, double dy, double scale) {
    auto* c = holder ? holder->asContainer() : nullptr;
    if (!c) return nullptr;
    // Emptied before the picture is tested, so a null picture clears the holder.
    c->removeChildren();
    if (!picture) return nullptr;
    // The size is read before the picture is moved into the bitmap, after which the pointer is
    // empty. A 100 by 60 picture at scale 0.5 with dx 10 gives w 50 and h 30, and is placed at
    // (-15, -15).
    const double w = picture->width() * scale, h = picture->height() * scale;
    auto b = std::make_shared<rt::Bitmap>(std::move(picture), true);
    b->setScaleX(scale);
    b->setScaleY(scale);
    b->setPosition(-w / 2 + dx, -h / 2 + dy);
    c->addChild(b);
    return b;
}

void setText(const std::shared_ptr<rt::TextField>& field, std::string_view text) {
    if (field) field->setText(text);
}

void setHtml(const std::shared_ptr<rt::TextField>& field, std::string_view html) {
    if (field) field->setHtmlText(html);
}

void setText(const rt::MovieClip& owner, std::string_view path, std::string_view text) {
    setText(owner.partAs<rt::TextField>(path), text);
}

void setHtml(const rt::MovieClip& owner, std::string_view path, std::string_view html) {
    setHtml(owner.partAs<rt::TextField>(path), html);
}

std::string bigNumber(double value) {
    const auto t = Tutility::convertMoneyStyle(value);
    return t[0] + "." + t[1] + t[2];
}

std::string bigNumberHtml(double value, const char* numberColour, const char* unitColour) {
    // Null colours become empty strings before the call.
    return Tutility::convertMoneyMarkup(value, "", numberColour ? numberColour : "", unitColour ? unitColour : "");
}

std::string colored(std::string_view text, std::string_view colour) {
    // The text goes in unescaped, so any markup in it takes effect.
    return "<font color=\"" + std::string(colour) + "\">" + std::string(text) + "</font>";
}

std::string minutesSeconds(int seconds) {
    // Negative times show as 00:00. Minutes are not folded into hours: 3725 seconds gives 62:05.
    if (seconds < 0) seconds = 0;
    // Sixteen bytes hold even the largest int, whose minutes take eight digits.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

}  // namespace mofu::popparts
