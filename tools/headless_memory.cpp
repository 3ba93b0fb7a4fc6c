// Peak RSS of the headless game, read from /proc: the main scene of a new game after ten seconds of play
// ("main"), or the same scene past its tutorial with the field full of chickens ("busy"). Beside it, the
// raw baseline: the same program before the game is built (its libraries, the harness's fonts).
// Goal: at most 25 MB on the main scene.
//   headless_memory [main|busy]
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "Scene/MainScene.h"
#include "field/FieldMC.h"
#include "field/NiwatoriMC.h"
#include "kilnkit/utility/Random.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "support/GameHarness.h"

namespace {

double peakMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "main";
    if (mode != "main" && mode != "busy") {
        std::fprintf(stderr, "usage: headless_memory [main|busy]\n");
        return 2;
    }
    const double before = peakMb();
    std::size_t chickens = 0;
    {
        mofu::test::GameHarness h;
        mofu::Random::seed(7);
        if (!h.settle()) return 1;
        if (mode == "busy") {
            h.main().pro->tutoStat = 5;
            h.main().pro->badgeTutoStat = 1;
        }
        if (!h.tapTitleStart() || !h.settle()) return 1;
        auto scene = std::dynamic_pointer_cast<mofu::MainScene>(h.scenes().targetScene);
        auto field = scene ? scene->battleField() : nullptr;
        if (!field) return 1;
        if (mode == "busy") {
            // Two dozen kinds owned, and the field filled with chickens of them.
            mofu::Pro& pro = *h.main().pro;
            for (std::size_t k = 1; k <= 24; ++k) pro.getNiwatoriStats[k] = 2, pro.getNiwatoriLevels[k] = 1;
            for (int i = 0; i < mofu::Pro::NIWARTOEI_MAX; ++i) field->niwatoriCreate();
        }
        h.step(240);
        for (const auto& n : field->niwatoriVec) chickens += n != nullptr;
        const double peak = peakMb();
        std::printf("headless %s scene, %zu chickens: peak RSS %.1f MB (goal <= 25 MB on the main scene)\n",
                    mode.c_str(), chickens, peak);
        std::printf("raw baseline, the same program before the game: %.1f MB; the game's own: %.1f MB\n", before,
                    peak - before);
    }
    return 0;
}
