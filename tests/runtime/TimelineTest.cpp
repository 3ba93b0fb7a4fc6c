/*
 * Steps a simulated clock through a harness and checks when clips advance and in what order their
 * code is called. A tick moves the playheads first, then calls the enter-frame subscribers, then
 * runs the scripts of the frames just entered; timers due earlier run before it. Most tests append
 * to a shared list from these callbacks and compare the whole sequence, so both order and number
 * of calls count. A clip takes part in ticks while it is playing, has more than one frame and
 * hangs below the stage.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/rt.h"
#include "support/Harness.h"

namespace rt {
namespace {

using mofu::test::Harness;

std::shared_ptr<MovieClip> clipOf(int frames) {
    auto mc = std::make_shared<MovieClip>();
    mc->setTotalFrames(frames);
    return mc;
}

// The owner polls in the enter-frame phase; the frame's script runs after it in the same frame.
TEST(Tick, OwnerSeesTheLastFrameOnceBeforeItsScriptSendsTheClipBack) {
    Harness h;
    auto pop = clipOf(14);
    // The script holds a plain pointer: a shared one would make the clip own itself through its
    // script and never be freed.
    pop->addFrameScript(14, [p = pop.get()] { p->gotoAndPlay(2); });
    h.stage().addChild(pop);
    auto owner = std::make_shared<int>(0);
    std::vector<int> seen;
    h.runtime().enterFrame().add(owner, [&] { seen.push_back(pop->currentFrame()); });
    h.step(13);  // frames 2..14 entered
    h.step(2);
    // At 14 the subscriber looks before the script jumps to 2, so 14 is seen. The next tick moves
    // on from 2 before the subscriber looks again, so 3 follows and the 2 of the jump is never
    // seen.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 3, 4}));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 14), 1);
}

TEST(Tick, PhasesRunPlayheadsThenSubscribersInOrderThenScripts) {
    Harness h;
    std::vector<std::string> order;
    auto a = clipOf(3), b = clipOf(3);
    a->addFrameScript(2, [&] { order.push_back("script a@" + std::to_string(a->currentFrame())); });
    b->addFrameScript(2, [&] { order.push_back("script b@" + std::to_string(b->currentFrame())); });
    h.stage().addChild(a);
    a->addChild(b);
    auto first = std::make_shared<int>(1), second = std::make_shared<int>(2);
    // Subscribers are called in the order they were added, whatever their owners are named. This
    // one already reads frame 2, which shows that the playheads have moved by then.
    h.runtime().enterFrame().add(second, [&] { order.push_back("sub second, b@" + std::to_string(b->currentFrame())); });
    h.runtime().enterFrame().add(first, [&] { order.push_back("sub first"); });
    h.runtime().enterFrame().add(second, [&] { order.push_back("again"); });  // no effect
    h.step();
    // Scripts follow display order, parent before child.
    EXPECT_EQ(order, (std::vector<std::string>{"sub second, b@2", "sub first", "script a@2", "script b@2"}));
}

TEST(Tick, TimersDueBetweenFramesRunBeforeTheNextFrameInDueOrder) {
    Harness h;
    std::vector<std::string> order;
    auto clip = clipOf(10);
    h.stage().addChild(clip);
    auto owner = std::make_shared<int>(0);
    h.runtime().enterFrame().add(owner, [&] { order.push_back("frame " + std::to_string(clip->currentFrame())); });
    // Added first but due last. A callback reads the clock at its own due time, 50, and not at the
    // frame that follows it; the two timers due at 10 keep the order they were added in.
    h.runtime().callLater(50, {}, [&] { order.push_back("t50 at " + std::to_string(h.runtime().getTimer())); });
    h.runtime().callLater(10, {}, [&] { order.push_back("t10 at " + std::to_string(h.runtime().getTimer())); });
    h.runtime().callLater(10, {}, [&] { order.push_back("t10b"); });
    h.step(2);  // frames at 41.67 and 83.33
    EXPECT_EQ(order, (std::vector<std::string>{"t10 at 10", "t10b", "frame 2", "t50 at 50", "frame 3"}));
    EXPECT_EQ(h.runtime().getTimer(), 83);
}

TEST(Tick, FrameRateZeroHoldsPlayheadsAndSubscribersButNotTimersOrPollers) {
    Harness h;
    auto clip = clipOf(10);
    h.stage().addChild(clip);
    auto owner = std::make_shared<int>(0);
    int frames = 0, polls = 0, timers = 0;
    h.runtime().enterFrame().add(owner, [&] { ++frames; });
    h.runtime().addPoller({}, [&] { ++polls; });
    h.stage().setFrameRate(0);
    h.runtime().callLater(500, {}, [&] { ++timers; });
    // A step still takes a 24th of a second at rate 0, so 24 of them pass 1000 ms and reach the
    // timer at 500.
    h.step(24);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(timers, 1);
    EXPECT_GE(polls, 24);
    EXPECT_EQ(h.runtime().getTimer(), 1000);
    h.stage().setFrameRate(24);
    // The held time is not made up for: one step gives exactly one frame.
    h.step(1);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(frames, 1);
}

TEST(Timeline, PlaysFromFrameOneAndWrapsAfterTheLastFrame) {
    Harness h;
    auto clip = clipOf(3);
    h.stage().addChild(clip);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        h.step();
        frames.push_back(clip->currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2, 3}));
}

TEST(Timeline, ClipsOffTheStageAndSingleFrameClipsDoNotAdvance) {
    Harness h;
    auto off = clipOf(5);
    auto single = clipOf(1);
    int singleRuns = 0;
    // Wrapping from frame 1 to frame 1 is no new entry, so further ticks do not run this script
    // again.
    single->addFrameScript(1, [&] { ++singleRuns; });
    h.stage().addChild(single);
    h.step(3);
    EXPECT_EQ(off->currentFrame(), 1);
    EXPECT_EQ(singleRuns, 1);  // once, for entering frame 1 at creation
}

TEST(Timeline, LabelsAnswerByExactFrameAndByNearestBefore) {
    Harness h;
    auto clip = clipOf(20);
    clip->addFrameLabel("open", 2);
    clip->addFrameLabel("SE_gong", 5);
    clip->addFrameLabel("close", 9);
    clip->addFrameLabel("SE_pon", 9);
    clip->gotoAndStop("open");
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->frameHasLabel("open"));
    // Frame 6 has no label of its own. The nearest one before it, at frame 5, answers
    // currentLabel(), while the exact queries find nothing.
    clip->gotoAndStop(6);
    EXPECT_EQ(clip->currentLabel(), "SE_gong");
    EXPECT_EQ(clip->currentFrameLabel(), "");
    EXPECT_FALSE(clip->frameHasLabel("SE_gong"));
    clip->gotoAndPlay("close");
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_TRUE(clip->frameHasLabel("close"));
    EXPECT_TRUE(clip->frameHasLabel("SE_pon"));
    // Frames count from 1, so 0 can stand for "not found". A goto to such a label logs a message
    // and leaves the clip where it is, whereas frame numbers out of range are clamped to 1 or 20.
    EXPECT_EQ(clip->frameOfLabel("nothing"), 0);
    clip->gotoAndStop("nothing");
    EXPECT_EQ(clip->currentFrame(), 9);
    EXPECT_NE(h.log().find("no label \"nothing\""), -1);
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 20);
    clip->gotoAndStop(-3);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(Timeline, AGotoOutsideAFrameRunsTheScriptAfterTheDeliveryOnce) {
    Harness h;
    auto clip = clipOf(10);
    h.stage().addChild(clip);
    h.step();  // frame 2
    std::vector<std::string> order;
    clip->addFrameScript(5, [&] {
        order.push_back("script 5");
        clip->stop();
    });
    // The goto moves the playhead at once, but the script waits until the timer callback has
    // returned, so "after goto" comes first.
    h.runtime().callLater(1, {}, [&] {
        clip->gotoAndPlay(5);
        order.push_back("after goto");
        clip->gotoAndPlay(5);  // the same frame again is no new entry
    });
    h.advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"after goto", "script 5"}));
    // The script stopped the clip, which cancels the play part of the goto, so three more frames
    // leave it at 5.
    h.step(3);
    EXPECT_EQ(clip->currentFrame(), 5);
}

TEST(Timeline, ScriptsRunForTheFrameOnShowAndMayRemoveTheirClip) {
    Harness h;
    std::vector<std::string> log;
    auto loading = clipOf(18);
    // Capturing a shared pointer here would keep the clip alive after its removal, and the weak
    // pointer below would never expire.
    loading->addFrameScript(1, [&, c = loading.get()] {
        log.push_back("1");
        c->stop();
        c->setVisible(false);
    });
    loading->addFrameScript(2, [&] { log.push_back("2"); });
    loading->addFrameScript(18, [&, c = loading.get()] {
        log.push_back("18");
        c->stop();
        c->removeFromParent();
    });
    h.stage().addChild(loading);
    std::weak_ptr<MovieClip> weak = loading;
    loading.reset();  // only the stage holds it now
    h.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"1"}));
    weak.lock()->gotoAndPlay(2);
    // Runs the script of frame 2 now instead of in the next tick. Sixteen steps then lead from 2
    // to 18.
    h.runtime().flushScripts();
    h.step(16);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "18"}));
    EXPECT_TRUE(weak.expired());  // removing itself from its frame script was its last reference
}

TEST(Timeline, NestedClipsKeepTheirOwnPlayheads) {
    Harness h;
    auto outer = clipOf(4);
    auto inner = clipOf(10);
    outer->addChild(inner);
    h.stage().addChild(outer);
    // The script of the starting frame runs before the first tick moves the playhead. Were it
    // later, the outer clip would stop at 2 instead of 1. Stopping it does not hold its child,
    // which goes from 1 to 4.
    outer->addFrameScript(1, [o = outer.get()] { o->stop(); });
    h.step(3);
    EXPECT_EQ(outer->currentFrame(), 1);
    EXPECT_EQ(inner->currentFrame(), 4);
    inner->stop();
    outer->play();
    h.step(2);
    EXPECT_EQ(outer->currentFrame(), 3);
    EXPECT_EQ(inner->currentFrame(), 4);
}

// The tick advances only clips it knows to play; each way into or out of that set, one case.
TEST(Timeline, ClipsAdvanceExactlyWhilePlayingOnTheStage) {
    struct Case {
        const char* what;
        std::function<void(Harness&, std::shared_ptr<MovieClip>&)> before;  // clip of 6 frames, not yet placed
        std::function<void(Harness&, std::shared_ptr<MovieClip>&)> between;  // after 2 frames
        int expected;  // its frame after 2 + 2 frames
    };
    // A clip that starts at 1 and plays for all four ticks reaches 5, and one that plays for half
    // of them reaches 3. The jump to 4 ends at 6, the last frame, so no case wraps.
    const std::vector<Case> cases = {
        {"on stage throughout", [](Harness& h, auto& c) { h.stage().addChild(c); }, {}, 5},
        {"stopped, then played", [](Harness& h, auto& c) { c->stop(); h.stage().addChild(c); },
         [](Harness&, auto& c) { c->play(); }, 3},
        {"stopped, then gotoAndPlay", [](Harness& h, auto& c) { c->stop(); h.stage().addChild(c); },
         [](Harness&, auto& c) { c->gotoAndPlay(4); }, 6},
        {"played off stage, then put deep on it", [](Harness&, auto& c) { c->stop(); c->play(); },
         [](Harness& h, auto& c) {
             auto outer = std::make_shared<Sprite>();
             auto mid = std::make_shared<Sprite>();
             mid->addChild(c);
             outer->addChild(mid);
             h.stage().addChild(outer);
         }, 3},
        {"taken off the stage", [](Harness& h, auto& c) { h.stage().addChild(c); },
         [](Harness&, auto& c) { c->removeFromParent(); }, 3},
        {"taken off and put back at once", [](Harness& h, auto& c) { h.stage().addChild(c); },
         [](Harness& h, auto& c) { c->removeFromParent(); h.stage().addChild(c); }, 5},
        {"its parent taken off", [](Harness& h, auto& c) {
             auto parent = std::make_shared<Sprite>();
             parent->addChild(c);
             h.stage().addChild(parent);
         }, [](Harness&, auto& c) { c->parent()->removeFromParent(); }, 3},
        {"one frame, then six", [](Harness& h, auto& c) { c->setTotalFrames(1); h.stage().addChild(c); },
         [](Harness&, auto& c) { c->setTotalFrames(6); }, 3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Harness h;
        auto clip = clipOf(6);
        k.before(h, clip);
        h.step(2);
        // The first case changes nothing halfway and has an empty function here, and calling that
        // would throw.
        if (k.between) k.between(h, clip);
        h.step(2);
        EXPECT_EQ(clip->currentFrame(), k.expected);
    }
}

TEST(Timeline, ClipsAdvanceInDisplayOrderWhateverOrderTheyStartedIn) {
    Harness h;
    std::vector<std::string> order;
    auto outer = clipOf(3);
    outer->stop();
    h.stage().addChild(outer);
    std::vector<std::shared_ptr<MovieClip>> kids;
    for (const char* n : {"a", "b", "c"}) {
        auto k = clipOf(3);
        k->stop();
        k->setName(n);
        // The name is captured as a pointer to a string literal, which outlives the loop; the list
        // is captured by reference.
        k->addFrameScript(2, [&order, n] { order.push_back(n); });
        outer->addChild(k);
        kids.push_back(k);
    }
    outer->addFrameScript(2, [&] { order.push_back("outer"); });
    // Lets a tick pass with all four stopped, so that the later play calls are what makes them
    // join.
    h.step();
    kids[2]->play();
    kids[0]->play();
    outer->play();
    kids[1]->play();
    outer->swapChildren(kids[0], kids[2]);  // c, b, a
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "c", "b", "a"}));
}

// Ticks with no change keep the last order; a reorder or a clip that joins after them must still count.
TEST(Timeline, ClipsThatKeepPlayingFollowALaterReorder) {
    Harness h;
    std::vector<std::string> order;
    std::vector<std::shared_ptr<MovieClip>> kids;
    for (const char* n : {"a", "b", "c"}) {
        auto k = clipOf(2);
        k->setName(n);
        // With a script on both of its two frames, a playing clip adds one entry per tick, so the
        // list shows the order of each tick.
        for (int f = 1; f <= 2; ++f) k->addFrameScript(f, [&order, n] { order.push_back(n); });
        h.stage().addChild(k);
        kids.push_back(k);
    }
    h.step(3);
    order.clear();
    h.stage().swapChildren(kids[0], kids[2]);  // c, b, a
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
    order.clear();
    auto d = clipOf(2);
    d->setName("d");
    for (int f = 1; f <= 2; ++f) d->addFrameScript(f, [&order] { order.push_back("d"); });
    h.stage().addChildAt(d, 0);
    // The new clip also has the script of its starting frame to run, so this step's entries are
    // dropped and the two regular ticks after it are compared.
    h.step();
    order.clear();
    h.step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"d", "c", "b", "a", "d", "c", "b", "a"}));
}

TEST(Timeline, ClipsGoneOrStoppingDuringATickAreSkippedSafely) {
    Harness h;
    auto first = clipOf(4), second = clipOf(4), third = clipOf(4);
    h.stage().addChild(first);
    h.stage().addChild(second);
    // Frame 2 of the first takes the second off and stops the third; the next tick must not touch either.
    first->addFrameScript(2, [&] {
        // The stage lets go first, then the test's own pointer, which the script reaches by
        // reference; with both gone the clip is destroyed while the tick is still running scripts.
        second->removeFromParent();
        second.reset();
        third->stop();
    });
    h.stage().addChild(third);
    std::weak_ptr<MovieClip> gone = second;
    h.step(3);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(first->currentFrame(), 4);
    // All playheads had moved to 2 before the script stopped this clip, so it stays at 2 and not
    // at 1.
    EXPECT_EQ(third->currentFrame(), 2);
}

TEST(Timeline, AScriptThatLoopsForEverIsStoppedWithAWarning) {
    Harness h;
    auto clip = clipOf(2);
    clip->addFrameScript(1, [c = clip.get()] { c->gotoAndStop(2); });
    // Each script enters the other's frame and so queues the other script. The step returns only
    // because the runtime gives up after a while and logs a warning.
    clip->addFrameScript(2, [c = clip.get()] { c->gotoAndStop(1); });
    h.stage().addChild(clip);
    h.step();
    EXPECT_NE(h.log().find("keep sending clips"), -1);
}

}  // namespace
}  // namespace rt
