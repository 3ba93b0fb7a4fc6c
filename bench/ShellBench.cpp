/*
 * Times three paths of the shell on a headless runtime: a tap going through the click registry, a
 * scroll step over a long list, and the sound manager's frame handler. Each benchmark builds its
 * own Shell, which puts a fresh Main on the stage and keeps it as the test instance until the
 * benchmark returns. The scenes are built before the timed loops, so set-up cost stays out of the
 * figures.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/headless/RecordingSound.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/MyScroll.h"
#include "shell/SoundMaster.h"

namespace {

// A bare document object with the click registry, on a fresh runtime.
struct Shell {
    rt::Runtime runtime;
    std::shared_ptr<mofu::Main> main = std::make_shared<mofu::Main>();
    Shell() {
        mofu::Main::setInstanceForTest(main);
        main->myClickManager = std::make_shared<mofu::MyClickManager>(0);
        runtime.stage().addChild(main);
    }
    // Runs before the members are destroyed, so the test instance is cleared while main and the
    // runtime both still exist.
    ~Shell() { mofu::Main::setInstanceForTest(nullptr); }
};

// A tap on the last of N registered buttons: the registry is searched from the front.
void BM_ClickTapAmongRegistrations(benchmark::State& state) {
    Shell shell;
    std::shared_ptr<rt::MovieClip> last;
    for (int i = 0; i < state.range(0); ++i) {
        auto b = std::make_shared<rt::MovieClip>();
        b->graphics().beginFill(0);
        b->graphics().drawRect(0, 0, 10, 10);
        // Sixty 10-pixel squares to a row, none overlapping, so a tap can land on one button only.
        // With 200 buttons the last has i = 199 and sits at (190, 30).
        b->setPosition((i % 60) * 10, (i / 60) * 10);
        shell.main->addChild(b);
        shell.main->myClickManager->addEventListener(b, [](rt::MouseEvent&) {});
        last = b;
    }
    const rt::Point p{last->x() + 5, last->y() + 5};
    for (auto _ : state) {
        shell.runtime.pointer().down(p);
        shell.runtime.pointer().up(p);
        shell.runtime.advance(1);
    }
}
BENCHMARK(BM_ClickTapAmongRegistrations)->Arg(20)->Arg(200);

// One frame of a sliding 100-row list with culling.
void BM_ScrollFrameWithCulling(benchmark::State& state) {
    Shell shell;
    auto container = std::make_shared<rt::MovieClip>();
    shell.main->addChild(container);
    for (int i = 0; i < 100; ++i) {
        auto row = std::make_shared<rt::MovieClip>();
        row->graphics().beginFill(0);
        row->graphics().drawRect(0, 0, 640, 80);
        // Rows 80 high at a pitch of 100, so the 800-high mask meets eight or nine of them at a
        // time.
        row->setY(i * 100);
        container->addChild(row);
    }
    auto mask = std::make_shared<rt::Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 640, 800);
    shell.main->addChild(mask);
    container->setMask(mask);
    auto scroll = mofu::MyScroll::make(container);
    scroll->_start();
    double y = 0;
    for (auto _ : state) {
        // Moves 7 pixels an iteration and wraps once past the end: after 1143 steps y is -8001,
        // and the next step starts again at 0.
        y = y <= -8000 ? 0 : y - 7;
        container->setY(y);
        scroll->play_loop();
    }
}
BENCHMARK(BM_ScrollFrameWithCulling);

// The sound manager's per-frame step with all 64 sounds registered and one track playing.
void BM_SoundManagerFrame(benchmark::State& state) {
    Shell shell;
    auto out = std::make_shared<plat::RecordingSound>([] { return rt::Runtime::get().clock().elapsedMs(); });
    mofu::SoundMaster master(shell.main.get(), false, out);
    master.playBGM("BGM_main");
    // The runtime is not advanced here, so the handler alone is timed.
    for (auto _ : state) master.sm->onEnterFrame();
}
BENCHMARK(BM_SoundManagerFrame);

}  // namespace
