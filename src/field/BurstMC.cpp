/*
 * Implements the coin and diamond bursts, which ignore the mouse and differ in their symbol, the
 * icons left visible and the frame script that starts the inner shower.
 */
#include "field/BurstMC.h"

#include <string>

#include "kilnkit/utility/McUtil.h"

namespace mofu {

BurstMC::BurstMC(const char* symbol) : rt::MovieClip(symbol) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void BurstMC::showCoins(int first, int last) {
    for (int i = 1; i <= COIN_COUNT; ++i)
        if (auto c = part("coin_" + std::to_string(i))) c->setVisible(i >= first && i <= last);
}

void BurstMC::play_loop() {
    if (currentFrame() == totalFrames()) _delete();
}

void BurstMC::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
    if (auto p = parent()) p->removeChild(self());
}

CoinMC::CoinMC() : BurstMC(SYMBOL) {}

CoinKanemchiMC::CoinKanemchiMC() : BurstMC(SYMBOL) {
    addFrameScript(SHOWER_FRAME, [this] {
        if (auto c = partAs<rt::MovieClip>("main_kanemochi_coin")) c->gotoAndPlay(2);
    });
}

DaiyaMC::DaiyaMC() : BurstMC(SYMBOL) {}

}  // namespace mofu
