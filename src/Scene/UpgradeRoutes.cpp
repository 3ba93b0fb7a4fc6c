/*
 * Runs the upgrade popups of the main scene: the four footer panels, the hatch, rank-up, badge and
 * level-up confirmations, and the reveals that follow them. The open methods put a popup into its
 * PopField slot, and the route methods receive that popup's button flag, close it and carry out
 * the choice through Pro or the open shop. A typical path is panel, confirmation, purchase,
 * reveal, then a refreshed panel row. The footer is shared state, so a panel closes its rivals
 * before it changes the footer for itself. Popups are looked up again by slot whenever time may
 * have passed, because they can close in between.
 */
#include "Scene/UpgradeRoutes.h"

#include <string>

#include "Pop/navigation/SharePop.h"
#include "Pop/upgrade/BadgePops.h"
#include "Pop/upgrade/KyoukaBadgePop.h"
#include "Pop/upgrade/KyoukaItemPop.h"
#include "Pop/upgrade/KyoukaLvupPops.h"
#include "Pop/upgrade/KyoukaSkillPop.h"
#include "Pop/upgrade/UpgradePops.h"
#include "Scene/NavigationRoutes.h"
#include "Scene/RewardRoutes.h"
#include "Scene/StoryRoutes.h"
#include "ads/AdManager.h"
#include "ads/VideoAdResult.h"
#include "field/FieldMC.h"
#include "field/NiwatoriMC.h"
#include "field/SkillButtonMC.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/utility/Device.h"
#include "state/Pro.h"

namespace mofu {

using hud::at;
using popparts::show;
using popparts::setTappable;

// ---------------------------------------------------------------------------------------------------
// The footer panels

void UpgradeRoutes::bottomPanelOpened(const std::shared_ptr<rt::DisplayObject>& button,
                                      const std::shared_ptr<rt::DisplayObject>& pressedTwin) {
    // The summon controls, the skill buttons and the panel's own button give way to the close
    // button. The pressed twin stands in for the button, which also loses its taps while its panel
    // is open.
    MainScene& s = scene();
    show(s.main_button_batsu, true);
    setTappable(s.summonButton, false);
    show(s.summonButton, false);
    show(s.summonButton_niwatori, false);
    show(s.main_niwatori_10, false);
    s.footerVisibleFlg = true;
    show(s.main_footer_2, false);
    show(s.main_niwatori_now_pos, false);
    // Skill buttons are numbered from 1, so the loop runs up to and including SKILL_MAX and leaves
    // slot 0 alone.
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) show(s.skillButtonVec[i], false);
    setTappable(button, false);
    show(pressedTwin, true);
}

// Gives the footer back after a panel. It must run before the next panel's bottomPanelOpened(),
// otherwise the summon controls would reappear under the panel that has just opened.
void UpgradeRoutes::bottomPanelClosed(const std::shared_ptr<rt::DisplayObject>& button,
                                      const std::shared_ptr<rt::DisplayObject>& pressedTwin) {
    MainScene& s = scene();
    show(s.main_button_batsu, false);
    setTappable(s.summonButton, true);
    show(s.summonButton, true);
    show(s.summonButton_niwatori, true);
    show(s.main_niwatori_10, true);
    s.footerVisibleFlg = false;
    show(s.main_footer_2, true);
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) show(s.skillButtonVec[i], true);
    setTappable(button, true);
    show(pressedTwin, false);
}

// The rival panels close first because each of those closes ends in bottomPanelClosed(). Calling
// bottomPanelOpened() last lets the new panel have the final say over the footer. The other three
// panel openers keep the same order.
void UpgradeRoutes::openKyoukaNiwatoriPop() {
    if (isOpen(PopField::kyoukaNiwatoriPop)) return;
    ctx().playSE("SE_button_ok");
    closeBadgeNiwatoriPop();
    closeSkillNiwatoriPop();
    closeItemNiwatoriPop();
    openBuilt(PopField::kyoukaNiwatoriPop, KyoukaNiwatoriPop::create(contextPtr(), scene().self<MainScene>()));
    bottomPanelOpened(scene().main_button_mother, scene().main_button_mother_2);
}

void UpgradeRoutes::openKyoukaBadgePop() {
    // A panel that still holds its slot is not opened twice, so neither the sound nor the footer
    // change repeats.
    if (isOpen(PopField::kyoukaBadgePop)) return;
    ctx().playSE("SE_button_ok");
    closeKyoukaNiwatoriPop();
    closeSkillNiwatoriPop();
    closeItemNiwatoriPop();
    openBuilt(PopField::kyoukaBadgePop,
              std::make_shared<KyoukaBadgePop>(contextPtr(), Pro::BADGE_MAX_2 + 1, scene().self<MainScene>()));
    bottomPanelOpened(scene().main_button_badge, scene().main_button_badge_2);
}

