/*
 * Simulates plays on the live Pro state by arithmetic alone. autoPlay repeats doOnePlay, which has
 * the BalanceDebugger count the play, spends what is held, runs two phases of stageProgress steps
 * and then has the row logged and saved. Each step draws chickens through niwatoriCreate and hands
 * a beaten enemy to areaClear, which pays out and moves the game forward. The fight totals are
 * fields that stageProgress and areaClear share and that start from zero in every play. The game
 * is reached through a weak context; without it a play does nothing.
 */
#include "devtools/AutoPlay.h"

#include <algorithm>
#include <vector>

#include "devtools/BalanceDebugger.h"
#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/Str.h"
#include "common/BaseSharedObject.h"
#include "state/Pro.h"

namespace mofu {
namespace {

// Lists here are used from index 1. An index outside the list yields one shared slot, zeroed at
// each such call, so a read gives 0 and a write never reaches the list.
int& at(std::vector<int>& v, int i) {
    static int scratch = 0;
    if (i < 0 || i >= static_cast<int>(v.size())) return scratch = 0;
    return v[static_cast<size_t>(i)];
}

}  // namespace

AutoPlay::AutoPlay(BalanceDebugger& debugger, std::weak_ptr<GameContext> context)
    : debugger_(debugger), context_(std::move(context)) {}

// The pointer is borrowed: the lock ends on return, so it holds only while another owner keeps the
// context and its Pro.
Pro* AutoPlay::pro() const {
    auto c = context_.lock();
    return c ? c->pro.get() : nullptr;
}

// Gives chickens 1 and 2 stat 2, the value niwatoriCreate counts as owned, so that the first fight
// has something to draw. The tutoStat of 999 keeps autoPlay from applying this again to a game
// under way.
void AutoPlay::setTutorialDone(Pro& p) {
    at(p.getNiwatoriStats, 1) = at(p.getNiwatoriStats, 2) = 2;
    at(p.getNiwatoriRanks, 1) = at(p.getNiwatoriRanks, 2) = 1;
    at(p.getNiwatoriLevels, 1) = 5;
    at(p.getNiwatoriLevels, 2) = 1;
    p.selectAreaKey = 3;
    p.money = 48.915495;
    p.tutoStat = 999;
    p.rankUpItem = 4;
    p.mokuhyouMapClearCount = 2;
    p.mokuhyouGetNiwatoriCount = 1;
    p.badgeTutoStat = 1;
}

void AutoPlay::autoPlay(int days) {
    Pro* p = pro();
    if (!p) return;
    if (p->tutoStat < 5) setTutorialDone(*p);
    for (int i = 0; i < days; ++i) {
        // Past the last town every play does nothing, so a huge count ends here.
        if (p->selectFieldKey > LAST_TOWN) break;
        doOnePlay();
    }
}

// Town 1 area 20 gives 200 steps; town 1 area 21 and town 2 area 1 both give 1000.
int AutoPlay::skillPhaseSteps() const {
    Pro* p = pro();
    if (!p) return 0;
    return p->selectFieldKey > 1 || p->selectAreaKey >= 21 ? SKILL_STEPS : SKILL_STEPS_EARLY;
}

void AutoPlay::doOnePlay() {
    Pro* p = pro();
    if (!p || p->selectFieldKey > LAST_TOWN) return;
    niwatoriAttack = niwatoriHP = enemyAttack = enemyHP = 0;
    // Must come before the tests below, which read the totalPlayCount it raises. The first play
    // counted has no idle time before it and skips the catch-up.
    debugger_.preProcess();
    if (debugger_.totalPlayCount != 1) {
        ++debugger_.totalHouchiCount;
        p->balanceTestHouchiBonus();
        p->addTakaraInterval(-Pro::TAKARA_INTERVAL_MAX);
        p->addSubTakaraInterval(-Pro::SUB_TAKARA_INTERVAL_MAX);
        p->addKanemochiInterval(-Pro::KANEMOCHI_INTERVAL_MAX);
        for (int s = 1; s <= Pro::SKILL_MAX; ++s) p->addSkillInterval(-Pro::SKILL_INTERVAL_MAX, s);
    }
    if (debugger_.totalPlayCount % 2 == 1) subtakaraGet(*p);
    else p->addRankUpItem(p->getEnemyRankUpItemValue() * 20.0);
    allCoinGradeUp();
    allBadgeLvup();
    for (int i = 0; i < USE_SKILL_COUNT; ++i) p->addChallenge("use_skill");
    // The step count is fixed before the loop, so reaching area 21 during the phase does not
    // lengthen it.
    for (int i = 0, n = skillPhaseSteps(); i < n; ++i) stageProgress();
    allCoinGradeUp();
    allBadgeLvup();
    for (int step = 0; step < MAIN_STEPS; ++step) {
        stageProgress();
        // The town is tested again because the step just made may have cleared the last one.
        if (step % 2 == 0 && p->selectFieldKey <= LAST_TOWN)
            p->addMoney(p->getEnemyMoneyStatus(p->selectFieldKey, p->selectAreaKey) *
                        p->dataTables->getMapHiyokoHouchiMoneyStatusUp(p->selectFieldKey));
        // Step 300 is also a spending step (they fall on 0, 60, up to 540), so with the chest
        // first its coins are spent at once.
        if (step == CHEST_STEP) takaraGet(*p);
        if (step % SPEND_EVERY == 0) {
            allCoinGradeUp();
            allBadgeLvup();
        }
    }
    debugger_.logging(BalanceDebugger::ROW_AUTO);
    debugger_.save();
}

// Both sides fight as running totals: every step adds a drawn chicken to the group, and the enemy
// hits back only if it survives. Against an enemy of 100, draws of attack 30 and 120 hit points
// leave it 70, then 10, while the group stands at 20, then 40; the third step hits for 90 and
// clears the area. The enemy totals stay 0 until areaClear has loaded an enemy.
void AutoPlay::stageProgress() {
    Pro* p = pro();
    if (!p || p->selectFieldKey > LAST_TOWN) return;
    p->addChallenge("use_skill_hiyoko");
    // A fallen group loses its attack too; otherwise the dead chickens' attack would go on
    // counting.
    if (niwatoriHP <= 0) niwatoriAttack = niwatoriHP = 0;
    if (enemyHP <= 0) enemyAttack = enemyHP = 0;
    niwatoriAttack += niwatoriCreate(1);
    niwatoriHP += niwatoriCreate(2);
    if (niwatoriHP > 0) {
        enemyHP -= niwatoriAttack;
        if (enemyHP > 0) niwatoriHP -= enemyAttack;
    }
    if (enemyHP <= 0) areaClear(*p);
}

void AutoPlay::areaClear(Pro& p) {
    Tables& t = *p.dataTables;
    int town = p.selectFieldKey;
    // The rewards and the egg test use the area just beaten, so they come before the move to the
    // next one.
    p.addMoney(p.getEnemyMoneyStatus(town, p.selectAreaKey) * t.getMapDataMoneyStatusBurden(town));
    p.addRankUpItem(p.getEnemyRankUpItemValue());
    p.niwatoriCageArr = Str::splitAndTrim(t.getMapDataNiwatoriAreas(town), ",");
    const std::string here = std::to_string(p.selectAreaKey);
    if (std::find(p.niwatoriCageArr.begin(), p.niwatoriCageArr.end(), here) != p.niwatoriCageArr.end()) p.addEgg();
    if (p.selectAreaKey >= t.getMapDataAreaNum(town)) {
        ++p.selectFieldKey;
        p.selectAreaKey = 1;
        p.addChallenge("last_boss");
    } else {
        ++p.selectAreaKey;
        // Compared after the area has moved on: a skill is granted on entering its area, not on
        // clearing it.
        for (int s = 1; s <= Pro::SKILL_MAX; ++s)
            if (t.getSkillDataFieldKey(s) == town && t.getSkillDataAreaKey(s) == p.selectAreaKey) p.addSkill(s);
        p.addChallenge("map_clear");
    }
    town = p.selectFieldKey;
    enemyAttack = enemyHP = town <= LAST_TOWN ? p.getEnemyStatus(town, p.selectAreaKey) : 0;
}

// Starts from an even draw among the owned chickens, then lets each later rule override the
// earlier ones, so their order is their priority. The owned list is built in rising number, which
// makes its last entry the "newest". Attack and hit points are drawn by separate calls and may
// come from different chickens.
double AutoPlay::niwatoriCreate(int statusType) {
    Pro* p = pro();
    if (!p) return 0;
    std::vector<int> owned;
    bool eggWaits = false;
    for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i) {
        const int stat = at(p->getNiwatoriStats, i);
        if (stat == 2) owned.push_back(i);
        eggWaits = eggWaits || stat == 1;
    }
    if (owned.empty()) return 0;
    const int count = static_cast<int>(owned.size());
    const int newest = owned.back();
    int pick = owned[static_cast<size_t>(Random::range(1, count) - 1)];
    if (eggWaits && !p->kanemochiFlg) {
        // With a single chicken there are no others to choose from, and the count test keeps the
        // range below from becoming (1, 0).
        if (Random::range(1, 100) <= 10 || count == 1) pick = newest;
        else pick = owned[static_cast<size_t>(Random::range(1, count - 1) - 1)];
    }
    if (at(p->skillIntervalStat, Pro::SKILL_TAMAGO) != 1 && p->selectFieldKey > 1) {
        // The 11th counted draw gets the newest chicken and restarts the count. As a step makes
        // two draws, the forced one falls in turn on attack (draw 11) and hit points (draw 22).
        if (++niwatoriLotteryCount > LOTTERY_EVERY) {
            pick = newest;
            niwatoriLotteryCount = 0;
        }
    }
    if (p->newNiwatoriSpawnFlg && p->newNiwatoriSpawnCount <= Pro::NEW_NIWATORI_SPAWN_COUNT) {
        pick = newest;
        ++p->newNiwatoriSpawnCount;
    } else {
        p->newNiwatoriSpawnFlg = false;
    }
    if (at(p->skillIntervalStat, Pro::SKILL_ENADORI) == 1 && !p->kanemochiFlg) pick = newest;
    return statusType == 1 ? p->getNiwatoriAttack(pick) : p->getNiwatoriHp(pick);
}

