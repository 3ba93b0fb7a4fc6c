#pragma once

#include <functional>

#include "Scene/SceneRoutes.h"

namespace mofu {

// The screens that take the player elsewhere: the menu with its help, review, LINE and share pages,
// the collection, the news, the world map and the town progression, the town list and the boss entrance.
class NavigationRoutes : public SceneRoutes {
public:
    using SceneRoutes::SceneRoutes;

    void openMenuPop();
    void openLinePop();
    void openReviewPop(int pageNo);
    void openSetteiHelpPop(int pageNo = 1, bool tutoFlg = false, bool batuFlg = false,
                           std::function<void()> endFunction = nullptr);
    void openSharePop(int tag, bool rectanVisible, int no = 0);
    void openShare2Pop(int tag, bool rectanVisible, int no = 0);
    // The notice that this device cannot do what was asked (DeviceNoticePop's messages).
    void openDeviceNotice(const char* message);
    void openZukanPop();
    void openNewsPop();
    void openWorldMapPop(bool moveFlg = false);
    void openNextAreaPop();
    // The town list, its detail, the facility purchase and the new facility, the boss entrance and the
    // conquered building (no control of the game opens them).
    void openTownListPop();
    void openTownListDetailPop();
    void openTownListKounyuKakuninPop();
    void openTownListNewSetsubiPop();
    void openBossDetaPop();
    void openBuildingSeiatsuPop();

    void routeMenu(BasePop& pop, int flag);
    void routeLine(BasePop& pop, int flag);
    void routeReview(BasePop& pop, int flag);
    void routeSetteiHelp(BasePop& pop, int flag);
    void routeShare(BasePop& pop, int flag);
    void routeZukan(BasePop& pop, int flag);
    void routeNextArea(BasePop& pop, int flag);
    void routeTownList(BasePop& pop, int flag);
    void routeTownListKounyuKakunin(BasePop& pop, int flag);
    void stepNextArea();
    void stepBossEntry();
    void stepFacility();
    void stepTownSelectField();
};

}  // namespace mofu