void UpgradeRoutes::closeKyoukaNiwatoriPop() {
    auto panel = popup(PopField::kyoukaNiwatoriPop);
    // A panel already on its way out is skipped. A second pass would run bottomPanelClosed() again
    // and could restore the footer underneath a panel opened in the meantime.
    if (!panel || panel->closing()) return;
    // Its confirmations go with it, so nothing is bought for a panel that is gone.
    for (auto field : {PopField::kyoukaKaihatusKakuninPop, PopField::kyoukaRewardKaihatsuKakuninPop,
                       PopField::rankupKakuninPop})
        if (auto confirm = popup(field)) confirm->closePop();
    panel->closePop();
    bottomPanelClosed(scene().main_button_mother, scene().main_button_mother_2);
}

void UpgradeRoutes::closeBadgeNiwatoriPop() {
    auto panel = popup(PopField::kyoukaBadgePop);
    // Same guard as in closeKyoukaNiwatoriPop(): the footer is restored once per closed panel, and
    // a call with no shop open changes nothing.
    if (!panel || panel->closing()) return;
    // Its confirmation goes with it: no purchase without the shop.
    if (auto kakunin = popup(PopField::skillKaihatusKakuninPop)) kakunin->closePop();
    panel->closePop();
    bottomPanelClosed(scene().main_button_badge, scene().main_button_badge_2);
}

void UpgradeRoutes::openItemPop() {
    if (isOpen(PopField::kyoukaItemPop)) return;
    ctx().playSE("SE_button_ok");
    closeKyoukaNiwatoriPop();
    closeSkillNiwatoriPop();
    closeBadgeNiwatoriPop();
    auto panel = openBuilt(PopField::kyoukaItemPop,
                           std::make_shared<KyoukaItemPop>(contextPtr(), Pro::ITEM_MAX, scene().self<MainScene>()));
    // No footer button belongs to this panel here, so null is passed for both the button and its
    // pressed twin. The rest of the footer changes as for the other panels.
    bottomPanelOpened(nullptr, nullptr);
    // The panel is moved by the display's bottom adjustment relative to the position it already
    // has, so this must happen once per opening. openBuilt() can hand back nothing, hence the
    // test.
    if (panel) panel->setY(panel->y() + Device::display().adjustBottom());
}

void UpgradeRoutes::closeItemNiwatoriPop() {
    auto panel = popup(PopField::kyoukaItemPop);
    if (!panel || panel->closing()) return;
    panel->closePop();
    bottomPanelClosed(nullptr, nullptr);
}

void UpgradeRoutes::openKyoukaSkillPop() {
    if (isOpen(PopField::kyoukaSkillPop)) return;
    ctx().playSE("SE_button_ok");
    closeKyoukaNiwatoriPop();
    closeBadgeNiwatoriPop();
    closeItemNiwatoriPop();
    auto panel = openBuilt(PopField::kyoukaSkillPop, std::make_shared<KyoukaSkillPop>(contextPtr(), Pro::SKILL_MAX));
    bottomPanelOpened(nullptr, nullptr);
    // Same single shift by the bottom adjustment as in openItemPop().
    if (panel) panel->setY(panel->y() + Device::display().adjustBottom());
}

void UpgradeRoutes::closeSkillNiwatoriPop() {
    auto panel = popup(PopField::kyoukaSkillPop);
    if (!panel || panel->closing()) return;
    panel->closePop();
    bottomPanelClosed(nullptr, nullptr);
}

// Only the zukan button is answered here; other flags from the panel pass without effect.
void UpgradeRoutes::routeKyoukaNiwatori(BasePop&, int flag) {
    if (flag == KyoukaNiwatoriPop::BTN_FLG_ZUKAN) scene().navigation().openZukanPop();
}

void UpgradeRoutes::routeKyoukaSkill(BasePop& pop, int flag) {
    // A value of 0 in skillButtonOn means nothing was turned on. It is read before routeClose()
    // gets the popup, while the panel is still at hand.
    if (auto* panel = dynamic_cast<KyoukaSkillPop*>(&pop); panel && panel->skillButtonOn)
        scene().setSkillButtonOn(panel->skillButtonOn);
    scene().routeClose(pop, flag);
}

// ---------------------------------------------------------------------------------------------------
// Hatches and rank-ups

void UpgradeRoutes::openNewEggPop(int niwatoriNo) { openPop<NewEggPop>(PopField::newEggPop, niwatoriNo); }

