/*
 * Offers one purchase at a time: the cheapest next level among the chickens with status 2 below
 * the top level, or a rank-up when the chosen chicken stands at a rank-up level. Each pass of
 * play_loop searches again before it serves a held button, so the target can change from one
 * purchase to the next. setData leaves its choice in niwatoriNo, selectMoney and rankupFlg, and
 * the buying methods and button handlers work from those.
 */
#include "Pop/upgrade/ListMC.h"

#include <string>

#include "Pop/PopParts.h"
#include "common/MyUtil.h"
#include "kilnkit/utility/McUtil.h"
#include "shell/ButtonManager.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {

using namespace popparts;

namespace {
// The purchases of the button: at the level-up lesson or once the tutorial is over.
bool stageAllows(const Pro& p) { return p.tutoStat == 3 || p.tutoStat > 4; }
}  // namespace

ListMC::ListMC() : PopPiece(SYMBOL) {}

// Called on each pass of play_loop until the button manager and self() are available, then does
// nothing more.
void ListMC::registerButton() {
    if (registered_ || !ctx().buttons || !self()) return;
    registered_ = true;
    std::weak_ptr<ListMC> weak = self<ListMC>();
    ctx().buttons->addEventListenerDownUp(
        self(),
        [weak](rt::MouseEvent&) {
            auto b = weak.lock();
            if (!b) return;
            b->buttonFlg = BUTTON_FLG_KYOUKA;
            b->longPress_.stop();
            if (b->rankupFlg) b->niwatoriRankup();
            else b->niwatoriLvup();
        },
        0.9, [weak](rt::MouseEvent&) {
            if (auto b = weak.lock()) b->longPress_.start(b->mouseX(), b->mouseY(), b->ctx().getTimer());
        });
}

void ListMC::play_loop() {
    registerButton();
    setData();
    if (longPress_.due(mouseX(), mouseY(), ctx().getTimer())) {
        if (rankupFlg) niwatoriRankup();
        else niwatoriLvup();
    }
}

void ListMC::setData() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    selectMoney = 0;
    for (int no = 1; no <= Pro::NIWATORI_GET_MAX && no < static_cast<int>(p->getNiwatoriStats.size()); ++no) {
        if (p->getNiwatoriStats[no] != 2 || p->getNiwatoriLevels[no] == Pro::NIWATORI_LEVEL_MAX) continue;
        const double cost = p->getNiwatoriCost(no);
        // The strict comparison gives a tie to the lower number: costs of 500, 300 and 300 for
        // chickens 1 to 3 select chicken 2. A selectMoney of 0 means that nothing has been chosen
        // yet.
        if (selectMoney == 0 || cost < selectMoney) {
            selectMoney = cost;
            niwatoriNo = no;
        }
    }
    auto button = part("levelUpButton");
    auto picture = part("niwatoriAnime");
    // niwatoriNo keeps its earlier value here; the selectMoney > 0 test in the buying methods is
    // what prevents a purchase with it.
    if (selectMoney == 0) {
        show(picture, false);
        show(button, false);
        setText(partAs<rt::TextField>("niwatori_name_text"), "---");
        setText(partAs<rt::TextField>("niwatori_lv_text"), "---");
        MyUtil::meidoChange(*this, -0.64);
        rankupFlg = false;
        return;
    }
    show(picture, true);
    show(button, true);
    const int level = p->getNiwatoriLevels[niwatoriNo];
    rankupFlg = false;
    for (int due : p->niwatoriRankupLevelVec)
        if (due == level) rankupFlg = true;
    setHtml(partAs<rt::TextField>("levelUpButton/costText"), bigNumberHtml(selectMoney));
    setText(partAs<rt::TextField>("niwatori_name_text"), p->dataTables->getNiwatoriDataName(niwatoriNo));
    setText(partAs<rt::TextField>("niwatori_lv_text"), "Lv." + std::to_string(level));
    MyUtil::meidoChange(*this, p->money < selectMoney ? -0.64 : 0);
}

void ListMC::niwatoriLvup() {
    Pro* p = ctx().pro.get();
    // The purchase comes last in the chain, so it is attempted only when the tutorial stage and
    // the selection permit it.
    if (p && stageAllows(*p) && selectMoney > 0 && p->addNiwatoriLevels(niwatoriNo)) {
        if (auto fx = partAs<rt::MovieClip>("mofuKyouka_lvup")) {
            fx->setVisible(true);
            fx->gotoAndPlay(2);
        }
        if (ctx().sound) ctx().sound->playSE("SE_button_lvup");
    }
    setData();
}

void ListMC::niwatoriRankup() {
    Pro* p = ctx().pro.get();
    if (p && stageAllows(*p) && selectMoney > 0 && p->addNiwatoriRank(niwatoriNo)) {
        // Stored before the callback, so whatever it opens can already read which chicken rose in
        // rank.
        p->getNiwatoriNo = niwatoriNo;
        if (openRankUpPop) openRankUpPop();
        // A finger still down would otherwise go on buying behind the reveal.
        longPress_.stop();
        rankupFlg = false;
    }
    setData();
}

void ListMC::_delete() {
    McUtil::stopAllClips(*this);
    longPress_.stop();
    if (ctx().buttons && self()) ctx().buttons->removeEventListenerAll(self());
}

}  // namespace mofu
