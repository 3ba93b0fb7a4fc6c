// The main scene's side of the rewards and the town progression: the pickups on the HUD (chests, the
// rich man), the fever's curtain and banners, the reward notices and the routes of their popups.
#include <algorithm>
#include <string>

#include "Pop/navigation/BossWinPop.h"
#include "Pop/navigation/SharePop.h"
#include "Pop/rewards/HouchiBonusPop.h"
#include "Pop/rewards/KanemochiPops.h"
#include "field/BattleField.h"
#include "field/FeverBannerMC.h"
#include "Pop/rewards/RewardRules.h"
#include "Pop/rewards/TakaraPops.h"
#include "Pop/rewards/ZissekiHoushuPop.h"
#include "Pop/rewards/ZissekiPop.h"
#include "Scene/MainScene.h"
#include "ads/AdManager.h"
#include "ads/VideoAdResult.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/utility/Device.h"
#include "runtime/TextField.h"
#include "shell/Main.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// Places the chests and the rich man, turns taps on them into popups, and pays out what those
// popups grant. The scene's popups report a button flag to a route method, which changes Pro,
// closes the popup and queues a notice of the reward. Where a video is offered, the route switches
// the popup's video buttons off, and the result arrives later through playVideo, when the popup is
// looked up again before anything is paid. Notices pass through one queue, so several rewards
// earned together are shown one after another.
void playSE(Main* m, const char* name) {
    if (m && m->soundMaster) m->soundMaster->playSE(name);
}

// Anything but "finished" or "canceled" counts as a failed video.
bool failed(const std::string& result) { return videoOutcome(result) == VideoOutcome::Failed; }

// The popup of a field while it is still the one that asked, and not closing.
template <class T>
std::shared_ptr<T> stillOpen(const MainScene& scene, PopField field, const BasePop* asked) {
    // A video result can arrive after its popup has closed or been replaced. The asking pointer is
    // only compared and never dereferenced, so it may outlive its object. The shared pointer
    // returned keeps the popup alive while the callback works on it.
    auto pop = scene.popupAs<T>(field);
    return pop && pop.get() == asked && !pop->closing() && pop->stat > 0 ? pop : nullptr;
}

}  // namespace

// Gives null when the stage clip is absent or of another type, so callers test the result before
// use.
std::shared_ptr<CurtainMC> MainScene::curtain() const { return std::dynamic_pointer_cast<CurtainMC>(fever_curtain); }

void MainScene::playVideo(const char* placement, std::function<void(MainScene&, const std::string&)> onResult) {
    Main* m = main();
    if (!m || !m->adManager) return;
    // The weak pointer keeps a running video from holding the scene alive. If the scene is gone
    // when the result comes, the result is dropped.
    std::weak_ptr<MainScene> weak = self<MainScene>();
    m->adManager->playRewardedAd(placement, [weak, onResult](const std::string& result) {
        if (auto s = weak.lock()) onResult(*s, result);
    });
}

// ---------------------------------------------------------------------------------------------------
// Reward notices

void MainScene::openZissekiHoushuPop(const RewardNotice& notice) {
    // The notice joins the queue even when nothing is open, so the order of arrival is kept. With
    // A, B and C raised together, A opens at once, and B and C follow as teardownZissekiHoushu
    // runs for the popup before them.
    rewardNotices_.push_back(notice);
    if (isOpen(PopField::zissekeHoushuPop)) return;
    // Copied before pop_front, which destroys the element that a reference would point to.
    const RewardNotice next = rewardNotices_.front();
    rewardNotices_.pop_front();
    openPop<ZissekiHoushuPop>(PopField::zissekeHoushuPop, next);
}

// Continues the queue when a notice popup is torn down. It opens the next one without asking
// isOpen, since the popup occupying the field is the one going away.
void MainScene::teardownZissekiHoushu(BasePop&) {
    if (rewardNotices_.empty()) return;
    const RewardNotice next = rewardNotices_.front();
    rewardNotices_.pop_front();
    openPop<ZissekiHoushuPop>(PopField::zissekeHoushuPop, next);
}

// Pro decides whether the claim is valid. A refused claim is logged and shows no notice, and the
// false result keeps routeZisseki from counting it as a challenge.
bool MainScene::receiveMission(int missionNo, int chain) {
    Pro* p = pro();
    const Pro::MissionClaim claim = p->claimMission(missionNo, chain);
    if (!claim.ok) {
        Log::logWarning(CLASS_NAME, "受け取れないミッションです: " + std::to_string(missionNo));
        return false;
    }
    RewardNotice notice;
    notice.amount = claim.amount;
    // Only "coin" and "subcoin" are told apart; any other kind is shown as an item.
    notice.kind = claim.kind == "coin" ? RewardNotice::Coin : claim.kind == "subcoin" ? RewardNotice::Diamond : RewardNotice::Item;
    openZissekiHoushuPop(notice);
    return true;
}

