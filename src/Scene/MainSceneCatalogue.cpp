// The main scene's popups of the story actions (name entry, ending certificate), of the town list (boss
// entry, facility purchase, new facility, town detail), the chick-stock refill and the skill roulette,
// with their driver steps.
#include "Pop/navigation/SharePop.h"
#include "Pop/navigation/TownListPops.h"
#include "Pop/rewards/GachaPops.h"
#include "Pop/upgrade/DormantUpgradePops.h"
#include "kilnkit/utility/Device.h"
#include "Scene/MainScene.h"
#include "field/FieldStandIn.h"
#include "field/SkillButtonMC.h"
#include "kilnkit/utility/MathF.h"
#include "kilnkit/utility/McUtil.h"
#include "shell/Main.h"
#include "shell/SoundMaster.h"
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
    Pro* p = pro();
    if (!p) return;
    if (flag == BasePop::BTN_FLG_CLOSE) {
        p->edViewFlg = 1;
        pop.closePop();
    } else if (flag == EdPop::BTN_FLG_SHARE) {
        openShare2Pop(SharePop::SHARE_TAG_COMPLETE, true, p->getNiwatoriNo);
    }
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

// ---------------------------------------------------------------------------------------------------
// The skill and item panels, the item notice, the level-up and the conquered building

void MainScene::openKyoukaSkillPop() {
    if (isOpen(PopField::kyoukaSkillPop)) return;
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    closeKyoukaNiwatoriPop();
    closeBadgeNiwatoriPop();
    closeItemNiwatoriPop();
    if (auto panel = openBuilt(PopField::kyoukaSkillPop, std::make_shared<KyoukaSkillPop>(Pro::SKILL_MAX)))
        panel->setY(panel->y() + Device::display().adjustBottom());
    bottomPanelOpened(nullptr, nullptr);
}

void MainScene::openItemPop() {
    if (isOpen(PopField::kyoukaItemPop)) return;
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    closeKyoukaNiwatoriPop();
    closeBadgeNiwatoriPop();
    closeSkillNiwatoriPop();
    if (auto panel = openBuilt(PopField::kyoukaItemPop, std::make_shared<KyoukaItemPop>(Pro::ITEM_MAX)))
        panel->setY(panel->y() + Device::display().adjustBottom());
    bottomPanelOpened(nullptr, nullptr);
}

void MainScene::closeSkillNiwatoriPop() {
    auto panel = popup(PopField::kyoukaSkillPop);
    if (!panel || panel->closing()) return;
    panel->closePop();
    bottomPanelClosed(nullptr, nullptr);
}

void MainScene::closeItemNiwatoriPop() {
    auto panel = popup(PopField::kyoukaItemPop);
    if (!panel || panel->closing()) return;
    panel->closePop();
    bottomPanelClosed(nullptr, nullptr);
}

void MainScene::openItemUsedPop(int itemNo) { openPop<ItemUsedPop>(PopField::itemUsedPop, itemNo); }
void MainScene::openKyoukaLvupKakuninPop() { openPop<KyoukaLvupKakuninPop>(PopField::kyoukaLvupKakuninPop); }

// The result shows only a level-up that happened.
void MainScene::openKyoukaLvupPop() {
    Pro* p = pro();
    if (isOpen(PopField::kyoukaLvupPop) || !p || !p->niwatoriLvup()) return;
    openPop<KyoukaLvupPop>(PopField::kyoukaLvupPop);
}

void MainScene::openBuildingSeiatsuPop() { openPop<BuildingSeiatsuPop>(PopField::buildingSeiatsuPop); }

void MainScene::routeKyoukaLvupKakunin(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) pop.closePop();
    else if (flag == KyoukaLvupKakuninPop::BTN_FLG_LVUP) openKyoukaLvupPop();
}

// The result closes its confirmation with it.
void MainScene::routeKyoukaLvup(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    if (auto confirm = popup(PopField::kyoukaLvupKakuninPop)) confirm->closePop();
}

// ---------------------------------------------------------------------------------------------------
// The chick-stock refill and the skill roulette

void MainScene::openHojuPop() { openPop<HojuPop>(PopField::hojuPop); }

void MainScene::openGachaPop() {
    if (isOpen(PopField::gachaPop)) return;
    tutoGachaStat = 3;
    openPop<GachaPop>(PopField::gachaPop);
}

void MainScene::openGachaResultPop(int gachaType) { openPop<GachaResultPop>(PopField::gachaResultPop, gachaType); }
void MainScene::openGachaRainbowPop() { openPop<GachaRainbowPop>(PopField::gachaRainbowPop); }

void MainScene::removePopNow(PopField field) {
    if (isOpen(field)) tearDown(popSlot(field));
}

void MainScene::startGachaSkills(std::initializer_list<int> skills) {
    Pro* p = pro();
    if (!p) return;
    p->gachaCount = 0;
    p->addGachaInterval(Pro::GACHA_INTERVAL);
    if (p->fieldScrollFlg) {
        p->fieldScrollFlg = false;
        p->fieldSpeed = Pro::FIELD_MAX_SCROLL_SPEED;
        p->fieldScrollForcedFlg = true;
    }
    for (int n : skills)
        if (n >= 1 && n <= Pro::SKILL_MAX && skillButtonVec[n]) skillButtonVec[n]->setTime(n);
}

void MainScene::routeHoju(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
    } else if (flag == HojuPop::BTN_FLG_AD) {
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button");
        static_cast<HojuPop&>(pop).setTaps(false);
        requestRewardedVideo("restockPop", &MainScene::adCallbackRestock);
    }
}

void MainScene::routeGacha(BasePop& pop, int flag) {
    Pro* p = pro();
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE: pop.closePop(); break;
        case GachaPop::BTN_FLG_NORMAL:
            pop.closePop();
            startGachaSkills({MathF::random(1, 3)});
            break;
        case GachaPop::BTN_FLG_RAINBOW:
            // Free during its lesson; a video afterwards.
            if (p && p->gachaTutoStat == 1) {
                pop.closePop();
                startGachaSkills({1, 2, 3});
                p->gachaTutoStat = 3;
            } else {
                if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
                requestRewardedVideo("gachaRainbowPop", &MainScene::adCallbackGachaReward);
            }
            break;
        default: break;
    }
}

void MainScene::routeGachaResult(BasePop& pop, int flag) {
    auto& result = static_cast<GachaResultPop&>(pop);
    Pro* p = pro();
    if (flag == BasePop::BTN_FLG_CLOSE) {
        result.closePop();
        if (auto choice = popup(PopField::gachaRainbowPop)) choice->closePop();
        if (p && p->gachaTutoStat == 2) {
            tutoGachaStat = 5;
            p->gachaTutoStat = 3;
            p->niwatoriSpawnCount = Pro::NIWATORI_SPAWN_MAX;
            if (auto roulette = popup(PopField::gachaPop)) roulette->closePop();
        }
    } else if (flag == GachaResultPop::BTN_FLG_ONRMORE) {
        const int type = result.gachaType;
        removePopNow(PopField::gachaResultPop);
        if (type == 1 || type == 2) openGachaResultPop(type);
    }
}

void MainScene::routeGachaRainbow(BasePop& pop, int flag) {
    if (flag == GachaRainbowPop::BTN_FLG_NORMAL) {
        pop.closePop();
        if (Pro* p = pro()) {
            p->gachaType = 1;
            openGachaResultPop(p->gachaType);
        }
    } else if (flag == GachaRainbowPop::BTN_FLG_RAINBOW) {
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
        requestRewardedVideo("gachaRainbowPop", &MainScene::adCallbackGachaReward);
    }
}

}  // namespace mofu
