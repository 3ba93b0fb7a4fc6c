/*
 * Applies the purchases, unlocks and level-ups of the game state. A typical method checks the slot
 * number and current status, compares the price with money or rankUpItem, pays, changes the
 * status, counts the mission and calls onFlush(). Refusals return false before anything is paid.
 * Money goes through addMoney() and rank-up items through addRankUpItem(), which hold the upper
 * limits.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "kilnkit/core/Log.h"
#include "state/Int32.h"
#include "state/Pro.h"

namespace mofu {

namespace {

// Slots are numbered from 1; index 0 exists in the vectors but is refused as a slot number.
bool inRange(const std::vector<int>& v, int i) { return i >= 1 && i < static_cast<int>(v.size()); }

}  // namespace

bool Pro::inRankupVec(int level) {
    return std::find(niwatoriRankupLevelVec.begin(), niwatoriRankupLevelVec.end(), level) != niwatoriRankupLevelVec.end();
}

void Pro::addMoney(double delta) {
    // NaN would pass through the clamp and stay in the balance for good, so it is dropped here. An
    // infinite amount simply ends at one of the two limits.
    if (std::isnan(delta)) {
        Log::logWarning("Pro", "addMoney() @ 数値でない金額を無視します");
        return;
    }
    money = std::clamp(money + delta, 0.0, MONEY_MAX);
}

void Pro::addRankUpItem(double delta) {
    if (!std::isfinite(delta)) {
        Log::logWarning("Pro", "addRankUpItem() @ 数値でない個数を無視します");
        return;
    }
    // Only the upper limit is applied, so a caller that spends must first check that the balance
    // covers the price.
    rankUpItem = std::min(toInt32(rankUpItem + delta), RANKUPITEM_MAX);
}

bool Pro::addItem(int itemNo, bool subtract) {
    if (itemNo < 1 || itemNo > ITEM_MAX) return false;  // the prize constants (999) name no slot
    int& count = itemList[static_cast<size_t>(itemNo)];
    if (subtract) {
        if (count <= 0) return false;
        --count;
    } else {
        if (count >= ITEM_COUNT_MAX) return false;
        ++count;
    }
    onFlush("addItem");
    return true;
}

// Pays for an egg and moves its status from 1 (won) to 2 (hatched). It leaves rank and level
// alone; hatchNiwatori() starts those.
bool Pro::addNiwatori(int no) {
    // Only a kind whose egg was won (status 1) can hatch.
    if (!inRange(getNiwatoriStats, no) || getNiwatoriStats[no] != 1) return false;
    const double price = dataTables->getNiwatoriDataPrice(no);
    if (money < price) return false;
    addMoney(-price);
    getNiwatoriStats[no] = 2;
    addChallenge("get_niwatori");
    onFlush("addNiwatori");
    return true;
}

bool Pro::hatchNiwatori(int no, bool free) {
    if (!inRange(getNiwatoriStats, no) || getNiwatoriStats[no] != 1) {
        Log::logWarning("Pro", "hatchNiwatori() @ かえせるタマゴではありません: " + std::to_string(no));
        return false;
    }
    if (free) {
        getNiwatoriStats[no] = 2;
        addChallenge("get_niwatori");
        onFlush("hatchNiwatori");
    } else if (!addNiwatori(no)) {
        Log::logWarning("Pro", "hatchNiwatori() @ お金が足りません: " + std::to_string(no));
        return false;
    }
    // For a kind whose rank and level are still 0, these two calls only set them to 1 and charge
    // nothing.
    addNiwatoriRank(no);
    addNiwatoriLevels(no);
    return true;
}

// The first call on a level of 0 just starts it at 1. After that it sells one level at a time, and
// it refuses at a gate level listed in niwatoriRankupLevelVec, where addNiwatoriRank() has to take
// over.
bool Pro::addNiwatoriLevels(int no) {
    if (!inRange(getNiwatoriLevels, no)) return false;
    int& level = getNiwatoriLevels[no];
    if (level == 0) {
        level = 1;
        return true;
    }
    if (getNiwatoriStats[no] != 2 || inRankupVec(level) || level >= NIWATORI_LEVEL_MAX) return false;
    const double cost = getNiwatoriCost(no);
    if (money < cost) return false;
    addMoney(-cost);
    ++level;
    addChallenge("lvup");
    onFlush("addNiwatoriLevels");
    return true;
}

bool Pro::addNiwatoriRank(int no) {
    if (!inRange(getNiwatoriRanks, no)) return false;
    int& rank = getNiwatoriRanks[no];
    if (rank == 0) {
        rank = 1;
        return true;
    }
    // A rank-up is the way past a gate level, and only that.
    if (getNiwatoriStats[no] != 2 || rank >= NIWATORI_RANK_MAX || !inRankupVec(getNiwatoriLevels[no])) return false;
    const double cost = getNiwatoriCost(no);
    if (money < cost) return false;
    addMoney(-cost);
    ++rank;
    // The level must rise along with the rank, or the kind would stay stuck at the gate. If 10 is
    // a gate level, a rank-up leads straight to 11, and normal level-ups work again. This is why
    // "lvup" is counted as well.
    ++getNiwatoriLevels[no];
    addChallenge("lvup");
    addChallenge("rank_up");
    onFlush("addNiwatoriRank");
    return true;
}

// Picks the lowest kind above eggCount that has cage flag 1 and status 0, marks it as won and
// moves on to the next area. eggCount remembers the last pick, so the search only goes forward.
// Returns 0 when no kind is left.
int Pro::addEgg() {
    auto& t = *dataTables;
    int found = 0;
    for (int i = 1; i <= NIWATORI_GET_MAX; ++i)
        if (t.getNiwatoriDataCageFlg(i) == 1 && getNiwatoriStats[static_cast<size_t>(i)] == 0 && i > eggCount) {
            found = i;
            break;
        }
    if (found != 0) eggCount = found;
    // Field 1 reports every area, other fields only areas 5, 10, 15 and so on, and only while ed
    // is 0. The event has to go out before the increment below to carry the current area number.
    if (ed == 0 && (selectFieldKey == 1 || selectAreaKey % 5 == 0))
        sendEvent("banchi-" + std::to_string(selectFieldKey), selectAreaKey, 3);
    ++selectAreaKey;
    // With no kind left to win there is no egg: nothing is marked and the caller shows no egg popup.
    if (found != 0 && getNiwatoriStats[static_cast<size_t>(found)] < 1) getNiwatoriStats[static_cast<size_t>(found)] = 1;
    onFlush("addEgg");
    return found;
}

void Pro::addBadge(int no) {
    if (!inRange(getBadgeStats, no)) return;
    if (getBadgeStats[no] == 0) getBadgeStats[no] = 1;
    onFlush("addBadge");
}

bool Pro::canBuyBadge2(int no) {
    if (!inRange(getBadgeStats2, no) || getBadgeStats2[no] != 0) return false;
    // These badges are bought in order: number 5 needs number 4 at status 1, and number 1 has no
    // predecessor.
    if (no > 1 && getBadgeStats2[static_cast<size_t>(no - 1)] != 1) return false;
    return rankUpItem >= dataTables->getBadgeData2Price(no);
}

bool Pro::addBadge2(int no) {
    if (!canBuyBadge2(no)) return false;
    addRankUpItem(-dataTables->getBadgeData2Price(no));
    getBadgeStats2[no] = 1;
    onFlush("addBadge2");
    return true;
}

// Raises a level without charging; buyBadgeLevel() does the paying. A level of 0 starts at 1
// before the limits are looked at, so BADGE_MOTHER_MOVE_NO can reach 1 but go no higher.
bool Pro::addBadgeLevels(int no) {
    if (!inRange(getBadgeLevels, no)) return false;
    int& level = getBadgeLevels[no];
    if (level == 0) {
        level = 1;
        return true;
    }
    if (no == BADGE_MOTHER_MOVE_NO || level >= BADGE_SPAWN_LEVEL_LIMIT) return false;
    ++level;
    onFlush("addBadgeLevels");
    return true;
}

bool Pro::buyShopBadge(int no) {
    if (!addBadge2(no)) {
        Log::logWarning("Pro", "buyShopBadge() @ 買えないバッジです: " + std::to_string(no));
        return false;
    }
    // A shop purchase also grants the BADGE_NIWATORI_SPAWN_NO badge and one level on it. Their
    // outcome is not checked, so the purchase stands even when that level is already at its limit.
    addBadge(BADGE_NIWATORI_SPAWN_NO);
    addBadgeLevels(BADGE_NIWATORI_SPAWN_NO);
    return true;
}

void Pro::addSkill(int no) {
    if (!inRange(getSkillStats, no)) return;
    if (getSkillStats[no] == 0) getSkillStats[no] = 1;
    onFlush("addSkill");
}

void Pro::fieldClear(int town) {
    if (!inRange(fieldStatus, town)) return;
    if (fieldStatus[town] == 0) fieldStatus[town] = 1;
    onFlush("fieldClear");
}

void Pro::tutoUpdate(int n) {
    tutoStat = n;
    onFlush("tutoUpdate");
}

bool Pro::niwatoriLvup() {
    const int next = niwatoriLevel + 1;
    // The price comes from the row of the next level, so that row must lie within the table as
    // well as the level limit.
    if (next > MOTHER_DATA_ROW || next > MOTHER_LEVEL_MAX) return false;
    const double price = dataTables->getMotherDataPrice(next);
    if (money < price) return false;
    addMoney(-price);
    niwatoriLevel = next;
    // Each tenth level brings a rank: going from 19 to 20 calls updateRank(), going from 20 to 21
    // does not.
    if (niwatoriLevel % 10 == 0) updateRank();
    onFlush("niwatoriLvup");
    return true;
}

bool Pro::canUnlockLevelBadge(int no) {
    if (!inRange(getBadgeStats, no) || getBadgeStats[no] != 0) return false;
    if (!dataTables->hasCell(Tables::BADGE, no, 4)) return false;
    return rankUpItem >= dataTables->getBadgeDataPrice(no);
}

bool Pro::unlockLevelBadge(int no) {
    if (!canUnlockLevelBadge(no)) return false;
    addRankUpItem(-dataTables->getBadgeDataPrice(no));
    addBadge(no);
    // canBuyBadgeLevel() demands a level of at least 1, so an unlocked badge has to start there.
    if (inRange(getBadgeLevels, no) && getBadgeLevels[no] == 0) getBadgeLevels[no] = 1;
    return true;
}

bool Pro::canBuyBadgeLevel(int no) {
    if (!inRange(getBadgeStats, no) || getBadgeStats[no] != 1 || !inRange(getBadgeLevels, no)) return false;
    const int level = getBadgeLevels[no];
    // These limits match those in addBadgeLevels(), so buyBadgeLevel() cannot pay and then be
    // refused the level.
    if (level < 1 || no == BADGE_MOTHER_MOVE_NO || level >= BADGE_SPAWN_LEVEL_LIMIT) return false;
    return rankUpItem >= getBadgeCost(no);
}

bool Pro::buyBadgeLevel(int no) {
    if (!canBuyBadgeLevel(no)) return false;
    addRankUpItem(-getBadgeCost(no));
    return addBadgeLevels(no);
}

void Pro::updateRank() {
    ++niwatoriRank;
    onFlush("updateRank");
}

bool Pro::changeFacilityStat(int no, int step) {
    bool changed = false;
    if (inRange(facilityStats, no) && dataTables->hasCell(Tables::FACILITY, no, 7)) {
        int& s = facilityStats[no];
        // A facility moves one stage at a time, from STEP_STAGE_MIKAIHO to STEP_STAGE_BUYABLE to
        // STEP_STAGE_KAIHO. Skipping a stage or going back changes nothing, and either valid step
        // costs the facility's price.
        const bool next = (s == STEP_STAGE_MIKAIHO && step == STEP_STAGE_BUYABLE) ||
                          (s == STEP_STAGE_BUYABLE && step == STEP_STAGE_KAIHO);
        const double price = dataTables->getFacilityDataPriceToNo(no);
        if (next && money >= price) {
            s = step;
            addMoney(-price);
            changed = true;
        }
    }
    onFlush("changeFacilityStat");
    return changed;
}

void Pro::breakeBuild(int no) {
    if (!inRange(buildStat, no)) return;
    if (buildStat[no] == 0) buildStat[no] = 1;
    onFlush("breakeBuild");
}

// Stops at FACILITY_LEVEL_MAX and, unlike addFieldLevel(), does not call onFlush().
void Pro::addBuildLevel(int no) {
    if (inRange(facilityLevels, no) && facilityLevels[no] < FACILITY_LEVEL_MAX) ++facilityLevels[no];
}

void Pro::addFieldLevel(int town) {
    if (!inRange(fieldLevels, town)) return;
    if (fieldLevels[town] < FIELD_LEVEL_MAX) ++fieldLevels[town];
    onFlush("addFieldLevel");
}

}  // namespace mofu
