#include "Pop/rewards/HouchiBonusPop.h"

#include <cstdio>
#include <sstream>

#include "Pop/PopText.h"
#include "Pop/rewards/RewardRules.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

std::string threeDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

}  // namespace

HouchiBonusPop::HouchiBonusPop(GameContextPtr context)
    : BasePop(std::move(context), "HouchiBonusPop", {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}, {"_mc/watchAdBtn", BTN_FLG_WATCH, ""}}) {
    poptext::setVisible(*this, "_mc/eggAnime", false);
    if (!ctx().pro) return;
    Pro& p = *ctx().pro;
    gauge = rewardrules::houchiGauge(p.houchiMoney, p.getEnemyMoneyStatus(p.selectFieldKey, p.selectAreaKey, true));
    if (auto fill = part("_mc/main_houchi_gage/main_houchi_gage_2")) fill->setScaleX(gauge);
    const double stored = p.storedTime("chudanTimeMoney");
    const double away = stored == stored && p.now() > stored ? (p.now() - stored) / 1000 : 0;
    poptext::setText(*this, "_mc/houchi_time_text", rewardrules::houchiTimeText(away));
    const bool seen = p.subTakaraFirstFlg == 1;
    poptext::setVisible(*this, "_mc/main_houchi_pop_omake", seen);
    houchiDaiya = rewardrules::houchiDaiya(p.getEnemyRankUpItemValue(), away, seen, p.ed == 1, p.selectFieldKey);
    poptext::setText(*this, "_mc/main_houchi_pop_omake/daiya_omake_text", std::to_string(houchiDaiya) + "コ");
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
    poptext::setHtml(*this, "_mc/getMoney", poptext::moneyHtml(houchiMoney));
    const int hatchable = rewardrules::hatchableKind(p);
    int egg = 0;
    for (int i = 1; !hatchable && i <= Pro::NIWATORI_GET_MAX && i < static_cast<int>(p.getNiwatoriStats.size()); ++i)
        if (p.getNiwatoriStats[static_cast<size_t>(i)] == 0) {
            egg = i;
            break;
        }
    BitmapDataMaster* bitmaps = ctx().bitmaps.get();
    if (hatchable) {
        const double price = t.getNiwatoriDataPrice(hatchable);
        poptext::setText(*this, "_mc/nextElementName", t.getNiwatoriDataName(hatchable));
        poptext::setHtml(*this, "_mc/nextElementMoney", poptext::moneyHtml(price));
        if (bitmaps) poptext::putPicture(part("_mc/elementMC"), bitmaps->getNiwatoriElement(hatchable), true, 40);
        poptext::setText(*this, "_mc/nextElementLevelText", threeDigits(hatchable));
        poptext::setVisible(*this, "_mc/kaihouDekisouKokuchi", p.money + 2 * houchiMoney >= price);
    } else if (egg) {
        poptext::setVisible(*this, "_mc/eggAnime", true);
        if (bitmaps) poptext::putPicture(part("_mc/eggAnime"), bitmaps->getNiwatoriBornElement(egg), true, 10);
        std::string where = "次エリアで獲得";
        std::stringstream areas(t.getMapDataNiwatoriAreas(p.selectFieldKey));
        for (std::string a; std::getline(areas, a, ',');) {
            const int area = std::atoi(a.c_str());
            if (area > 0 && area >= p.selectAreaKey) {
                where = std::to_string(area) + "番地で獲得";
                break;
            }
        }
        poptext::setText(*this, "_mc/nextElementName", where);
        poptext::setText(*this, "_mc/nextElementMoney", "???");
        poptext::setText(*this, "_mc/nextElementLevelText", threeDigits(egg));
        poptext::setVisible(*this, "_mc/elementMC", false);
        poptext::setVisible(*this, "_mc/kaihouDekisouKokuchi", false);
    } else {
        poptext::setText(*this, "_mc/nextElementName", "MAX");
        poptext::setText(*this, "_mc/nextElementMoney", "---");
        for (const char* o : {"_mc/nextElementLevelText", "_mc/elementMC", "_mc/eggAnime", "_mc/kaihouDekisouKokuchi"})
            poptext::setVisible(*this, o, false);
    }
}

HouchiBaiPop::HouchiBaiPop(GameContextPtr context) : BasePop(std::move(context), "HouchiBaiPop", {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}}) {}

void HouchiBaiPop::startPop(double reward) {
    amount = reward;
    BasePop::startPop();
    poptext::setHtml(*this, "_mc/houchi_money_text", poptext::moneyHtml(reward));
}

}  // namespace mofu
