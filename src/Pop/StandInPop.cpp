#include "Pop/StandInPop.h"

#include "runtime/TextField.h"

namespace mofu {
namespace {

std::vector<PopButton> withClose(std::vector<PopButton> more) {
    more.insert(more.begin(), PopButton{StandInPop::CLOSE_BUTTON, BasePop::BTN_FLG_CLOSE, "SE_button_ng"});
    return more;
}

// The optional controls of the common look show only for a class that uses them.
void hideUnused(BasePop& pop, const std::vector<PopButton>& used, const char* path) {
    for (const auto& b : used)
        if (b.path == path) return;
    if (auto p = pop.findByPath(path)) p->setVisible(false);
}

void setTexts(BasePop& pop, const std::string& title, const std::string& body) {
    if (auto t = pop.partAs<rt::TextField>("_mc/title_text")) t->setText(title);
    if (auto t = pop.partAs<rt::TextField>("_mc/body_text"); t && !body.empty()) t->setText(body);
}

}  // namespace

StandInPop::StandInPop(const std::string& name, const std::string& title, const std::string& body,
                       std::vector<PopButton> more, const char* symbol)
    : BasePop(symbol, withClose(more)) {
    setName(name);
    hideUnused(*this, more, "_mc/action_btn");
    setTexts(*this, title, body);
}

StandInPanel::StandInPanel(const std::string& name, const std::string& title, const std::string& body, double x,
                           double y, std::vector<PopButton> buttons)
    : PanelPop(SYMBOL, buttons, x, y) {
    setName(name);
    hideUnused(*this, buttons, "_mc/zukan_btn");
    setTexts(*this, title, body);
}

}  // namespace mofu
