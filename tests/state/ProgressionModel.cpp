/*
 * Plays the whole first run through the real game state with a modelled player and judges the
 * outcome. Player goes town by town and area by area in steps of simulated seconds: it works out
 * damage against healing, collects income, claims goals and spends everything through the same
 * methods the game uses. Simulated play time is kept by Player itself, and the fixture's clock
 * moves only for the breaks between sessions. Two further checks stand beside it: one compares
 * mission targets with what their counters can reach, the other turns a finished run and its
 * limits into readable messages.
 */
#include "ProgressionModel.h"

#include "ProFixture.h"
#include "state/Pro.h"
#include "state/Tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace mofu::test {

namespace {

constexpr double AREA_OVERHEAD_S = 8;     // walk to the building, capture animation
constexpr double SPECIAL_OVERHEAD_S = 6;  // boss-won and new-egg popups
constexpr int FPS = 24;
constexpr double FEVER_S = 25;  // curtain, fifteen seconds, result
constexpr double VIDEO_S = 30;  // one rewarded video, during which nothing fights
constexpr double STEP_S = 30;   // longest step between two looks at the screen
// Counted for one area, in fighting time only. A player who needs longer than this is reported as
// stuck.
constexpr double STUCK_LIMIT_S = 24 * 3600;
constexpr double SAVING_S = 3600;   // an egg this many seconds of idle income away is saved for
// At 0 an egg is saved for only when the coins already cover it, and such an egg has been hatched
// by then. So against a healing group all coins go into strength.
constexpr double WALLED_SAVING_S = 0;    // the same while the chickens cannot outpace the nurses
constexpr int TAP_GAUGE = 8;  // a summon tap's share of the gauge, beside the frame's 1
constexpr int EGG_RUSH_MS = 80;  // the egg rush fills the whole gauge this often

// Gauge sizes by the level of the summon badge, 0 to 16. Without taps, size 24 at 24 frames a
// second is one summon a second.
const std::array<int, 17> GAUGE = {24, 23, 22, 21, 20, 18, 17, 16, 15, 14, 12, 11, 10, 9, 8, 8, 8};

// Summons a second from a gauge of `size` that fills by one a frame and by TAP_GAUGE on every tap, a
// tap every `tapEvery` frames (0: none); a full gauge summons and empties, and what overflows is lost.
double gaugeSummonsPerSecond(int size, int tapEvery) {
    // Ten minutes of frames are counted out, so the part-filled gauge at the end hardly matters. A
    // closed formula would miss the overflow: at size 8 a tap frame adds 9, which summons once and
    // loses 1.
    constexpr int FRAMES = FPS * 600;
    int fill = 0, summons = 0;
    for (int f = 0; f < FRAMES; ++f) {
        fill += 1 + (tapEvery > 0 && f % tapEvery == 0 ? TAP_GAUGE : 0);
        if (fill >= size) fill = 0, ++summons;
    }
    return summons * static_cast<double>(FPS) / FRAMES;
}

// One simulated player. It works on a state it does not own, which must outlive it, and keeps its
// own countdowns in seconds; the state's interval fields are not what paces it. Attacks and prices
// are cached by kind, so every purchase has to be followed by a refresh.
class Player {
public:
    Player(Pro& p, PlayStyle style, std::function<void(double)> passWallClock)
        : p_(p), style_(style), passWallClock_(std::move(passWallClock)) {
        p_.tutoStat = 999;
        // Taps a second become a distance in frames: 5 a second is 24 / 5 = 4.8, rounded to every
        // 5th frame. A rate above one a frame is held at 1, and 0 stands for no taps, which also
        // avoids dividing by zero.
        const int tapEvery = style_.tapsPerSecond > 0 ? std::max(1, static_cast<int>(std::lround(FPS / style_.tapsPerSecond))) : 0;
        for (size_t level = 0; level < GAUGE.size(); ++level) summonRate_[level] = gaugeSummonsPerSecond(GAUGE[level], tapEvery);
        // Has to come before the first purchase, which compares the cached prices and divides by
        // them.
        refreshAll();
    }

