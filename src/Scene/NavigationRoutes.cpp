/*
 * Opens the navigation popups, answers their buttons and advances the player from town to town. A
 * popup's button arrives as a flag at its route method, which closes the popup, opens another or
 * changes the game state in Pro. The step methods work the other way round: they look at flags in
 * Pro and open a popup when one is raised. A finished town runs through both, from stepNextArea
 * over the closing story and the next area popup to routeNextArea, which moves on to the next town
 * and opens the world map.
 */
#include "Scene/NavigationRoutes.h"

#include <string>

#include "Pop/navigation/BossDetaPop.h"
#include "Pop/navigation/DeviceNoticePop.h"
#include "Pop/navigation/MenuPop.h"
#include "Pop/navigation/ReviewPop.h"
#include "Pop/navigation/SetteiHelpPop.h"
#include "Pop/navigation/SharePop.h"
#include "Pop/navigation/TownListPops.h"
#include "Pop/navigation/WorldMapPop.h"
#include "Pop/navigation/ZukanPop.h"
#include "Scene/StoryRoutes.h"
#include "field/FeverBannerMC.h"
#include "field/HeaderTownNameMC.h"
#include "kilnkit/core/Log.h"
#include "services/SysUtil.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "story/NewsPop.h"

namespace mofu {

using hud::at;
using popparts::show;

// ---------------------------------------------------------------------------------------------------
// The menu and its pages

void NavigationRoutes::openMenuPop() { openPop<MenuPop>(PopField::menuPop); }
void NavigationRoutes::openLinePop() { openPop<LinePop>(PopField::linePop); }
void NavigationRoutes::openReviewPop(int pageNo) { openPop<ReviewPop>(PopField::reviewPop, pageNo); }

void NavigationRoutes::openSetteiHelpPop(int pageNo, bool tutoFlg, bool batuFlg, std::function<void()> endFunction) {
    openPop<SetteiHelpPop>(PopField::setteiHelpPop, pageNo, tutoFlg, batuFlg, std::move(endFunction));
}

void NavigationRoutes::openSharePop(int tag, bool rectanVisible, int no) {
    openPop<SharePop>(PopField::sharePop, tag, rectanVisible, no);
}

void NavigationRoutes::openShare2Pop(int tag, bool rectanVisible, int no) {
    openPop<Share2Pop>(PopField::share2Pop, tag, rectanVisible, no);
}

// The text is copied into a string here, so the caller's pointer need only last for this call.
void NavigationRoutes::openDeviceNotice(const char* message) {
    openPop<DeviceNoticePop>(PopField::deviceNoticePop, std::string(message));
}

// The cast relies on the driver table, which pairs this method with menuPop. Only the close flag
// closes the menu; the pages it opens leave it open beneath them.
void NavigationRoutes::routeMenu(BasePop& pop, int flag) {
    auto& menu = static_cast<MenuPop&>(pop);
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE: menu.closePop(); break;
        case MenuPop::BTN_FLG_REVIEW:
            if (!SysUtil::openReview()) openDeviceNotice(DeviceNoticePop::REVIEW);
            break;
        case MenuPop::BTN_FLG_LINE: openLinePop(); break;
        case MenuPop::BTN_FLG_HELP: openSetteiHelpPop(); break;
        case MenuPop::BTN_FLG_SHARE: openSharePop(SharePop::SHARE_TAG_MENU, false); break;
        // A press on a volume bar just notes which bar is held; the release is handled after the
        // switch.
        case MenuPop::BTN_FLG_VOLBAR_BGM: menu.barTapFlg = MenuPop::BAR_BGM; break;
        case MenuPop::BTN_FLG_VOLBAR_SE: menu.barTapFlg = MenuPop::BAR_SE; break;
        case MenuPop::BTN_FLG_SWITCH_BGM:
            ctx().playSE("SE_button_ok");
            menu.changeSwitchBGM();
            break;
        case MenuPop::BTN_FLG_SWITCH_SE:
            // The tap's own sound plays before effects may go silent.
            ctx().playSE("SE_button_ok");
            menu.changeSwitchSE();
            break;
        default: break;
    }
    // A release ends the drag whatever else landed in the same frame.
    if (menu.buttonMoveFlg == MenuPop::BTN_FLG_UP) menu.letGo();
}

// The friend page is requested only for the LINE flag, because the && stops before the call for
// other flags. The notice appears only when that request reports failure.
void NavigationRoutes::routeLine(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) pop.closePop();
    else if (flag == LinePop::BTN_FLG_LINE && !SysUtil::openLineFriend()) openDeviceNotice(DeviceNoticePop::LINE);
}

