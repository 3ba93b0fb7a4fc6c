#pragma once

#include <memory>

#include "shell/MyScroll.h"

namespace mofu {

class Pro;

// The drag scroll over the battle field: the first drag movement hands the camera to the player
// (fieldScrollFlg); a forced scroll of the camera turns dragging off. Build with MyScroll::make.
class GroupMCScroll : public MyScroll {
public:
    static constexpr double TILE = 355;

    GroupMCScroll(const std::shared_ptr<rt::Sprite>& target, std::shared_ptr<Pro> pro);

    void checkMySize() override;
    void play_loop() override;
    void teishi();
    double getMIN_Y() const { return MIN_Y; }
    void setMIN_Y(int area);

protected:
    void _move(rt::MouseEvent& event) override;
    void _visibleCheck() override {}

private:
    void clamp();
    std::shared_ptr<Pro> pro_;
};

}  // namespace mofu
