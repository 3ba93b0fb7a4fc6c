/*
 * Writes an area number on a signboard, adding the completed hundreds of the endless count when ed
 * is 1.
 */
#include "field/KanbanMC.h"

#include <string>

#include "kilnkit/utility/McUtil.h"
#include "runtime/TextField.h"
#include "state/Pro.h"

namespace mofu {

KanbanMC::KanbanMC(FieldContext context) : rt::MovieClip(SYMBOL), ctx_(std::move(context)) {}

void KanbanMC::setBanchi(int num) {
    // Integer division drops the last two digits: with edLoopCount 257, area 34 becomes 234.
    if (const Pro* pro = ctx_.pro(); pro && pro->ed == 1) num += pro->edLoopCount / 100 * 100;
    if (num > 9999) num = 9999;
    // Stored before the text lookup, so banchi() is right even without a text field.
    banchi_ = num;
    auto text = partAs<rt::TextField>("banchi_num_text");
    if (!text) return;
    text->setText(std::to_string(num));
    if (num > 999) {
        text->setScale(0.8);
        text->setPosition(text->x() + 5, text->y() + 8);
    }
}

void KanbanMC::_delete() {
    setVisible(false);
    McUtil::stopAllClips(*this);
    removeChildren();
    ctx_ = {};
}

}  // namespace mofu
