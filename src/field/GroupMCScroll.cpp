/*
 * Scrolls the field container up and down by dragging, with a glide after release. _move turns
 * finger travel into the container's y and leaves the latest step in loopMovementY, which
 * play_loop then fades frame by frame. Both finish in clamp, which holds y between MIN_Y and
 * MAX_Y. While fieldScrollForcedFlg is up, neither of them moves the container.
 */
#include "field/GroupMCScroll.h"

#include <algorithm>
#include <cmath>

#include "runtime/Event.h"
#include "state/Pro.h"

namespace mofu {

GroupMCScroll::GroupMCScroll(const std::shared_ptr<rt::Sprite>& target, std::shared_ptr<Pro> pro)
    : MyScroll(target), pro_(std::move(pro)) {}

void GroupMCScroll::checkMySize() {
    if (!TargetContainer) return;
    auto& c = *TargetContainer;
    tgHitArea->_remove();
    const rt::Rectangle b = c.getBounds(&c);
    tgHitArea->_start(TargetContainer, b.x, b.y, b.width, b.height, 0);
    // The bounds come from the town, not from the content.
    MAX_Y = 0;
    // With selectMapNum 10 the lower limit is -3550 - 355 - 150 = -4055.
    MIN_Y = -(pro_ ? pro_->selectMapNum : 0) * TILE - TILE - 150;
}

void GroupMCScroll::setMIN_Y(int area) { MIN_Y = (-(pro_ ? pro_->selectMapNum : 0) + (area - 2)) * TILE; }

void GroupMCScroll::teishi() {
    movementY = 0;
    loopMovementY = 0;
    zeroFlg = 0;
}

void GroupMCScroll::clamp() {
    // std::clamp needs MIN_Y <= MAX_Y. With MAX_Y at 0, setMIN_Y keeps to that as long as area is
    // at most selectMapNum + 2.
    if (TargetContainer) TargetContainer->setY(std::clamp(TargetContainer->y(), MIN_Y, MAX_Y));
}

void GroupMCScroll::play_loop() {
    if (pro_ && pro_->fieldScrollForcedFlg) {
        loopMovementY = 0;
        zeroFlg = 0;
        return;
    }
    if (!startFlg || !TargetContainer) return;
    double y = TargetContainer->y();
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
        loopMovementY *= 0.92;
        // If the last drag step was under 1 px there is no glide. After a step of 20 px the speed
        // drops below 0.2 on the 56th frame.
        if (std::trunc(movementY) == 0) {
            loopMovementY = 0;
            zeroFlg = 0;
        }
        if (-0.2 < loopMovementY && loopMovementY < 0.2) {
            loopMovementY = 0;
            zeroFlg = 0;
        }
        y += loopMovementY;
        if (zeroFlg == 2 && y <= MAX_Y) y = MAX_Y;
        else if (zeroFlg == 1 && y >= MIN_Y) y = MIN_Y;
        TargetContainer->setY(y);
    }
    clamp();
}

void GroupMCScroll::_move(rt::MouseEvent& event) {
    if (!startFlg || !TargetContainer || (pro_ && pro_->fieldScrollForcedFlg)) return;
    const double fingerY = event.stageY();
    if (mouseDownFlg == 1) {
        if (pro_) pro_->fieldScrollFlg = true;
        // Travel is cut to whole pixels, so 10.9 px still counts as a press and 11 px starts the
        // drag.
        if (std::trunc(std::fabs(def_click_Y - fingerY)) <= 10) return;
        mouseDownFlg = 3;
    }
    if (mouseDownFlg == 3) {
        const double delta = click_Y - fingerY;
        movementY = delta;
        TargetContainer->setY(TargetContainer->y() - delta);
        click_Y = fingerY;
        if (zeroFlg == 0) loopMovementY = -delta;
        clamp();
    }
}

}  // namespace mofu
