#pragma once

#include <vector>

#include "Pop/BasePop.h"

namespace mofu {

// A popup whose own screen is not built yet: its symbol (named after the class) is like PopBase with the
// common stand-in content, a panel with the popup's title and a line of text, and a close button that
// leaves BTN_FLG_CLOSE. Further buttons are the class's own; the optional action button shows only for
// a class that uses it.
class StandInPop : public BasePop {
public:
    static constexpr const char* CLOSE_BUTTON = "_mc/close_btn";
    static constexpr const char* ACTION_BUTTON = "_mc/action_btn";

    // Without `closeButton` the popup ends itself and its close button is hidden.
    StandInPop(GameContextPtr context, const char* symbol, std::vector<PopButton> more = {}, bool closeButton = true);
};

// The same for a bottom panel, which the scene closes itself.
class StandInPanel : public PanelPop {
public:
    static constexpr const char* ZUKAN_BUTTON = "_mc/zukan_btn";

    StandInPanel(GameContextPtr context, const char* symbol, double x, double y, std::vector<PopButton> buttons = {});
};

}  // namespace mofu
