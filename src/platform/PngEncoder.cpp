/*
 * Converts between RGBA pixels in memory and PNG data through libpng's simplified API, with file
 * versions layered on the memory ones. Failures come back as an empty vector, false or nullopt,
 * with a text in `error` if the caller passed one. Each failing libpng call has its message copied
 * before the image is freed.
 */
#include "platform/PngEncoder.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace plat {

namespace {
void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

std::vector<std::uint8_t> PngEncoder::encode(const std::uint8_t* rgba, int width, int height, std::string* error) {
    if (!rgba || width <= 0 || height <= 0) {
        setError(error, "PNG: empty picture");
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer this call only reports the size needed. The row stride of 0 means rows
    // are packed without gaps, so `rgba` must hold width * height * 4 bytes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr)) {
        setError(error, std::string("PNG: ") + image.message);
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) {
        setError(error, std::string("PNG: ") + image.message);
        png_image_free(&image);
        return {};
    }
    // The second call stores the number of bytes it wrote in `size`, and the vector is cut to
    // that.
    out.resize(size);
    return out;
}

bool PngEncoder::writeFile(const std::string& path, const std::uint8_t* rgba, int width, int height,
                           std::string* error) {
    std::vector<std::uint8_t> bytes = encode(rgba, width, height, error);
    // encode() has already set the error text.
    if (bytes.empty()) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closed before the test, because buffered bytes may fail to reach the disk only now. A failed
    // open shows up in the same test.
    f.close();
    if (!f) {
        setError(error, "PNG: cannot write " + path);
        return false;
    }
    return true;
}

std::optional<RgbaImage> PngEncoder::decode(const std::uint8_t* bytes, std::size_t size, std::string* error) {
    if (!bytes || size == 0) {
        setError(error, "PNG: no data");
        return std::nullopt;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        setError(error, std::string("PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    // Set between the two read calls: it makes libpng convert whatever the file holds to RGBA, and
    // PNG_IMAGE_SIZE depends on it. A 10 by 5 picture needs 200 bytes.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        setError(error, std::string("PNG: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

// An empty file opens normally and is then refused by decode() as "PNG: no data".
std::optional<RgbaImage> PngEncoder::readFile(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        setError(error, "PNG: cannot read " + path);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return decode(bytes.data(), bytes.size(), error);
}

}  // namespace plat
