/*
 * Shows a reward that has been paid elsewhere: the kind picks the amount's format, the caption and
 * the picture, and no balance is touched here.
 */
#include "Pop/rewards/ZissekiHoushuPop.h"

#include <cmath>
#include <string>

#include "Pop/PopParts.h"
#include "shell/BitmapDataMaster.h"

namespace mofu {

ZissekiHoushuPop::ZissekiHoushuPop(GameContextPtr context) : BasePop(std::move(context), "ZissekiHoushuPop", {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}}) {}

void ZissekiHoushuPop::startPop(const RewardNotice& n) {
    // Kept by value before the base start, so notice() stays valid after the caller's object is
    // gone.
    notice_ = n;
    BasePop::startPop();
    BitmapDataMaster* bitmaps = ctx().bitmaps.get();
    // The coin picture is the default; the diamond and item cases replace it below. Without a
    // bitmap master it stays null.
    std::shared_ptr<rt::BitmapData> picture = bitmaps ? bitmaps->getCoinElement() : nullptr;
    switch (n.kind) {
        case RewardNotice::Coin:
            popparts::setHtml(*this, "_mc/num_text", (n.cross ? "×" : "") + popparts::bigNumberHtml(n.amount));
            popparts::setText(*this, "_mc/item_name_text", "コインをもらいました");
            break;
        case RewardNotice::Diamond:
            // Diamonds and items are shown as whole numbers, so 7.8 reads "7", while coins use the
            // big-number form.
            popparts::setHtml(*this, "_mc/num_text", std::to_string(static_cast<long long>(std::floor(n.amount))));
            popparts::setText(*this, "_mc/item_name_text", "ダイヤをもらいました");
            if (bitmaps) picture = bitmaps->getSubCoinElement();
            break;
        case RewardNotice::Item:
            popparts::setHtml(*this, "_mc/num_text", std::to_string(static_cast<long long>(std::floor(n.amount))));
            popparts::setText(*this, "_mc/item_name_text", "ダチョウポムをもらいました");
            if (bitmaps) picture = bitmaps->getItemElement();
            break;
    }
    popparts::putCentred(part("_mc/itemAnime"), picture);
    playSE("SE_coin");
}

}  // namespace mofu