// All three spend the same money, so the order is the priority. Rank-ups precede level-ups because
// allLvup passes over a chicken standing at a gate level.
void AutoPlay::allCoinGradeUp() {
    Pro* p = pro();
    if (!p) return;
    allTamagoUnlock(*p);
    allRankUp(*p);
    allLvup(*p);
}

void AutoPlay::allTamagoUnlock(Pro& p) {
    for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i) {
        const double price = p.dataTables->getNiwatoriDataPrice(i);
        if (at(p.getNiwatoriStats, i) != 1 || price == 0 || price > p.money) continue;
        if (!p.addNiwatori(i)) continue;
        p.addNiwatoriRank(i);
        p.addNiwatoriLevels(i);
    }
}

// Goes from the highest number down, so later chickens get the money first. A rank-up also lifts
// the level by one, off the gate, which lets allLvup take the chicken on from there.
void AutoPlay::allRankUp(Pro& p) {
    for (int i = Pro::NIWATORI_GET_MAX; i >= 1; --i) {
        if (at(p.getNiwatoriRanks, i) >= Pro::NIWATORI_RANK_MAX) continue;
        for (const int gate : Pro::niwatoriRankupLevelVec) {
            int& level = at(p.getNiwatoriLevels, i);
            if (level == 0 || level != gate) continue;
            const double cost = p.getNiwatoriCost(i);
            if (p.money < cost) continue;
            p.addMoney(-cost);
            ++at(p.getNiwatoriRanks, i);
            ++level;
            p.addChallenge("lvup");
            p.addChallenge("rank_up");
            p.onFlush("allRankUp");
        }
    }
}

