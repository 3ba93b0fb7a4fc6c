/*
 * Times the repeats of a held press, and lays out a bottom panel that lists rows and can be folded
 * or expanded. A subclass adds its rows with addRow() and fills them in fillRows(), which
 * startPop() calls before it applies the saved kyoukaFullFlg. onUp() and onDown() set the layout;
 * the button handlers call them, then add the bottom offset and save the choice.
 */
#include "Pop/upgrade/FooterListPanel.h"

#include <cmath>

#include "Pop/PopParts.h"
#include "kilnkit/utility/Device.h"
#include "state/Pro.h"

namespace mofu {

void LongPressRepeat::start(double x, double y, std::int64_t now) {
    on_ = true;
    x_ = x;
    y_ = y;
    next_ = now + first_;
}

bool LongPressRepeat::due(double x, double y, std::int64_t now) {
    // The pointer is not checked before the due time, so straying and coming back between two
    // repeats does not end the press.
    if (!on_ || now < next_) return false;
    // Whole pixels, as the finger reports them.
    if (std::abs(std::trunc(x - x_)) > slop_ || std::abs(std::trunc(y - y_)) > slop_) {
        on_ = false;
        return false;
    }
    // Counted from now, not from the missed time: with a span of 100, a repeat due at 500 but
    // asked for at 530 is followed by one at 630, without a burst.
    next_ = now + span_;
    return true;
}

FooterListPanel::FooterListPanel(GameContextPtr context, const char* symbol)
    : PanelPop(std::move(context), symbol, {{"pop_button_up", BTN_FLG_UP, "SE_button_ok"}, {"pop_button_down", BTN_FLG_DOWN, "SE_button_ok"}},
               POS_X, FOLDED_Y) {
    listMask_ = part("listMask");
    listContainer_ = part("listContainer");
    upButton_ = part("pop_button_up");
    downButton_ = part("pop_button_down");
    popparts::show(part("pop_background"), false);
    if (listMask_) maskY_ = listMask_->y();
}

void FooterListPanel::addRow(const std::shared_ptr<rt::DisplayObject>& row) {
    const int i = static_cast<int>(rows_.size());
    rows_.push_back(row);
    if (!row) return;
    // Slot 0 is taken by a null, so the first row has i = 1 and lands at y 30, the second at 165.
    row->setPosition(0, POS_BASE_Y + POS_INTERVAL_Y * (i - 1));
    if (auto c = listContainer_ ? listContainer_->asContainer() : nullptr) c->addChild(row);
}

void FooterListPanel::startPop() {
    BasePop::startPop();
    fillRows();
    if (ctx().pro && ctx().pro->kyoukaFullFlg == 1) onUp();
    else onDown();
}

void FooterListPanel::press(int flag) {
    if (closing_ || stat == 0) return;
    if (flag == BTN_FLG_UP) onUpButton();
    else if (flag == BTN_FLG_DOWN) onDownButton();
    else BasePop::press(flag);
}

void FooterListPanel::onUp() {
    setY(EXPANDED_Y);
    if (listMask_) {
        listMask_->setScaleY(1.2);
        // Relative to the current y; onDown() goes back to the y saved in the constructor.
        listMask_->setY(listMask_->y() + 100);
    }
    popparts::show(upButton_, false);
    popparts::show(downButton_, true);
}

void FooterListPanel::onDown() {
    setY(FOLDED_Y);
    if (listMask_) {
        listMask_->setScaleY(0.853515625);
        listMask_->setY(maskY_);
    }
    popparts::show(upButton_, true);
    popparts::show(downButton_, false);
}

void FooterListPanel::onUpButton() {
    onUp();
    // Must follow onUp(), which sets an absolute y and would wipe the offset out.
    setY(y() + Device::display().adjustBottom());
    if (ctx().pro) ctx().pro->kyoukaFullFlg = 1;
}

void FooterListPanel::onDownButton() {
    onDown();
    setY(y() + Device::display().adjustBottom());
    if (ctx().pro) ctx().pro->kyoukaFullFlg = 0;
}

}  // namespace mofu
