/*
 * Opens a popup with one close button and writes the caller's message into its body, if that text
 * field exists.
 */
#include "Pop/navigation/DeviceNoticePop.h"

#include "runtime/TextField.h"

namespace mofu {

DeviceNoticePop::DeviceNoticePop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}}) {}

void DeviceNoticePop::startPop(const std::string& message) {
    BasePop::startPop();
    if (auto body = partAs<rt::TextField>("_mc/body_text")) body->setText(message);
}

}  // namespace mofu
