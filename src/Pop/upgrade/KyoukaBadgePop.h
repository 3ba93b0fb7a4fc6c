#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Pop/BasePop.h"
#include "Pop/PopHost.h"

namespace rt {
class Bitmap;
}

namespace mofu {

class BadgeKyoukaListMC2;
class MyScroll;
class Pro;

// The badge shop, a bottom panel: 40 cells in three columns over a masked, scrolled list, a header with
// the total badge bonus in digit pictures, and unfold and fold buttons whose state it shares with the
// chicken upgrade panel (`kyoukaFullFlg`). Every frame it redraws its cells from the game state and hands
// a tapped buyable cell to its host, which opens the purchase confirmation.
class KyoukaBadgePop : public PanelPop {
public:
    static constexpr double POS_X = 320;
    static constexpr double POS_Y_FULL = 1370;
    static constexpr double POS_Y_FOLDED = 1742;
    static constexpr double MASK_SCALE_FULL = 1.3082025146484375;
    static constexpr double MASK_SCALE_FOLDED = 0.643515625;
    static constexpr double posBaseX = -170, posBaseY = 150, posIntervalX = 187, posIntervalY = 310;
    static constexpr int COLUMNS = 3;

    // The list's opening offset in px for the ownership table (index = badge number): the row of the
    // first unowned badge is brought to the top, the last row never, and a full shop opens at the top.
    static int openingOffset(const std::vector<int>& owned);
    // Whether the footer's badge notice is due: some unowned shop badge costs no more than the diamonds.
    static bool noticeDue(Pro& pro);

    KyoukaBadgePop(GameContextPtr context, int listMax, std::weak_ptr<PopHost> host);

    void startPop();
    void closePop() override;
    void play_loop() override;
    void _delete() override;

    // Pays for and records shop badge `no` and redraws its cell; false (nothing changed) when the badge
    // cannot be bought now.
    bool skillAdd(int no);
    void onUpButton();
    void onDownButton();
    // Draws a decimal text of one to three digits into the header; a longer one changes nothing.
    void setNumbers(const std::string& text);

    int listMax;
    int badgePos = 0;
    int skill_index = 0;
    bool expanded() const { return expanded_; }
    std::shared_ptr<BadgeKyoukaListMC2> cell(int no) const;
    const std::shared_ptr<rt::MovieClip>& container() const { return listContainer; }
    const std::shared_ptr<rt::DisplayObject>& maskClip() const { return listMask; }
    const std::shared_ptr<MyScroll>& scroll() const { return listScroll; }
    // The digit pictures' names in the slots hundreds, tens, units ("" for an empty slot).
    std::array<std::string, 3> shownDigits() const;

private:
    void registerControls();
    void unfold(bool opening);
    void fold();
    void measureScroll();

    std::weak_ptr<PopHost> host_;
    std::shared_ptr<rt::MovieClip> listContainer;
    std::shared_ptr<rt::DisplayObject> listMask, pop_button_up, pop_button_down, pop_background;
    std::vector<std::shared_ptr<BadgeKyoukaListMC2>> listSlects;
    std::array<std::shared_ptr<rt::Bitmap>, 3> ketaBitmaps{};  // hundreds, tens, units
    std::array<int, 3> ketaDigits_{-1, -1, -1};
    std::shared_ptr<MyScroll> listScroll;
    double listBaseY_ = 0;
    bool expanded_ = false;
    bool controlsRegistered_ = false;
};

}  // namespace mofu
