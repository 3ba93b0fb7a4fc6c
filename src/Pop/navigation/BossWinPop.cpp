/*
 * Shows a boss and its building together with an ad for as long as the popup is open. startPop()
 * brings the ad in, closes the footer, fills the two holders and locks the close button;
 * play_loop() unlocks it at a set frame. closePop() swaps the ad for the footer, starts the main
 * music and clears two flags in the game state.
 */
#include "Pop/navigation/BossWinPop.h"

#include "Pop/PopParts.h"
#include "ads/AdManager.h"
#include "runtime/Bitmap.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// Adds on top of what the holder already contains; nothing is removed first.
void put(const std::shared_ptr<rt::DisplayObjectContainer>& holder, const std::shared_ptr<rt::BitmapData>& bmp,
         bool centred) {
    if (!holder || !bmp) return;
    auto pic = std::make_shared<rt::Bitmap>(bmp);
    if (centred) pic->setPosition(-pic->width() / 2, -pic->height() / 2);
    holder->addChild(pic);
}

}  // namespace

BossWinPop::BossWinPop(GameContextPtr context) : BasePop(std::move(context), "BossWinPop", {{"closeBtn", BTN_FLG_CLOSE, "SE_button_ok"}}) {
    popparts::show(*this, "adDummy", false);
}

void BossWinPop::startPop(int gazouNo, int buildGazouNo) {
    BasePop::startPop();
    gotoAndPlay(2);
    if (ctx().ads) {
        ctx().ads->showRectan(part("adDummy").get());
        ctx().ads->closeFooter();
    }
    if (ctx().pro && ctx().pro->dataTables && ctx().bitmaps) {
        const int town = ctx().pro->selectFieldKey;
        // The boss picture needs a lookup from town and picture number to boss number; the
        // building picture takes its number directly.
        const int boss = ctx().pro->dataTables->getBuildDataBossToFieldGazou(town, gazouNo);
        put(partAs<rt::DisplayObjectContainer>("enemy_boss"), ctx().bitmaps->getEnemyAttackElement(boss), true);
        put(partAs<rt::DisplayObjectContainer>("buildAnime"), ctx().bitmaps->getBuildElement(town, buildGazouNo), false);
    }
    popparts::setTappable(*this, "closeBtn", false);
}

void BossWinPop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    // stat and closing() are read after the base step, which may have changed them.
    if (stat > 0 && !closing() && currentFrame() == CLOSE_ENABLED_FRAME) popparts::setTappable(*this, "closeBtn", true);
}

void BossWinPop::closePop() {
    // A second call while closing must not restart the music or bring the footer in again.
    if (closing()) return;
    BasePop::closePop();
    closeRectanAndShowFooter();
    playBGM("BGM_main");
    if (ctx().pro) {
        ctx().pro->cageOpenFlg = false;
        ctx().pro->cageStopFlg = false;
    }
}

}  // namespace mofu
