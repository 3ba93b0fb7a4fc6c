/*
 * Builds popups and panels on a shared look: the constructors hand their button list to the base
 * class, then hide the optional control that the list does not name.
 */
#include "Pop/StandInPop.h"

namespace mofu {
namespace {

std::vector<PopButton> withClose(std::vector<PopButton> more, bool closeButton) {
    if (!closeButton) return more;
    more.insert(more.begin(), PopButton{StandInPop::CLOSE_BUTTON, BasePop::BTN_FLG_CLOSE, "SE_button_ng"});
    return more;
}

// The optional controls of the common look show only for a class that uses them.
void hideUnused(BasePop& pop, const std::vector<PopButton>& used, const char* path) {
    for (const auto& b : used)
        if (b.path == path) return;
    if (auto p = pop.part(path)) p->setVisible(false);
}

}  // namespace

// `more` is copied into withClose(), not moved, because the body still searches it for the action
// button.
StandInPop::StandInPop(GameContextPtr context, const char* symbol, std::vector<PopButton> more, bool closeButton)
    : BasePop(std::move(context), symbol, withClose(more, closeButton)) {
    hideUnused(*this, more, ACTION_BUTTON);
    // An empty list can match nothing, so this call hides the close button whenever it exists.
    if (!closeButton) hideUnused(*this, {}, CLOSE_BUTTON);
}

StandInPanel::StandInPanel(GameContextPtr context, const char* symbol, double x, double y, std::vector<PopButton> buttons)
    : PanelPop(std::move(context), symbol, buttons, x, y) {
    hideUnused(*this, buttons, ZUKAN_BUTTON);
}

}  // namespace mofu
