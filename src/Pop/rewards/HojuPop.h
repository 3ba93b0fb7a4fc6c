#pragma once

#include "Pop/PopPiece.h"
#include "Pop/BasePop.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/MovieClip.h"

namespace mofu {

// The offer to refill the summon stock at once for a video.
class HojuPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "HojuPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/closeBtn"}, {"_mc/watchAdBtn"}};
    static constexpr int BTN_FLG_ANIM = 2, BTN_FLG_AD = 3;
    explicit HojuPop(GameContextPtr context);
};

// The stock dial: two needles turned back 26 degrees per missing chick, and "3/5".
class StockGageMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "StockGageMC";
    static constexpr rt::PartRef PARTS[] = {{"main_footer_stockgage_2"}, {"main_footer_stockgage_3"}, {"stock_text"}};
    StockGageMC();
    void setTime();
    void play_loop();
    // Takes n chicks from the stock, none during the fever.
    void updateText(int n);
    void setMode(int m);
    int modeStat = 0;
};

// The stock bar: its height follows the stock, full and "∞" during the fever.
class StockTimerGageMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "StockTimerGageMC";
    static constexpr rt::PartRef PARTS[] = {{"main_timergage_3"}, {"spawn_num_text"}};
    StockTimerGageMC();
    void play_loop();
    void setMode(int m) { modeStat = m; }
    int modeStat = 0;
};

}  // namespace mofu
