/*
 * Shows the summon stock kept in Pro as a dial and as a bar, next to the popup that offers a
 * refill. Both gauges read the count afresh on each frame, so a change made through updateText
 * appears without any further call.
 */
#include "Pop/rewards/HojuPop.h"

#include <algorithm>
#include <string>

#include "Pop/PopParts.h"
#include "state/Pro.h"

namespace mofu {

using namespace popparts;

HojuPop::HojuPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}, {"_mc/watchAdBtn", BTN_FLG_AD, ""}}) {}

StockGageMC::StockGageMC() : PopPiece(SYMBOL) {}

// The full sweep is 130 degrees. With a maximum of 5 and a stock of 3, two are missing, back is 52
// and the needles stand at 13 and -32. The clamp keeps them on the dial even if the count leaves
// its range.
void StockGageMC::setTime() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    const int missing = Pro::NIWATORI_SPAWN_MAX - std::clamp(p->niwatoriSpawnCount, 0, Pro::NIWATORI_SPAWN_MAX);
    const double back = 130.0 / Pro::NIWATORI_SPAWN_MAX * missing;
    if (auto n = part("main_footer_stockgage_2")) n->setRotation(65 - back);
    if (auto n = part("main_footer_stockgage_3")) n->setRotation(20 - back);
}

void StockGageMC::play_loop() {
    setTime();
    if (Pro* p = ctx().pro.get())
        setText(partAs<rt::TextField>("stock_text"),
                std::to_string(p->niwatoriSpawnCount) + "/" + std::to_string(Pro::NIWATORI_SPAWN_MAX));
}

// Changes the stock in Pro, not the text, and stops at zero: taking 3 from 1 leaves 0.
void StockGageMC::updateText(int n) {
    Pro* p = ctx().pro.get();
    if (!p || p->kanemochiFlg) return;
    p->niwatoriSpawnCount = std::max(0, p->niwatoriSpawnCount - n);
}

void StockGageMC::setMode(int m) {
    modeStat = m;
    setTime();
}

StockTimerGageMC::StockTimerGageMC() : PopPiece(SYMBOL) {
    if (auto bar = part("main_timergage_3")) bar->setScaleY(1.0 / Pro::NIWATORI_SPAWN_MAX);
}

void StockTimerGageMC::play_loop() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    const bool fever = p->kanemochiFlg;
    if (auto bar = part("main_timergage_3"))
        bar->setScaleY(fever ? 1.0 : std::clamp(p->niwatoriSpawnCount, 0, Pro::NIWATORI_SPAWN_MAX) / double(Pro::NIWATORI_SPAWN_MAX));
    setText(partAs<rt::TextField>("spawn_num_text"), fever ? "∞" : std::to_string(p->niwatoriSpawnCount));
}

}  // namespace mofu
