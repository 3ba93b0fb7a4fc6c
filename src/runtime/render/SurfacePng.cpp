/*
 * Converts surfaces to and from PNG through plat::PngEncoder, passing straight RGBA because a
 * surface's own words are premultiplied.
 */
#include "runtime/render/SurfacePng.h"

#include "platform/PngEncoder.h"

namespace rt {

std::vector<std::uint8_t> encodePng(const Surface& s, std::string* error) {
    std::vector<std::uint8_t> rgba = s.toStraightRgba();
    return plat::PngEncoder::encode(rgba.data(), s.width(), s.height(), error);
}

bool writePng(const Surface& s, const std::string& path, std::string* error) {
    std::vector<std::uint8_t> rgba = s.toStraightRgba();
    return plat::PngEncoder::writeFile(path, rgba.data(), s.width(), s.height(), error);
}

std::optional<Surface> decodePng(const std::vector<std::uint8_t>& bytes, std::string* error) {
    auto img = plat::PngEncoder::decode(bytes.data(), bytes.size(), error);
    if (!img) return std::nullopt;
    // Packing multiplies by alpha, so the colour of a fully transparent pixel is lost and reads
    // back as black.
    return Surface::fromStraightRgba(img->width, img->height, img->rgba.data());
}

}  // namespace rt