    FirstRun play() {
        FirstRun run;
        for (int t = 1; t <= Pro::FIELD_MAX; ++t) {
            const double start = clock_;
            if (!playTown(t)) {
                // playTown returns at once on failure, so selectAreaKey still names the area that
                // could not be won.
                run.stuckAt = "town " + std::to_string(t) + " area " + std::to_string(p_.selectAreaKey);
                break;
            }
            run.townHours[t] = (clock_ - start) / 3600;
            if (t == Pro::FIELD_MAX) run.finished = true;
        }
        run.totalHours = clock_ / 3600;
        // -1 means the egg was not hatched, or not within reach, at any point of the run.
        run.lastEggHatchedHours = lastEggAt_ < 0 ? -1 : lastEggAt_ / 3600;
        run.lastEggAffordableHours = lastEggAffordableAt_ < 0 ? -1 : lastEggAffordableAt_ / 3600;
        run.topKind = topKind();
        run.badges = badges();
        run.goalsClaimed = p_.mokuhyouTotalCount;
        run.money = p_.money;
        run.slowestAreaMinutes = slowest_ / 60;
        run.slowestTown = slowestTown_;
        run.slowestArea = slowestArea_;
        return run;
    }

private:
    bool playTown(int t) {
        p_.selectFieldKey = t;
        const int areas = p_.dataTables->getMapDataAreaNum(t);
        for (int a = 1; a <= areas; ++a) {
            const double start = clock_;
            if (!playArea(t, a, areas)) return false;
            if (clock_ - start > slowest_) slowest_ = clock_ - start, slowestTown_ = t, slowestArea_ = a;
            // The variable holds a threshold in minutes. Text that is not a number reads as 0,
            // which prints every area.
            if (const char* slow = std::getenv("MOFU_PROGRESSION_SLOW"); slow && clock_ - start > 60 * std::atof(slow))
                std::fprintf(stderr, "slow: town %d area %d %.1f min\n", t, a, (clock_ - start) / 60);
        }
        p_.fieldClear(t);
        p_.addChallenge("last_boss");
        // Claimed while the state still stands in this town, so a coin reward is valued at this
        // town's last area.
        claim();
        if (std::getenv("MOFU_PROGRESSION_COUNTERS"))
            std::fprintf(stderr, "end of town %d at %.2f h: lvup %d rank_up %d hiyoko %d use_skill %d get_niwatori %d coin_reward %d subcoin_reward %d goals %d diamonds %d\n",
                         t, clock_ / 3600, p_.mokuhyouNiwatoriLvupCount, p_.mokuhyouRankUpCount, p_.mokuhyouHiyokoCout,
                         p_.mokuhyouSkillCount, p_.mokuhyouGetNiwatoriCount, p_.mokuhyouCoinRewardCount,
                         p_.mokuhyouSubCoinRewardCount, p_.mokuhyouTotalCount, p_.rankUpItem);
        return true;
    }

    bool playArea(int t, int a, int areas) {
        // Set before anything else because goal claims, coin rewards and the display of missions
        // read the current town and area from the state.
        p_.selectAreaKey = a;
        if (t == 1 && a == 30) p_.gachaTutoStat = 3;  // rich men walk in from here on
        // A skill is learnt on entering the area its table row names, so it already helps in that
        // area's own fight.
        for (int n = 1; n <= Pro::SKILL_MAX; ++n)
            if (t == p_.dataTables->getSkillDataFieldKey(n) && a == p_.dataTables->getSkillDataAreaKey(n)) p_.addSkill(n);
        if (t == 1 && a == 20) coinChestShown_ = true;
        if (t == 2 && a == 10) p_.subTakaraFirstFlg = 1;
        if (std::getenv("MOFU_PROGRESSION_TRACE"))
            std::fprintf(stderr, "t%d a%d %.2fh top %d lv %d badges %d money %.3g diamonds %d goals %d attack %.3g\n", t, a,
                         clock_ / 3600, topKind(), p_.getNiwatoriLevels[topKind()], badges(), p_.money, p_.rankUpItem,
                         p_.mokuhyouTotalCount, p_.getAllAttack());
        const double enemy = p_.getEnemyStatus(t, a);
        const double coin = p_.getEnemyMoneyStatus(t, a, true);
        const bool last = a == areas, boss = a % p_.getBossSyutugen(t) == 0;
        // The field's heal: the group regains the leader's share once per period, however many nurses.
        const double share = Pro::recoveryShare(last ? 2 : boss ? 1 : 0);
        // Only every fifth area has healers. The share is regained once per period, and a period
        // of frames divided by FPS is in seconds; a share of 0.5 every 48 frames would be a
        // quarter of the group's strength a second.
        const double heal = a % 5 == 0 ? share * FPS / Pro::recoveryPeriodFrames(t, FPS) * enemy : 0;
        const double idle = coin * p_.dataTables->getMapHiyokoHouchiMoneyStatusUp(t);
        double hp = enemy, waited = 0;
        while (hp > 0) {
            // Skills start before the damage is worked out, so that the step about to be measured
            // has their effect.
            useTimedSkills();
            // The squad strikes at one moment, outside the steady damage. It can end the fight
            // alone, which is the only way through when healing outpaces the chickens.
            if (squadReady()) {
                useSquad();
                hp -= squadFactor(t, a, last, boss) * enemy;
                if (hp <= 0) break;
            }
            const double net = damagePerSecond(t) - heal;
            // A step runs until the group falls, but for 30 s at most so that purchases keep up
            // with income. When healing wins, hp / net has no meaning and the full step is taken.
            double dt = net > 0 ? std::min(STEP_S, hp / net) : STEP_S;
            // The lower bound of 1 s keeps time moving when the squad is ready again at once, as
            // it is after a video.
            if (squadUnlocked()) dt = std::min(dt, std::max(squadWait_, 1.0));
            // A step ends where a timed skill starts or wears off, so that its effect holds through the step.
            for (int n = Pro::SKILL_TAMAGO; n <= Pro::SKILL_MAX; ++n)
                if (skillUnlocked(n)) dt = std::min(dt, std::max(skillOn_[n] > 0 ? skillOn_[n] : skillWait_[n], 0.5));
            // A heal area the chickens cannot outpace is only taken by a squad that finishes the group.
            hp = (net > 0 && dt >= hp / net) ? 0 : std::min(enemy, hp - net * dt);
            fight(dt);
            waited += dt;
            earn(idle * dt * moneyFactor());
            // Set before the side actions because buy reads it to decide whether saving for an egg
            // makes sense.
            walled_ = net <= 0;
            sideActions(t, a, coin, idle);
            if (waited > STUCK_LIMIT_S) return false;
        }
        walled_ = false;
        earn(coin * moneyFactor() * p_.dataTables->getMapDataMoneyStatusBurden(t));
        p_.addRankUpItem(p_.getEnemyRankUpItemValue(true));
        p_.addChallenge("map_clear");
        // The win may have paid diamonds, and a badge bought now already counts in the next fight.
        buyBadges();
        if (isCage(t, a)) {
            p_.addEgg();
            // addEgg moves the area on by itself. It is put back because the side actions below
            // still belong to this area; playTown moves on afterwards.
            p_.selectAreaKey = a;
        }
        pass(AREA_OVERHEAD_S + (boss || isCage(t, a) ? SPECIAL_OVERHEAD_S : 0));
        // Runs once more after the win, so that the reward and a newly won egg are used before the
        // next area.
        sideActions(t, a, coin, idle);
        return true;
    }

