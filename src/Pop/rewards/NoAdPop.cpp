/*
 * A popup whose single registered button is the close button.
 */
#include "Pop/rewards/NoAdPop.h"

namespace mofu {

NoAdPop::NoAdPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}}) {}

}  // namespace mofu
