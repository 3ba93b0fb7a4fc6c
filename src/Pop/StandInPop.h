#pragma once

#include <string>
#include <vector>

#include "Pop/BasePop.h"

namespace mofu {

// The common look of a popup whose own screen is not built yet: a dimmed screen, a panel with the
// popup's title and a line of text, and a close button that leaves BTN_FLG_CLOSE. Further buttons are
// the class's own.
class StandInPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "PopStandIn";
    static constexpr const char* CLOSE_BUTTON = "_mc/close_btn";

    // `name` is the class name, the instance name the popup takes.
    StandInPop(const std::string& name, const std::string& title, const std::string& body = "",
               std::vector<PopButton> more = {}, const char* symbol = SYMBOL);
};

// The same for a bottom panel, which the scene closes itself.
class StandInPanel : public PanelPop {
public:
    static constexpr const char* SYMBOL = "PanelStandIn";

    StandInPanel(const std::string& name, const std::string& title, const std::string& body, double x, double y,
                 std::vector<PopButton> buttons = {});
};

}  // namespace mofu