void MainScene::routeZisseki(BasePop& pop, int flag) {
    // The claims gathered by the popup are settled before routeClose handles the button. Chain 0
    // counts towards "complete" and other chains towards "mokuhyou_complete".
    if (auto* missions = dynamic_cast<ZissekiPop*>(&pop)) {
        for (const auto& c : missions->claims)
            if (receiveMission(c.missionNo, c.chain)) pro()->addChallenge(c.chain == 0 ? "complete" : "mokuhyou_complete");
        if (missions->bonusClaimed) receiveMokuhyouTotalBonus();
    }
    routeClose(pop, flag);
}

// The notice appears only if Pro accepts the claim, so asking again after a refusal shows nothing.
bool MainScene::receiveMokuhyouTotalBonus() {
    if (!pro()->claimMokuhyouTotalBonus()) return false;
    openZissekiHoushuPop({RewardNotice::Diamond, static_cast<double>(Pro::MOKUHYOU_TOTAL_REWARD), false});
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Pickups

void MainScene::placeTakara(std::shared_ptr<TakaraMC>& slot, const TakaraKind& kind, bool firstPlace) {
    Pro* p = pro();
    // A chest already on the HUD blocks a second one, which lets placePickups call this on every
    // step.
    if (slot) return;
    int& first = kind.firstFlg(*p);
    // The first appearance needs all three: interval at 0, flag at 0 and the given place reached.
    // After that the flag alone decides, and a value of 1 puts the chest back without the entry
    // animation.
    const bool entry = kind.interval(*p) == 0 && first == 0 && firstPlace;
    if (!entry && first != 1) return;
    slot = std::make_shared<TakaraMC>(contextPtr(), kind);
    insertBelow(SceneLayer::takara_dummy, slot);
    slot->setPosition(kind.x, kind.y + Device::display().adjustBottom());
    slot->gotoAndPlay(entry ? TakaraMC::ENTRY_FRAME : TakaraMC::PLACED_AGAIN_FRAME);
    first = 1;
}

// The intervals are lowered before placing, so a wait that runs out in this step takes effect at
// once. The money chest first appears at area 20 with the boss present, the diamond chest at area
// 10 of town 2.
void MainScene::placePickups() {
    Pro* p = pro();
    p->addTakaraInterval(-1);
    placeTakara(takara, TakaraKind::money(), p->selectAreaKey == 20 && p->bossShutugenFlg);
    p->addSubTakaraInterval(-1);
    placeTakara(subTakara, TakaraKind::diamond(), p->selectFieldKey == 2 && p->selectAreaKey == 10);
    p->addKanemochiInterval(-1);
    // The rich man has no first-place rule; he needs an elapsed interval, a free slot and
    // gachaTutoStat above 2.
    if (p->kanemochiInterval <= 0 && !kanemochi && p->gachaTutoStat > 2) {
        kanemochi = std::make_shared<KanemochiMC>(contextPtr());
        insertBelow(SceneLayer::takara_dummy, kanemochi);
        kanemochi->setPosition(KanemochiMC::START_X, KanemochiMC::START_Y + Device::display().adjustBottom());
        kanemochi->gotoAndPlay(2);
    }
}

void MainScene::pickupStep() {
    // Pairs each chest slot with the method that opens its popup, so one loop serves both kinds.
    const std::pair<std::shared_ptr<TakaraMC>*, void (MainScene::*)()> chests[] = {
        {&takara, &MainScene::openTakaraKakuninPop}, {&subTakara, &MainScene::openSubTakaraKakuninPop}};
    for (const auto& [chest, open] : chests) {
        if (!*chest) continue;
        (*chest)->play_loop();
        // The tap is cleared below even when the tutorial blocks it; otherwise the popup would
        // open by itself once the tutorial lets go.
        if ((*chest)->buttonFlg == TakaraMC::BUTTON_FLG_TAKARA && !tutorialStop()) (this->*open)();
        (*chest)->buttonFlg = 0;
    }
    if (kanemochi) {
        kanemochi->play_loop();
        if (kanemochi->buttonFlg == KanemochiMC::BUTTON_FLG_KANEMOCHI && !tutorialStop()) openKanemochiPop();
        kanemochi->buttonFlg = 0;
    }
}

void MainScene::feverStep() {
    Pro* p = pro();
    Main* m = main();
    // Stopping before the curtain is stepped freezes it for as long as the help is being read.
    if (isOpen(PopField::setteiHelpPop)) return;
    if (auto c = curtain()) {
        // Without a Main the curtain is timed at 24 frames per second.
        switch (c->play_loop(*p, m ? m->fps : 24)) {
            case CurtainMC::Step::OpenHelp: openSetteiHelpPop(3, true); break;
            case CurtainMC::Step::StartBanner:
                if (fever_start) {
                    fever_start->setVisible(true);
                    fever_start->gotoAndPlay(2);
                }
                break;
            case CurtainMC::Step::None: break;
        }
    }
    // The banners end the fever's phases themselves; the HUD step counts and shows its seconds.
}

// ---------------------------------------------------------------------------------------------------
// Openers

void MainScene::openBossWinPop(int gazouNo, int buildGazouNo) {
    openPop<BossWinPop>(PopField::bossWinPop, gazouNo, buildGazouNo);
}

void MainScene::openKanemochiPop() { openPop<KanemochiPop>(PopField::kanemochiPop); }

// Both chest kinds use the same popup class but have their own field, so the kind passed in
// decides what is paid. Testing first avoids building a popup that would not be used.
void MainScene::openTakaraKakuninPop() {
    if (isOpen(PopField::takaraKakuninPop)) return;
    openBuilt(PopField::takaraKakuninPop, std::make_shared<TakaraKakuninPop>(contextPtr(), TakaraKind::money()));
}

void MainScene::openSubTakaraKakuninPop() {
    if (isOpen(PopField::subTakaraKakuninPop)) return;
    openBuilt(PopField::subTakaraKakuninPop, std::make_shared<TakaraKakuninPop>(contextPtr(), TakaraKind::diamond()));
}

// ---------------------------------------------------------------------------------------------------
// Routes

void MainScene::routeBossWin(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    showInterNow("bossWin");
    if (pop_effect_1) pop_effect_1->setVisible(false);
}

// Shared by the free and the video path. The kind is a reference into the popup and is still read
// after closePop, so the caller has to keep the popup alive until this returns.
void MainScene::grantTakara(TakaraKakuninPop& pop) {
    Pro* p = pro();
    const TakaraKind& kind = pop.kind;
    const double amount = pop.takaraMoney;
    kind.restart(*p);
    p->takaraMoney = amount;
    // The type is set before the payment and returned to 0 at the end, so it is non-zero only
    // while this grant is being carried out.
    p->takaraType = kind.type;
    pop.closePop();
    kind.pay(*p, amount);
    p->addChallenge(kind.challenge);
    openZissekiHoushuPop({kind.type == 1 ? RewardNotice::Coin : RewardNotice::Diamond, amount, kind.type == 1});
    p->takaraType = 0;
}

void MainScene::routeTakaraKakunin(BasePop& pop, int flag) {
    auto& confirm = static_cast<TakaraKakuninPop&>(pop);
    Pro* p = pro();
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE: confirm.closePop(); break;
        case TakaraKakuninPop::BTN_FLG_FREE:
            // Free exactly once per chest kind.
            if (confirm.kind.firstFreeFlg(*p) != 0) break;
            grantTakara(confirm);
            confirm.kind.firstFreeFlg(*p) = 1;
            break;
        case TakaraKakuninPop::BTN_FLG_REWARD: {
            playSE(main(), "SE_button_ok");
            confirm.setVideoTaps(false);
            const PopField field = confirm.kind.type == 1 ? PopField::takaraKakuninPop : PopField::subTakaraKakuninPop;
            const BasePop* asked = &pop;
            // A finished video pays only if the same popup is still open. A canceled one just
            // gives the buttons back, while a failed one also opens the no-ad popup.
            playVideo(confirm.kind.placement, [field, asked](MainScene& s, const std::string& result) {
                auto open = stillOpen<TakaraKakuninPop>(s, field, asked);
                if (result == VideoAdResult::finished) {
                    if (open) s.grantTakara(*open);
                    return;
                }
                if (failed(result)) s.openNoAdPop();
                if (open) open->setVideoTaps(true);
            });
            break;
        }
        default: break;
    }
}

