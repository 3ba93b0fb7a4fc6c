/*
 * Fills and runs two popups that offer to hatch one chicken kind, one for money and one for a
 * video. startPop remembers the kind number, opens the popup through BasePop and then draws the
 * data. The tables given to the constructors tie each button to a flag, and the money offer
 * filters those flags in press. Its texts need the game state and the tables; without them they
 * are left unfilled.
 */
#include "Pop/upgrade/KyoukaKaihatsuKakuninPop.h"

#include "Pop/PopParts.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

using popparts::setTappable;
using popparts::show;

constexpr double kPictureLift = 40;

void putChicken(const GameContext& c, BasePop& pop, int no) {
    if (c.bitmaps)
        popparts::putCentred(pop.part("_mc/niwatoriAnime"), c.bitmaps->getNiwatoriElement(no), 0, -kPictureLift);
}

}  // namespace

KyoukaKaihatsuKakuninPop::KyoukaKaihatsuKakuninPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}, {"_mc/pop_button_umidasu", BTN_FLG_UMIDASU, ""}}) {
    show(part("_mc/pop_icon_nomoney"), false);
    // The lesson pointer and its backdrop start hidden with taps off. startPop may show them at
    // stage 4 but leaves their taps off.
    for (const char* name : {"tut_yubi", "tut_bg"}) {
        auto o = part(name);
        show(o, false);
        setTappable(o, false);
    }
}

void KyoukaKaihatsuKakuninPop::press(int flag) {
    // The first hatch of the tutorial cannot be declined (the button still sounds).
    if (flag == BTN_FLG_CLOSE && ctx().pro && ctx().pro->tutoStat <= 4) return;
    BasePop::press(flag);
}

void KyoukaKaihatsuKakuninPop::startPop(int no) {
    niwatoriNo = no;
    BasePop::startPop();
    setKyoukaKakuninData(no);
    playSE("SE_button_ok");
    const bool lesson = ctx().pro && ctx().pro->tutoStat == 4;
    show(part("tut_yubi"), lesson);
    show(part("tut_bg"), lesson);
}

void KyoukaKaihatsuKakuninPop::setKyoukaKakuninData(int no) {
    if (!ctx().pro || !ctx().pro->dataTables) return;
    Pro& p = *ctx().pro;
    auto name = partAs<rt::TextField>("_mc/niwatori_name_text");
    auto attack = partAs<rt::TextField>("_mc/niwatori_attack_text");
    auto button = part("_mc/pop_button_umidasu");
    // Kinds run from 1 to NIWATORI_GET_MAX. Another number returns here, before the tables are
    // asked for a price or name.
    if (no < 1 || no > Pro::NIWATORI_GET_MAX) {
        if (name) name->setHtmlText("MAX");
        if (attack) attack->setHtmlText("----");
        show(button, false);
        return;
    }
    const double price = p.dataTables->getNiwatoriDataPrice(no);
    if (name) name->setHtmlText(p.dataTables->getNiwatoriDataName(no));
    if (attack) attack->setHtmlText(popparts::bigNumberHtml(p.getNiwatoriAttack(no)));
    if (auto t = partAs<rt::TextField>("_mc/umidasu_money_text")) t->setHtmlText(popparts::bigNumberHtml(price));
    putChicken(ctx(), *this, no);
    // Having exactly the price is enough: at a price of 500, money 500 shows the button and 499
    // hides it.
    show(button, p.money >= price);
}

KyoukaRewardKaihatsuKakuninPop::KyoukaRewardKaihatsuKakuninPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}, {"_mc/pop_button_umidasu", BTN_FLG_REWARD, ""}}) {}

void KyoukaRewardKaihatsuKakuninPop::startPop(int no) {
    niwatoriNo = no;
    BasePop::startPop();
    putChicken(ctx(), *this, no);
    playSE("SE_button_ok");
}

void KyoukaRewardKaihatsuKakuninPop::videoAnswered() {
    // The answer can come after the popup began to close, and taps must then stay as they are.
    if (!closing() && stat > 0) setTapsOn(true);
}

}  // namespace mofu
