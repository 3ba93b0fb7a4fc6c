/*
 * Gives a group of popups their start and close steps on top of a common base. The start methods
 * store their arguments before the base start, so these are in place when it runs. Each closePop()
 * returns at once if the popup is already closing, so its effects on game state, music or
 * callbacks are not repeated.
 */
#include "Pop/navigation/NavigationPops.h"

#include "Scene/MainScene.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"

namespace mofu {

MenuPop::MenuPop() : StandInPop("MenuPop") {}

void MenuPop::clearFlags() {
    buttonFlg = 0;
    buttonMoveFlg = 0;
}

WorldMapPop::WorldMapPop() : StandInPop("WorldMapPop") {}

void WorldMapPop::startPop(bool move) {
    moveFlg = move;
    BasePop::startPop();
}

void WorldMapPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    Main* m = Main::getInstance();
    // Only a popup started with `move` true goes on to change the area and scene.
    if (!moveFlg || !m || !m->pro) return;
    Pro& p = *m->pro;
    p.selectAreaKey = 1;
    p.niwatoriSortieCount = 0;
    // The list may be too short to hold this entry, so its size is checked first.
    if (static_cast<int>(p.getBadgeLevels.size()) > Pro::BADGE_MOTHER_MOVE_NO) p.getBadgeLevels[Pro::BADGE_MOTHER_MOVE_NO] = 0;
    if (m->sceneController) m->sceneController->toScene(SceneClass::of<MainScene>());
    // Set after toScene(), so these values stand over anything that call writes to them.
    p.nextAreaViewFlg = true;
    p.areaOpenAnimeFlg = true;
    p.fieldScrollFlg = false;
}

SetteiHelpPop::SetteiHelpPop() : StandInPop("SetteiHelpPop") {}

void SetteiHelpPop::startPop(int p, bool, bool, std::function<void()> endFunction) {
    page = p;
    endFunction_ = std::move(endFunction);
    BasePop::startPop();
}

void SetteiHelpPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    // Moved out and cleared before the call, so it runs at most once, and a callback that starts
    // this popup again can store a new one.
    if (auto f = std::move(endFunction_)) {
        endFunction_ = nullptr;
        f();
    }
}

ReviewPop::ReviewPop() : StandInPop("ReviewPop") {}

void ReviewPop::startPop(int p) {
    // Kept apart from `page`, which changePage() alters: closePop() decides by the page the popup
    // was opened on.
    openedPage_ = p;
    BasePop::startPop();
    changePage(p);
}

void ReviewPop::changePage(int p) { page = p; }

void ReviewPop::closePop() {
    if (closing()) return;
    if (openedPage_ != 1) {
        BasePop::closePop();
        return;
    }
    BasePop::closePop();
    // Opened on page 1, the popup is finished right after the base close.
    finish();
}

ZukanPop::ZukanPop() : StandInPop("ZukanPop") {}

// Does not call BasePop::closePop(): it marks itself closing, drops the pending button, turns taps
// off and sets stat to 0 in one step.
void ZukanPop::closePop() {
    if (closing()) return;
    closing_ = true;
    buttonFlg = 0;
    setTapsOn(false);
    stat = 0;
}

BossWinPop::BossWinPop() : StandInPop("BossWinPop") {}

void BossWinPop::startPop(int g, int b) {
    gazouNo = g;
    buildGazouNo = b;
    BasePop::startPop();
}

void BossWinPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    if (Main* m = Main::getInstance(); m && m->pro) {
        m->pro->cageOpenFlg = false;
        m->pro->cageStopFlg = false;
    }
    // Outside the check, so the music starts even without a game state.
    playBGM("BGM_main");
}

// Naming ACTION_BUTTON here is what keeps it visible, since StandInPop hides it otherwise.
LinePop::LinePop() : StandInPop("LinePop", {{ACTION_BUTTON, BTN_FLG_LINE, "SE_button_ok"}}) {}

NextAreaPop::NextAreaPop() : StandInPop("NextAreaPop") {}

void NextAreaPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    if (Main* m = Main::getInstance(); m && m->pro) {
        m->pro->cageOpenFlg = false;
        m->pro->cageStopFlg = false;
    }
    playBGM("BGM_main");
}

}  // namespace mofu
