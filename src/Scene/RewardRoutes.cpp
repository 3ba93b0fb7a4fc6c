/*
 * Pays out the game's rewards and runs the popups around them. An opener puts a popup into its
 * field, the popup later raises a flag, and the matching route method closes it, pays through Pro
 * or starts a video. Video results arrive later, so the callbacks look the popup up again by its
 * field instead of trusting what was open at the tap. Most payments end in openZissekiHoushuPop,
 * which shows one notice at a time and queues the rest in rewardNotices_. Chests and the rich man
 * live in slots of the scene: placePickups fills them and pickupStep turns their taps into popups.
 */
#include "Scene/RewardRoutes.h"

#include <algorithm>
#include <string>

#include "Pop/navigation/BossWinPop.h"
#include "Pop/navigation/SharePop.h"
#include "Pop/rewards/GachaPops.h"
#include "Pop/rewards/HojuPop.h"
#include "Pop/rewards/HouchiBonusPop.h"
#include "Pop/rewards/KanemochiPops.h"
#include "Pop/rewards/NoAdPop.h"
#include "Pop/rewards/RewardRules.h"
#include "Pop/rewards/TakaraPops.h"
#include "Pop/rewards/ZissekiPop.h"
#include "Scene/NavigationRoutes.h"
#include "ads/VideoAdResult.h"
#include "field/CutinMC.h"
#include "field/FeverBannerMC.h"
#include "field/BattleField.h"
#include "field/SkillButtonMC.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/Random.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"

