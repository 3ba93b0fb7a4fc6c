#include "story/EndCallbackPops.h"

namespace mofu {

void EndCallbackPop::startPop(std::function<void()> endFunction) {
    endFunction_ = std::move(endFunction);
    BasePop::startPop();
}

void EndCallbackPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    if (auto call = std::move(endFunction_)) {
        endFunction_ = nullptr;
        call();
    }
}

OpNamePop::OpNamePop(GameContextPtr context) : EndCallbackPop(std::move(context), "OpNamePop") {}

EdPop::EdPop(GameContextPtr context) : EndCallbackPop(std::move(context), "EdPop", {{ACTION_BUTTON, BTN_FLG_SHARE, "SE_button_ok"}}) {}

}  // namespace mofu