// The first answer leads to page 2 and the three reasons share page 3. The approving answer closes
// the popup before the review page is requested, so a failure notice does not open over it.
void NavigationRoutes::routeReview(BasePop& pop, int flag) {
    auto& review = static_cast<ReviewPop&>(pop);
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE: review.closePop(); break;
        case ReviewPop::BTN_FLG_OMO: review.changePage(2); break;
        case ReviewPop::BTN_FLG_MAA:
        case ReviewPop::BTN_FLG_TUMA:
        case ReviewPop::BTN_FLG_YAMETOKU: review.changePage(3); break;
        case ReviewPop::BTN_FLG_IIYO:
            review.closePop();
            if (!SysUtil::openReview()) openDeviceNotice(DeviceNoticePop::REVIEW);
            break;
        default: break;
    }
}

// The first close with kanemochiFlg set and tutoRichFlg still 0 also starts the fever banner.
// Setting tutoRichFlg to 1 keeps later closes from starting it again.
void NavigationRoutes::routeSetteiHelp(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    Pro* p = pro();
    if (p->kanemochiFlg && p->tutoRichFlg == 0) {
        p->tutoRichFlg = 1;
        if (scene().fever_start) scene().fever_start->start();
    }
    pop.closePop();
}

// Serves both sharePop and share2Pop, hence the cast to their common base. Other flags leave
// before the sound is played. After a share the popup stays open, whether or not shareStart
// succeeded.
void NavigationRoutes::routeShare(BasePop& pop, int flag) {
    auto& share = static_cast<SharePopBase&>(pop);
    if (flag != BasePop::BTN_FLG_CLOSE && flag != SharePopBase::BTN_FLG_SHARE) return;
    ctx().playSE("SE_button_ok");
    if (flag == BasePop::BTN_FLG_CLOSE) share.closePop();
    else if (!share.shareStart()) openDeviceNotice(DeviceNoticePop::SHARE);
}

// ---------------------------------------------------------------------------------------------------
// The collection and the news

void NavigationRoutes::openZukanPop() { openPop<ZukanPop>(PopField::zukanPop); }
void NavigationRoutes::openNewsPop() { openBuilt(PopField::newsPop, std::make_shared<NewsPop>(contextPtr())); }

// The two share buttons differ only in the tag; the number of the selected entry goes along so
// that the share popup knows which one is meant.
void NavigationRoutes::routeZukan(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        ctx().playSE("SE_button_ng");
        pop.closePop();
    } else if (flag == ZukanPop::BTN_FLG_SHARE_NIWATORI) {
        openSharePop(SharePop::SHARE_TAG_ZUKAN_NIWATORI, false, static_cast<ZukanPop&>(pop).selectElementNo);
    } else if (flag == ZukanPop::BTN_FLG_SHARE_NINGEN) {
        openSharePop(SharePop::SHARE_TAG_ZUKAN_NINGEN, false, static_cast<ZukanPop&>(pop).selectElementNo);
    }
}

// ---------------------------------------------------------------------------------------------------
// The world map and the town progression

void NavigationRoutes::openWorldMapPop(bool moveFlg) {
    openBuilt(PopField::worldMapPop, std::make_shared<WorldMapPop>(contextPtr(), scene().self<MainScene>()), moveFlg);
}
void NavigationRoutes::openNextAreaPop() { openPop<NextAreaPop>(PopField::nextAreaPop); }

// Moves the state on when the popup closes. Leaving town 3, for example, clears field 3 and
// reports it as cleared, then selects town 4, reports its start, sets area 1 and opens the map
// with moveFlg true.
void NavigationRoutes::routeNextArea(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    Pro* p = pro();
    // Kept in a local because selectFieldKey changes further down, while the clear and its event
    // must name the town being left.
    const int town = p->selectFieldKey;
    if (town < Pro::FIELD_MAX) {
        if (town != 5) scene().showInterNow("nextArea");
        p->nextAreaViewFlg = true;
        p->fieldClear(town);
        SysUtil::sendStageClearEvent(town, false);
        p->selectFieldKey = town + 1;
        SysUtil::sendStageStartEvent(p->selectFieldKey, false);
        p->selectAreaKey = 1;
        openWorldMapPop(true);
    } else {
        // After the last town there is nothing to advance to, so the selection stays and the
        // ending dialogue opens.
        scene().story().openEDKaiwaBoxPop();
    }
}

