#pragma once

#include <memory>

namespace mofu {

class Main;
class Pro;

// The game state and the save store each call their value type mofu::SaveValue, so no source file can
// see both. These few functions cross between them; each is defined where its side is visible.

// Start-up: the game state on the document object's save store (may throw MasterDataError).
std::shared_ptr<Pro> makeGameState(Main& main);
void setAdFlg(Pro& pro, bool on);
// Flushes the document object's save store; false when nothing could be written.
bool flushMainStore();

}  // namespace mofu
