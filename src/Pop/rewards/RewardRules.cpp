/*
 * Works out the idle bonus, the mission total and the fever pay-out from the arguments alone.
 * Nothing here changes game state or remembers a call, so a popup can ask again on each redraw.
 */
#include "Pop/rewards/RewardRules.h"

#include <algorithm>
#include <cmath>

#include "state/Pro.h"

namespace mofu::rewardrules {

std::string houchiTimeText(double secondsAway) {
    const double s = std::clamp(std::floor(secondsAway), 0.0, static_cast<double>(HOUCHI_BONUS_MAX_TIME));
    return std::to_string(static_cast<int>(s / 60)) + "分 / 120分";
}

int houchiDaiya(int rankUpItemValue, double secondsAway, bool diamondChestSeen, bool endless, int town) {
    if (!diamondChestSeen) return 0;
    const double s = std::clamp(std::floor(secondsAway), 0.0, static_cast<double>(HOUCHI_BONUS_MAX_TIME));
    // The floor comes before the item value is applied, so a part step pays nothing: 3000 seconds
    // give 5 * 3000 / 7200 = 2.08, thus 2 steps, and a value of 3 pays 6, or 12 when doubled
    // below.
    int daiya = rankUpItemValue * static_cast<int>(std::floor(5 * s / HOUCHI_BONUS_MAX_TIME));
    if (!endless && town < 5) daiya *= 2;
    return daiya;
}

double houchiGauge(double houchiMoney, double coinValue) {
    const double cap = coinValue * HOUCHI_BAIRITU;
    // The negated test also turns a NaN cap into 0.
    if (!(cap > 0) || !std::isfinite(cap)) return 0;
    return std::clamp(houchiMoney / cap, 0.0, 1.0);
}

TotalBonus mokuhyouTotal(int totalCount, int uketoriCount) {
    if (uketoriCount * 10 > 200) return {"10/10", false};
    // With uketoriCount 3 and totalCount 27 the text is 27 - 20 = "7/10", and the button waits
    // until totalCount reaches 30.
    const int n = totalCount >= 10 ? totalCount - 10 * (uketoriCount - 1) : totalCount;
    return {std::to_string(n) + "/10", totalCount >= uketoriCount * 10};
}

int feverBubbleFrame(int k) {
    if (k <= 2) return 1;
    if (k <= 4) return 2;
    if (k <= 6) return 3;
    if (k <= 9) return 4;
    return 5;
}

double feverShare(int k, bool hatchable) {
    switch (feverBubbleFrame(k)) {
        case 1: return 0.2;
        case 2: return 0.4;
        case 3: return 0.8;
        case 4: return hatchable ? 1.2 : 1.0;
        default: return 1.2;
    }
}

double feverPayout(double coinValue, int k, bool hatchable, int town, int area, double kind5Price) {
    double p = coinValue * FEVER_BAIRITU * feverShare(k, hatchable);
    // A coin value of 100 and k = 5 give 100 * 25 * 0.8 = 2000; against a price of 3000 that is
    // raised to 3150. A pay-out already at the price is left alone.
    if (town == 1 && area < 40 && p < kind5Price) p = kind5Price * 1.05;
    return p;
}

int feverInterval(bool endless, int town) { return !endless && town < 5 ? 480 : 600; }

bool feverUnlockHint(double money, double payout, double price) {
    return price > 0 && money < price && money + 2 * payout >= price;
}

int hatchableKind(const Pro& p) {
    for (int i = 1; i < static_cast<int>(p.getNiwatoriStats.size()) && i <= Pro::NIWATORI_GET_MAX; ++i)
        if (p.getNiwatoriStats[static_cast<size_t>(i)] == 1) return i;
    return 0;
}

}  // namespace mofu::rewardrules
