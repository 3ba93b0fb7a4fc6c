#include "Pop/upgrade/NewEggPop.h"

#include "Pop/PopParts.h"
#include "kilnkit/utility/Device.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "state/Pro.h"

namespace mofu {

NewEggPop::NewEggPop() : BasePop(SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}}) {}

void NewEggPop::startPop(int no) {
    openFlg = true;
    BasePop::startPop();
    setEggData(no);
    setY(y() + Device::display().adjustBottom());
}

void NewEggPop::setEggData(int no) {
    niwatoriNo = no;
    Main* m = Main::getInstance();
    if (!m || !m->bitmapDataMaster) return;
    for (const char* holder : {"_mc/eggAnime2", "mofu_egg/eggAnime"})
        popparts::putCentred(findByPath(holder), m->bitmapDataMaster->getNiwatoriBornElement(no, 1));
}

void NewEggPop::closePop() {
    if (closing()) return;
    openFlg = false;
    BasePop::closePop();
    if (Main* m = Main::getInstance(); m && m->pro) {
        m->pro->cageOpenFlg = false;
        m->pro->cageStopFlg = false;
    }
    playBGM("BGM_main");
}

void NewEggPop::play_loop() {
    if (stat == 0) return;
    if (closing() && currentFrame() >= BACKGROUND_GONE_FRAME) popparts::show(findByPath("pop_background_1"), false);
    BasePop::play_loop();
}

}  // namespace mofu