// Each sweep offers every chicken one level, which spreads the money instead of draining it into
// the first. It ends after a sweep that raises none, so addNiwatoriLevels must not keep returning
// true without a change in level or money.
void AutoPlay::allLvup(Pro& p) {
    bool levelled = true;
    while (levelled) {
        levelled = false;
        for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i) {
            const int level = at(p.getNiwatoriLevels, i);
            if (at(p.getNiwatoriStats, i) != 2 || level >= Pro::NIWATORI_LEVEL_MAX) continue;
            if (std::find(Pro::niwatoriRankupLevelVec.begin(), Pro::niwatoriRankupLevelVec.end(), level) !=
                Pro::niwatoriRankupLevelVec.end())
                continue;
            if (p.getNiwatoriCost(i) > p.money) continue;
            // The call stands on the left of the || on purpose: the other way round, one success
            // would skip it for the rest of the sweep.
            levelled = p.addNiwatoriLevels(i) || levelled;
        }
    }
}

void AutoPlay::allBadgeLvup() {
    Pro* p = pro();
    if (!p) return;
    for (int i = 1; i <= Pro::BADGE_MAX_2; ++i)
        if (at(p->getBadgeStats2, i) != 1 && p->dataTables->getBadgeData2Price(i) <= p->rankUpItem) p->addBadge2(i);
}

// Changes the store's data only; the flush comes with the debugger's save() at the end of the
// play.
void AutoPlay::addRewardedView() {
    auto c = context_.lock();
    if (!c || !c->store) return;
    SaveMap& data = c->store->data;
    data.set("System.RVCount", data.get("System.RVCount").toInt() + 1);
}

void AutoPlay::subtakaraGet(Pro& p) {
    p.addSubTakaraInterval(-1);
    if (p.subTakaraInterval > 0) return;
    p.addRankUpItem(p.subTakaraRewardGet());
    p.addChallenge("subcoin_reward");
    p.subTakaraInterval = Pro::SUB_TAKARA_INTERVAL_MAX;
    addRewardedView();
}

// The two chests count down separately: an interval of 1 drops to 0 and opens now, one of 2 waits.
// Each opened chest goes back to its full interval.
void AutoPlay::takaraGet(Pro& p) {
    p.addTakaraInterval(-1);
    p.addKanemochiInterval(-1);
    const double coins = p.getEnemyMoneyStatus(p.selectFieldKey, p.selectAreaKey);
    if (p.takaraInterval <= 0) {
        p.addMoney(coins * p.TAKARA_BAIRITU());
        p.addChallenge("coin_reward");
        p.takaraInterval = Pro::TAKARA_INTERVAL_MAX;
        addRewardedView();
    }
    if (p.kanemochiInterval <= 0) {
        p.addMoney(coins * Pro::FEVER_BAIRITU);
        p.kanemochiInterval = Pro::KANEMOCHI_INTERVAL_MAX;
        addRewardedView();
    }
}

}  // namespace mofu