void UpgradeRoutes::openKyoukaKaihatsuKakuninPop(int niwatoriNo) {
    openPop<KyoukaKaihatsuKakuninPop>(PopField::kyoukaKaihatusKakuninPop, niwatoriNo);
}

void UpgradeRoutes::openKyoukaRewardKaihatsuKakuninPop(int niwatoriNo) {
    openPop<KyoukaRewardKaihatsuKakuninPop>(PopField::kyoukaRewardKaihatsuKakuninPop, niwatoriNo);
}

// The callback is moved into the popup, so this method keeps no copy of it.
void UpgradeRoutes::openRankupKakuninPop(int niwatoriNo, std::function<void()> endCallback) {
    openPop<RankupKakuninPop>(PopField::rankupKakuninPop, niwatoriNo, std::move(endCallback));
}

// Does nothing when the confirmation is not open, so callers need not check first.
void UpgradeRoutes::closeRankupKakuninPop() {
    if (auto p = popup(PopField::rankupKakuninPop)) p->closePop();
}

void UpgradeRoutes::closeKyoukaKaihatusKakuninPop() {
    if (auto p = popup(PopField::kyoukaKaihatusKakuninPop)) p->closePop();
}

// Shows the reveal for a kind that has already been hatched. Both hatch routes call it after
// hatchNiwatori() has succeeded, and nothing is paid here.
void UpgradeRoutes::openKyoukaNewMofuPop(int niwatoriNo) {
    if (isOpen(PopField::kyoukaNewMofuPop)) return;
    Pro* p = pro();
    p->getNiwatoriNo = niwatoriNo;
    // The reveal is built before the tutorial moves on, so its constructor still runs under the
    // earlier tutoStat. The step is raised only from below 5; a later step is never set back.
    auto reveal = std::make_shared<KyoukaNewMofuPop>(contextPtr(), niwatoriNo);
    if (p->tutoStat < 5) p->tutoUpdate(5);
    openBuilt(PopField::kyoukaNewMofuPop, reveal);
}

void UpgradeRoutes::openRankUpPop(int niwatoriNo) {
    if (isOpen(PopField::rankupPop)) return;
    // The kind is stored in Pro before the popup is built, so code that reads getNiwatoriNo during
    // construction finds the new one.
    pro()->getNiwatoriNo = niwatoriNo;
    openBuilt(PopField::rankupPop, std::make_shared<RankupPop>(contextPtr(), niwatoriNo));
}

// Answers the paid hatch confirmation. The cast is unchecked, so this route may be attached only
// to a KyoukaKaihatsuKakuninPop.
void UpgradeRoutes::routeKaihatsuKakunin(BasePop& pop, int flag) {
    auto& confirm = static_cast<KyoukaKaihatsuKakuninPop&>(pop);
    if (flag == BasePop::BTN_FLG_CLOSE) {
        confirm.closePop();
        return;
    }
    if (flag != KyoukaKaihatsuKakuninPop::BTN_FLG_UMIDASU) return;
    // The confirmation's own kind, paid only if the egg and the money still allow it now.
    const int no = confirm.niwatoriNo;
    confirm.closePop();
    // hatchNiwatori() decides and pays in one step. On refusal the confirmation is already closed,
    // and the player hears the NG sound with no reveal.
    if (!pro()->hatchNiwatori(no)) {
        ctx().playSE("SE_button_ng");
        return;
    }
    // The newest kind changes: the old one's marks go out.
    if (auto field = scene().battleField())
        for (const auto& chicken : field->niwatoriVec)
            if (chicken) chicken->setBackLightOff();
    openKyoukaNewMofuPop(no);
    // The panel may have closed meanwhile; when it is still there, only the row of the hatched
    // kind is redrawn.
    if (auto panel = popupAs<KyoukaNiwatoriPop>(PopField::kyoukaNiwatoriPop)) panel->refreshRow(no);
}

void UpgradeRoutes::routeRewardKaihatsuKakunin(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
        return;
    }
    if (flag != KyoukaRewardKaihatsuKakuninPop::BTN_FLG_REWARD) return;
    // The callback captures nothing and receives the scene as an argument. The answer comes after
    // the video, when this popup may be gone, so adCallbackNiwatoriReward() looks it up again.
    playVideo(KyoukaRewardKaihatsuKakuninPop::PLACEMENT,
              [](MainScene& s, const std::string& result) { s.upgrade().adCallbackNiwatoriReward(result); });
}

