/*
 * Runs a popup that is raised above its siblings when shown and rewound when closed. Releasing the
 * cancel button only sets a flag, and the popup stays up until someone calls close(). The derived
 * class builds its parts from a symbol, then hands the background and button to the base.
 */
#include "ads/DefaultVideoLoading.h"

#include "runtime/ColorTransform.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Event.h"

namespace mofu {

BaseVideoLoading::BaseVideoLoading(double x, double y, std::string lang)
    : BaseClipClass("BaseVideoLoading"), lang_(std::move(lang)) {
    setX(x);
    setY(y);
    setVisible(false);
}

void BaseVideoLoading::show() {
    // The last index draws in front of the siblings; without a parent only the visibility and
    // timeline change.
    if (auto p = parent()) p->setChildIndex(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), p->numChildren() - 1);
    setVisible(true);
    // Drops a cancel left from the previous showing.
    isCancel_ = false;
    play();
}

void BaseVideoLoading::close() {
    setVisible(false);
    gotoAndStop(1);
}

// 0x336699 gives the offsets 51, 102 and 153.
void BaseVideoLoading::setBgColor(std::uint32_t color, double alpha) {
    if (!bg_) return;
    // The colour replaces every channel, as a tint of the whole background.
    rt::ColorTransform c(0, 0, 0, 1, (color >> 16) & 0xff, (color >> 8) & 0xff, color & 0xff);
    bg_->setColorTransform(c);
    bg_->setAlpha(alpha);
}

// A plain release listener: no pressed scaling, no sound.
void BaseVideoLoading::setCancelButton(std::shared_ptr<rt::DisplayObject> cancelButton) {
    cancelButton_ = std::move(cancelButton);
    if (!cancelButton_) return;
    // Registered under this as owner, which is how dispose() finds it again.
    cancelButton_->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { isCancel_ = true; }, this);
}

void BaseVideoLoading::dispose() {
    close();
    if (cancelButton_) cancelButton_->removeEventListeners(this);
}

std::shared_ptr<DefaultVideoLoading> DefaultVideoLoading::create(const std::string& lang) {
    std::shared_ptr<DefaultVideoLoading> v(new DefaultVideoLoading(lang));
    v->wire();
    return v;
}

DefaultVideoLoading::DefaultVideoLoading(const std::string& lang) : BaseVideoLoading(320, 560, lang) {
    buildFrom(SYMBOL);
}

void DefaultVideoLoading::wire() {
    setBackground(part("bg"));
    setCancelButton(part("cancelButton"));
    // Any language but "ja" shows the "en" frame.
    if (auto body = partAs<rt::MovieClip>("popBase")) body->gotoAndStop(lang() == "ja" ? "ja" : "en");
    stop();
}

}  // namespace mofu
