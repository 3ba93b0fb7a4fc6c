#pragma once

#include <functional>
#include <memory>

#include "Scene/SceneRoutes.h"

namespace mofu {

// The upgrade road's screens: the chicken panel with its hatch and rank-up confirmations and reveals,
// the badge shop, the new egg, the mother hen's level-up and the skill and item lists of the footer.
class UpgradeRoutes : public SceneRoutes {
public:
    using SceneRoutes::SceneRoutes;

    // The footer panels: opening one closes the other; closing a panel closes its confirmations.
    void openKyoukaNiwatoriPop();
    void closeKyoukaNiwatoriPop();
    void openKyoukaBadgePop();
    void closeBadgeNiwatoriPop();
    void openItemPop();
    void closeItemNiwatoriPop();
    void openKyoukaSkillPop();
    void closeSkillNiwatoriPop();

    void openNewEggPop(int niwatoriNo);
    // The confirmations and reveals, each for the chicken kind it is given.
    void openKyoukaKaihatsuKakuninPop(int niwatoriNo);
    void openKyoukaRewardKaihatsuKakuninPop(int niwatoriNo);
    void openRankupKakuninPop(int niwatoriNo, std::function<void()> endCallback = nullptr);
    void closeRankupKakuninPop();
    void closeKyoukaKaihatusKakuninPop();
    void openKyoukaNewMofuPop(int niwatoriNo);
    void openRankUpPop(int niwatoriNo);
    // The badge purchase confirmation for the badge the shop handed over (`getBadgeNo`), and the
    // new-badge reveal for the badge bought.
    void openSkillKaihatsuKakuninPop();
    void openBadgePop(int badgeNo);
    // The mother hen's level-up offer and its animation (no control opens them).
    void openKyoukaLvupKakuninPop();
    void openKyoukaLvupPop();
    void openItemUsedPop(int itemNo);
    void adCallbackNiwatoriReward(const std::string& result);

    void routeKyoukaNiwatori(BasePop& pop, int flag);
    // A badge the skill list turned on lights its skill button.
    void routeKyoukaSkill(BasePop& pop, int flag);
    void routeKaihatsuKakunin(BasePop& pop, int flag);
    void routeRewardKaihatsuKakunin(BasePop& pop, int flag);
    void routeRankupKakunin(BasePop& pop, int flag);
    void routeNewMofu(BasePop& pop, int flag);
    void routeBadgeKakunin(BasePop& pop, int flag);
    void routeBadgeReveal(BasePop& pop, int flag);
    void routeNewEgg(BasePop& pop, int flag);
    void teardownNewEgg(BasePop& gone);
    void routeKyoukaLvupKakunin(BasePop& pop, int flag);
    void routeKyoukaLvup(BasePop& pop, int flag);
    void stepEgg();

private:
    // The footer while a panel is open: the summon controls and skill buttons make way.
    void bottomPanelOpened(const std::shared_ptr<rt::DisplayObject>& button,
                           const std::shared_ptr<rt::DisplayObject>& pressedTwin);
    void bottomPanelClosed(const std::shared_ptr<rt::DisplayObject>& button,
                           const std::shared_ptr<rt::DisplayObject>& pressedTwin);
};

}  // namespace mofu
