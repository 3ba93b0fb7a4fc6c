#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ProFixture.h"

using namespace mofu;

// A player model over the formulas: chickens come from the summon gauge alone (no taps, no skills, no
// chests, no videos, no idle bonus); each chicken lands one hit and falls; coins come from the defeated
// enemy, the idle chick at the current building and the rich-man fever (two taps a second during its
// fifteen seconds); diamonds from beaten areas buy shop badges in order; coins buy whatever raises the
// summoned attack most per coin, eggs first. Every value comes from the game state's own formulas and
// purchases, so the check fails when the data or the formulas stop paying for the next town.
namespace {

constexpr double AREA_OVERHEAD_S = 8;      // walk to the building, capture animation
constexpr double SPECIAL_OVERHEAD_S = 6;   // boss-won and new-egg popups
constexpr double FEVER_TAPS_PER_S = 2;
constexpr double FEVER_S = 25;             // curtain, fifteen seconds, result
constexpr double STUCK_LIMIT_S = 24 * 3600;

const std::array<int, 17> GAUGE = {24, 23, 22, 21, 20, 18, 17, 16, 15, 14, 12, 11, 10, 9, 8, 8, 8};

class Player {
public:
    explicit Player(Pro& p) : p_(p) {
        p_.tutoStat = 999;
        refreshAll();
    }

    // Plays every area of town t; false when an area cannot be beaten within STUCK_LIMIT_S.
    bool playTown(int t, double& seconds) {
        p_.selectFieldKey = t;
        const int areas = p_.dataTables->getMapDataAreaNum(t);
        const double start = clock_;
        for (int a = 1; a <= areas; ++a)
            if (!playArea(t, a, areas)) return false;
        p_.fieldClear(t);
        seconds = clock_ - start;
        return true;
    }

    int badges() const {
        int n = 0;
        for (int b = 1; b <= Pro::BADGE_MAX_2; ++b) n += p_.getBadgeStats2[b];
        return n;
    }
    int topKind() const {
        int top = 1;
        for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k)
            if (p_.getNiwatoriStats[k] == 2) top = k;
        return top;
    }

private:
    bool playArea(int t, int a, int areas) {
        p_.selectAreaKey = a;
        if (t == 1 && a == 30) feverAt_ = clock_;
        if (std::getenv("MOFU_PROGRESSION_TRACE"))
            std::fprintf(stderr, "t%d a%d %.2fh top %d lv %d badges %d money %.3g\n", t, a, clock_ / 3600, topKind(),
                         p_.getNiwatoriLevels[topKind()], badges(), p_.money);  // rich men walk in from here on
        const double enemy = p_.getEnemyStatus(t, a);
        const double coin = p_.getEnemyMoneyStatus(t, a, true);
        const bool last = a == areas, boss = a % p_.getBossSyutugen(t) == 0;
        const double share = last ? 0.4 : boss ? 0.3 : 0.25;
        const double heal = a % 5 == 0 ? share / (t == 1 ? 1.75 : 2.75) * enemy : 0;
        const double idle = coin * p_.dataTables->getMapHiyokoHouchiMoneyStatusUp(t);
        double hp = enemy, waited = 0;
        while (hp > 0) {
            const double net = damagePerSecond(t) - heal;
            const double dt = net > 0 ? std::min(30.0, hp / net) : 30.0;
            hp = (net > 0 && dt >= hp / net) ? 0 : hp - std::max(net, 0.0) * dt;
            clock_ += dt;
            waited += dt;
            p_.addMoney(idle * dt);
            fever(t, a, coin);
            buy(t, idle);
            if (waited > STUCK_LIMIT_S) return false;
        }
        p_.addMoney(coin * p_.dataTables->getMapDataMoneyStatusBurden(t));
        p_.addRankUpItem(p_.getEnemyRankUpItemValue(true));
        while (p_.canBuyBadge2(badges() + 1)) {
            p_.addBadge2(badges() + 1);
            p_.addBadge(Pro::BADGE_NIWATORI_SPAWN_NO);
            p_.addBadgeLevels(Pro::BADGE_NIWATORI_SPAWN_NO);
            refreshAll();
        }
        const auto& cages = p_.dataTables->getMapDataNiwatoriAreas(t);
        bool cage = false;
        for (size_t s = 0, e; s <= cages.size(); s = e + 1) {
            e = cages.find(',', s);
            if (e == std::string::npos) e = cages.size();
            cage = cage || std::atoi(cages.substr(s, e - s).c_str()) == a;
        }
        if (cage) p_.addEgg();
        p_.selectAreaKey = a;
        clock_ += AREA_OVERHEAD_S + (boss || cage ? SPECIAL_OVERHEAD_S : 0);
        buy(t, idle);
        return true;
    }

    void fever(int t, int a, double coin) {
        if (feverAt_ < 0) return;
        const double interval = t < 5 ? Pro::KANEMOCHI_INTERVAL_STAGE4_MAX : Pro::KANEMOCHI_INTERVAL_MAX;
        while (clock_ - feverAt_ >= interval) {
            feverAt_ += interval + FEVER_S;
            clock_ += FEVER_S;
            const int knockOuts = static_cast<int>(Pro::TIME_LIMIT * FEVER_TAPS_PER_S / 10);
            const double share = knockOuts < 3 ? 0.2 : knockOuts < 5 ? 0.4 : knockOuts < 7 ? 0.8 : 1.2;
            double pay = coin * Pro::FEVER_BAIRITU * share;
            if (t == 1 && a < 40) pay = std::max(pay, p_.dataTables->getNiwatoriDataPrice(5) * 1.05);
            p_.addMoney(pay);
        }
    }