namespace mofu {
namespace {

// Anything but "finished" or "canceled" counts as a failed video.
bool failed(const std::string& result) { return videoOutcome(result) == VideoOutcome::Failed; }

// The popup of a field while it is still the one that asked, and not closing.
template <class T>
std::shared_ptr<T> stillOpen(const MainScene& scene, PopField field, const BasePop* asked) {
    // The asked pointer serves for comparison only and is not dereferenced, so it may outlive its
    // popup. A newer popup in the same field fails the comparison and gives null, as does one that
    // is closing or whose stat is not above 0.
    auto pop = scene.popupAs<T>(field);
    return pop && pop.get() == asked && !pop->closing() && pop->stat > 0 ? pop : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Reward notices

void RewardRoutes::openZissekiHoushuPop(const RewardNotice& notice) {
    // The notice joins the back of the queue before the open check, so order is kept. With A on
    // screen and B and C arriving, both stay queued; teardownZissekiHoushu then shows B, and C
    // after B is gone.
    rewardNotices_.push_back(notice);
    if (isOpen(PopField::zissekeHoushuPop)) return;
    const RewardNotice next = rewardNotices_.front();
    rewardNotices_.pop_front();
    openPop<ZissekiHoushuPop>(PopField::zissekeHoushuPop, next);
}

void RewardRoutes::teardownZissekiHoushu(BasePop&) {
    // Each teardown opens at most one notice, and that notice's own teardown carries the chain on
    // until the queue is empty.
    if (rewardNotices_.empty()) return;
    const RewardNotice next = rewardNotices_.front();
    rewardNotices_.pop_front();
    openPop<ZissekiHoushuPop>(PopField::zissekeHoushuPop, next);
}

bool RewardRoutes::receiveMission(int missionNo, int chain) {
    Pro* p = pro();
    // The claim decides whether anything is received. A refused claim returns false before a
    // notice is made, so the caller counts no challenge for it either.
    const Pro::MissionClaim claim = p->claimMission(missionNo, chain);
    if (!claim.ok) {
        Log::logWarning(MainScene::CLASS_NAME, "受け取れないミッションです: " + std::to_string(missionNo));
        return false;
    }
    RewardNotice notice;
    notice.amount = claim.amount;
    // Only "coin" and "subcoin" are told apart; any other kind string is shown as an item.
    notice.kind = claim.kind == "coin" ? RewardNotice::Coin : claim.kind == "subcoin" ? RewardNotice::Diamond : RewardNotice::Item;
    openZissekiHoushuPop(notice);
    return true;
}

// The missions popup leaves what was claimed in it; each claim is paid here and told by its notice.
void RewardRoutes::routeZisseki(BasePop& pop, int flag) {
    if (auto* missions = dynamic_cast<ZissekiPop*>(&pop)) {
        // Claims are handled before routeClose and whatever the flag is. A claim with chain 0
        // counts towards "complete", any other chain towards "mokuhyou_complete", and only if
        // receiveMission succeeded.
        for (const auto& c : missions->claims)
            if (receiveMission(c.missionNo, c.chain)) pro()->addChallenge(c.chain == 0 ? "complete" : "mokuhyou_complete");
        if (missions->bonusClaimed) receiveMokuhyouTotalBonus();
    }
    scene().routeClose(pop, flag);
}

bool RewardRoutes::receiveMokuhyouTotalBonus() {
    // The notice depends on the claim succeeding, so a refused bonus shows nothing.
    if (!pro()->claimMokuhyouTotalBonus()) return false;
    openZissekiHoushuPop({RewardNotice::Diamond, static_cast<double>(Pro::MOKUHYOU_TOTAL_REWARD), false});
    return true;
}

void RewardRoutes::openZissekiPop() { openPop<ZissekiPop>(PopField::zissekiPop); }
void RewardRoutes::openNoAdPop() { openPop<NoAdPop>(PopField::noAdPop); }

// ---------------------------------------------------------------------------------------------------
// Pickups

void RewardRoutes::placeTakara(std::shared_ptr<TakaraMC>& slot, const TakaraKind& kind, bool firstPlace) {
    Pro* p = pro();
    // An occupied slot is left alone, so there is at most one chest of a kind on the field.
    if (slot) return;
    // This is a reference into the game state, so setting it to 1 below is remembered after the
    // chest object is gone.
    int& first = kind.firstFlg(*p);
    // A first entry needs all three: an interval of exactly 0, a flag still at 0 and the right
    // place. Once the flag is 1, an empty slot is refilled whatever the interval and place,
    // starting from the other frame. For example, flag 1 with interval 30 still places the chest,
    // while flag 0 with interval 30 does not.
    const bool entry = kind.interval(*p) == 0 && first == 0 && firstPlace;
    if (!entry && first != 1) return;
    slot = std::make_shared<TakaraMC>(contextPtr(), kind);
    insertBelow(SceneLayer::takara_dummy, slot);
    slot->setPosition(kind.x, kind.y + Device::display().adjustBottom());
    slot->gotoAndPlay(entry ? TakaraMC::ENTRY_FRAME : TakaraMC::PLACED_AGAIN_FRAME);
    first = 1;
}

void RewardRoutes::placePickups() {
    MainScene& s = scene();
    Pro* p = pro();
    // Each countdown is stepped before its own placement check, so the check works with this
    // call's value.
    p->addTakaraInterval(-1);
    placeTakara(s.takara, TakaraKind::money(), p->selectAreaKey == 20 && p->bossShutugenFlg);
    p->addSubTakaraInterval(-1);
    placeTakara(s.subTakara, TakaraKind::diamond(), p->selectFieldKey == 2 && p->selectAreaKey == 10);
    p->addKanemochiInterval(-1);
    // The tutorial state passes 2 only when the roulette routes set it to 3, so the rich man stays
    // away until the roulette tutorial is done.
    if (p->kanemochiInterval <= 0 && !s.kanemochi && p->gachaTutoStat > 2) {
        s.kanemochi = std::make_shared<KanemochiMC>(contextPtr());
        insertBelow(SceneLayer::takara_dummy, s.kanemochi);
        s.kanemochi->setPosition(KanemochiMC::START_X, KanemochiMC::START_Y + Device::display().adjustBottom());
        s.kanemochi->gotoAndPlay(2);
    }
}

void RewardRoutes::pickupStep() {
    MainScene& s = scene();
    // Each chest slot is paired with the opener of its confirmation. The pairs hold pointers to
    // the slots, which may be empty, hence the check in the loop.
    const std::pair<std::shared_ptr<TakaraMC>*, void (RewardRoutes::*)()> chests[] = {
        {&s.takara, &RewardRoutes::openTakaraKakuninPop}, {&s.subTakara, &RewardRoutes::openSubTakaraKakuninPop}};
    for (const auto& [chest, open] : chests) {
        if (!*chest) continue;
        (*chest)->play_loop();
        // The flag is cleared after this line even when the tutorial blocks the opener, so a tap
        // made during a stop is dropped rather than answered later.
        if ((*chest)->buttonFlg == TakaraMC::BUTTON_FLG_TAKARA && !tutorialStop()) (this->*open)();
        (*chest)->buttonFlg = 0;
    }
    if (s.kanemochi) {
        s.kanemochi->play_loop();
        if (s.kanemochi->buttonFlg == KanemochiMC::BUTTON_FLG_KANEMOCHI && !tutorialStop()) openKanemochiPop();
        s.kanemochi->buttonFlg = 0;
    }
}

void RewardRoutes::openKanemochiPop() { openPop<KanemochiPop>(PopField::kanemochiPop); }
void RewardRoutes::openKanemochiKekkaPop() { openPop<KanemochiKekkaPop>(PopField::kanemochiKekkaPop); }

void RewardRoutes::openTakaraKakuninPop() {
    // Checked here because the popup is built before openBuilt is called; a repeated tap returns
    // without building a second one.
    if (isOpen(PopField::takaraKakuninPop)) return;
    openBuilt(PopField::takaraKakuninPop, std::make_shared<TakaraKakuninPop>(contextPtr(), TakaraKind::money()));
}

void RewardRoutes::openSubTakaraKakuninPop() {
    if (isOpen(PopField::subTakaraKakuninPop)) return;
    openBuilt(PopField::subTakaraKakuninPop,
              std::make_shared<TakaraKakuninPop>(contextPtr(), TakaraKind::diamond()));
}

void RewardRoutes::grantTakara(TakaraKakuninPop& pop) {
    Pro* p = pro();
    // The kind is still used after closePop, so the popup object has to live until this method
    // returns. The video callback ensures that by holding it in a shared pointer.
    const TakaraKind& kind = pop.kind;
    const double amount = pop.takaraMoney;
    kind.restart(*p);
    // Amount and type are in the game state before the kind pays. The type goes back to 0 at the
    // end, while the amount stays.
    p->takaraMoney = amount;
    p->takaraType = kind.type;
    pop.closePop();
    kind.pay(*p, amount);
    p->addChallenge(kind.challenge);
    // Type 1 is the money chest and gives a coin notice with the last field true; the other kind
    // gives a diamond notice with it false.
    openZissekiHoushuPop({kind.type == 1 ? RewardNotice::Coin : RewardNotice::Diamond, amount, kind.type == 1});
    p->takaraType = 0;
}

void RewardRoutes::routeTakaraKakunin(BasePop& pop, int flag) {
    auto& confirm = static_cast<TakaraKakuninPop&>(pop);
    Pro* p = pro();
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE: confirm.closePop(); break;
        // The flag is tested before the grant and set after it, so a second free tap on the same
        // chest kind falls out at the test. Money and diamond chests keep separate flags.
        case TakaraKakuninPop::BTN_FLG_FREE:
            // Free exactly once per chest kind.
            if (confirm.kind.firstFreeFlg(*p) != 0) break;
            grantTakara(confirm);
            confirm.kind.firstFreeFlg(*p) = 1;
            break;
        case TakaraKakuninPop::BTN_FLG_REWARD: {
            ctx().playSE("SE_button_ok");
            // Taps stay off while the video runs, so the button cannot start a second one. A
            // canceled or failed result turns them on again if the popup is still open.
            confirm.setVideoTaps(false);
            const PopField field = confirm.kind.type == 1 ? PopField::takaraKakuninPop : PopField::subTakaraKakuninPop;
            // Captured as an identity for stillOpen, so a result cannot act on a different
            // confirmation opened in the same field meanwhile.
            const BasePop* asked = &pop;
            playVideo(confirm.kind.placement, [field, asked](MainScene& s, const std::string& result) {
                auto open = stillOpen<TakaraKakuninPop>(s, field, asked);
                // The amount is kept in the popup, so a finished video pays only while that popup
                // is still open.
                if (result == VideoAdResult::finished) {
                    if (open) s.rewards().grantTakara(*open);
                    return;
                }
                if (failed(result)) s.rewards().openNoAdPop();
                if (open) open->setVideoTaps(true);
            });
            break;
        }
        default: break;
    }
}

void RewardRoutes::routeKanemochi(BasePop& pop, int flag) {
    MainScene& s = scene();
    Pro* p = pro();
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE: pop.closePop(); break;
        case KanemochiPop::BTN_FLG_HELP: s.navigation().openSetteiHelpPop(3, true, true); break;
        case KanemochiPop::BTN_FLG_REWARD: {
            // The rich man leaves the scene and his slot is emptied. The empty slot is one of the
            // conditions under which placePickups may bring the next one.
            if (s.kanemochi) {
                s.kanemochi->_delete();
                s.removeChild(s.kanemochi);
                s.kanemochi.reset();
            }
            s.slowAtackCnt = 0;
            p->addKanemochiInterval(rewardrules::feverInterval(p->ed == 1, p->selectFieldKey), true);
            ctx().playSE("SE_button_ok");
            // While this flag is set, stepHouchiBonus holds the idle bonus back.
            p->kanemochiFlg = true;
            ctx().playBGM("BGM_fever");
            if (auto c = s.curtain()) {
                c->setVisible(true);
                c->closeCurtain();
            }
            p->addChallenge("use_skill_hiyoko");
            // The count starts from 0 for this fever; both ways out of the result popup reset it
            // again.
            p->kanemochiKnockOutCount = 0;
            pop.closePop();
            break;
        }
        default: break;
    }
}

void RewardRoutes::routeKanemochiKekka(BasePop& pop, int flag) {
    auto& result = static_cast<KanemochiKekkaPop&>(pop);
    Pro* p = pro();
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE:
            ctx().playSE("SE_button_ok");
            result.closePop();
            // Closing adds no money in this branch; it only tells the amount held in takaraMoney.
            openZissekiHoushuPop({RewardNotice::Coin, p->takaraMoney, true});
            scene().showInterNow("fever");
            p->kanemochiKnockOutCount = 0;
            if (scene().fieldMC) scene().fieldMC->areaRenzokuCount = 0;
            break;
        case KanemochiKekkaPop::BTN_FLG_SHARE:
            ctx().playSE("SE_button_ok");
            scene().navigation().openSharePop(SharePop::SHARE_TAG_KANEMOCHI, false);
            break;
        case KanemochiKekkaPop::BTN_FLG_REWARD: {
            ctx().playSE("SE_button_ok");
            result.setVideoTaps(false);
            // This streak is reset at the tap, before the result is known, so a canceled video
            // leaves it at 0 too.
            if (scene().fieldMC) scene().fieldMC->areaRenzokuCount = 0;
            const BasePop* asked = &pop;
            playVideo("KanemochiKekkaPop", [asked](MainScene& s, const std::string& r) {
                auto open = stillOpen<KanemochiKekkaPop>(s, PopField::kanemochiKekkaPop, asked);
                RewardRoutes& rewards = s.rewards();
                Pro* pr = rewards.pro();
                if (r == VideoAdResult::finished) {
                    if (!open) return;
                    rewards.ctx().playSE("SE_button_ok");
                    open->closePop();
                    // The addition comes before the tripling. With takaraMoney at 100 this adds
                    // 200 and the notice then shows 300; in the other order 600 would be added.
                    pr->addMoney(2 * pr->takaraMoney);
                    pr->kanemochiKnockOutCount = 0;
                    pr->takaraMoney *= 3;
                    rewards.openZissekiHoushuPop({RewardNotice::Coin, pr->takaraMoney, true});
                    return;
                }
                if (failed(r)) rewards.openNoAdPop();
                if (open) open->setVideoTaps(true);
            });
            break;
        }
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------------
// The boss win and the idle bonus

void RewardRoutes::openBossWinPop(int gazouNo, int buildGazouNo) {
    openPop<BossWinPop>(PopField::bossWinPop, gazouNo, buildGazouNo);
}

void RewardRoutes::routeBossWin(BasePop& pop, int flag) {
    // Any other flag is ignored and leaves the popup open.
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    scene().showInterNow("bossWin");
    if (scene().pop_effect_1) scene().pop_effect_1->setVisible(false);
}

void RewardRoutes::openHouchiBonusPop() { openPop<HouchiBonusPop>(PopField::houchiBonusPop); }
void RewardRoutes::openHouchiBaiPop(double reward) { openPop<HouchiBaiPop>(PopField::houchiBaiPop, reward); }

void RewardRoutes::stepHouchiBonus() {
    Pro* p = pro();
    // These checks only postpone the bonus: houchiPopOpenFlg keeps its value, so a later step
    // tries again once the tutorial state is at least 5 and no popup of the HOLDS_IDLE list is
    // open.
    if (p->tutoStat < 5 || p->houchiPopOpenFlg <= 0 || anyOpen(HOLDS_IDLE)) return;
    if (p->fieldScrollForcedFlg || hud::visibleOf(scene().cutin) || p->kanemochiFlg) return;
    openHouchiBonusPop();
    // Cleared so that the following steps do not open the popup again.
    p->houchiPopOpenFlg = 0;
}

void RewardRoutes::routeHouchiBonus(BasePop& pop, int flag) {
    auto& bonus = static_cast<HouchiBonusPop&>(pop);
    Pro* p = pro();
    if (flag == BasePop::BTN_FLG_CLOSE) {
        ctx().playSE("SE_button");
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
        RewardRoutes& rewards = s.rewards();
        // Taps return for every result, before the outcome is examined, so a canceled or failed
        // video leaves the offer usable.
        if (open) open->setVideoTaps(true);
        if (failed(r)) rewards.openNoAdPop();
        if (r != VideoAdResult::finished || !open) return;
        Pro* pr = rewards.pro();
        // The video's amount replaces houchiMoney first, so the state and the payment below agree.
        pr->houchiMoney = open->rewardMoney;
        open->closePop();
        pr->setChudanOK_money(1);
        pr->addMoney(pr->houchiMoney);
        // The popup is already closing, but the shared pointer keeps it alive, so its amount can
        // still be read.
        rewards.openHouchiBaiPop(open->rewardMoney);
    });
}

// ---------------------------------------------------------------------------------------------------
// The chick-stock refill

void RewardRoutes::openHojuPop() { openPop<HojuPop>(PopField::hojuPop); }

void RewardRoutes::routeHoju(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
    } else if (flag == HojuPop::BTN_FLG_AD) {
        ctx().playSE("SE_button");
        // The whole popup stops taking taps until adCallbackRestock turns them on again.
        McUtil::disableTap(&pop);
        playVideo("restockPop", [](MainScene& s, const std::string& result) { s.rewards().adCallbackRestock(result); });
    }
}