void MainScene::routeKanemochi(BasePop& pop, int flag) {
    Pro* p = pro();
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE: pop.closePop(); break;
        case KanemochiPop::BTN_FLG_HELP: openSetteiHelpPop(3, true, true); break;
        case KanemochiPop::BTN_FLG_REWARD: {
            // The slot has to be emptied, because placePickups creates the next rich man only when
            // it is null.
            if (kanemochi) {
                kanemochi->_delete();
                removeChild(kanemochi);
                kanemochi.reset();
            }
            // gaugeStep does not fill the gauge while kanemochiFlg is set, so emptying it here
            // keeps a nearly full gauge from being carried through the fever.
            slowAtackCnt = 0;
            p->addKanemochiInterval(rewardrules::feverInterval(p->ed == 1, p->selectFieldKey), true);
            Main* m = main();
            playSE(m, "SE_button_ok");
            p->kanemochiFlg = true;
            if (m && m->soundMaster) m->soundMaster->playBGM("BGM_fever");
            // Only starts the closing; from here feverStep steps the curtain and acts on what it
            // returns.
            if (auto c = curtain()) {
                c->setVisible(true);
                c->closeCurtain();
            }
            p->addChallenge("use_skill_hiyoko");
            p->kanemochiKnockOutCount = 0;
            pop.closePop();
            break;
        }
        default: break;
    }
}

