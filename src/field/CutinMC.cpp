#include "field/CutinMC.h"

#include "kilnkit/utility/McUtil.h"
#include "runtime/TextField.h"

namespace mofu {

CutinMC::CutinMC() : rt::MovieClip(SYMBOL) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void CutinMC::start(const char* text) {
    if (auto t = getChild<rt::TextField>("cutin_text")) t->setText(text);
    setVisible(true);
    stat = 1;
    openNews_ = nullptr;
    gotoAndPlay(2);
}

void CutinMC::startShutugenCutin() { start("ボス出現！"); }

void CutinMC::startEggCutin() {
    if (eggEnsyutuFlg) return;
    start("タマゴレストラン！");
    eggEnsyutuFlg = true;
}

void CutinMC::startNewsCutin(std::function<void()> openNews) {
    if (newsEnsyutuFlg) return;
    start("ニュース速報！");
    openNews_ = std::move(openNews);
    newsEnsyutuFlg = true;
}

void CutinMC::play_loop() {
    if (stat == 0 || currentFrame() != totalFrames()) return;
    stat = 0;
    if (auto f = std::move(openNews_)) {
        openNews_ = nullptr;
        f();
    }
}

}  // namespace mofu
