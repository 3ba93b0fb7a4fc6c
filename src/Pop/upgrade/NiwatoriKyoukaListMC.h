#pragma once

#include "Pop/PopPiece.h"
#include <array>
#include <cstdint>
#include <memory>

#include "runtime/MovieClip.h"
#include "runtime/Point.h"
#include "runtime/TextField.h"

namespace rt {
class MouseEvent;
}

namespace mofu {

class KyoukaNiwatoriPop;
class Pro;

// The ten-pip level gauge of an upgrade row: pips 1 to (level mod 10) lit.
class RankGageMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "RankGageMC";
    RankGageMC();
    void setRank(int level);
    void setReset();

    std::array<std::shared_ptr<rt::MovieClip>, 11> kyouka_rankgage_ranks{};
};

// One chicken kind in the upgrade panel: hatch its egg, buy levels (tap or hold) or a rank-up. Levels are
// bought here at once; a hatch or rank-up only raises a flag that the panel hands to a confirmation.
class NiwatoriKyoukaListMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "NiwatoriKyoukaListMC";

    static constexpr int BUTTON_FLG_UMIDASU = 1;
    static constexpr int BUTTON_FLG_KYOUKA = 2;
    static constexpr int BUTTON_FLG_RANK = 3;
    static constexpr int BUTTON_FLG_UMIDASU_REWARD = 4;

    static constexpr int MOUSE_MAX_STAY_SECONDS = 300;
    static constexpr int LONG_TAP_LVUP_SPAN = 100;
    static constexpr int MOUSE_LARGE_VALUE_BASE = 50;

    enum class State { None, Egg, Owned, RankUpDue };

    // Builds the row for chicken `no` and registers its buttons.
    static std::shared_ptr<NiwatoriKyoukaListMC> create(GameContextPtr context,
                                                        const std::shared_ptr<KyoukaNiwatoriPop>& panel, int no);
    NiwatoriKyoukaListMC(GameContextPtr context, std::weak_ptr<KyoukaNiwatoriPop> panel, int no);

    void setData(int no, bool rankupFlg = false);
    void buttonCheck(int no);
    void play_loop();
    void niwatoriLvup();
    void _delete();

    void onUmidasuButton();
    void onRankButton();
    void onKyoukaButton();
    void mouseHold();

    State state() const;

    int niwatoriNo = 0;
    int buttonFlg = 0;
    double needMoney = 0;
    bool rankupLvupFlg = false;
    int rankupCount = 0;
    bool isLongTapCheck = false;
    rt::Point backMousePos{};
    std::int64_t backLongTapTime = 0;

    std::shared_ptr<rt::DisplayObject> niwatoriAnime, eggAnime, mofuKyouka_frame_rank, mofuKyouka_button,
        mofuKyouka_button_umidasu, mofuKyouka_button_rank, pop_button_gray, pop_button_blue_lvup,
        pop_button_rainbow_umidasu, pop_button_rainbow_rankup, mofukyouka_frame_box_2;
    std::shared_ptr<rt::MovieClip> mofuKyouka_lvup, mofuKyouka_frame_levelup;
    std::shared_ptr<RankGageMC> mofuKyouka_lvgage_all;
    std::shared_ptr<rt::TextField> niwatori_name_text, niwatori_lv_text, niwatori_attack_text, niwatori_rank_text,
        niwatori_kyouka_money_text, niwatori_kyouka_money_title_text, niwatori_umidasu_money_text,
        niwatori_umidasu_money_title_text, niwatori_rank_up_text, niwatori_rankup_money_title_text, rankup_level_text;

private:
    void registerButtons();
    void startFlash(int level);
    void stepFlash();
    void stepRepeat();
    bool pointerHeld() const;
    void showEgg(Pro& p, int no);
    void showOwned(Pro& p);
    void showRankUp(Pro& p);
    void showEnd();

    std::weak_ptr<KyoukaNiwatoriPop> panel_;
    double rankTextY_ = 0;
};

}  // namespace mofu
