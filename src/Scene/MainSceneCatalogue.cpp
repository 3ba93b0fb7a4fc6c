// The main scene's popups of the story actions (name entry, ending certificate) and of the town list
// (boss entry, facility purchase, new facility, town detail), with their driver steps.
#include "Pop/navigation/TownListPops.h"
#include "Scene/MainScene.h"
#include "state/Pro.h"
#include "story/EndCallbackPops.h"

namespace mofu {

void MainScene::openOpNamePop(std::function<void()> endFunction) {
    openPop<OpNamePop>(PopField::opNamePop, std::move(endFunction));
}

void MainScene::openEdPop(std::function<void()> endFunction) { openPop<EdPop>(PopField::edPop, std::move(endFunction)); }

void MainScene::openBossDetaPop() { openPop<BossDetaPop>(PopField::bossDetaPop); }
void MainScene::openTownListKounyuKakuninPop() { openPop<TownlistKounyuKakuninPop>(PopField::townListKounyuKakuninPop); }
void MainScene::openTownListNewSetsubiPop() { openPop<TownListNewSetsubiPop>(PopField::townListNewSetsubiPop); }
void MainScene::openTownListDetailPop() { openPop<TownListDetailPop>(PopField::townListDetailPop); }

// The certificate is seen once its close is pressed; the close resumes the ending story.
void MainScene::routeEd(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    if (Pro* p = pro()) p->edViewFlg = 1;
    pop.closePop();
}

// The new-facility notice follows only a purchase that changed the facility.
void MainScene::routeTownListKounyuKakunin(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
        return;
    }
    if (flag != TownlistKounyuKakuninPop::BTN_FLG_FACILITY_UMIDASU) return;
    auto& confirm = static_cast<TownlistKounyuKakuninPop&>(pop);
    confirm.closePop();
    Pro* p = pro();
    if (!p || !p->changeFacilityStat(confirm.facilityNo, Pro::STEP_STAGE_BUYABLE)) return;
    p->umidasuFlg = true;
    openTownListNewSetsubiPop();
}

void MainScene::stepBossEntry() {
    Pro* p = pro();
    if (p && !p->bossSortieEndFlg) openBossDetaPop();
}

void MainScene::stepFacility() {
    Pro* p = pro();
    if (!p || p->facilityNo == 0 || !p->facilityFlg) return;
    openTownListKounyuKakuninPop();
    p->facilityFlg = false;
}

void MainScene::stepTownSelectField() {
    Pro* p = pro();
    if (!p || p->townSelectFieldNo == 0 || !p->townSelectFieldFlg) return;
    openTownListDetailPop();
    p->townSelectFieldFlg = false;
}

}  // namespace mofu
