// Pictures of the game's screens as the window composes them, to hold drawing changes against: the title,
// the main scene of a game past its tutorial, the chicken upgrade popup and the boss-won popup, each as a PNG, and the
// largest channel difference between two folders of them.
//   screen_shots write DIR
//   screen_shots compare DIR_A DIR_B
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Scene/MainScene.h"
#include "Scene/UpgradeRoutes.h"
#include "kilnkit/utility/Random.h"
#include "platform/desktop/SdlFontEngine.h"
#include "runtime/Fonts.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/render/RetainedRenderer.h"
#include "runtime/render/SurfacePng.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "support/GameHarness.h"

namespace {

const char* const kScreens[] = {"title", "main", "upgrade", "bosswon"};

void shoot(rt::RetainedRenderer& renderer, const rt::Stage& stage, const std::string& file) {
    renderer.update(stage, rt::Affine{});
    rt::Surface s(int(stage.stageWidth()), int(stage.stageHeight()));
    rt::SurfaceCompositor out(s);
    renderer.compose(out);
    rt::writePng(s, file);
    // What the window would hold as textures for this screen.
    std::printf("%-40s rasters %5.1f MB\n", file.c_str(), double(renderer.heldBytes()) / (1 << 20));
}

int write(const std::string& dir) {
    rt::setFontEngine(std::make_shared<plat::SdlFontEngine>());
    mofu::test::GameHarness h;
    mofu::Random::seed(20261229);  // the same buildings and enemies every time
    rt::RetainedRenderer renderer;
    const rt::Stage& stage = h.runtime().stage();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            h.step(1);
            renderer.update(stage, rt::Affine{});
        }
    };
    if (!h.settle()) return 1;
    frames(24);
    shoot(renderer, stage, dir + "/title.png");
    // Past the story and the tutorial, so that the popups open over the scene itself.
    h.main().pro->tutoStat = 5;
    h.main().pro->badgeTutoStat = 1;
    if (!h.tapTitleStart() || !h.settle()) return 1;
    frames(24);
    shoot(renderer, stage, dir + "/main.png");
    auto scene = std::dynamic_pointer_cast<mofu::MainScene>(h.scenes().targetScene);
    if (!scene) return 1;
    scene->upgrade().openKyoukaNiwatoriPop();
    frames(24);
    shoot(renderer, stage, dir + "/upgrade.png");
    scene->upgrade().closeKyoukaNiwatoriPop();
    scene->openBossWinPop(1, 101);
    frames(24);
    shoot(renderer, stage, dir + "/bosswon.png");
    rt::setFontEngine(nullptr);
    return 0;
}

// RGBA rows of a PNG, empty when it cannot be read.
std::vector<png_byte> readPng(const std::string& file, png_uint_32& w, png_uint_32& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    w = image.width, h = image.height;
    return pixels;
}

int compare(const std::string& a, const std::string& b) {
    int worstAll = 0;
    for (const char* name : kScreens) {
        png_uint_32 wa = 0, ha = 0, wb = 0, hb = 0;
        const auto pa = readPng(a + "/" + name + ".png", wa, ha), pb = readPng(b + "/" + name + ".png", wb, hb);
        if (pa.empty() || pb.empty() || wa != wb || ha != hb) {
            std::printf("%-8s missing or of another size\n", name);
            worstAll = 255;
            continue;
        }
        int worst = 0;
        long off = 0;
        for (std::size_t i = 0; i < pa.size(); ++i) {
            const int d = std::abs(int(pa[i]) - int(pb[i]));
            worst = std::max(worst, d);
            off += d != 0;
        }
        std::printf("%-8s largest difference %3d, channels differing %ld\n", name, worst, off);
        worstAll = std::max(worstAll, worst);
    }
    return worstAll == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 3) return write(argv[2]);
    if (mode == "compare" && argc == 4) return compare(argv[2], argv[3]);
    std::fprintf(stderr, "usage: screen_shots write DIR | screen_shots compare DIR_A DIR_B\n");
    return 2;
}
