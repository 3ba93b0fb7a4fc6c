#include "Pop/rewards/NoAdPop.h"

namespace mofu {

NoAdPop::NoAdPop() : BasePop(SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}}) {}

}  // namespace mofu
