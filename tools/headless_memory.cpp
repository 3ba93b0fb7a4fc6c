// Peak RSS of the headless game, read from /proc, each state in a process of its own so that each peak is
// its own: a new game's main scene after ten seconds, the tutorial holding the field for its next dialogue
// ("tutorial"); the steady player past the tutorial, 40 minutes from the title ("played"); the main scene with
// the field full of chickens ("busy"). Beside each, the raw baseline: the same process before the game is
// built (its libraries, the harness's fonts). Goal: at most 25 MB past the tutorial.
//   headless_memory [tutorial|played|busy]     (none: tutorial and played, each in a process of its own)
#include <sys/wait.h>
#include <unistd.h>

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
#include "support/HeadlessPlayer.h"

namespace {

using namespace mofu;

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

std::shared_ptr<FieldMC> fieldOf(test::GameHarness& h) {
    auto scene = std::dynamic_pointer_cast<MainScene>(h.scenes().targetScene);
    return scene ? scene->battleField() : nullptr;
}

// The main scene as the title's start button opens it, ten seconds on; `busy` skips the tutorial and
// fills the field with chickens of two dozen kinds.
std::shared_ptr<FieldMC> openMainScene(test::GameHarness& h, bool busy) {
    Random::seed(7);
    if (!h.settle()) return nullptr;
    Pro& pro = *h.main().pro;
    if (busy) pro.tutoStat = 5, pro.badgeTutoStat = 1;
    if (!h.tapTitleStart() || !h.settle()) return nullptr;
    auto field = fieldOf(h);
    if (field && busy) {
        for (std::size_t k = 1; k <= 24; ++k) pro.getNiwatoriStats[k] = 2, pro.getNiwatoriLevels[k] = 1;
        for (int i = 0; i < Pro::NIWARTOEI_MAX; ++i) field->niwatoriCreate();
    }
    if (field) h.step(240);
    return field;
}

// The steady player from the title through the tutorial and on for 40 minutes of play in all, with its
// break: town 1's first areas, as BM_HeadlessPlayMinute plays them.
std::shared_ptr<FieldMC> playPastTutorial(test::GameHarness& h) {
    test::HeadlessPlayer player(h, test::PlayStrategy{});
    if (!player.playUntil([](const Pro& p) { return p.tutoStat >= 5; })) return nullptr;
    player.playUntil([&](const Pro&) { return player.playHours() >= 40.0 / 60; });
    return fieldOf(h);
}

int measure(const std::string& mode) {
    const double before = peakMb();
    test::GameHarness::Options options;
    options.tempParent = test::HeadlessPlayer::memoryFolder();
    test::GameHarness h(options);
    auto field = mode == "played" ? playPastTutorial(h) : openMainScene(h, mode == "busy");
    if (!field) {
        std::fprintf(stderr, "%s: the main scene did not open\n", mode.c_str());
        return 1;
    }
    std::size_t chickens = 0;
    for (const auto& n : field->niwatoriVec) chickens += n != nullptr;
    const double peak = peakMb();
    std::printf("%-8s tutorial step %3d, %3zu chickens: peak RSS %5.1f MB; raw baseline (the process before the game) "
                "%4.1f MB; the game's own %5.1f MB\n",
                mode.c_str(), h.main().pro->tutoStat, chickens, peak, before, peak - before);
    return 0;
}

// Each mode in a fresh process of its own (this program run again): a peak is never lowered, so one process
// could only report the highest.
int measureApart(const std::string& mode) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        char* const args[] = {const_cast<char*>("headless_memory"), const_cast<char*>(mode.c_str()), nullptr};
        execv("/proc/self/exe", args);
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool known(const std::string& mode) { return mode == "tutorial" || mode == "played" || mode == "busy"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && known(argv[1])) return measure(argv[1]);
    if (argc > 1) {
        std::fprintf(stderr, "usage: headless_memory [tutorial|played|busy]\n");
        return 2;
    }
    int failed = 0;
    for (const char* mode : {"tutorial", "played"}) failed += measureApart(mode) != 0;
    std::printf("goal: at most 25 MB past the tutorial (played)\n");
    return failed ? 1 : 0;
}
