#include "Pop/rewards/GachaPops.h"

namespace mofu {

HojuPop::HojuPop() : StandInPop("HojuPop", {{ACTION_BUTTON, BTN_FLG_AD, "SE_button"}}) {}

GachaPop::GachaPop() : StandInPop("GachaPop", {{ACTION_BUTTON, BTN_FLG_RAINBOW, "SE_button_ok"}}) {}

GachaResultPop::GachaResultPop() : StandInPop("GachaResultPop", {{ACTION_BUTTON, BTN_FLG_ONRMORE, "SE_button_ok"}}) {}

void GachaResultPop::startPop(int type) {
    gachaType = type;
    BasePop::startPop();
}

// The one-more button stays hidden.
void GachaResultPop::play_loop() {
    BasePop::play_loop();
    if (auto b = findByPath(ACTION_BUTTON)) b->setVisible(false);
}

GachaRainbowPop::GachaRainbowPop() : StandInPop("GachaRainbowPop", {{ACTION_BUTTON, BTN_FLG_RAINBOW, "SE_button_ok"}}, false) {}

}  // namespace mofu
