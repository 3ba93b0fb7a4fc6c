#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mofu {

// Standard Base64 (RFC 4648, "+" and "/", "=" padding, no line breaks). Whole database files travel as
// one Base64 field, so both directions work on plain byte buffers.
class Base64 {
public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    static std::string encode(std::string_view bytes);

    // Blanks and line breaks are skipped and missing padding is accepted; any other character outside
    // the alphabet, padding in the middle or a stray final character makes the text unreadable (none).
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

}  // namespace mofu