// The refill does not depend on the popup: if it has gone by the time the video finishes, the
// stock is still filled. A canceled video leaves stockRewardViewFlg as it was, whereas a failed or
// finished one clears it.
void RewardRoutes::adCallbackRestock(const std::string& result) {
    MainScene& s = scene();
    Pro* p = pro();
    auto pop = popup(PopField::hojuPop);
    if (pop) McUtil::enableTap(pop.get());
    if (!p || result == VideoAdResult::canceled) return;
    if (result != VideoAdResult::finished) {
        s.stockRewardViewFlg = false;
        openNoAdPop();
        return;
    }
    if (pop) pop->closePop();
    p->addStockKaihukuInterval(0, true);
    // The flag has to be read before the next line clears it, or the extra chicks would be lost.
    const int extra = s.stockRewardViewFlg ? Pro::NIWATOEI_ITEM_SPAWN_MAX : 0;
    s.stockRewardViewFlg = false;
    // The count is assigned, not added to, so refilling a partly used stock gives the same total
    // as refilling an empty one.
    p->niwatoriSpawnCount = Pro::NIWATORI_SPAWN_MAX + extra;
    s.slowAtackCnt = 0;
}

// ---------------------------------------------------------------------------------------------------
// The skill roulette

void RewardRoutes::openGachaPop() { openPop<GachaPop>(PopField::gachaPop); }
void RewardRoutes::openGachaResultPop(int type) { openPop<GachaResultPop>(PopField::gachaResultPop, type); }
void RewardRoutes::openGachaRainbowPop() { openPop<GachaRainbowPop>(PopField::gachaRainbowPop); }

