#pragma once

#include <array>
#include <string>

#include "Pop/BasePop.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/MovieClip.h"

namespace mofu {

class Pro;

// The roulette's prizes: which one a capsule gives and how it is paid.
struct GachaPrize {
    static constexpr int NORMAL = 1, RAINBOW = 2;
    // The prize of one capsule: while the first draw of the type is not yet given, by the turns left
    // after the capsule; afterwards by r (1 to 100).
    static int pick(int type, bool firstDraw, int turnsLeft, int r);
    // "うずらポム ×1", or "ダイヤ ×" and the town number for the diamond prize.
    static std::string name(int code, int town);
    // Items go to their slot (refused at 99), diamonds (as many as the town number) to the diamonds.
    static void grant(Pro& p, int code);
};

// The interval bar of the roulette: its fill follows the seconds left to the refill.
class GageGachaMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "GageGachaMC";
    static constexpr rt::PartRef PARTS[] = {{"gage"}};
    GageGachaMC();
    void setInterval(int seconds);
};

// The roulette: a normal spin starts one of skills 1 to 3, the rainbow spin (a video) all three.
class GachaPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "GachaPop";
    static constexpr rt::PartRef PARTS[] = {
        {"_mc/closeBtn"}, {"_mc/pop_button_normal"}, {"_mc/pop_button_rainbow_cm"}, {"_mc/gacha_button"},
        {"_mc/gacha_button/gacha_name_text"}, {"_mc/gacha_button/gacha_button_red"}, {"_mc/gacha_button/gacha_button_no"},
        {"_mc/gachaCountText"}, {"_mc/gacha_kyuukei_text"}, {"_mc/gacha_mawaseru_text"}, {"_mc/gacha_frame_time"},
        {"_mc/main_gacha_gage"}, {"_mc/tut_yubi_gacha_2"}, {"_mc/tut_bg_gacha_2"}};
    static constexpr int BTN_FLG_GACHA = 2, BTN_FLG_NORMAL = 3, BTN_FLG_RAINBOW = 4;
    explicit GachaPop(GameContextPtr context);
    void startPop();
    void play_loop() override;
    // The spin state from the turns left.
    void setData();
};

// The choice between a normal draw and the rainbow draw.
class GachaRainbowPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "GachaRainbowPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/pop_button_normal"}, {"_mc/pop_button_rainbow_cm"}};
    static constexpr int BTN_FLG_NORMAL = 1, BTN_FLG_RAINBOW = 2;
    explicit GachaRainbowPop(GameContextPtr context);
};

// The three-capsule draw; each capsule uses a turn and pays its prize at once.
class GachaResultPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "GachaResultPop";
    static constexpr rt::PartRef PARTS[] = {
        {"_mc/closeBtn"}, {"_mc/closeBtn2"}, {"_mc/oneMoreBtn"}, {"_mc/oneMoreBtn/gachaCountNumText"},
        {"_mc/gacha_masin"}, {"_mc/gacha_masin_rainbow"}, {"_mc/gacha_item_1"}, {"_mc/gacha_item_2"},
        {"_mc/gacha_item_3"}, {"_mc/gacha_get_frame/item_name"}, {"_mc/adDummy"}};
    static constexpr int BTN_FLG_ONRMORE = 2;
    static constexpr int RECTAN_FRAME = 48, BUTTONS_FRAME = 118;
    explicit GachaResultPop(GameContextPtr context);
    void startPop(int type);
    void play_loop() override;
    void closePop() override;

    int gachaType = 0;
    std::array<int, 4> prizes{};  // capsules 1 to 3
    int gachaItem = 0;

private:
    void buttonsOn(bool on);
};

}  // namespace mofu
