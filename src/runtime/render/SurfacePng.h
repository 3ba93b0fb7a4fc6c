#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/render/Surface.h"

namespace rt {

// PNG bytes of a surface (straight alpha), or empty with the reason in `error`.
std::vector<std::uint8_t> encodePng(const Surface& s, std::string* error = nullptr);
bool writePng(const Surface& s, const std::string& path, std::string* error = nullptr);
std::optional<Surface> decodePng(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

}  // namespace rt
