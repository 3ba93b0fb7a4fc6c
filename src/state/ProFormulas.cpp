/*
 * Turns the rows of dataTables, the saved levels, ranks and badges, and the running skill flags
 * into attack, HP, prices, enemy strength and rewards. The usual path is a table base, one
 * multiplication per level or area, then flag-dependent factors or fixed tutorial values, and for
 * prices and enemy figures a cut at MONEY_MAX. When ed is 1, the stage formulas switch to end-game
 * values driven by edLoopCount. Game progress is only read here; the one thing written is the
 * price cache of getNiwatoriCost. dataTables must be set before any formula that reads it.
 */
#include <algorithm>
#include "state/Pro.h"
#include "state/Int32.h"

namespace mofu {

namespace {

// Slot `i` of a state array, 0 when the array has no such slot.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0; }

// v times `factor`, `steps` times, one multiplication per step; stops early once past the money ceiling
// when the factor only makes it bigger, since the result is cut there anyway.
double repeat(double v, double factor, long long steps) {
    // Zero or negative steps leave v unchanged, so a level 0 chicken costs the same as a level 1
    // one. An early stop returns a value still above MONEY_MAX, which is why callers with large
    // results pass it through capMoney.
    for (long long i = 0; i < steps; ++i) {
        v *= factor;
        if (factor >= 1 && v > Pro::MONEY_MAX) break;
    }
    return v;
}

double capMoney(double v) { return v > Pro::MONEY_MAX ? Pro::MONEY_MAX : v; }

// A chicken's base value grown by its level (one growth step a level, doubled every tenth level) and
// by its rank (x2, then x2.5 a rank).
double grown(double v, double growth, int level, int rank) {
    // Level 20 at rank 3 gives v × growth^19 × 4 × 12.5. Level 0 or 1 adds no growth, but the
    // starting rank factor of 2 still applies.
    double levelFactor = 1;
    for (int i = 2; i <= level; ++i) {
        v *= growth;
        if (i % 10 == 0) levelFactor *= 2;
    }
    double rankFactor = 2;
    for (int r = 2; r <= rank; ++r) rankFactor *= 2.5;
    return v * levelFactor * rankFactor;
}

}  // namespace

double Pro::waveFactor(int town, int area) { return dataTables->getMobDataBairituToFieldArea(town, area); }

double Pro::getNiwatoriAttack(int no, bool hideFlg) {
    auto& t = *dataTables;
    double v = grown(t.getNiwatoriDataAttack(no), t.getNiwatoriDataGrowth(no), at(getNiwatoriLevels, no),
                     std::max(at(getNiwatoriRanks, no), 1));
    // Badge percentages compound: two owned badges of 50 give 1.5 × 1.5 = 2.25, not 2.
    for (int b = 1; b <= BADGE_MAX_2; ++b)
        if (at(getBadgeStats2, b) == 1) v = v * (t.getBadgeData2CostUp(b) + 100) / 100;
    if (at(skillIntervalStat, SKILL_BIG) == 1 && !kanemochiFlg)
        v *= (at(skillIntervalStat, SKILL_TAMAGO) == 1 || at(skillIntervalStat, SKILL_ENADORI) == 1) ? 1.5 : 2;
    return v;
}

double Pro::getAllAttack() {
    double sum = 0;
    for (int k = 1; k <= NIWATORI_GET_MAX; ++k)
        if (at(getNiwatoriStats, k) == 2) sum += getNiwatoriAttack(k);
    return sum;
}

double Pro::getAllAttackAverage(bool hideFlg) {
    double sum = 0;
    int count = 0;
    for (int k = 1; k <= NIWATORI_GET_MAX; ++k)
        if (at(getNiwatoriStats, k) == 2) {
            sum += getNiwatoriAttack(k);
            ++count;
        }
    // With no chicken at status 2 this avoids dividing by zero and returns chicken 1's bare table
    // attack, without growth or the × 10.
    if (count == 0) return dataTables->getNiwatoriDataAttack(1);
    return hideFlg ? sum / count : sum / count * 10;
}

double Pro::getNiwatoriHp(int no) {
    auto& t = *dataTables;
    return grown(t.getNiwatoriDataHP(no), t.getNiwatoriDataGrowth(no), at(getNiwatoriLevels, no),
                 std::max(at(getNiwatoriRanks, no), 1));
}

double Pro::getNiwatoriCost(int no) {
    auto& t = *dataTables;
    const int level = at(getNiwatoriLevels, no);
    auto work = [&] { return capMoney(repeat(t.getNiwatoriDataCost(no), t.getNiwatoriDataCostUp(no), level - 1)); };
    // A number outside the cache has no slot to use. Until the chicken table is flagged as parsed
    // nothing is stored, since a later parse into the same Tables object would not change the
    // pointer that the cache is checked against.
    if (no < 0 || no > NIWATORI_GET_MAX || !t.parsedFlg(Tables::NIWATORI)) return work();
    // A replaced Tables object drops every stored price. Fresh entries hold level -1, which
    // differs from levels 0 and up, so the first request for each works its price out.
    if (niwatoriCostTables_ != dataTables) {
        niwatoriCostTables_ = dataTables;
        niwatoriCosts_.assign(NIWATORI_GET_MAX + 1, {});
    }
    auto& known = niwatoriCosts_[static_cast<std::size_t>(no)];
    // Comparing levels makes a level change refresh the price by itself; code that raises a level
    // need not clear anything here.
    if (known.level != level) known = {level, work()};
    return known.cost;
}

double Pro::getBadgeCost(int no) {
    auto& t = *dataTables;
    double v = t.getBadgeDataCost(no);
    const double up = t.getBadgeDataCostUp(no);
    // Level 3 costs the base × up², and levels 0 and 1 cost the base. Unlike chicken prices, the
    // result is not capped.
    for (int i = 1; i < at(getBadgeLevels, no); ++i) v *= up;
    return v;
}

// The heal lands on the frame after the counter passes fps × 1.75 (town 1) or fps × 2.75 s.
int Pro::recoveryPeriodFrames(int fieldKey, int fps) { return static_cast<int>(fps * (fieldKey == 1 ? 1.75 : 2.75)) + 1; }

double Pro::recoveryShare(int bossFlg) { return bossFlg == 2 ? 0.4 : bossFlg == 1 ? 0.3 : 0.25; }

double Pro::getEnemyStatus(int fieldKey, int areaKey) {
    auto& t = *dataTables;
    double v;
    if (ed == 1) {
        // Both arguments are ignored in the end game: strength is that of area 79 in the last town
        // (78 steps), then 3% more for each loop after the first, so loop 3 gives × 1.03².
        v = repeat(t.getMapDataEnemyStatus(FIELD_MAX), t.getMapDataEnemyStatusUp(FIELD_MAX), 78);
        v *= waveFactor(FIELD_MAX, 79);
        v = repeat(v, 1.03, static_cast<long long>(edLoopCount) - 1);
    } else {
        v = repeat(t.getMapDataEnemyStatus(fieldKey), t.getMapDataEnemyStatusUp(fieldKey), areaKey - 1);
        // Replaces the base before the wave factor is applied, so early tutorial enemies have 50 ×
        // that factor.
        if (tutoStat < 5 && (areaKey == 1 || areaKey == 2)) v = 50;
        v *= waveFactor(fieldKey, areaKey);
    }
    return capMoney(v);
}

double Pro::getBuildStatus(int fieldKey, int areaKey) {
    auto& t = *dataTables;
    double v;
    if (ed == 1) {
        v = repeat(t.getMapDataBuildStatus(FIELD_MAX), 1.00001, static_cast<long long>(edLoopCount) - 1);
    } else {
        v = repeat(t.getMapDataBuildStatus(fieldKey), t.getMapDataBuildStatusUp(fieldKey), areaKey - 1);
    }
    // Set after both branches, so the tutorial value of 60 also overrides the end-game one.
    if (tutoStat < 5 && (areaKey == 1 || areaKey == 2)) v = 60;
    return capMoney(v);
}

double Pro::getEnemyMoneyStatus(int fieldKey, int areaKey, bool upFlg) {
    auto& t = *dataTables;
    double m;
    if (ed == 1) {
        m = repeat(t.getMapDataMoneyStatus(FIELD_MAX), t.getMapDataMoneyStatusUp(FIELD_MAX), 79);
        m = repeat(m, 1.08, static_cast<long long>(edLoopCount) - 1);
    } else {
        m = repeat(t.getMapDataMoneyStatus(fieldKey), t.getMapDataMoneyStatusUp(fieldKey), areaKey - 1);
    }
    if (at(skillIntervalStat, SKILL_MONEY) == 1 && !upFlg) m *= 2;
    // Comes after the doubling by SKILL_MONEY, so the tutorial amounts stay exactly 200 and 150
    // even while that skill runs.
    if (tutoStat < 5) {
        if (areaKey == 3) m = 200;
        if (areaKey == 1) m = 150;
    }
    return capMoney(m);
}

int Pro::getEnemyRankUpItemValue(bool isCheckBonus) {
    // The clamp keeps the shift within a positive int. Town 3 gives 8, or 40 in area 10 when the
    // bonus is asked for.
    const int power = std::clamp(ed == 1 ? FIELD_MAX : selectFieldKey, 0, 30);
    int v = 1 << power;
    if (isCheckBonus && selectAreaKey % 10 == 0) v *= 5;
    return v;
}

int Pro::missionRewardNum(const std::string& typeCode, int missonNo) {
    const int reward = dataTables->getMissionDataReward(missonNo);
    // Daily rewards are 0 in town 1. In town 3 a table reward of 5 pays 5 × 8 = 40; the product is
    // taken as a double so it cannot overflow an int before toInt32.
    if (typeCode == "daily") return selectFieldKey > 1 ? toInt32(static_cast<double>(reward) * getEnemyRankUpItemValue(false)) : 0;
    if (typeCode == "achievement") return reward;
    return 0;
}

int Pro::getBadgeAllStatus() {
    int s = 0;
    // The badge multipliers are added here, while getNiwatoriAttack multiplies them, so this sum
    // is not the attack factor. Without badges it is 0, not 1.
    for (int b = 1; b <= BADGE_MAX_2; ++b)
        if (at(getBadgeStats2, b) == 1) s = toInt32(s + (dataTables->getBadgeData2CostUp(b) + 100) / 100);
    return s;
}

double Pro::getNiwatoriCoolTime(int no) {
    const double v = dataTables->getNiwatoriDataCoolTime(no);
    return v < 1 ? 1 : v;
}

double Pro::getNiwatoriSpeed(int no) {
    double v = dataTables->getNiwatoriDataSpeed(no);
    if (at(getNiwatoriStats, no) < 2) return v;
    // The two boosts never stack, because this one needs kanemochiFlg off. Chicken 1 gets only the
    // 1.5.
    if (at(skillIntervalStat, SKILL_TAMAGO) == 1 && !kanemochiFlg && no != 1) v *= 1.2;
    if (kanemochiFlg) v *= 1.5;
    return v;
}

double Pro::TAKARA_BAIRITU() const {
    const int town = selectFieldKey, area = selectAreaKey;
    if (ed == 1) return 60;
    if (town == 1 && area <= 20) return 60;
    // From town 2 on, areas 15–19, 35–39, 55–59 and 75–79 pay more, highest at the start of each
    // run: area 15 gives 60 × 1.28^5 + 5, about 211, and area 19 gives 81.8. Area 20 falls back to
    // 65.
    if (town >= 2)
        for (int i = 1; i <= 4; ++i)
            if (20 * i - 5 <= area && area < 20 * i) return repeat(60, 1.28, 20 * i - area) + 5;
    return 65;
}

}  // namespace mofu