    // Chance of each owned kind to be the next summoned chicken.
    std::array<double, 43> spawnChances(int t) const {
        std::array<double, 43> pr{};
        std::vector<int> owned;
        bool egg = false;
        for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) {
            if (p_.getNiwatoriStats[k] == 2) owned.push_back(k);
            egg = egg || p_.getNiwatoriStats[k] == 1;
        }
        const int n = static_cast<int>(owned.size()), newest = owned.back();
        if (n == 1) {
            pr[newest] = 1;
            return pr;
        }
        for (int k : owned) pr[k] = (egg && t == 1) ? (k == newest ? 0.05 : 0.95 / (n - 1)) : 1.0 / n;
        for (int k : owned) pr[k] *= 10.0 / 11;
        pr[newest] += 1.0 / 11;  // every eleventh chicken is the newest kind
        return pr;
    }

    double damagePerSecond(int t) const {
        const auto pr = spawnChances(t);
        double sum = 0;
        for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) sum += pr[k] * attack_[k];
        const int level = std::min(p_.getBadgeLevels[Pro::BADGE_NIWATORI_SPAWN_NO], 16);
        return 24.0 / GAUGE[level] * sum;
    }

    void refresh(int k) {
        attack_[k] = p_.getNiwatoriStats[k] == 2 ? p_.getNiwatoriAttack(k) : 0;
        cost_[k] = p_.getNiwatoriCost(k);
    }
    void refreshAll() {
        for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) refresh(k);
    }

    static bool gate(int level) {
        return std::find(Pro::niwatoriRankupLevelVec.begin(), Pro::niwatoriRankupLevelVec.end(), level) !=
               Pro::niwatoriRankupLevelVec.end();
    }

    void buy(int t, double income) {
        for (int guard = 0; guard < 100000; ++guard) {
            bool hatched = false;
            for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k)
                if (p_.getNiwatoriStats[k] == 1 && p_.addNiwatori(k)) {
                    p_.addNiwatoriRank(k);
                    p_.addNiwatoriLevels(k);
                    refresh(k);
                    hatched = true;
                }
            if (hatched) continue;
            const auto pr = spawnChances(t);
            int best = 0, bestAffordable = 0;
            double bestRatio = 0, bestAffordableRatio = 0;
            for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) {
                const int level = p_.getNiwatoriLevels[k];
                if (pr[k] == 0 || level >= Pro::NIWATORI_LEVEL_MAX) continue;
                double factor = p_.dataTables->getNiwatoriDataGrowth(k) * ((level + 1) % 10 == 0 ? 2 : 1);
                if (gate(level)) factor *= 2.5;
                const double ratio = attack_[k] * (factor - 1) * pr[k] / cost_[k];
                if (ratio > bestRatio) bestRatio = ratio, best = k;
                if (cost_[k] <= p_.money && ratio > bestAffordableRatio) bestAffordableRatio = ratio, bestAffordable = k;
            }
            double eggPrice = 0;
            for (int k = 1; k <= Pro::NIWATORI_GET_MAX && eggPrice == 0; ++k)
                if (p_.getNiwatoriStats[k] == 1) eggPrice = p_.dataTables->getNiwatoriDataPrice(k);
            int pick = 0;
            if (best != 0 && cost_[best] <= p_.money) {
                // Saving for an egg: spend only what keeps the hatch within reach.
                if (eggPrice == 0 || p_.money - cost_[best] >= 0.5 * eggPrice || eggPrice > p_.money + 600 * income) pick = best;
            } else if (best != 0 && eggPrice == 0 && cost_[best] > p_.money + 600 * income) {
                pick = bestAffordable;  // the best buy is far off: take the best one in reach meanwhile
            }
            if (pick == 0) return;
            const int level = p_.getNiwatoriLevels[pick];
            const bool ok = gate(level) ? p_.addNiwatoriRank(pick) : p_.addNiwatoriLevels(pick);
            if (!ok) return;
            refresh(pick);
        }
    }

    Pro& p_;
    double clock_ = 0;
    double feverAt_ = -1;
    std::array<double, 43> attack_{}, cost_{};
};

}  // namespace

TEST(Progression, EveryTownIsBeatenWithWhatTheEarlierAreasPaid) {
    // Hours of summon-gauge play each town may take under the model above.
    const double limitHours[] = {0, 2, 4, 6, 6, 6, 6, 6, 6, 7, 6};
    test::ProFixture fx;
    auto p = fx.make();
    Player player(*p);
    double total = 0;
    for (int t = 1; t <= Pro::FIELD_MAX; ++t) {
        double seconds = 0;
        ASSERT_TRUE(player.playTown(t, seconds)) << "stuck in town " << t << " at area " << p->selectAreaKey;
        const double hours = seconds / 3600;
        total += hours;
        std::printf("town %2d: %5.2f h (total %6.2f h), top kind %2d level %4d, %2d badges\n", t, hours, total,
                    player.topKind(), p->getNiwatoriLevels[player.topKind()], player.badges());
        ::testing::Test::RecordProperty("town" + std::to_string(t) + "_hours", std::to_string(hours));
        EXPECT_LE(hours, limitHours[t]) << "town " << t;
        EXPECT_LT(p->money, Pro::MONEY_MAX);
    }
    EXPECT_EQ(player.topKind(), 42) << "every cage kind was won and hatched";
}