    // Coins in; also counts what the player could have saved for the last egg since it was won.
    void earn(double coins) {
        p_.addMoney(coins);
        if (lastEggAffordableAt_ >= 0) return;
        if (p_.getNiwatoriStats[Pro::NIWATORI_GET_MAX] == 0) {
            savable_ = 0;
            return;
        }
        // The sum starts from the balance on hand once the egg is won and then adds every income,
        // whatever is spent meanwhile. With 500 on hand and 300 earned later it stands at 800 even
        // if 400 went into levels. It shows whether saving would have been possible, not what the
        // player did.
        savable_ = savable_ == 0 ? p_.money : savable_ + coins;
        if (savable_ >= p_.dataTables->getNiwatoriDataPrice(Pro::NIWATORI_GET_MAX)) lastEggAffordableAt_ = clock_;
    }

    bool isCage(int t, int a) const {
        const auto& cages = p_.dataTables->getMapDataNiwatoriAreas(t);
        // Walks a list separated by commas. In 3,7,12 the pieces start at 0, 2 and 4; the last has
        // no comma after it, so its end is the length, and the next start lies past the end and
        // stops the loop. An empty list reads as 0, which matches no area because areas count from
        // 1.
        for (size_t s = 0, e; s <= cages.size(); s = e + 1) {
            e = cages.find(',', s);
            if (e == std::string::npos) e = cages.size();
            if (std::atoi(cages.substr(s, e - s).c_str()) == a) return true;
        }
        return false;
    }

    // Time that runs with the battle on: the summon gauge fires, every timer counts down.
    void fight(double dt) {
        // Steps seldom hold a whole number of summons. The rest is carried over: 2.5 counts two
        // chicks now and leaves 0.5 for the next step.
        summoned_ += dt * summonsPerSecond();
        for (; summoned_ >= 1; summoned_ -= 1) p_.addChallenge("hiyoko");
        pass(dt);
    }
    // Time that runs for the timers only (popups, the fever, videos).
    void pass(double dt) {
        clock_ += dt;
        session_ += dt;
        // Waits may run below 0, where anything not above 0 means ready. Skill effects stop at 0.
        // The squad has its own wait, so the loop over skills begins after it.
        for (double* w : {&feverWait_, &squadWait_, &coinChestWait_, &diamondChestWait_}) *w -= dt;
        for (int n = Pro::SKILL_TAMAGO; n <= Pro::SKILL_MAX; ++n) skillWait_[n] -= dt, skillOn_[n] = std::max(0.0, skillOn_[n] - dt);
    }

