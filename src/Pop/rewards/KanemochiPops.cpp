/*
 * Carries the fever from the tap on the walking man, through the invitation and the curtain, to
 * the paid result. The pieces do not call each other: KanemochiMC leaves a flag, CurtainMC returns
 * a Step and sets a flag in Pro, and the result popup reads the knock-outs from Pro. Each
 * play_loop counts on being run once per frame.
 */
#include "Pop/rewards/KanemochiPops.h"

#include <algorithm>
#include <string>

#include "Pop/PopParts.h"
#include "Pop/rewards/RewardRules.h"
#include "ads/AdManager.h"
#include "kilnkit/utility/McUtil.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MyClickManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {

KanemochiMC::KanemochiMC(GameContextPtr context) : PopPiece(SYMBOL, std::move(context)) { setName(SYMBOL); }

// Registration waits for a frame because no shared_ptr owns the object yet inside its constructor.
// If there is no click manager, the next frame tries again. The listener holds a weak pointer, so
// it does not keep the piece alive.
void KanemochiMC::play_loop() {
    if (registered_ || !ctx().clicks) return;
    registered_ = true;
    std::weak_ptr<KanemochiMC> weak = self<KanemochiMC>();
    ctx().clicks->addEventListener(self(), [weak](rt::MouseEvent&) {
        if (auto k = weak.lock()) k->onKanemochiButton();
    });
}

void KanemochiMC::onKanemochiButton() {
    if (ctx().pro && ctx().pro->curtainFlg) return;
    buttonFlg = BUTTON_FLG_KANEMOCHI;
}

void KanemochiMC::_delete() {
    stop();
    if (ctx().clicks)
        if (auto me = self()) ctx().clicks->removeEventListenerAll(me);
    removeChildren();
}

// ---------------------------------------------------------------------------------------------------

KanemochiPop::KanemochiPop(GameContextPtr context)
    : BasePop(std::move(context), "KanemochiPop", {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"},
                               {"_mc/startBtn", BTN_FLG_REWARD, ""},
                               {"_mc/helpBtn", BTN_FLG_HELP, ""}}) {}

// ---------------------------------------------------------------------------------------------------

CurtainMC::CurtainMC() : rt::MovieClip(SYMBOL) {}

void CurtainMC::closeCurtain() {
    // Despite its name, this marks a closed curtain waiting to open; it starts the count in
    // play_loop.
    openFlg = true;
    gotoAndPlay("close");
}

void CurtainMC::openCurtain() { gotoAndPlay("open"); }

// At 30 fps the 31st counted frame raises kanemochiOpenFlg, while the curtain still covers the
// field, and the 61st opens it. The help test comes before the openFlg return, so it does not
// depend on the count. With tutoRichFlg at 0 no StartBanner is returned, which leaves the first
// run to the help.
CurtainMC::Step CurtainMC::play_loop(Pro& p, int fps) {
    Step step = Step::None;
    if (currentFrame() == HELP_FRAME && p.tutoRichFlg == 0) step = Step::OpenHelp;
    if (!openFlg) return step;
    ++openCount;
    if (openCount > fps) p.kanemochiOpenFlg = true;
    if (openCount > 2 * fps) {
        if (p.tutoRichFlg == 1) step = Step::StartBanner;
        openCurtain();
        openCount = 0;
        openFlg = false;
    }
    return step;
}

// ---------------------------------------------------------------------------------------------------

KanemochiKekkaPop::KanemochiKekkaPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, ""},
                       {"_mc/main_houchi_button_rainbow", BTN_FLG_REWARD, ""},
                       {"_mc/share_button", BTN_FLG_SHARE, ""}}) {
    popparts::show(*this, "_mc/adDummy", false);
}

void KanemochiKekkaPop::setButtons(bool on) {
    // Shown only once they work, so a tap on what the player sees is never dropped.
    for (const char* b : {"_mc/closeBtn", "_mc/main_houchi_button_rainbow", "_mc/share_button"}) {
        popparts::setTappable(*this, b, on);
        popparts::show(*this, b, on);
    }
}

