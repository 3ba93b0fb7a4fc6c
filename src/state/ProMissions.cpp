/*
 * Keeps the mission counters and works out which mission row is open and which rewards were
 * received. Two tables tie a tag to a counter field and its cap, so counting and reading share one
 * definition. Rows 1 to DAILY_MAX are daily missions; the achievement chains follow them back to
 * back.
 */
#include <algorithm>
#include <string_view>

#include "state/DateText.h"
#include "state/Pro.h"

namespace mofu {

namespace {

struct Counter {
    std::string_view tag;
    int Pro::*field;
    int cap;
};

const Counter DAILY[] = {
    {"complete", &Pro::todayTotalCount, 4},
    {"lvup", &Pro::todayNiwatoriLvupCount, 100},
    {"login", &Pro::todayLoginCount, 1},
    {"use_skill_hiyoko", &Pro::todaySkillCount, 2},
    {"coin_reward", &Pro::todayCoinRewardCount, 1},
};

const Counter LIFETIME[] = {
    {"lvup", &Pro::mokuhyouNiwatoriLvupCount, 40000},
    {"use_skill", &Pro::mokuhyouSkillCount, 600},
    {"coin_reward", &Pro::mokuhyouCoinRewardCount, 400},
    {"hiyoko", &Pro::mokuhyouHiyokoCout, 99999},
    {"map_clear", &Pro::mokuhyouMapClearCount, 745},
    {"get_niwatori", &Pro::mokuhyouGetNiwatoriCount, 40},
    {"rank_up", &Pro::mokuhyouRankUpCount, 850},
    {"last_boss", &Pro::mokuhyouLastBossCount, 10},
    {"subcoin_reward", &Pro::mokuhyouSubCoinRewardCount, 200},
    {"mokuhyou_complete", &Pro::mokuhyouTotalCount, 200},
};

}  // namespace

// Adds one to the matching counters and stops at their caps. A tag found in both tables, such as
// "lvup", moves the daily and the lifetime counter together. Nothing is flushed here.
void Pro::addChallenge(const std::string& tag, int value) {
    for (const auto& c : DAILY)
        if (c.tag == tag && this->*(c.field) < c.cap) ++(this->*(c.field));
    for (const auto& c : LIFETIME)
        if (c.tag == tag && this->*(c.field) < c.cap) ++(this->*(c.field));
}

int Pro::dailyCurrent(const std::string& tag) const {
    for (const auto& c : DAILY)
        if (c.tag == tag) return this->*(c.field);
    return 0;
}

int Pro::mokuhyouCurrent(const std::string& tag) const {
    // The total is kept out of this lookup; mokuhyouTotalBonusDue() reads its field directly.
    if (tag == "mokuhyou_complete") return 0;
    for (const auto& c : LIFETIME)
        if (c.tag == tag) return this->*(c.field);
    return 0;
}

void Pro::dailyRewardGet(int row) {
    if (row >= 1 && row <= DAILY_MAX && todayDailyNos[static_cast<size_t>(row)] == 0) todayDailyNos[static_cast<size_t>(row)] = 1;
    onFlush("dailyRewardGet");
}

void Pro::mokuhyouRewardGet(int chain) {
    // Held at the chain's goal count, so the row shown never passes the chain's last row.
    if (chain >= 1 && chain <= MOKUHYOU_MAX && mokuhyouNos[static_cast<size_t>(chain)] < mokuhyouProgressMaxCountList[static_cast<size_t>(chain)])
        ++mokuhyouNos[static_cast<size_t>(chain)];
    onFlush("mokuhyouRewardGet");
}

int Pro::mokuhyouFirstRow(int chain) {
    if (chain <= 1) return DAILY_MAX + 1;
    // mokuhyouCountList holds the last row of a chain, so a chain starts one row after its
    // predecessor ends.
    return mokuhyouCountList[static_cast<size_t>(std::min(chain, MOKUHYOU_MAX)) - 1] + 1;
}

int Pro::mokuhyouCurrentRow(int chain) const {
    if (chain < 1 || chain > MOKUHYOU_MAX) return 0;
    // A chain on rows 11 to 20 with 3 rewards received shows row 14; with 10 received, 21 is held
    // at 20.
    return std::min(mokuhyouFirstRow(chain) + mokuhyouNos[static_cast<size_t>(chain)],
                    mokuhyouCountList[static_cast<size_t>(chain)]);
}

bool Pro::mokuhyouTotalBonusDue() const {
    // With mokuhyouUketoriCount at 3 the total must reach 30; at 21 the product is 210 and no more
    // bonuses fall due.
    return mokuhyouTotalCount >= mokuhyouUketoriCount * 10 && mokuhyouUketoriCount * 10 <= 200;
}

void Pro::updateDaily() {
    const double t = now();
    if (DateText::sameLocalDay(t, dailyAt)) return;
    // The day is stored first, so later calls on the same local day leave the fresh counters
    // alone.
    dailyAt = t;
    todayTotalCount = todayNiwatoriLvupCount = todayLoginCount = todaySkillCount = todayCoinRewardCount = 0;
    for (int i = 1; i <= DAILY_MAX; ++i) todayDailyNos[static_cast<size_t>(i)] = 0;
}

}  // namespace mofu