    // The egg rush, money search, growth and energy drink: tapped as soon as ready, as the player does.
    bool skillUnlocked(int n) const { return p_.getSkillStats[n] == 1; }
    bool skillOn(int n) const { return skillOn_[n] > 0; }
    void useTimedSkills() {
        for (int n = Pro::SKILL_TAMAGO; n <= Pro::SKILL_MAX; ++n) {
            if (!skillUnlocked(n) || skillWait_[n] > 0) continue;
            p_.addChallenge("use_skill");
            skillOn_[n] = p_.dataTables->getSkillDataEffectTime(n);
            // Both countdowns start at the moment of use, so the wait has to include the effect.
            // With 20 s of effect and 100 s of cool-down the skill is ready 120 s after the tap.
            skillWait_[n] = skillOn_[n] + p_.dataTables->getSkillDataCoolTime(n);
        }
    }
    double moneyFactor() const { return skillOn(Pro::SKILL_MONEY) ? 2 : 1; }
    double attackFactor() const {
        if (!skillOn(Pro::SKILL_BIG)) return 1;
        // Growth doubles the attack by itself but gives only half as much again while the egg rush
        // or the energy drink runs too.
        return skillOn(Pro::SKILL_TAMAGO) || skillOn(Pro::SKILL_ENADORI) ? 1.5 : 2;
    }

    bool squadUnlocked() const { return p_.getSkillStats[Pro::SKILL_HIYOKO] == 1; }
    bool squadReady() const { return squadUnlocked() && squadWait_ <= 0; }
    void useSquad() {
        p_.addChallenge("use_skill");
        squadWait_ = p_.dataTables->getSkillDataEffectTime(Pro::SKILL_HIYOKO) + p_.dataTables->getSkillDataCoolTime(Pro::SKILL_HIYOKO);
        if (style_.videos) {
            pass(VIDEO_S);  // the skill-reset offer readies the cooling squad at once
            squadWait_ = 0;
        }
    }
    // Share of the area's enemy strength that one squad of twenty chicks strikes off.
    static double squadFactor(int t, int a, bool last, bool boss) {
        double f = 1;
        // The tests go from the rarest area to the most common and the first match counts. Areas
        // divisible by 10 are also divisible by 5, so they have to be asked first. From town 5 on,
        // special groups resist: a boss takes (19 x 0.25 + 1) / 20 = 0.2875 of its strength
        // instead of all of it.
        if (last) f = 0.25;
        else if (boss) f = t <= 4 ? 1 : 0.25;
        else if (t >= 2 && a % 10 == 0) f = t <= 4 ? 1 : 0.6;
        else if (t >= 2 && a % 5 == 0 && a != 5) f = t <= 4 ? 1 : 0.85;
        return (19 * f + 1) / 20;  // the last chick always strikes in full
    }

    void sideActions(int t, int a, double coin, double idle) {
        // Everything that brings coins comes before buy, so that one call spends the whole income
        // of the step.
        fever(t, a, coin);
        chests(coin);
        claim();
        if (session_ >= style_.sessionMinutes * 60) idleBreak(t);
        buy(idle);
    }

    void fever(int t, int a, double coin) {
        if (p_.gachaTutoStat < 3 || feverWait_ > 0) return;
        p_.addChallenge("use_skill_hiyoko");
        // Set before the fever's own time passes, so the wait counts from its start.
        feverWait_ = t < 5 ? Pro::KANEMOCHI_INTERVAL_STAGE4_MAX : Pro::KANEMOCHI_INTERVAL_MAX;
        pass(FEVER_S);
        // Ten taps make one knock-out. In fifteen seconds, 4 taps a second give 6 knock-outs and a
        // share of 0.8.
        const int knockOuts = static_cast<int>(Pro::TIME_LIMIT * style_.tapsPerSecond / 10);
        const double share = knockOuts < 3 ? 0.2 : knockOuts < 5 ? 0.4 : knockOuts < 7 ? 0.8 : 1.2;
        double pay = coin * Pro::FEVER_BAIRITU * share;
        // Early in town 1 the pay is lifted to 5% above the price of kind 5, so the first fevers
        // are sure to cover that egg.
        if (t == 1 && a < 40) pay = std::max(pay, p_.dataTables->getNiwatoriDataPrice(5) * 1.05);
        earn(pay);
        if (style_.videos) {
            pass(VIDEO_S);
            // Comes on top of the pay already earned, so with a video the fever brings three times
            // the plain amount.
            earn(2 * pay);
        }
    }