void RewardRoutes::gachaSpin(int skillNo) {
    Pro* p = pro();
    if (!p) return;
    // The turns are used up and the wait restarts for every spin, whether one skill or three are
    // started.
    p->gachaCount = 0;
    p->addGachaInterval(Pro::GACHA_INTERVAL);
    // A free field scroll snaps back.
    if (p->fieldScrollFlg) {
        p->fieldScrollFlg = false;
        p->fieldSpeed = Pro::FIELD_MAX_SCROLL_SPEED;
        p->fieldScrollForcedFlg = true;
    }
    // Skill 2 matches only i = 2, while 0 matches 1, 2 and 3. A missing button is skipped.
    for (int i = 1; i <= 3; ++i)
        if ((skillNo == 0 || skillNo == i) && scene().skillButtonVec[i]) scene().skillButtonVec[i]->setTime(i);
}

void RewardRoutes::routeGacha(BasePop& pop, int flag) {
    Pro* p = pro();
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
    } else if (flag == GachaPop::BTN_FLG_NORMAL) {
        pop.closePop();
        // A normal spin starts a single random skill; 0 is kept for starting all three.
        gachaSpin(Random::range(1, 3));
    } else if (flag == GachaPop::BTN_FLG_RAINBOW && p && p->gachaTutoStat == 1) {
        // The tutorial case is tested before the video case, so with gachaTutoStat at 1 the
        // rainbow spin runs without a video and the state moves straight to 3.
        pop.closePop();
        gachaSpin(0);
        p->gachaTutoStat = 3;
    } else if (flag == GachaPop::BTN_FLG_RAINBOW) {
        ctx().playSE("SE_button_ok");
        McUtil::disableTap(&pop);
        playVideo("gachaRainbowPop",
                  [](MainScene& s, const std::string& result) { s.rewards().adCallbackGachaReward(result); });
    }
}