void UpgradeRoutes::adCallbackNiwatoriReward(const std::string& result) {
    auto confirm = popupAs<KyoukaRewardKaihatsuKakuninPop>(PopField::kyoukaRewardKaihatsuKakuninPop);
    // The confirmation is told about every outcome, canceled and failed included, before the
    // outcome decides whether anything is hatched.
    if (confirm) confirm->videoAnswered();
    switch (videoOutcome(result)) {
        case VideoOutcome::Canceled: return;
        case VideoOutcome::Failed: scene().rewards().openNoAdPop(); return;
        case VideoOutcome::Granted: break;
    }
    // The kind to hatch is read from the confirmation, so without an open one there is nothing to
    // grant.
    if (!confirm || confirm->closing()) return;
    // A watched video pays for the hatch: no money is taken.
    const int no = confirm->niwatoriNo;
    confirm->closePop();
    if (!pro()->hatchNiwatori(no, true)) return;
    openKyoukaNewMofuPop(no);
    if (auto panel = popupAs<KyoukaNiwatoriPop>(PopField::kyoukaNiwatoriPop)) panel->refreshRow(no);
}

void UpgradeRoutes::routeRankupKakunin(BasePop& pop, int flag) {
    auto& confirm = static_cast<RankupKakuninPop&>(pop);
    if (flag == BasePop::BTN_FLG_CLOSE) {
        confirm.closePop();
        return;
    }
    if (flag != RankupKakuninPop::BTN_FLG_RANKUP) return;
    ctx().playSE("SE_button_ok");
    // The button stops taking taps before the rank is paid for, so a quick second tap cannot buy
    // another rank.
    setTappable(confirm.part("_mc/rankup_button"), false);
    const int no = confirm.niwatoriNo;
    // The payment result is kept until the confirmation has closed: success leads to the rank-up
    // reveal, refusal to the NG sound.
    const bool paid = pro()->addNiwatoriRank(no);
    confirm.closePop();
    if (!paid) {
        ctx().playSE("SE_button_ng");
        return;
    }
    openRankUpPop(no);
}

// Answers the hatch reveal. Sharing leaves the reveal open beneath the share popup; closing brings
// the main UI back and decides what happens to the chicken panel.
void UpgradeRoutes::routeNewMofu(BasePop& pop, int flag) {
    auto& reveal = static_cast<KyoukaNewMofuPop&>(pop);
    MainScene& s = scene();
    Pro* p = pro();
    if (flag == KyoukaNewMofuPop::BTN_FLG_SHARE) {
        s.navigation().openSharePop(SharePop::SHARE_TAG_NIWATORI, true, reveal.niwatoriNo);
        return;
    }
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    ctx().playSE("SE_button_ok");
    reveal.closePop();
    show(s.main_ui, true);
    show(s.main_button_world_map, true);
    if (at(p->getNiwatoriStats, 3) < 2) {
        // The tutorial's first hatch: the waiting dialogue goes on.
        s.tutoKyoukaStat = 5;
        closeKyoukaNiwatoriPop();
    } else {
        // A fresh panel with the new kind in its header and rows.
        closeKyoukaNiwatoriPop();
        // A closing panel can still occupy its slot, and openKyoukaNiwatoriPop() returns early
        // while the slot is taken. Tearing it down at once frees the slot for the fresh panel.
        if (isOpen(PopField::kyoukaNiwatoriPop)) tearDown(PopField::kyoukaNiwatoriPop);
        openKyoukaNiwatoriPop();
        s.showInterNow("newMofu");
    }
    // Spawning of the new kind starts from a zero count whichever branch was taken.
    p->newNiwatoriSpawnCount = 0;
    p->newNiwatoriSpawnFlg = true;
}

void UpgradeRoutes::routeNewEgg(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    MainScene& s = scene();
    Pro* p = pro();
    show(s.main_ui, true);
    show(s.main_button_world_map, true);
    if (p->tutoStat < 5) {
        show(s.tuchi_niwatori, true);
        // The lesson's egg waits to be hatched: the dot says so before the HUD step takes it over.
        if (auto dot = std::dynamic_pointer_cast<rt::MovieClip>(s.tuchi_niwatori)) dot->gotoAndStop(2);
    }
    show(s.pop_effect_1, false);
    ctx().playSE("SE_button_ok");
    pop.closePop();
    // An interstitial is asked for only once ed is 1 or selectFieldKey is above 1. With ed at 0
    // and selectFieldKey at 1, the egg closes without one.
    if (p->ed == 1 || p->selectFieldKey > 1) s.showInterNow("newEgg");
    if (p->tutoStat < 5) {
        show(s.main_button_mother, true);
        show(s.main_footer_bg, true);
    }
}