    // The first chest of each kind is free; every later one asks for a video.
    void chests(double coin) {
        if (coinChestShown_ && coinChestWait_ <= 0 && (p_.takaraFirstFreeFlg == 0 || style_.videos)) {
            // The free flag is read before it is set; the other way round the free chest would
            // cost a video as well.
            if (p_.takaraFirstFreeFlg == 1) pass(VIDEO_S);
            p_.takaraFirstFreeFlg = 1;
            coinChestWait_ = Pro::TAKARA_INTERVAL_MAX;
            earn(coin * p_.TAKARA_BAIRITU());
            p_.addChallenge("coin_reward");
        }
        if (p_.subTakaraFirstFlg == 1 && diamondChestWait_ <= 0 && (p_.subTakaraFirstFreeFlg == 0 || style_.videos)) {
            if (p_.subTakaraFirstFreeFlg == 1) pass(VIDEO_S);
            p_.subTakaraFirstFreeFlg = 1;
            diamondChestWait_ = Pro::SUB_TAKARA_INTERVAL_MAX;
            p_.addRankUpItem(p_.subTakaraRewardGet());
            p_.addChallenge("subcoin_reward");
            buyBadges();
        }
    }

    void idleBreak(int t) {
        session_ = 0;
        // The permit is given first, since without it the interruption would keep an older time
        // and the break would measure too long.
        p_.setChudanOK_money(1);
        p_.chudan_money();
        p_.chudan_other();
        const double breakMs = style_.awayHours * 3600 * 1000;
        // Only the wall clock moves here. The play clock does not, so the hours reported for towns
        // and areas leave out the breaks.
        passWallClock_(breakMs);
        p_.houchiBonusMoney();
        p_.houchiBonusOther();
        if (p_.houchiPopOpenFlg > 0) {
            p_.houchiPopOpenFlg = 0;
            if (style_.videos) {
                earn(2 * p_.houchiMoney);
            } else {
                earn(p_.houchiMoney);
                // Diamonds come at five for each two hours away, in whole steps: 8 h is 28800 s,
                // and 5 x 28800 / 7200 = 20 times the enemy's value, doubled before town 5.
                if (p_.subTakaraFirstFlg == 1)
                    p_.addRankUpItem(p_.getEnemyRankUpItemValue() * std::floor(5 * breakMs / 1000 / 7200) * (t < 5 ? 2 : 1));
            }
            p_.setChudanOK_money(1);
        }
        // Whatever was counting down is taken as finished after a break, however short the style
        // sets it.
        for (double* w : {&feverWait_, &squadWait_, &coinChestWait_, &diamondChestWait_}) *w = 0;
        skillWait_ = {};
        skillOn_ = {};
        buyBadges();
    }

    bool missionsShown() const {
        const int t = p_.selectFieldKey, a = p_.selectAreaKey;
        // Missions appear from area 11 of town 2 on. Before that nothing is claimed, though the
        // counters already run.
        return (t > 1 && a > 10) || t >= 3;
    }

    void payReward(const std::string& type, int row) {
        const std::string& code = p_.dataTables->getMissionDataRewardCode(row);
        // Any other reward code pays nothing here.
        if (code == "subcoin") p_.addRankUpItem(p_.missionRewardNum(type, row));
        else if (code == "coin") earn(p_.getEnemyMoneyStatus(p_.selectFieldKey, p_.selectAreaKey, true));
    }

    void claim() {
        if (!style_.claims || !missionsShown()) return;
        // Goes round until a pass finds nothing, because a claim counts towards other missions
        // itself: the last daily claim may complete the one that asks for completed missions. Each
        // goal moves by at most one step a pass.
        for (bool more = true; more;) {
            more = false;
            for (int row = 1; row <= Pro::DAILY_MAX; ++row) {
                if (p_.todayDailyNos[row] != 0 ||
                    p_.dailyCurrent(p_.dataTables->getMissionDataNaiyouCode(row)) < p_.dataTables->getMissionDataProgress(row))
                    continue;
                payReward("daily", row);
                p_.addChallenge("complete");
                p_.dailyRewardGet(row);
                more = true;
            }
            for (int c = 1; c <= Pro::MOKUHYOU_MAX; ++c) {
                if (p_.mokuhyouNos[c] >= Pro::mokuhyouProgressMaxCountList[c]) continue;
                const int row = p_.mokuhyouCurrentRow(c);
                if (p_.mokuhyouCurrent(p_.dataTables->getMissionDataNaiyouCode(row)) < p_.dataTables->getMissionDataProgress(row))
                    continue;
                payReward("achievement", row);
                p_.addChallenge("mokuhyou_complete");
                p_.mokuhyouRewardGet(c);
                more = true;
            }
            while (p_.mokuhyouTotalBonusDue()) {
                // The count of bonuses received is raised before the next test, so each bonus is
                // paid once.
                ++p_.mokuhyouUketoriCount;
                p_.addRankUpItem(Pro::MOKUHYOU_TOTAL_REWARD);
            }
        }
        buyBadges();
    }

