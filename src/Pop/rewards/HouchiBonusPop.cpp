/*
 * Works out what the player gained while away and which chicken comes next. The constructor fills
 * the gauge, the time away and the diamond extra; startPop then adds the money and the next
 * chicken through setHouchiBonusData. Nothing here adds any of it to Pro: the amounts are left in
 * public fields.
 */
#include "Pop/rewards/HouchiBonusPop.h"

#include <cstdio>
#include <sstream>

#include "Pop/PopParts.h"
#include "Pop/rewards/RewardRules.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// Pads with zeros, so 7 becomes "007".
std::string threeDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

}  // namespace

HouchiBonusPop::HouchiBonusPop(GameContextPtr context)
    : BasePop(std::move(context), "HouchiBonusPop", {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}, {"_mc/watchAdBtn", BTN_FLG_WATCH, ""}}) {
    // Hidden before anything else, because setHouchiBonusData shows the egg in one case and does
    // not hide it when a chicken can be hatched.
    popparts::show(*this, "_mc/eggAnime", false);
    if (!ctx().pro) return;
    Pro& p = *ctx().pro;
    gauge = rewardrules::houchiGauge(p.houchiMoney, p.getEnemyMoneyStatus(p.selectFieldKey, p.selectAreaKey, true));
    if (auto fill = part("_mc/main_houchi_gage/main_houchi_gage_2")) fill->setScaleX(gauge);
    const double stored = p.storedTime("chudanTimeMoney");
    // stored == stored is false only for NaN, so a time that is not a number counts as no time
    // away, as does one later than now. The division turns milliseconds into seconds: 90000 gives
    // 90.
    const double away = stored == stored && p.now() > stored ? (p.now() - stored) / 1000 : 0;
    popparts::setText(*this, "_mc/houchi_time_text", rewardrules::houchiTimeText(away));
    const bool seen = p.subTakaraFirstFlg == 1;
    popparts::show(*this, "_mc/main_houchi_pop_omake", seen);
    houchiDaiya = rewardrules::houchiDaiya(p.getEnemyRankUpItemValue(), away, seen, p.ed == 1, p.selectFieldKey);
    popparts::setText(*this, "_mc/main_houchi_pop_omake/daiya_omake_text", std::to_string(houchiDaiya) + "コ");
}

void HouchiBonusPop::startPop() {
    BasePop::startPop();
    setHouchiBonusData();
}

void HouchiBonusPop::setHouchiBonusData() {
    if (!ctx().pro || !ctx().pro->dataTables) return;
    Pro& p = *ctx().pro;
    Tables& t = *p.dataTables;
    houchiMoney = p.houchiMoney;
    rewardMoney = 2 * houchiMoney;
    popparts::setHtml(*this, "_mc/getMoney", popparts::bigNumberHtml(houchiMoney));
    const int hatchable = rewardrules::hatchableKind(p);
    int egg = 0;
    // Runs only when no kind can be hatched, and stops at the lowest number whose state is 0. The
    // size test guards against a vector shorter than NIWATORI_GET_MAX.
    for (int i = 1; !hatchable && i <= Pro::NIWATORI_GET_MAX && i < static_cast<int>(p.getNiwatoriStats.size()); ++i)
        if (p.getNiwatoriStats[static_cast<size_t>(i)] == 0) {
            egg = i;
            break;
        }
    BitmapDataMaster* bitmaps = ctx().bitmaps.get();
    if (hatchable) {
        const double price = t.getNiwatoriDataPrice(hatchable);
        popparts::setText(*this, "_mc/nextElementName", t.getNiwatoriDataName(hatchable));
        popparts::setHtml(*this, "_mc/nextElementMoney", popparts::bigNumberHtml(price));
        if (bitmaps) popparts::putCentred(part("_mc/elementMC"), bitmaps->getNiwatoriElement(hatchable), 0, -40);
        popparts::setText(*this, "_mc/nextElementLevelText", threeDigits(hatchable));
        // Tests against the doubled bonus: with 400 in hand, a bonus of 300 and a price of 1000,
        // the notice shows, since 400 + 600 reaches the price.
        popparts::show(*this, "_mc/kaihouDekisouKokuchi", p.money + 2 * houchiMoney >= price);
    } else if (egg) {
        popparts::show(*this, "_mc/eggAnime", true);
        if (bitmaps) popparts::putCentred(part("_mc/eggAnime"), bitmaps->getNiwatoriBornElement(egg), 0, -10);
        std::string where = "次エリアで獲得";
        std::stringstream areas(t.getMapDataNiwatoriAreas(p.selectFieldKey));
        // Takes the first listed area at or beyond the current one: from area 5, "3,7,12" gives 7.
        // Entries that atoi cannot read become 0 and are skipped, and if none fits the next-area
        // text above stays.
        for (std::string a; std::getline(areas, a, ',');) {
            const int area = std::atoi(a.c_str());
            if (area > 0 && area >= p.selectAreaKey) {
                where = std::to_string(area) + "番地で獲得";
                break;
            }
        }
        popparts::setText(*this, "_mc/nextElementName", where);
        popparts::setText(*this, "_mc/nextElementMoney", "???");
        popparts::setText(*this, "_mc/nextElementLevelText", threeDigits(egg));
        popparts::show(*this, "_mc/elementMC", false);
        popparts::show(*this, "_mc/kaihouDekisouKokuchi", false);
    } else {
        popparts::setText(*this, "_mc/nextElementName", "MAX");
        popparts::setText(*this, "_mc/nextElementMoney", "---");
        for (const char* o : {"_mc/nextElementLevelText", "_mc/elementMC", "_mc/eggAnime", "_mc/kaihouDekisouKokuchi"})
            popparts::show(*this, o, false);
    }
}

HouchiBaiPop::HouchiBaiPop(GameContextPtr context) : BasePop(std::move(context), "HouchiBaiPop", {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}}) {}

// Keeps and shows the amount it is given; it neither doubles nor pays it.
void HouchiBaiPop::startPop(double reward) {
    amount = reward;
    BasePop::startPop();
    popparts::setHtml(*this, "_mc/houchi_money_text", popparts::bigNumberHtml(reward));
}

}  // namespace mofu