// Continues the tutorial once the egg popup is gone. It acts at step 4 alone, so eggs found at
// other steps start no dialogue.
void UpgradeRoutes::teardownNewEgg(BasePop&) {
    Pro* p = pro();
    if (p->tutoStat != 4) return;
    p->tutoStopKyoukaFlg = true;
    p->tutoStopFlg = false;
    scene().story().openKaiwaBoxPop(Pro::STORY_KEY_OP4);
}

void UpgradeRoutes::stepEgg() {
    Pro* p = pro();
    // eggGetFlg is a one-shot request. It is cleared before the popup opens, so repeated steps do
    // not ask for the same egg again.
    if (!p->eggGetFlg) return;
    p->eggGetFlg = false;
    openNewEggPop(p->eggCount);
}

// ---------------------------------------------------------------------------------------------------
// The badge shop

void UpgradeRoutes::openSkillKaihatsuKakuninPop() {
    Pro* p = pro();
    if (p) openPop<BadgeKaihatsuKakuninPop>(PopField::skillKaihatusKakuninPop, p->getBadgeNo);
}

void UpgradeRoutes::openBadgePop(int badgeNo) {
    Pro* p = pro();
    if (!p || isOpen(PopField::badgePop)) return;
    // The badge tutorial moves from 0 to 1 at the first reveal; later reveals leave its state as
    // it is.
    if (p->badgeTutoStat == 0) p->badgeTutoStat = 1;
    openBuilt(PopField::badgePop, std::make_shared<BadgePop>(contextPtr(), badgeNo));
}

void UpgradeRoutes::routeBadgeKakunin(BasePop& pop, int flag) {
    auto& kakunin = static_cast<BadgeKaihatsuKakuninPop&>(pop);
    if (flag == BasePop::BTN_FLG_CLOSE) {
        kakunin.closePop();
        return;
    }
    if (flag != BadgeKaihatsuKakuninPop::BTN_FLG_UMIDASU) return;
    ctx().playSE("SE_button_ok");
    // The purchase goes through the open shop and is re-checked there; the reveal follows a purchase.
    const int no = kakunin.badgeNo();
    auto shop = popupAs<KyoukaBadgePop>(PopField::kyoukaBadgePop);
    // The shop must be open and not closing, and skillAdd() must accept the badge. The tests run
    // left to right, so a missing shop is never dereferenced and a closing one buys nothing.
    if (shop && !shop->closing() && shop->skillAdd(no)) openBadgePop(no);
    else Log::logWarning(MainScene::CLASS_NAME, "バッジを買えませんでした: " + std::to_string(no));
    // The confirmation closes whether or not the badge was bought.
    kakunin.closePop();
}

void UpgradeRoutes::routeBadgeReveal(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        ctx().playSE("SE_button_ok");
        pop.closePop();
        scene().showInterNow("newBadge");
    } else if (flag == BadgePop::BTN_FLG_SHARE) {
        scene().navigation().openSharePop(SharePop::SHARE_TAG_BADGE, true, static_cast<BadgePop&>(pop).badgeNo());
    }
}

// ---------------------------------------------------------------------------------------------------
// The mother hen's level-up and the item notice

void UpgradeRoutes::openKyoukaLvupKakuninPop() { openPop<KyoukaLvupKakuninPop>(PopField::kyoukaLvupKakuninPop); }

// The level is bought first; the animation shows only a level that was bought.
void UpgradeRoutes::openKyoukaLvupPop() {
    Pro* p = pro();
    // The slot is tested before the purchase. In the opposite order, another request during the
    // animation would buy a further level with nothing to show for it.
    if (!p || isOpen(PopField::kyoukaLvupPop)) return;
    if (!p->niwatoriLvup()) {
        Log::logWarning(MainScene::CLASS_NAME, "母鶏のレベルアップができません");
        return;
    }
    openPop<KyoukaLvupPop>(PopField::kyoukaLvupPop);
}

void UpgradeRoutes::routeKyoukaLvupKakunin(BasePop& pop, int flag) {
    // The offer stays open while the level is bought and animated; routeKyoukaLvup() closes it
    // together with the animation.
    if (flag == BasePop::BTN_FLG_CLOSE) pop.closePop();
    else if (flag == KyoukaLvupKakuninPop::BTN_FLG_LVUP) openKyoukaLvupPop();
}

void UpgradeRoutes::routeKyoukaLvup(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    if (auto offer = popup(PopField::kyoukaLvupKakuninPop)) offer->closePop();
}

void UpgradeRoutes::openItemUsedPop(int itemNo) { openPop<ItemUsedPop>(PopField::itemUsedPop, itemNo); }

}  // namespace mofu