    void buyBadges() {
        bool bought = false;
        while (p_.canBuyBadge2(badges() + 1)) {
            // Badges can be bought only in order, so the number owned plus one is the next on
            // sale. Each brings one level of the summon badge, which picks a smaller gauge.
            p_.addBadge2(badges() + 1);
            p_.addBadge(Pro::BADGE_NIWATORI_SPAWN_NO);
            p_.addBadgeLevels(Pro::BADGE_NIWATORI_SPAWN_NO);
            bought = true;
        }
        // The purchase may change attacks and prices of all kinds, so the whole cache is renewed
        // rather than one entry.
        if (bought) refreshAll();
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

    // Chance of each owned kind to be the next summoned chicken.
    std::array<double, 43> spawnChances() const {
        std::array<double, 43> pr{};
        std::vector<int> owned;
        bool egg = false;
        for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) {
            if (p_.getNiwatoriStats[k] == 2) owned.push_back(k);
            egg = egg || p_.getNiwatoriStats[k] == 1;
        }
        // Kind 1 is owned from the start, so the list has at least one entry and back() is valid.
        const int n = static_cast<int>(owned.size()), newest = owned.back();
        // A single kind is settled here, because the split below would divide by n - 1 = 0.
        if (n == 1) {
            pr[newest] = 1;
            return pr;
        }
        const bool rush = skillOn(Pro::SKILL_TAMAGO);
        const bool town1 = p_.selectFieldKey == 1;
        // With an egg waiting in town 1, or during the rush, the newest kind is rare. For four
        // kinds it gets 0.05 and the others 0.95 / 3 each. The rule below then gives the newest
        // 0.05 x 10 / 11 + 1 / 11 = 0.136, and the sum stays 1.
        for (int k : owned) pr[k] = (egg && (town1 || rush)) ? (k == newest ? 0.05 : 0.95 / (n - 1)) : 1.0 / n;
        if (rush) return pr;  // the egg rush skips the eleventh-chicken rule
        for (int k : owned) pr[k] *= 10.0 / 11;
        pr[newest] += 1.0 / 11;  // every eleventh chicken is the newest kind
        return pr;
    }

    double summonsPerSecond() const {
        // The egg rush fills the gauge every EGG_RUSH_MS; the summon comes on the next frame.
        if (skillOn(Pro::SKILL_TAMAGO)) return static_cast<double>(FPS) / (EGG_RUSH_MS * FPS / 1000 + 1);
        return summonRate_[static_cast<size_t>(std::min(p_.getBadgeLevels[Pro::BADGE_NIWATORI_SPAWN_NO], 16))];
    }

    double damagePerSecond(int) const {
        double sum = 0;
        if (skillOn(Pro::SKILL_ENADORI)) {
            // The expected attack of one chicken. It is multiplied by summons a second below, so
            // the result is an average without any chance in it, and runs can be repeated.
            sum = attack_[topKind()];  // only the newest kind is born
        } else {
            const auto pr = spawnChances();
            for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) sum += pr[k] * attack_[k];
        }
        return summonsPerSecond() * sum * attackFactor();
    }

