#include "kilnkit/utility/Color.h"

#include "kilnkit/utility/Str.h"

namespace mofu {

std::uint32_t Color::CodeToHex(std::string_view code) { return Str::colorToUint(code); }

std::string Color::HexToCode(std::uint32_t value) { return Str::uintToColor(value); }

}  // namespace mofu