void KanemochiKekkaPop::setVideoTaps(bool on) {
    if (closing()) return;
    setTapsOn(on);
    // setTapsOn may have switched on buttons that are not due yet, so they are hidden again until
    // play_loop reaches BUTTONS_FRAME.
    if (on && currentFrame() < BUTTONS_FRAME) setButtons(false);
}

// Pays on each call, so it must run once per fever. The shortfall shown is measured against the
// money held before the payout.
void KanemochiKekkaPop::startPop() {
    BasePop::startPop();
    if (!ctx().pro || !ctx().pro->dataTables) return;
    Pro& p = *ctx().pro;
    knockOuts = p.kanemochiKnockOutCount;
    popparts::setText(*this, "_mc/kanemochi_knockout_text", std::to_string(knockOuts) + "人");
    if (ctx().ads) {
        ctx().ads->showRectan(part("_mc/adDummy").get());
        ctx().ads->closeFooter();
    }
    hatchable = rewardrules::hatchableKind(p);
    if (auto bubble = partAs<rt::MovieClip>("_mc/main_frame_hukidashi_2"))
        bubble->gotoAndStop(rewardrules::feverBubbleFrame(knockOuts));
    const double coin = p.getEnemyMoneyStatus(p.selectFieldKey, p.selectAreaKey, true);
    payout = rewardrules::feverPayout(coin, knockOuts, hatchable != 0, p.selectFieldKey, p.selectAreaKey,
                                      p.dataTables->getNiwatoriDataPrice(5));
    if (hatchable) {
        // With a price of 1000 and 700 in hand this is 300; money above the price gives 0, not a
        // negative amount.
        const double shortfall = std::max(0.0, p.dataTables->getNiwatoriDataPrice(hatchable) - p.money);
        popparts::setHtml(*this, "_mc/fever_nextmofu/nextMoneyText", popparts::bigNumberHtml(shortfall));
        if (ctx().bitmaps)
            popparts::putCentred(part("_mc/fever_nextmofu/niwatoriAnime"), ctx().bitmaps->getNiwatoriElement(hatchable), 0, -40);
    } else {
        popparts::show(*this, "_mc/fever_nextmofu", false);
    }
    // Paid as it opens, so leaving the app with the result open loses nothing.
    p.takaraMoney = payout;
    p.addMoney(payout);
    // Comes after takaraMoney and the money are both updated, so the flush sees the payout.
    p.onFlush("kanemochi");
    popparts::setHtml(*this, "_mc/fever_frame_coin_text", "×" + popparts::bigNumberHtml(payout));
    setButtons(false);
}

void KanemochiKekkaPop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    // Tested again in case the base loop has ended or begun closing the popup.
    if (stat == 0 || closing()) return;
    if (currentFrame() == BUTTONS_FRAME) setButtons(true);
    if (!ctx().pro || !ctx().pro->dataTables) return;
    Pro& p = *ctx().pro;
    const double price = hatchable ? p.dataTables->getNiwatoriDataPrice(hatchable) : 0;
    auto hint = partAs<rt::MovieClip>("_mc/kaihouDekisouKokuchi");
    if (!hint) return;
    // Judged on each frame against the current money, so the hint can come and go while the popup
    // is open.
    if (hatchable && rewardrules::feverUnlockHint(p.money, p.takaraMoney, price)) {
        hint->setVisible(true);
        // Restarts only once stopped; calling this on each frame would hold the clip at frame 2.
        if (!hint->isPlaying()) hint->gotoAndPlay(2);
    } else {
        hint->setVisible(false);
        hint->stop();
    }
}

void KanemochiKekkaPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    if (ctx().pro) {
        static const char* const music[] = {"BGM_main", "BGM_midboss", "BGM_lastboss", "BGM_midboss"};
        // The clamp keeps soundFlg inside the four entries: 2 plays BGM_lastboss, and anything
        // above 3 plays BGM_midboss.
        playBGM(music[std::clamp(ctx().pro->soundFlg, 0, 3)]);
    }
    closeRectanAndShowFooter();
}

}  // namespace mofu