    void refresh(int k) {
        // A kind not hatched counts as 0, so an egg waiting adds nothing to the damage.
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

    // Hatches every egg it can pay for, then buys the cheapest level-up or rank-up while the coins last (as
    // the headless player does), or else what raises the summoned attack most per coin.
    void buy(double income) {
        // One round makes at most one purchase or one sweep of hatching, and the method returns
        // when nothing more fits. The bound only ends a loop that would not finish.
        for (int guard = 0; guard < 100000; ++guard) {
            bool hatched = false;
            for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k)
                if (p_.getNiwatoriStats[k] == 1 && p_.money >= p_.dataTables->getNiwatoriDataPrice(k) && p_.addNiwatori(k)) {
                    // The two free steps have to follow the hatch at once: they bring rank and
                    // level to 1, and only then are attack and price worth caching.
                    p_.addNiwatoriRank(k);
                    p_.addNiwatoriLevels(k);
                    refresh(k);
                    hatched = true;
                    if (k == Pro::NIWATORI_GET_MAX) lastEggAt_ = clock_;
                }
            if (hatched) continue;
            if (style_.cheapestFirst) {
                int cheapest = 0;
                for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k)
                    if (p_.getNiwatoriStats[k] == 2 && p_.getNiwatoriLevels[k] < Pro::NIWATORI_LEVEL_MAX &&
                        (!cheapest || cost_[k] < cost_[cheapest]))
                        cheapest = k;
                if (!cheapest || p_.money < cost_[cheapest]) return;
                // At a gate level the level-up is refused and the rank-up is tried instead. If
                // both are refused the method returns, since the same choice would come up again
                // each round.
                if (!p_.addNiwatoriLevels(cheapest) && !p_.addNiwatoriRank(cheapest)) return;
                refresh(cheapest);
                continue;
            }
            const auto pr = spawnChances();
            int best = 0, bestAffordable = 0;
            double bestRatio = 0, bestAffordableRatio = 0;
            for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) {
                const int level = p_.getNiwatoriLevels[k];
                if (pr[k] == 0 || level >= Pro::NIWATORI_LEVEL_MAX) continue;
                // Reaching a level divisible by 10 doubles the attack on top of the growth, and
                // passing a gate multiplies it by 2.5. From level 49 both apply, five times the
                // growth factor in all.
                double factor = p_.dataTables->getNiwatoriDataGrowth(k) * ((level + 1) % 10 == 0 ? 2 : 1);
                if (gate(level)) factor *= 2.5;
                // The gain in expected attack for one coin: a strong kind that is seldom summoned
                // can lose to a weaker one that comes often.
                const double ratio = attack_[k] * (factor - 1) * pr[k] / cost_[k];
                if (ratio > bestRatio) bestRatio = ratio, best = k;
                if (cost_[k] <= p_.money && ratio > bestAffordableRatio) bestAffordableRatio = ratio, bestAffordable = k;
            }
            double eggPrice = 0;
            // Stops at the first egg waiting, the lowest kind, whose price then decides whether to
            // save.
            for (int k = 1; k <= Pro::NIWATORI_GET_MAX && eggPrice == 0; ++k)
                if (p_.getNiwatoriStats[k] == 1) eggPrice = p_.dataTables->getNiwatoriDataPrice(k);
            // Saving for an egg: only while it is near and no healing group holds the way.
            const bool saving = eggPrice > 0 && eggPrice <= p_.money + (walled_ ? WALLED_SAVING_S : SAVING_S) * income;
            // 0 means wait. The best buy is taken when the coins cover it and no egg is being
            // saved for. If it is more than ten minutes of income away, the best affordable one
            // fills the gap: at 10 coins a second and a price of 10000, a balance of 3000 buys
            // something smaller, while 4500 waits.
            int pick = 0;
            if (best != 0 && cost_[best] <= p_.money) {
                if (!saving) pick = best;
            } else if (best != 0 && !saving && (walled_ || cost_[best] > p_.money + 600 * income)) {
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
    // Copied, so the player does not depend on the caller's style object.
    PlayStyle style_;
    std::function<void(double)> passWallClock_;
    double clock_ = 0, session_ = 0, summoned_ = 0;
    double feverWait_ = 0, squadWait_ = 0, coinChestWait_ = 0, diamondChestWait_ = 0;
    bool coinChestShown_ = false, walled_ = false;
    double lastEggAt_ = -1, lastEggAffordableAt_ = -1, savable_ = 0;
    double slowest_ = 0;
    int slowestTown_ = 0, slowestArea_ = 0;
    // Indexed by kind, with entry 0 unused. Both are valid only until the next purchase for that
    // kind.
    std::array<double, 43> attack_{}, cost_{};
    std::array<double, GAUGE.size()> summonRate_{};
    std::array<double, Pro::SKILL_MAX + 1> skillWait_{}, skillOn_{};
};

}  // namespace

FirstRun playFirstRun(const std::string& installFolder, PlayStyle style) {
    ProFixture fx;
    // Set before the state is made from the fixture. An empty name keeps the fixture's own folder.
    if (!installFolder.empty()) fx.folder = installFolder;
    auto p = fx.make();
    // The callback holds the fixture by reference, which is fine because the player is gone by the
    // end of this statement.
    return Player(*p, style, [&fx](double ms) { fx.advance(ms); }).play();
}

