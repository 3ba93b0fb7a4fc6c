/*
 * Checks PNG writing and reading at two levels: whole surfaces through rt::encodePng() and
 * rt::decodePng(), and raw RGBA bytes through plat::PngEncoder, in memory and on disk. Failed
 * calls must report through an empty result or false.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/PngEncoder.h"
#include "runtime/render/Canvas.h"
#include "runtime/render/SurfacePng.h"

TEST(Png, RoundTripKeepsStraightPixels) {
    rt::Surface s(33, 17);
    rt::Canvas c(s);
    c.fillRect(0, 0, 33, 17, rt::Rgba{10, 20, 30, 255});
    c.fillCircle(16, 8, 6, rt::Rgba{250, 128, 0, 200});
    // Two opposite corners get extreme alpha values. At alpha 64 premultiplying scales 255 down to
    // about 64, which an opaque pixel would never show, as alpha 255 leaves its colour unchanged.
    s.setPixel(0, 0, rt::Rgba{0, 0, 0, 0});
    s.setPixel(32, 16, rt::Rgba{255, 0, 255, 64});

    std::string error;
    std::vector<std::uint8_t> bytes = rt::encodePng(s, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    ASSERT_GE(bytes.size(), 8u);
    // Bytes 1 to 3 of the PNG signature spell the format's name; byte 0 is a non-text marker.
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_EQ(bytes[3], 'G');

    auto back = rt::decodePng(bytes, &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->width(), 33);
    ASSERT_EQ(back->height(), 17);
    // The file holds straight colour; decoding premultiplies again, so compare what went in.
    std::vector<std::uint8_t> in = s.toStraightRgba();
    auto img = plat::PngEncoder::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->rgba, in);
    EXPECT_EQ(back->pixel(16, 8), s.pixel(16, 8));
}

TEST(Png, FilesAndBadInput) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("mofu_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "pic.png").string();
    std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128};
    std::string error;
    ASSERT_TRUE(plat::PngEncoder::writeFile(path, rgba.data(), 2, 1, &error)) << error;
    auto img = plat::PngEncoder::readFile(path, &error);
    ASSERT_TRUE(img) << error;
    EXPECT_EQ(img->rgba, rgba);

    std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(plat::PngEncoder::decode(garbage.data(), garbage.size(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(plat::PngEncoder::readFile((dir / "missing.png").string(), &error));
    // A width of zero gives no bytes rather than an image without pixels.
    EXPECT_TRUE(plat::PngEncoder::encode(rgba.data(), 0, 1, &error).empty());
    // The parent folders don't exist, and writeFile() is expected to fail instead of creating
    // them.
    EXPECT_FALSE(plat::PngEncoder::writeFile((dir / "no" / "such" / "dir.png").string(), rgba.data(), 2, 1, &error));
    std::filesystem::remove_all(dir);
}
