/*
 * Names the field fieldMC and, on release, stops its nested clips while they are still attached,
 * then drops them.
 */
#include "field/BattleField.h"

#include "kilnkit/utility/McUtil.h"

namespace mofu {

BattleField::BattleField() { setName("fieldMC"); }
BattleField::BattleField(std::string_view symbol) : rt::MovieClip(symbol) { setName("fieldMC"); }
BattleField::~BattleField() = default;

void BattleField::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
}

}  // namespace mofu
