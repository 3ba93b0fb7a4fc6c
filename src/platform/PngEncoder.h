#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// A picture as straight RGBA bytes, 4 per pixel, row after row.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG files through libpng. Failures come back empty with the reason in `error`.
class PngEncoder {
public:
    static std::vector<std::uint8_t> encode(const std::uint8_t* rgba, int width, int height,
                                            std::string* error = nullptr);
    static bool writeFile(const std::string& path, const std::uint8_t* rgba, int width, int height,
                          std::string* error = nullptr);
    static std::optional<RgbaImage> decode(const std::uint8_t* bytes, std::size_t size,
                                           std::string* error = nullptr);
    static std::optional<RgbaImage> readFile(const std::string& path, std::string* error = nullptr);
};

}  // namespace plat
