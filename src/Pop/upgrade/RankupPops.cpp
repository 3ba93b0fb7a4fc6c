/*
 * Two popups cover a rank-up: one asks with the price and the picture, the other shows the rank
 * reached. The question fills its parts from the game state in startPop, swaps its button for the
 * off twin when money is short, and spends nothing itself. The result sets its name and picture in
 * the constructor; startPop adds the digits and replaces the footer ad with the rectangle, which
 * closePop reverses.
 */
#include "Pop/upgrade/RankupPops.h"

#include <string>

#include "Pop/PopParts.h"
#include "ads/AdManager.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

using popparts::show;

// An index outside the list reads as 0, so a chicken without a rank entry is shown as rank 0.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }

}  // namespace

RankupKakuninPop::RankupKakuninPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}, {"_mc/rankup_button", BTN_FLG_RANKUP, ""}}) {}

void RankupKakuninPop::startPop(int no, std::function<void()> endFunction) {
    endCallBack = std::move(endFunction);
    BasePop::startPop();
    setKyoukaKakuninData(no);
}

void RankupKakuninPop::setKyoukaKakuninData(int no) {
    niwatoriNo = no;
    // The chosen number is kept even when there is no state or table to fill the texts from.
    if (!ctx().pro || !ctx().pro->dataTables) return;
    Pro& p = *ctx().pro;
    if (auto t = partAs<rt::TextField>("_mc/niwatori_name_text")) t->setHtmlText(p.dataTables->getNiwatoriDataName(no));
    const double price = p.getNiwatoriCost(no);
    if (auto t = partAs<rt::TextField>("_mc/rankup_money_text")) t->setHtmlText(popparts::bigNumberHtml(price));
    if (ctx().bitmaps)
        popparts::putCentred(part("_mc/niwatoriAnime"), ctx().bitmaps->getNiwatoriElement(no));
    // Money equal to the price is enough: with a price of 500, 500 enables the button and 499
    // shows the off twin and the shortage icon.
    const bool affordable = p.money >= price;
    show(part("_mc/rankup_button"), affordable);
    show(part("_mc/rankup_button_off"), !affordable);
    show(part("_mc/pop_icon_nodiya"), !affordable);
}

void RankupKakuninPop::closePop() {
    BasePop::closePop();
    if (endCallBack) endCallBack();
}

RankupPop::RankupPop(GameContextPtr context, int no) : BasePop(std::move(context), SYMBOL, {{"closeBtn", BTN_FLG_CLOSE, ""}}), niwatoriNo(no) {
    if (ctx().pro && ctx().pro->dataTables)
        if (auto t = partAs<rt::TextField>("mofuRankup_frame_status/niwatori_name_text"))
            t->setText(ctx().pro->dataTables->getNiwatoriDataName(no));
    show(part("adDummy"), false);
    show(part("share_button"), false);
    if (ctx().bitmaps)
        popparts::putCentred(part("mofuRankup_frame_status/niwatoriAnime"), ctx().bitmaps->getNiwatoriElement(no));
    for (const char* holder : {"rankup_star/rank_number/keta10", "rankup_star/rank_number/keta1"})
        if (auto* c = part(holder) ? part(holder)->asContainer() : nullptr) c->removeChildren();
    show(part("rankup_star/rankmax"), false);
}

void RankupPop::startPop() {
    BasePop::startPop();
    if (ctx().ads) {
        ctx().ads->showRectan(part("adDummy").get());
        ctx().ads->closeFooter();
    }
    if (ctx().pro) setNumbers(std::to_string(at(ctx().pro->getNiwatoriRanks, niwatoriNo)));
}

void RankupPop::closePop() {
    // A second close during the closing animation stops here, so the footer is restored once.
    if (closing()) return;
    BasePop::closePop();
    closeRectanAndShowFooter();
}

void RankupPop::setNumbers(const std::string& text) {
    if (!ctx().bitmaps || text.empty()) return;
    if (text == std::to_string(Pro::NIWATORI_RANK_MAX)) show(part("rankup_star/rankmax"), true);
    auto digit = [&](char c) { return ctx().bitmaps->getWhiteRankNumBmp(c >= '0' && c <= '9' ? c - '0' : 0); };
    auto tens = part("rankup_star/rank_number/keta10");
    auto units = part("rankup_star/rank_number/keta1");
    // A lone digit sits TENS_SHIFT left of the units centre. "7" clears the tens holder and puts 7
    // in the units holder at -26; "12" puts 1 in the tens holder at -26 and 2 in the units holder
    // at 0.
    if (text.size() == 1) {
        if (auto* c = tens ? tens->asContainer() : nullptr) c->removeChildren();
        popparts::putCentred(units, digit(text[0]), -TENS_SHIFT);
        return;
    }
    popparts::putCentred(tens, digit(text[0]), -TENS_SHIFT);
    popparts::putCentred(units, digit(text[1]));
}

}  // namespace mofu