void RewardRoutes::adCallbackGachaReward(const std::string& result) {
    auto gacha = popup(PopField::gachaPop);
    // Done before the result is examined, so the roulette accepts taps again after a cancel or a
    // failure.
    if (gacha) McUtil::enableTap(gacha.get());
    if (result == VideoAdResult::canceled) return;
    if (result != VideoAdResult::finished) {
        openNoAdPop();
        return;
    }
    if (!gacha) return;
    // A result popup still on screen is removed at once instead of waiting for the driver, so it
    // is gone before the spin starts.
    if (auto draw = popup(PopField::gachaResultPop)) {
        draw->closePop();
        tearDown(PopField::gachaResultPop);
    }
    gacha->closePop();
    gachaSpin(0);
}

void RewardRoutes::routeGachaRainbow(BasePop& pop, int flag) {
    if (flag == GachaRainbowPop::BTN_FLG_NORMAL) {
        pop.closePop();
        // The drawn type is stored in the game state before the result popup is opened with the
        // same type.
        if (Pro* p = pro()) p->gachaType = GachaPrize::NORMAL;
        openGachaResultPop(GachaPrize::NORMAL);
    } else if (flag == GachaRainbowPop::BTN_FLG_RAINBOW) {
        // GachaPop's flag is passed because routeGacha compares against that class's values. The
        // popup passed on is this choice popup, so it is the one closed in the tutorial case.
        routeGacha(pop, GachaPop::BTN_FLG_RAINBOW);
    }
}

void RewardRoutes::routeGachaResult(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    // The choice popup may still lie under the result, so both are closed together.
    if (auto choice = popup(PopField::gachaRainbowPop)) choice->closePop();
    Pro* p = pro();
    // Leaving the result at tutorial state 2 ends the roulette tutorial: the state becomes 3, the
    // chick count is set to its normal maximum and the roulette is closed as well.
    if (p && p->gachaTutoStat == 2) {
        scene().tutoGachaStat = 5;
        p->gachaTutoStat = 3;
        p->niwatoriSpawnCount = Pro::NIWATORI_SPAWN_MAX;
        if (auto gacha = popup(PopField::gachaPop)) gacha->closePop();
    }
}

}  // namespace mofu
