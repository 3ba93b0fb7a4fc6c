/*
 * Offers the mother hen's next level and sets up the two plainer popups beside it. Opening the
 * offer reads the current level, looks up the price of the level after it and fills the texts and
 * the button from both. The result holds until setKyoukaLvupKakuninData runs again.
 */
#include "Pop/upgrade/KyoukaLvupPops.h"

#include <string>

#include "Pop/PopParts.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {

using namespace popparts;

KyoukaLvupKakuninPop::KyoukaLvupKakuninPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}, {"_mc/pop_button_blue_lvup", BTN_FLG_LVUP, "SE_button_ok"}}) {
    lvupButton_ = part("_mc/pop_button_blue_lvup");
    show(part("_mc/pop_icon_nomoney"), false);
}

void KyoukaLvupKakuninPop::startPop() {
    BasePop::startPop();
    setKyoukaLvupKakuninData();
}

void KyoukaLvupKakuninPop::setKyoukaLvupKakuninData() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    const int next = p->niwatoriLevel + 1;
    // Both limits are tested before the price lookup, so no row past either one is requested.
    if (next > Pro::MOTHER_LEVEL_MAX || next > Pro::MOTHER_DATA_ROW) {
        show(lvupButton_, false);
        return;
    }
    const double price = p->dataTables->getMotherDataPrice(next);
    setText(partAs<rt::TextField>("_mc/lvup_money_text"), bigNumber(price));
    setText(partAs<rt::TextField>("_mc/now_lv_text"), "レベル" + std::to_string(p->niwatoriLevel));
    setText(partAs<rt::TextField>("_mc/next_lv_text"), "レベル" + std::to_string(next));
    show(lvupButton_, true);
    // Too little money leaves the button visible but disabled, while the top level hides it.
    enable(lvupButton_, p->money >= price);
}

KyoukaLvupPop::KyoukaLvupPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {{"closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}}) {}

KyoukaPop::KyoukaPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {}) {}

void KyoukaPop::closePop() {
    BasePop::closePop();
    show(part("_mc/closeBtn"), false);
}

}  // namespace mofu
