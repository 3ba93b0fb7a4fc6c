/*
 * Checks how presses, slides and releases on registered objects become handler calls delayed by 1
 * ms, per-frame move polling, colour changes while pressed, and records that hold keys and marks.
 * The fixture puts one box in Main, and handlers made by note() write "label@milliseconds" to a
 * shared log, so order and delay are compared as plain strings. The tests move simulated time
 * themselves: waits let the delayed calls run, and runtime steps drive the polling. The table
 * tests reuse that box for row after row, so registrations, log and pointer position must be reset
 * between rows or one row's result leaks into the next.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/ShellFixture.h"

namespace mofu::test {
namespace {

struct ClickFixture : ShellFixture {
    std::vector<std::string> log;
    // Zero point of the stamps in log. The deferral table resets it for each row, so expected
    // stamps count from the start of that row's gesture.
    double t0 = 0;
    // A box at (100, 100) of 200 x 100 in Main; (150, 150) lies on it, (500, 800) off it.
    std::shared_ptr<rt::MovieClip> a = box(100, 100, 200, 100, "a");

    ClickFixture() {
        main->addChild(a);
        t0 = now();
    }
    // The clock is read when the handler runs, not when note() is called, and int() drops any
    // fraction: a release at 10 ms handled 1 ms later logs "up@11". The handler keeps a pointer to
    // the fixture, so it must not outlive it.
    PointerHandler note(const std::string& what) {
        return [this, what](rt::MouseEvent&) { log.push_back(what + "@" + std::to_string(int(now() - t0))); };
    }
};

using Register = std::function<void(ClickFixture&)>;
using Gesture = std::function<void(ClickFixture&)>;

// One row of the deferral table. reg runs on a freshly unregistered box, then gesture plays, and
// expected is the whole log in order, so an empty list asserts that no noted handler ran at all.
struct DeferralCase {
    const char* name;
    Register reg;
    Gesture gesture;
    std::vector<std::string> expected;
};

// Press at 0 ms, release at 10 ms, hence "down@1" and "up@11". The last 5 ms give the delayed
// release call time to run before the log is compared.
void tapOn(ClickFixture& f) {
    f.press(150, 150);
    f.wait(10);
    f.release(150, 150);
    f.wait(5);
}

// Leaves the box at 10 ms, returns at 20 and releases at 30. A roll-out is therefore stamped 11,
// and a click wrongly kept alive by the return would show up as 31.
void slideOffAndBack(ClickFixture& f) {
    f.press(150, 150);
    f.wait(10);
    f.moveTo(500, 800);
    f.wait(10);
    f.moveTo(150, 150);
    f.wait(10);
    f.release(150, 150);
    f.wait(5);
}

// The move onto the box and the release both happen at 10 ms, so a handler that accepts this
// release is stamped 11.
void pressElsewhereReleaseOver(ClickFixture& f) {
    f.press(500, 800);
    f.wait(10);
    f.moveTo(150, 150);
    f.release(150, 150);
    f.wait(5);
}

TEST_F(ClickFixture, HandlersRunOneMillisecondAfterTheirEventsAsTheRegistrationKindSays) {
    const std::vector<DeferralCase> cases = {
        {"click: a tap runs the release handler 1 ms after the release",
         [](ClickFixture& f) { f.clicks().addEventListener(f.a, f.note("up")); }, tapOn, {"up@11"}},
        {"press and release: each handler 1 ms after its own event",
         [](ClickFixture& f) { f.clicks().addEventListenerDownUp(f.a, f.note("down"), f.note("up")); }, tapOn,
         {"down@1", "up@11"}},
        {"press handler alone", [](ClickFixture& f) { f.clicks().addEventListenerDown(f.a, f.note("down")); }, tapOn,
         {"down@1"}},
        {"slide off and back: the roll-out ended the hold, no click",
         [](ClickFixture& f) { f.clicks().addEventListener(f.a, f.note("up")); }, slideOffAndBack, {}},
        {"slide off with a roll-out handler: it runs once, still no click",
         [](ClickFixture& f) {
             // Both handlers sit on the same object. The roll-out at 10 ms gives "out@11"; coming
             // back at 20 ms neither repeats it nor revives the click.
             f.clicks().addEventListener(f.a, f.note("up"));
             f.clicks().addEventListenerOut(f.a, f.note("out"));
         },
         slideOffAndBack, {"out@11"}},
        {"press elsewhere, release over: no click and no press handler",
         [](ClickFixture& f) { f.clicks().addEventListenerDownUp(f.a, f.note("down"), f.note("up")); },
         pressElsewhereReleaseOver, {}},
        {"press elsewhere, release over: a release-anywhere handler runs",
         [](ClickFixture& f) { f.clicks().addEventListenerUP(f.a, f.note("up")); }, pressElsewhereReleaseOver,
         {"up@11"}},
        {"move and release-anywhere: a release ending a hold runs the handler twice",
         [](ClickFixture& f) {
             // The move handler is empty so that it adds nothing to the log: both "up@11" entries
             // come from the one release-anywhere handler, called twice for the same release.
             f.clicks().addEventListenerMove(f.a, [](rt::MouseEvent&) {});
             f.clicks().addEventListenerUP(f.a, f.note("up"));
         },
         tapOn, {"up@11", "up@11"}},
        {"move and release-anywhere: a release whose press began elsewhere runs it once",
         [](ClickFixture& f) {
             // Same two registrations as in the row above, but the press at (500, 800) starts no
             // hold on the box, which leaves one call instead of two.
             f.clicks().addEventListenerMove(f.a, [](rt::MouseEvent&) {});
             f.clicks().addEventListenerUP(f.a, f.note("up"));
         },
         pressElsewhereReleaseOver, {"up@11"}},
        {"a second click handler is refused; the first stays",
         [](ClickFixture& f) {
             f.clicks().addEventListener(f.a, f.note("first"));
             f.clicks().addEventListener(f.a, f.note("second"));
         },
         tapOn, {"first@11"}},
        {"a disabled record ignores the press",
         [](ClickFixture& f) {
             f.clicks().addEventListenerDownUp(f.a, f.note("down"), f.note("up"));
             // Switched off after registering, so the handlers are in place and the empty log
             // comes from the flag alone.
             f.clicks().setClickFlg(f.a, false);
         },
         tapOn, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A second click handler is refused, so a registration left over from the previous row
        // would block this row's handler.
        clicks().removeEventListener(a);
        log.clear();
        wait(500);  // a fresh start for the pointer and the clock
        // The gestures end with the pointer on the box. Moving it off before registering keeps
        // that leftover position from acting as a roll-over or roll-out in the new row.
        moveTo(500, 800);
        // Must come after the 500 ms wait, or the stamps would be about 500 too high.
        t0 = now();
        c.reg(*this);
        c.gesture(*this);
        EXPECT_EQ(log, c.expected);
    }
}

// Press and release both happen at time 0, so all four calls fall due at 1 ms and only their order
// tells them apart: first by event, then from the inner object outwards.
TEST_F(ClickFixture, DeferredCallsNeverRunInsideTheEventAndKeepEventOrderInnerFirst) {
    auto inner = box(10, 10, 50, 50, "inner");
    a->addChild(inner);
    clicks().addEventListenerDownUp(a, note("outer-down"), note("outer-up"));
    // Registered after the outer box, yet its calls come first: the order follows the event's way
    // up through the parents, not the order of registration.
    clicks().addEventListenerDownUp(inner, note("inner-down"), note("inner-up"));
    press(120, 120);
    release(120, 120);
    EXPECT_TRUE(log.empty()) << "nothing runs inside the pointer events";
    wait(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner-down@1", "outer-down@1", "inner-up@1", "outer-up@1"}));
}

// A pending call survives the removal of its registration but not the death of its object. The
// fixture holds a throughout, so the first half can only test the registration; the second half
// lets b go completely.
TEST_F(ClickFixture, DeferredCallRunsForAnUnregisteredObjectButIsDroppedWhenTheObjectIsGone) {
    clicks().addEventListener(a, note("kept"));
    tapOn(*this);
    // Drops the entry of the first tap, so the size of 1 below counts the second tap alone.
    log.clear();
    // Unregistered between the event and the timer: it still runs.
    press(150, 150);
    release(150, 150);
    clicks().removeEventListener(a);
    wait(1);
    EXPECT_EQ(log.size(), 1u);

    // Gone between the event and the timer: the call is dropped.
    auto b = box(100, 400, 100, 100, "b");
    main->addChild(b);
    bool ran = false;
    // The handler captures just the flag. Capturing b would keep the object alive and defeat the
    // test.
    clicks().addEventListener(b, [&ran](rt::MouseEvent&) { ran = true; });
    press(150, 450);
    release(150, 450);
    main->removeChild(b);
    // Main's reference went with removeChild(); this drops the last one held here. Both must go
    // before the wait, while the call is still pending.
    b.reset();
    wait(5);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(clicks().records().size() <= 1u) << "the dead object's record is gone";
}

// The press position is cut to whole numbers before it is compared with the pointer. A press at
// 150.5 is kept as 150, which differs from 150.5 on every frame, so even a still pointer causes
// calls.
TEST_F(ClickFixture, MovePollingComparesTheCutPressPositionWithThePointerEveryFrame) {
    // Worked example, last row: on frame 1 the pointer is at 160 against a kept 150, so there is a
    // call; on frame 2 it is back at 150, so there is none. Two frames give one call.
    struct Row {
        const char* name;
        rt::Point pressAt;
        std::vector<rt::Point> path;  // one pointer position per frame (the pointer stays after the last)
        int frames;
        int expectedCalls;
    };
    const std::vector<Row> rows = {
        {"held still on a whole-number point: no call", {150, 150}, {}, 5, 0},
        {"a press point with a fraction never matches: a call every frame", {150.5, 150}, {}, 5, 5},
        {"moved once and then still: a call on every frame after", {150, 150}, {{160, 150}}, 5, 5},
        {"moved and back to the cut press point: no call on that frame", {150, 150}, {{160, 150}, {150, 150}}, 2, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        clicks().removeEventListener(a);
        moveTo(500, 800);
        int calls = 0;
        clicks().addEventListenerMove(a, [&](rt::MouseEvent& e) {
            ++calls;
            // The kept press event now stands at the pointer's current position.
            EXPECT_DOUBLE_EQ(e.stageX(), runtime.stage().pointer().x);
            EXPECT_DOUBLE_EQ(e.stageY(), runtime.stage().pointer().y);
        });
        press(r.pressAt.x, r.pressAt.y);
        for (int i = 0; i < r.frames; ++i) {
            // The pointer moves before the step, so the polling in that frame already sees the new
            // position.
            if (i < static_cast<int>(r.path.size())) moveTo(r.path[i].x, r.path[i].y);
            runtime.step();
        }
        EXPECT_EQ(calls, r.expectedCalls);
        // Ends the hold while calls still exists: the handler refers to that local variable and
        // would otherwise be polled after the row has gone.
        release(r.pressAt.x, r.pressAt.y);
        runtime.step();
    }
}

// Stopping the move timers pauses polling without ending the hold or removing the registration, so
// the release still clicks and the next press starts polling again.
TEST_F(ClickFixture, AfterMoveTimerStopAllTheHeldReleaseStillClicksAndPollingWaitsForTheNextPress) {
    int moves = 0;
    clicks().addEventListenerMove(a, [&moves](rt::MouseEvent&) { ++moves; });
    clicks().addEventListener(a, note("up"));
    // The fraction makes a still pointer produce a call per frame, so the three silent frames
    // after the stop prove that polling has ended.
    press(150.5, 150);
    runtime.step();
    EXPECT_EQ(moves, 1);
    clicks().moveTimerStopAll();
    runtime.step(3);
    EXPECT_EQ(moves, 1);
    release(150.5, 150);
    wait(1);
    EXPECT_EQ(log.size(), 1u);
    press(150.5, 150);
    runtime.step();
    EXPECT_EQ(moves, 2);
}

TEST_F(ClickFixture, PressLightnessZeroLeavesTintsAloneOtherLightnessesKeepTheAlpha) {
    // Red multiplier 0.5, alpha multiplier 0.8 and red offset 40: values that a reset or an
    // overwrite would visibly change.
    const rt::ColorTransform tint(0.5, 1, 1, 0.8, 40, 0, 0, 0);
    // make() prepares the registration and returns the object to watch. downMeido does not set the
    // lightness; it only feeds the expected value, so it must match what make() sets.
    struct Row {
        const char* name;
        std::function<std::shared_ptr<rt::DisplayObject>(ClickFixture&)> make;
        double downMeido;
        bool changed;
    };
    const std::vector<Row> rows = {
        {"lightness 0: the tint stays",
         [](ClickFixture& f) {
             f.clicks().addEventListener(f.a, [](rt::MouseEvent&) {});
             return f.a;
         },
         0, false},
        {"lightness -0.5 darkens",
         [](ClickFixture& f) {
             f.clicks().addEventListener(f.a, [](rt::MouseEvent&) {});
             f.clicks().setDownMeido(f.a, -0.5);
             return f.a;
         },
         -0.5, true},
        {"a fully transparent object is never touched",
         [](ClickFixture& f) {
             f.clicks().addEventListener(f.a, [](rt::MouseEvent&) {});
             f.clicks().setDownMeido(f.a, -0.5);
             auto ct = f.a->colorTransform();
             // Set on top of the tint for this row; the loop puts the tint back before the next
             // one.
             ct.alphaMultiplier = 0;
             f.a->setColorTransform(ct);
             return f.a;
         },
         -0.5, false},
        {"an object with a move registration is never touched",
         [](ClickFixture& f) {
             f.clicks().addEventListenerMove(f.a, [](rt::MouseEvent&) {});
             f.clicks().addEventListener(f.a, [](rt::MouseEvent&) {});
             f.clicks().setDownMeido(f.a, -0.5);
             return f.a;
         },
         -0.5, false},
        {"a scene is never touched",
         [](ClickFixture& f) {
             auto scene = std::make_shared<IdleScene>();
             // Drawn over the same area as the box and added after it, so the press at (150, 150)
             // lands on the scene.
             scene->graphics().beginFill(0);
             scene->graphics().drawRect(100, 100, 200, 100);
             f.main->addChild(scene);
             f.clicks().addEventListener(scene, [](rt::MouseEvent&) {});
             f.clicks().setDownMeido(scene, -0.5);
             return std::shared_ptr<rt::DisplayObject>(scene);
         },
         -0.5, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        a->setColorTransform(tint);
        auto target = r.make(*this);
        // Taken after make(), which may itself have changed the colour, as the transparent row
        // does.
        const rt::ColorTransform before = target->colorTransform();
        press(150, 150);
        // Read without any wait: the colour changes inside the press event, unlike the handlers,
        // which are delayed.
        const rt::ColorTransform pressed = target->colorTransform();
        if (r.changed) {
            // For -0.5 the red multiplier becomes 0.5, the same as in the tint, so the offset
            // dropping from 40 to 0 is what shows the change. The alpha stays at 0.8.
            EXPECT_DOUBLE_EQ(pressed.redMultiplier, 1 + r.downMeido);
            EXPECT_DOUBLE_EQ(pressed.redOffset, 0);
            EXPECT_DOUBLE_EQ(pressed.alphaMultiplier, before.alphaMultiplier);
        } else {
            EXPECT_EQ(pressed, before);
        }
        release(150, 150);
        wait(2);
        if (!r.changed) {
            EXPECT_EQ(target->colorTransform(), before);
        }
        clicks().removeEventListener(target);
        // A scene left in place would go on covering the box for later rows.
        if (target != a) main->removeChild(target);
    }
}

TEST_F(ClickFixture, DocumentObjectAndScenesAreMarkedAtCreationMoveRegistrationsForGood) {
    auto scene = std::make_shared<IdleScene>();
    // Setting a key is enough to create a record, with no listener needed, and the mark is decided
    // at that moment.
    clicks().setKey(main, 1);
    clicks().setKey(scene, 2);
    clicks().addEventListenerMove(a, [](rt::MouseEvent&) {});
    // Unregistered but kept (the container's own record): the mark stays.
    clicks().removeEventListenerAll(a);
    auto b = box(0, 0, 10, 10);
    clicks().setKey(b, 3);
    std::map<const rt::DisplayObject*, bool> marked;
    for (const auto& r : clicks().records()) marked[r->obj.lock().get()] = r->meido_change_ng;
    // at() throws when an object has no record, so a lost record fails the test as surely as a
    // wrong mark.
    EXPECT_TRUE(marked.at(main.get()));
    EXPECT_TRUE(marked.at(scene.get()));
    EXPECT_TRUE(marked.at(a.get()));
    EXPECT_FALSE(marked.at(b.get()));
}

TEST_F(ClickFixture, RemoveAllUnregistersTheContainerKeepingItsRecordAndDeletesEveryRecordBelowIt) {
    auto popup = std::make_shared<rt::MovieClip>();
    main->addChild(popup);
    auto btn1 = box(100, 100, 50, 50, "btn1");
    auto deep = std::make_shared<rt::MovieClip>();
    auto btn2 = box(200, 100, 50, 50, "btn2");
    auto taken = box(300, 100, 50, 50, "taken");
    popup->addChild(btn1);
    popup->addChild(deep);
    // deep has no registration of its own, so btn2 is found only if the search goes down through
    // unregistered containers.
    deep->addChild(btn2);
    popup->addChild(taken);
    popup->graphics().beginFill(0);
    // The fill makes the popup itself hittable across the whole area. If its handler were still
    // registered, the tap at (120, 120) would log "popup".
    popup->graphics().drawRect(0, 0, 640, 1120);
    clicks().addEventListener(popup, note("popup"));
    clicks().setKey(popup, 7);
    clicks().addEventListener(btn1, note("btn1"));
    clicks().addEventListener(btn2, note("btn2"));
    clicks().addEventListener(taken, note("taken"));
    // Taken out before the call: not found, keeps its registration.
    popup->removeChild(taken);
    main->addChild(taken);

    clicks().removeEventListenerAll(popup);
    // hitCheck() answers for the record, not for the handlers: it is true for the popup although
    // its click handler has just been removed.
    EXPECT_TRUE(clicks().hitCheck(popup));
    EXPECT_FALSE(clicks().hitCheck(btn1));
    EXPECT_FALSE(clicks().hitCheck(btn2));
    EXPECT_TRUE(clicks().hitCheck(taken));

    tap(120, 120);  // btn1 inside the popup
    tap(320, 120);  // taken
    wait(2);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, 6), "taken@");
    // The container's kept record still has its key; a new registration fills its slots again.
    clicks().addEventListener(popup, note("again"));
    // getKey() takes an event, so one is built by hand with the popup as its target.
    rt::MouseEvent e(rt::MouseEvent::CLICK, true, 0, 0, false);
    e.setTarget(popup);
    EXPECT_EQ(clicks().getKey(e), 7);
}

TEST_F(ClickFixture, KeysBelongToTheEventTargetNotToTheObjectTheListenerSitsOn) {
    auto child = box(10, 10, 20, 20, "child");
    a->addChild(child);
    clicks().setKey(a, 5);
    // -1 means that the handler did not run, which keeps it apart from 0, the answer for a target
    // without a key.
    int onChild = -1, onSelf = -1;
    // One listener on a also hears taps on its child as they bubble up; the target decides which
    // variable is filled.
    clicks().addEventListener(a, [&](rt::MouseEvent& e) {
        (e.targetObject() == child ? onChild : onSelf) = clicks().getKey(e);
    });
    tap(115, 115);  // the child
    wait(2);
    tap(250, 150);  // a itself
    wait(2);
    EXPECT_EQ(onChild, 0);
    EXPECT_EQ(onSelf, 5);
}

}  // namespace
}  // namespace mofu::test
