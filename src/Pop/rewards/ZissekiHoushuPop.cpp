#include "Pop/rewards/ZissekiHoushuPop.h"

#include <cmath>
#include <string>

#include "Pop/PopText.h"
#include "shell/BitmapDataMaster.h"

namespace mofu {

ZissekiHoushuPop::ZissekiHoushuPop(GameContextPtr context) : BasePop(std::move(context), "ZissekiHoushuPop", {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}}) {}

void ZissekiHoushuPop::startPop(const RewardNotice& n) {
    notice_ = n;
    BasePop::startPop();
    BitmapDataMaster* bitmaps = ctx().bitmaps.get();
    std::shared_ptr<rt::BitmapData> picture = bitmaps ? bitmaps->getCoinElement() : nullptr;
    switch (n.kind) {
        case RewardNotice::Coin:
            poptext::setHtml(*this, "_mc/num_text", (n.cross ? "×" : "") + poptext::moneyHtml(n.amount));
            poptext::setText(*this, "_mc/item_name_text", "コインをもらいました");
            break;
        case RewardNotice::Diamond:
            poptext::setHtml(*this, "_mc/num_text", std::to_string(static_cast<long long>(std::floor(n.amount))));
            poptext::setText(*this, "_mc/item_name_text", "ダイヤをもらいました");
            if (bitmaps) picture = bitmaps->getSubCoinElement();
            break;
        case RewardNotice::Item:
            poptext::setHtml(*this, "_mc/num_text", std::to_string(static_cast<long long>(std::floor(n.amount))));
            poptext::setText(*this, "_mc/item_name_text", "ダチョウポムをもらいました");
            if (bitmaps) picture = bitmaps->getItemElement();
            break;
    }
    poptext::putPicture(part("_mc/itemAnime"), picture);
    playSE("SE_coin");
}

}  // namespace mofu
