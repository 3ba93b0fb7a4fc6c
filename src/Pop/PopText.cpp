/*
 * Writes texts, visibility, tap state and pictures into parts of a popup, and builds the short
 * strings and markup those texts use. The setters look their part up on each call and do nothing
 * when the lookup gives null, so callers need no check of their own.
 */
#include "Pop/PopText.h"

#include <cstdio>

#include "Pop/BasePop.h"
#include "common/Tutility.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Bitmap.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/TextField.h"

namespace mofu::poptext {

void setText(const BasePop& pop, std::string_view path, std::string_view text) {
    if (auto t = pop.partAs<rt::TextField>(path)) t->setText(text);
}

void setHtml(const BasePop& pop, std::string_view path, std::string_view html) {
    if (auto t = pop.partAs<rt::TextField>(path)) t->setHtmlText(html);
}

void setVisible(const BasePop& pop, std::string_view path, bool visible) {
    if (auto p = pop.part(path)) p->setVisible(visible);
}

// A container goes through McUtil; any other object has just its own mouse flag switched.
void setTaps(const std::shared_ptr<rt::DisplayObject>& control, bool on) {
    if (!control) return;
    if (auto c = control->asContainer()) {
        if (on) McUtil::enableTap(c);
        else McUtil::disableTap(c);
    } else {
        control->setMouseEnabled(on);
    }
}

void setTaps(const BasePop& pop, std::string_view path, bool on) { setTaps(pop.part(path), on); }

void putPicture(const std::shared_ptr<rt::DisplayObject>& holder, const std::shared_ptr<rt::BitmapData>& picture,
                bool centred, double lift, double scale) {
    auto box = holder ? holder->asContainer() : nullptr;
    if (!box) return;
    box->removeChildren();
    // The holder is already empty here, so passing a null picture is a way to clear it.
    if (!picture) return;
    auto pic = std::make_shared<rt::Bitmap>(picture);
    // The scale goes on before width() and height() are read for the centring.
    pic->setScaleX(scale);
    pic->setScaleY(scale);
    if (centred) pic->setPosition(-pic->width() / 2, -pic->height() / 2 - lift);
    box->addChild(pic);
}

std::string colored(std::string_view text, std::string_view color) {
    return "<font color=\"" + std::string(color) + "\">" + std::string(text) + "</font>";
}

// The result is markup, so it belongs in setHtml(), not setText().
std::string moneyHtml(double value) {
    const auto t = Tutility::convertMoneyStyle(value);
    return t[0] + "." + t[1] + colored(t[2], "#DD553E");
}

// Minutes are not carried into hours: 3725 gives "62:05". A negative count gives "00:00".
std::string minutesSeconds(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

}  // namespace mofu::poptext
