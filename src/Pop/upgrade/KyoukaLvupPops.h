#pragma once

#include "Pop/BasePop.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"

namespace mofu {

// The offer of the mother hen's next level for the mother table's price. Whether it can be bought is
// shown when it opens; the purchase itself is the game state's and checks again.
class KyoukaLvupKakuninPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "KyoukaLvupKakuninPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/closeBtn"}, {"_mc/pop_button_blue_lvup"}, {"_mc/now_lv_text"},
                                            {"_mc/next_lv_text"}, {"_mc/lvup_money_text"}, {"_mc/pop_icon_nomoney"}};
    static constexpr int BTN_FLG_LVUP = 2;

    explicit KyoukaLvupKakuninPop(GameContextPtr context);
    void startPop();
    void setKyoukaLvupKakuninData();

private:
    std::shared_ptr<rt::DisplayObject> lvupButton_;
};

// The 90-frame level-up animation; its close closes the offer beneath it too (the scene's route).
class KyoukaLvupPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "KyoukaLvupPop";
    static constexpr rt::PartRef PARTS[] = {{"closeBtn"}};
    explicit KyoukaLvupPop(GameContextPtr context);
};

// The older single-chicken upgrade popup: its controls exist, nothing is connected to them.
class KyoukaPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "KyoukaPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/closeBtn"}, {"_mc/rank_text"}, {"_mc/kyouka_button_lvup"},
                                            {"_mc/lvup_money_text"}, {"_mc/kyouka_button_syutugenritsu"},
                                            {"_mc/numbers_kyouka/keta10"}, {"_mc/numbers_kyouka/keta1"},
                                            {"_mc/kyouka_frame_newmofu/niwatoriAnime"},
                                            {"_mc/kyouka_frame_newmofu/niwatori_name_text"}};
    static constexpr int BTN_FLG_UMIDASU = 2;
    static constexpr int BTN_FLG_LVUP = 3;
    static constexpr int BTN_FLG_SYUTUGENRITSU = 4;
    explicit KyoukaPop(GameContextPtr context);
    void closePop() override;
};

}  // namespace mofu