std::vector<std::string> unreachableGoals(const std::string& installFolder) {
    ProFixture fx;
    if (!installFolder.empty()) fx.folder = installFolder;
    auto p = fx.make();
    Tables& d = *p->dataTables;
    // What the data lets each counter reach at most in any play, endless mode included.
    int kinds = 0, cageKinds = 0;
    // Counts up to the first missing row, so a table shorter than its limit is measured by what it
    // really holds.
    for (int k = 1; k <= Pro::NIWATORI_DATA_ROW && d.hasCell(Tables::NIWATORI, k, 0); ++k) {
        ++kinds;
        cageKinds += d.getNiwatoriDataCageFlg(k);
    }
    // Limits the counters do not know of. A kind begins at rank 1 and level 1, so it can rise one
    // time fewer than the maximum. Kind 1 is owned from the start and is taken off the kinds that
    // can be won.
    const std::map<std::string, long long> dataLimit = {
        {"get_niwatori", std::min(cageKinds, Pro::NIWATORI_GET_MAX - 1)},
        {"rank_up", static_cast<long long>(std::min(kinds, Pro::NIWATORI_GET_MAX)) * (Pro::NIWATORI_RANK_MAX - 1)},
        {"lvup", static_cast<long long>(std::min(kinds, Pro::NIWATORI_GET_MAX)) * (Pro::NIWATORI_LEVEL_MAX - 1)},
        {"last_boss", Pro::FIELD_MAX}};
    // Each counter's cap, found by counting on a scratch state until it stops.
    auto cap = [&](const std::string& tag, bool daily) {
        // A fresh state for each counter, so counts for one tag cannot spill into another. The
        // starting -1 differs from any first reading; a counter that stops at 50 reads 50 twice
        // and ends there, and a tag that nothing counts gives 0.
        auto scratch = fx.make();
        int last = -1;
        for (int n = 0; n < 200000; ++n) {
            const int now = daily ? scratch->dailyCurrent(tag) : scratch->mokuhyouCurrent(tag);
            if (now == last) return now;
            last = now;
            scratch->addChallenge(tag);
        }
        return last;
    };
    std::map<std::string, int> caps;
    std::vector<std::string> out;
    auto check = [&](int row, bool daily) {
        const std::string& tag = d.getMissionDataNaiyouCode(row);
        const std::string key = (daily ? "daily " : "goal ") + tag;
        // Finding a cap takes as many calls as the counter is high, so it is kept. Daily and goal
        // counters are apart, hence the word in front of the tag.
        if (!caps.count(key)) caps[key] = cap(tag, daily);
        long long most = caps[key];
        // The mission that asks for completed missions cannot count itself, so at most all the
        // others are available to it.
        if (tag == "complete") most = std::min<long long>(most, Pro::DAILY_MAX - 1);
        if (!daily && dataLimit.count(tag)) most = std::min(most, dataLimit.at(tag));
        const int target = d.getMissionDataProgress(row);
        if (target > most)
            out.push_back("mission " + std::to_string(row) + " (\"" + tag + "\") needs " + std::to_string(target) +
                          " where " + std::to_string(most) + " is the most possible");
    };
    for (int row = 1; row <= Pro::DAILY_MAX; ++row) check(row, true);
    for (int c = 1; c <= Pro::MOKUHYOU_MAX; ++c)
        for (int row = Pro::mokuhyouFirstRow(c); row <= Pro::mokuhyouCountList[c]; ++row) check(row, false);
    return out;
}

std::vector<std::string> balanceProblems(const FirstRun& run, const BalanceLimits& limits) {
    std::vector<std::string> out;
    auto h = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", v);
        return std::string(b);
    };
    // An unfinished run has no meaningful totals: towns not reached would read as too short. Only
    // the place it stopped is reported.
    if (!run.finished) {
        out.push_back("stuck in " + run.stuckAt);
        return out;
    }
    // An upper limit of 0 switches that side of the check off; the lower limit still holds.
    if (run.totalHours < limits.minHours || (limits.maxHours > 0 && run.totalHours > limits.maxHours))
        out.push_back("the first run takes " + h(run.totalHours) + " h, not " + h(limits.minHours) + " to " + h(limits.maxHours));
    for (int t = 1; t <= Pro::FIELD_MAX; ++t)
        if (run.townHours[t] < limits.minTownHours || (limits.maxTownHours > 0 && run.townHours[t] > limits.maxTownHours))
            out.push_back("town " + std::to_string(t) + " takes " + h(run.townHours[t]) + " h, not " + h(limits.minTownHours) +
                          " to " + h(limits.maxTownHours));
    if (limits.maxAreaMinutes > 0 && run.slowestAreaMinutes > limits.maxAreaMinutes)
        out.push_back("town " + std::to_string(run.slowestTown) + " area " + std::to_string(run.slowestArea) + " takes " +
                      h(run.slowestAreaMinutes) + " min, more than " + h(limits.maxAreaMinutes));
    // Starts at town 2 because each town is measured against the one before. With a growth of 1.2
    // and 2 h for the last town, anything under 2.4 h is reported.
    for (int t = 2; t <= Pro::FIELD_MAX; ++t)
        if (run.townHours[t] < limits.minTownGrowth * run.townHours[t - 1])
            out.push_back("town " + std::to_string(t) + " takes " + h(run.townHours[t]) + " h, less than " + h(limits.minTownGrowth) +
                          " times town " + std::to_string(t - 1) + "'s " + h(run.townHours[t - 1]));
    // Negative means the savings did not reach the price during the run, whether or not the egg
    // itself was won.
    if (limits.lastEggInReach && run.lastEggAffordableHours < 0)
        out.push_back("the last egg is not affordable before town 10 ends");
    return out;
}

}  // namespace mofu::test
