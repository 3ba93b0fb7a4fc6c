#pragma once

#include "Pop/PopPiece.h"
#include <functional>

#include "Pop/upgrade/FooterListPanel.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/MovieClip.h"

namespace mofu {

// The one-touch button that always offers the cheapest upgrade among the owned chickens: the level, or
// the rank-up when one is due, by a tap or by holding it. The scene keeps it hidden and does not drive it.
class ListMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "ListMC";
    static constexpr rt::PartRef PARTS[] = {{"niwatoriAnime"}, {"niwatori_name_text"}, {"niwatori_lv_text"},
                                            {"levelUpButton/costText"}, {"mofuKyouka_lvup"}};
    static constexpr int BUTTON_FLG_KYOUKA = 2, BUTTON_FLG_RANK = 3;
    static constexpr int MOUSE_MAX_STAY_SECONDS = 300, LONG_TAP_LVUP_SPAN = 100, MOUSE_LARGE_VALUE_BASE = 50;

    ListMC();
    void play_loop();
    void setData();
    void niwatoriLvup();
    void niwatoriRankup();
    void _delete();

    int niwatoriNo = 0;
    double selectMoney = 0;
    bool rankupFlg = false;
    int buttonFlg = 0;
    // What the owner does after a rank-up was bought: show the rank-up reveal.
    std::function<void()> openRankUpPop;

private:
    void registerButton();
    bool registered_ = false;
    LongPressRepeat longPress_{MOUSE_MAX_STAY_SECONDS, LONG_TAP_LVUP_SPAN, MOUSE_LARGE_VALUE_BASE};
};

}  // namespace mofu
