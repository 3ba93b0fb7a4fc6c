// The window's memory over an hour of play, on the virtual clock: the steady player (headless_player's
// strategy, from a new game) plays while every frame is drawn as the window draws it, by the retained
// renderer from what changed into SDL's software renderer on a window of the dummy video driver at the
// window's scale under an 800 x 1200 display (0.885). Every ten minutes of play it prints the RSS and its
// peak, the rasters the renderer keeps and the compositor's textures; beside them the raw baseline, the
// same process with the window and the font up before the game is built.
//   window_memory [--minutes M] [--scale S] [--trace]
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/CommandLine.h"
#include "platform/desktop/SdlFontEngine.h"
#include "platform/desktop/SdlWindow.h"
#include "runtime/Fonts.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/render/RetainedRenderer.h"
#include "support/GameHarness.h"
#include "support/HeadlessPlayer.h"

namespace {

double statusMb(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::string(key).size()) / 1024;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    plat::CommandLine line("window_memory", "Plays an hour through the window's drawing and reports its memory.",
                           {{"--minutes", "M", "minutes of play (default 60)", plat::CommandLine::realNumber(0, true)},
                            {"--scale", "S", "the window's scale (default 0.885)", plat::CommandLine::realNumber(0, true)},
                            {"--trace", "", "tell each new peak, where it was reached, on the error stream"}});
    if (const auto status = line.parseOrExit(argc, argv)) return *status;
    const double minutes = line.real("--minutes").value_or(60);
    const double scale = line.real("--scale").value_or(0.885);

    // As the window program does: rasters come from mappings of their own and go back as they do.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    rt::setFontEngine(std::make_shared<plat::SdlFontEngine>());
    plat::WindowOptions options;
    options.belowStage = 100;
    options.windowWidth = int(640 * scale + 0.5);
    options.windowHeight = int(1220 * scale + 0.5);
    plat::SdlWindow window(options);
    if (!window.ok()) {
        std::fprintf(stderr, "no window: %s\n", window.error().c_str());
        return 1;
    }
    const double baseline = statusMb("VmRSS:");

    mofu::test::GameHarness::Options harnessOptions;
    harnessOptions.tempParent = mofu::test::HeadlessPlayer::memoryFolder();
    mofu::test::GameHarness h(harnessOptions);
    rt::RetainedRenderer renderer;
    const rt::Stage& stage = h.runtime().stage();
    const int viewH = window.viewHeight();
    const float stageW = float(stage.stageWidth()), stageH = float(stage.stageHeight());
    std::uint64_t frames = 0, drawnAfter = ~std::uint64_t(0);
    const bool trace = line.has("--trace");
    double lastPeak = 0;
    const auto textures = [&] {
        const auto* sdl = dynamic_cast<const plat::SdlCompositor*>(&window.compositor());
        return sdl ? sdl->textureCount() : std::size_t(0);
    };
    std::function<std::string()> where = [] { return std::string("the title"); };
    // Each frame once, as the window's loop draws it: the changes alone, once the first is shown.
    h.runtime().addPoller({}, [&] {
        if (h.runtime().frameCount() == drawnAfter) return;
        drawnAfter = h.runtime().frameCount();
        const plat::Viewport v = window.drawViewport();
        const rt::Affine stageToWindow{float(v.width) / stageW, 0, 0, float(v.height) / float(viewH), float(v.x), float(v.y)};
        if (!renderer.update(stage, stageToWindow, float(viewH) - stageH)) return;
        if (frames++ == 0) renderer.compose(window.compositor());
        else renderer.composeChanges(window.compositor());
        if (trace && frames % 24 == 0 && statusMb("VmHWM:") > lastPeak + 1) {
            lastPeak = statusMb("VmHWM:");
            std::fprintf(stderr, "peak %.1f MB at frame %llu, %s: rasters %.1f MB, %zu textures\n", lastPeak,
                         static_cast<unsigned long long>(frames), where().c_str(),
                         double(renderer.heldBytes()) / (1 << 20), textures());
        }
    });
    h.settle();
    mofu::test::HeadlessPlayer player(h, mofu::test::PlayStrategy{});
    where = [&] { return player.where(); };
    std::printf("%8s %9s %9s %11s %9s %8s\n", "play min", "RSS MB", "peak MB", "rasters MB", "textures", "drawn");
    for (double at = 10; at <= minutes + 1e-9; at += 10) {
        player.playUntil([&](const mofu::Pro&) { return player.playHours() * 60 >= at; });
        std::printf("%8.0f %9.1f %9.1f %11.1f %9zu %8llu\n", player.playHours() * 60, statusMb("VmRSS:"),
                    statusMb("VmHWM:"), double(renderer.heldBytes()) / (1 << 20),
                    textures(), static_cast<unsigned long long>(frames));
        std::fflush(stdout);
    }
    std::printf("baseline (window and font, no game) %.1f MB; peak %.1f MB after %.0f min of play at scale %.3f, now at %s\n",
                baseline, statusMb("VmHWM:"), player.playHours() * 60, scale, player.where().c_str());
    rt::setFontEngine(nullptr);
    return 0;
}