// Clears nextAreaFlg before acting, so one raised flag is handled once. While ed is 0 the story
// and the popup come first and routeNextArea changes the town; otherwise the town changes right
// here without either.
void NavigationRoutes::stepNextArea() {
    Pro* p = pro();
    if (!p->nextAreaFlg) return;
    p->nextAreaFlg = false;
    const int town = p->selectFieldKey;
    if (at(p->fieldStatus, town) == 0) p->addChallenge("last_boss");
    if (p->ed == 0) {
        p->soundFlg = 0;
        std::weak_ptr<MainScene> weak = scene().self<MainScene>();
        // The closing stories: 6 for town 1, then 10, 12, ... 26 for towns 2 to 10.
        const int key = town == 1 ? Pro::STORY_KEY_STAGE1_BOSS_ED : Pro::STORY_KEY_STAGE2_BOSS_ED + 2 * (town - 2);
        // The callback runs after the story, so it holds the scene weakly. Until then
        // selectFieldKey still names the finished town, and routeNextArea counts on that when it
        // works out the next one.
        scene().story().openKaiwaBoxPop(key, [weak] {
                            if (auto s = weak.lock()) s->navigation().openNextAreaPop();
                        });
        return;
    }
    // The last town wraps round to town 1; any earlier one goes up by one, such as 3 to 4.
    p->selectFieldKey = town >= Pro::FIELD_MAX ? 1 : town + 1;
    p->selectAreaKey = 1;
    p->niwatoriSortieCount = 0;
    // The entry exists only if the vector is longer than its index; a shorter vector is left as it
    // is.
    if (static_cast<int>(p->getBadgeLevels.size()) > Pro::BADGE_MOTHER_MOVE_NO)
        p->getBadgeLevels[Pro::BADGE_MOTHER_MOVE_NO] = 0;
    // The scene change comes last, so that the scene entered finds the new town, area and counts
    // already in the state.
    if (ctx().scenes) ctx().scenes->toScene(SceneClass::of<MainScene>());
}

// ---------------------------------------------------------------------------------------------------
// The town list and the boss entrance

// Whoever opens the list hides the header town gauge; its close shows it again.
void NavigationRoutes::openTownListPop() {
    // The gauge is hidden only if the list really opened. Without an open list there would be no
    // close to reach routeTownList and show it again.
    if (openPop<TownListPop>(PopField::townListPop)) show(scene().main_header_townname, false);
}

void NavigationRoutes::routeTownList(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    show(scene().main_header_townname, true);
}

void NavigationRoutes::openTownListDetailPop() { openPop<TownListDetailPop>(PopField::townListDetailPop); }
void NavigationRoutes::openTownListKounyuKakuninPop() {
    openPop<TownlistKounyuKakuninPop>(PopField::townListKounyuKakuninPop);
}
void NavigationRoutes::openTownListNewSetsubiPop() { openPop<TownListNewSetsubiPop>(PopField::townListNewSetsubiPop); }

// The purchase is the game state's; the notice tells only of a facility that was built.
void NavigationRoutes::routeTownListKounyuKakunin(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
    } else if (flag == TownlistKounyuKakuninPop::BTN_FLG_FACILITY_UMIDASU) {
        pop.closePop();
        Pro* p = pro();
        const int no = static_cast<TownlistKounyuKakuninPop&>(pop).facilityNo;
        // The popup is already closed by now, so a refused purchase ends with a log line saying
        // that the facility could not be built, and the state flags stay untouched.
        if (!p || !p->changeFacilityStat(no, Pro::STEP_STAGE_BUYABLE)) {
            Log::logWarning(MainScene::CLASS_NAME, "施設を建てられません: " + std::to_string(no));
            return;
        }
        // The new facility popup is opened without a number, so the state has to carry it before
        // the popup opens.
        p->umidasuFlg = true;
        p->facilityNo = no;
        openTownListNewSetsubiPop();
    }
}

// A raised facilityFlg stays pending while facilityNo is 0; it is cleared only once a number is
// there and the purchase popup is asked for.
void NavigationRoutes::stepFacility() {
    Pro* p = pro();
    if (!p || !p->facilityFlg || p->facilityNo == 0) return;
    p->facilityFlg = false;
    openTownListKounyuKakuninPop();
}

// Follows the same rule as stepFacility: the flag is kept until townSelectFieldNo is set, then
// cleared before the detail opens.
void NavigationRoutes::stepTownSelectField() {
    Pro* p = pro();
    if (!p || !p->townSelectFieldFlg || p->townSelectFieldNo == 0) return;
    p->townSelectFieldFlg = false;
    openTownListDetailPop();
}

void NavigationRoutes::openBossDetaPop() { openPop<BossDetaPop>(PopField::bossDetaPop); }
void NavigationRoutes::openBuildingSeiatsuPop() { openPop<BuildingSeiatsuPop>(PopField::buildingSeiatsuPop); }

// The step tests bossSortieEndFlg without changing it, so the flag must be set elsewhere for the
// requests to stop.
void NavigationRoutes::stepBossEntry() {
    if (Pro* p = pro(); p && !p->bossSortieEndFlg) openBossDetaPop();
}

}  // namespace mofu