void MainScene::routeKanemochiKekka(BasePop& pop, int flag) {
    auto& result = static_cast<KanemochiKekkaPop&>(pop);
    Pro* p = pro();
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE:
            playSE(main(), "SE_button_ok");
            result.closePop();
            // This route adds no money itself; it only shows the amount held in takaraMoney. The
            // knock-out count is cleared afterwards, so the next fever starts from zero.
            openZissekiHoushuPop({RewardNotice::Coin, p->takaraMoney, true});
            showInterNow("fever");
            p->kanemochiKnockOutCount = 0;
            if (fieldMC) fieldMC->areaRenzokuCount = 0;
            break;
        // Sharing leaves the result popup open, so the player can still close it or take the
        // video.
        case KanemochiKekkaPop::BTN_FLG_SHARE:
            playSE(main(), "SE_button_ok");
            openSharePop(SharePop::SHARE_TAG_KANEMOCHI, false);
            break;
        case KanemochiKekkaPop::BTN_FLG_REWARD: {
            playSE(main(), "SE_button_ok");
            result.setVideoTaps(false);
            if (fieldMC) fieldMC->areaRenzokuCount = 0;
            const BasePop* asked = &pop;
            playVideo("KanemochiKekkaPop", [asked](MainScene& s, const std::string& r) {
                auto open = stillOpen<KanemochiKekkaPop>(s, PopField::kanemochiKekkaPop, asked);
                Pro* pr = s.pro();
                if (r == VideoAdResult::finished) {
                    if (!open) return;
                    playSE(s.main(), "SE_button_ok");
                    open->closePop();
                    // Only the two extra shares are added, and this has to come before the
                    // tripling. With takaraMoney at 100, 200 is added and the notice shows 300; in
                    // the reverse order 600 would be added.
                    pr->addMoney(2 * pr->takaraMoney);
                    pr->kanemochiKnockOutCount = 0;
                    pr->takaraMoney *= 3;
                    s.openZissekiHoushuPop({RewardNotice::Coin, pr->takaraMoney, true});
                    return;
                }
                if (failed(r)) s.openNoAdPop();
                if (open) open->setVideoTaps(true);
            });
            break;
        }
        default: break;
    }
}

// Closing pays the plain idle reward; a finished video pays the popup's rewardMoney in its place.
void MainScene::routeHouchiBonus(BasePop& pop, int flag) {
    auto& bonus = static_cast<HouchiBonusPop&>(pop);
    Pro* p = pro();
    if (flag == BasePop::BTN_FLG_CLOSE) {
        playSE(main(), "SE_button");
        bonus.closePop();
        p->setChudanOK_money(1);
        p->addMoney(p->houchiMoney);
        p->addRankUpItem(bonus.houchiDaiya);
        return;
    }
    if (flag != HouchiBonusPop::BTN_FLG_WATCH) return;
    bonus.setVideoTaps(false);
    const BasePop* asked = &pop;
    playVideo("houchiBonusPop", [asked](MainScene& s, const std::string& r) {
        auto open = stillOpen<HouchiBonusPop>(s, PopField::houchiBonusPop, asked);
        // The buttons come back for every outcome, before the result is examined, so a canceled or
        // failed video can be tried again.
        if (open) open->setVideoTaps(true);
        if (failed(r)) s.openNoAdPop();
        if (r != VideoAdResult::finished || !open) return;
        Pro* pr = s.pro();
        // houchiMoney is overwritten before it is paid, so the stored amount, the money added and
        // the figure given to the follow-up popup agree.
        pr->houchiMoney = open->rewardMoney;
        open->closePop();
        pr->setChudanOK_money(1);
        pr->addMoney(pr->houchiMoney);
        s.openHouchiBaiPop(open->rewardMoney);
    });
}

}  // namespace mofu
