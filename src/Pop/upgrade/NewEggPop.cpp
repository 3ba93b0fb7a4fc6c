/*
 * Shows the egg of one chicken and holds the battle from startPop until closePop, which also
 * clears the two cage flags and restarts the main music.
 */
#include "Pop/upgrade/NewEggPop.h"

#include "Pop/PopParts.h"
#include "kilnkit/utility/Device.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"

namespace mofu {

NewEggPop::NewEggPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}}) {}

void NewEggPop::startPop(int no) {
    openFlg = true;
    BasePop::startPop();
    setEggData(no);
    setY(y() + Device::display().adjustBottom());
}

void NewEggPop::setEggData(int no) {
    niwatoriNo = no;
    if (!ctx().bitmaps) return;
    for (const char* holder : {"_mc/eggAnime2", "mofu_egg/eggAnime"})
        popparts::putCentred(part(holder), ctx().bitmaps->getNiwatoriBornElement(no, 1));
}

void NewEggPop::closePop() {
    // A second close during the closing animation would otherwise restart the music. openFlg drops
    // at once, so the battle does not wait for that animation to end.
    if (closing()) return;
    openFlg = false;
    BasePop::closePop();
    if (ctx().pro) {
        ctx().pro->cageOpenFlg = false;
        ctx().pro->cageStopFlg = false;
    }
    playBGM("BGM_main");
}

void NewEggPop::play_loop() {
    if (stat == 0) return;
    if (closing() && currentFrame() >= BACKGROUND_GONE_FRAME) popparts::show(part("pop_background_1"), false);
    BasePop::play_loop();
}

}  // namespace mofu
