#pragma once

#include <cstdint>
#include <memory>

#include "platform/FontEngine.h"

namespace rt {

// The font engine text fields measure and draw with. Process-wide: the desktop program installs the real
// font at start; until then, and after a reset, it is the fixed-pitch engine with the same metrics.
plat::FontEngine& fontEngine();
void setFontEngine(std::shared_ptr<plat::FontEngine> engine);
// Rises whenever the engine is replaced, so laid-out texts know to measure again.
std::uint64_t fontEngineGeneration();

}  // namespace rt
