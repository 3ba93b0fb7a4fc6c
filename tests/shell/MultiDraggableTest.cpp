/*
 * Checks the one-finger drag, two-finger pinch, flick and bounce-back that MyMultiDraggable
 * applies to a sprite's matrix. Touches go to a pad above the target and are recorded as samples;
 * a call of play_loop after the runtime's step turns them into a pan or a zoom. After a release
 * the drag's end step decides what follows: a throw, a scale bounce back to the resting limits, or
 * a glide into the view rule, spread over later frames. So the tests count frames exactly, and
 * clear or wait out one case before the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TouchInput.h"
#include "shell/MatrixHelper.h"
#include "shell/MultiDraggable.h"

namespace mofu {
namespace {

// A drawn target of the given size at the origin, a transparent pad over the stage that takes the
// touches, and a started drag stepped once per frame as an owner would.
struct Drag : ::testing::Test {
    // The runtime is declared first and the drag last, so the drag is destroyed while the sprites
    // and the runtime with its stage still exist.
    rt::Runtime runtime;
    std::shared_ptr<rt::Sprite> target = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Sprite> pad = std::make_shared<rt::Sprite>();
    std::unique_ptr<MyMultiDraggable> drag;

    void build(double w = 600, double h = 1000) {
        target->graphics().beginFill(0x336699);
        target->graphics().drawRect(0, 0, w, h);
        target->graphics().endFill();
        pad->graphics().beginFill(0, 0);
        pad->graphics().drawRect(0, 0, 640, 1120);
        pad->graphics().endFill();
        runtime.stage().addChild(target);
        runtime.stage().addChild(pad);
        drag = std::make_unique<MyMultiDraggable>(target, pad);
        drag->_start();
    }
    void SetUp() override { build(); }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            runtime.step();
            drag->play_loop();
        }
    }
    rt::TouchInput& touch() { return runtime.touch(); }
    // A finger moved and one frame later its sample applied.
    void moveAndFrame(int id, double x, double y) {
        touch().move(id, {x, y});
        frame();
    }
    // Two fingers 200 px apart around (320, 500), and one frame.
    void pinchDown() {
        touch().begin(0, {220, 500});
        touch().begin(1, {420, 500});
        frame();
    }
};

TEST_F(Drag, ConstructorSwitchesTheRuntimeToTouchPoints) {
    EXPECT_EQ(runtime.touch().inputMode(), rt::MultitouchInputMode::TouchPoint);
}

TEST_F(Drag, SmallMovesOfOneFingerAddUpUntilTenPixels) {
    touch().begin(0, {100, 100});
    frame();
    // 9 px stays under the threshold, and waiting another frame does not make this point the new
    // base, or the later 111 would be a move of just 2 px.
    moveAndFrame(0, 109, 100);
    frame();
    EXPECT_EQ(target->x(), 0);
    // The threshold is measured from the last accepted point, so the whole distance pans at once.
    moveAndFrame(0, 111, 104);
    EXPECT_DOUBLE_EQ(target->x(), 11);
    EXPECT_DOUBLE_EQ(target->y(), 4);
    EXPECT_TRUE(drag->isMove());
}

TEST_F(Drag, PinchScalesByTheChangeOfDistanceBetweenSamples) {
    struct Case {
        double widen;
        double scale;
    };
    // The fingers start 200 px apart, and the factor in the first three cases is 1 + widen / 200:
    // 40 gives 1.2 and 3 gives 1.015. A change of 2 px either way leaves the scale alone.
    const Case cases[] = {{40, 1.2}, {-40, 0.8}, {3, 1.015}, {2, 1}, {-2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widen);
        target->setMatrix(rt::Matrix());
        pinchDown();
        moveAndFrame(1, 430, 500);  // the first sample only takes the base distance
        const rt::Point centreLocal = target->globalToLocal({320, 500});
        moveAndFrame(1, 430 + c.widen, 500);
        EXPECT_NEAR(target->scaleX(), c.scale, 1e-12);
        EXPECT_NEAR(target->scaleY(), c.scale, 1e-12);
        // The midpoint of the fingers at touch-down stays where it was.
        const rt::Point centre = target->localToGlobal(centreLocal);
        EXPECT_NEAR(centre.x, 320, 1e-9);
        EXPECT_NEAR(centre.y, 500, 1e-9);
        touch().endAll();
        drag->ignoreCheck();
        frame();
    }
}

TEST_F(Drag, PinchStopsAtTheOverLimitsWhileTheFingersStayDown) {
    struct Case {
        double startScale;
        double widen;
        double reached;
    };
    // 2.2 * 1.2 would be 2.64 and 0.7 * 0.8 would be 0.56, both beyond the pinch limits, so the
    // scale stops at 2.5 and 0.6.
    for (const Case& c : {Case{2.2, 40, 2.5}, Case{0.7, -40, 0.6}}) {
        target->setScale(c.startScale);
        pinchDown();
        moveAndFrame(1, 430, 500);
        moveAndFrame(1, 430 + c.widen, 500);
        EXPECT_DOUBLE_EQ(drag->scale(), c.reached);
        touch().endAll();
        drag->ignoreCheck();
        frame();
    }
}

TEST_F(Drag, ReleasedOutsideTheLimitsTheScaleBouncesBackThenThePositionFollows) {
    struct Case {
        double startScale;
        double widen;  // one zoom step of 1.2 or 0.8
        std::vector<double> steps;  // the scale after each frame once released
    };
    // The first frame after the release still shows the pinched scale. Then 2.4 * 0.75 = 1.8 would
    // fall below the limit 2, so it lands on 2 at once; 0.6 * 1.25 = 0.75 is still under 0.8, and
    // one more step of 1.25 would pass it, so the third frame lands on 0.8.
    const Case cases[] = {
        {2.0, 40, {2.4, 2.0}},          // 0.75 would undershoot: straight to the limit
        {0.75, -40, {0.6, 0.75, 0.8}},  // 1.25, then the rest of the way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startScale);
        target->setMatrix(rt::Matrix(c.startScale, 0, 0, c.startScale, 0, 0));
        pinchDown();
        moveAndFrame(1, 430, 500);
        moveAndFrame(1, 430 + c.widen, 500);
        touch().end(1, {430 + c.widen, 500});
        for (double expected : c.steps) {
            frame();
            EXPECT_DOUBLE_EQ(drag->scale(), expected);
        }
        EXPECT_TRUE(drag->scaleBounceRunning()) << "the landing frame still counts as bouncing";
        frame();
        EXPECT_FALSE(drag->scaleBounceRunning());
        touch().endAll();
        drag->moment_clear();
        frame(12);
    }
}

TEST_F(Drag, TouchBeginsAreIgnoredWhileTheScaleBouncesBack) {
    target->setMatrix(rt::Matrix(2, 0, 0, 2, 0, 0));
    pinchDown();
    moveAndFrame(1, 430, 500);
    moveAndFrame(1, 470, 500);
    touch().endAll();
    frame();  // end step: the bounce starts
    ASSERT_TRUE(drag->scaleBounceRunning());
    touch().begin(5, {100, 100});
    frame(3);
    EXPECT_FALSE(drag->scaleBounceRunning());
    EXPECT_DOUBLE_EQ(drag->scale(), 2);
    frame(11);  // the position bounce-back
    // The finger that went down during the bounce is not part of any gesture.
    const double x = target->x();
    moveAndFrame(5, 200, 200);
    EXPECT_EQ(target->x(), x);
}

TEST_F(Drag, AFlickThrowsTheSumOfTheLastTwoPanSteps) {
    touch().begin(0, {300, 500});
    frame();
    moveAndFrame(0, 320, 520);  // the first sample only sets the base translation
    moveAndFrame(0, 350, 530);  // pan step (30, 10)
    touch().move(0, {375, 538});   // pan step (25, 8), applied in the frame after the release
    runtime.advance(1);
    touch().end(0, {375, 538});
    frame();
    ASSERT_EQ(drag->glideX().size(), 10u);
    ASSERT_EQ(drag->glideY().size(), 10u);
    // 75 is where the finger left the target (375 - 300), and 55 is the throw, the pan steps 30 +
    // 25. The y list is built the same way: 38 + 18 = 56.
    EXPECT_DOUBLE_EQ(drag->glideX().back(), 75 + 55);
    EXPECT_DOUBLE_EQ(drag->glideY().back(), 38 + 18);
    frame();
    // The first entry of the glide is the circular ease at 1/10: sqrt(1 - 0.9 * 0.9) = 0.43589.
    // Nine more frames use up the list, and 130 is within the view rule, so nothing pulls the
    // target back.
    EXPECT_NEAR(target->x(), 75 + 55 * 0.43589, 1e-3);
    frame(9);
    EXPECT_DOUBLE_EQ(target->x(), 130);
    EXPECT_DOUBLE_EQ(target->y(), 56);
}

TEST_F(Drag, AFingerThatRestedBeforeLiftingGetsNoThrow) {
    touch().begin(0, {300, 500});
    frame();
    moveAndFrame(0, 320, 520);
    moveAndFrame(0, 350, 530);
    moveAndFrame(0, 375, 538);
    runtime.advance(100);
    touch().end(0, {375, 538});
    frame();
    EXPECT_TRUE(drag->glideX().empty());
    frame(12);
    EXPECT_DOUBLE_EQ(target->x(), 75);
}

// One release position against the horizontal view, which the cases place at -120 to 760. A
// narrower target has to stay inside it: 600 wide, x may run from -120 to 160. A wider one has to
// cover it: 1000 wide, x may run from -240 to -120.
struct ViewCase {
    double width;
    double endX;
    double landsAt;
};

struct DragView : Drag, ::testing::WithParamInterface<ViewCase> {
    void SetUp() override { build(GetParam().width, 1000); }
};

TEST_P(DragView, TheTargetGlidesBackIntoTheViewRule) {
    const ViewCase c = GetParam();
    const double from = c.endX > 0 ? 100 : 600;
    touch().begin(0, {from, 500});
    frame();
    moveAndFrame(0, from + c.endX, 500);
    // A long rest before lifting rules out a throw, so the glide that follows comes from the view
    // rule alone.
    runtime.advance(200);
    touch().end(0, {from + c.endX, 500});
    frame();
    EXPECT_DOUBLE_EQ(target->x(), c.endX);
    frame(10);
    EXPECT_DOUBLE_EQ(target->x(), c.landsAt);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragView,
                         ::testing::Values(ViewCase{600, -170, -120},     // narrower: 50 px left of the view
                                           ViewCase{600, 200, 160},       // narrower: past the right edge
                                           ViewCase{1000, -270, -240},    // wider: right edge 30 px short
                                           ViewCase{1000, -50, -120},     // wider: left edge inside the view
                                           ViewCase{600, -100, -100}));   // inside: no glide

TEST_F(Drag, LiftingOneFingerOfAPinchEndsTheWholeGesture) {
    pinchDown();
    moveAndFrame(1, 430, 500);
    touch().end(1, {430, 500});
    frame(3);
    const double x = target->x();
    // Two moves, because a first sample may do no more than set a base; the second would show a
    // pan if finger 0 still dragged.
    moveAndFrame(0, 100, 300);
    moveAndFrame(0, 50, 200);
    EXPECT_EQ(target->x(), x);
    // Lifted and put down again, the same finger drags.
    touch().end(0, {50, 200});
    touch().begin(0, {100, 300});
    frame();
    moveAndFrame(0, 150, 300);
    EXPECT_DOUBLE_EQ(target->x(), x + 50);
}

TEST_F(Drag, IgnoreCheckDropsTheEndStepOfTheGesture) {
    target->setMatrix(rt::Matrix(2, 0, 0, 2, 0, 0));
    pinchDown();
    moveAndFrame(1, 430, 500);
    moveAndFrame(1, 470, 500);
    touch().endAll();
    drag->ignoreCheck();
    frame(5);
    EXPECT_DOUBLE_EQ(drag->scale(), 2.4);
    EXPECT_FALSE(drag->scaleBounceRunning());
}

TEST_F(Drag, StoppedTheDragRecordsTouchesButMovesNothing) {
    drag->_stop();
    touch().begin(0, {100, 100});
    frame();
    moveAndFrame(0, 200, 200);
    EXPECT_EQ(target->x(), 0);
    // The app's drag also ignores the release while stopped.
    touch().end(0, {200, 200});
    drag->_start();
    frame();
    EXPECT_DOUBLE_EQ(target->x(), 100) << "the recorded move is applied once started";
}

TEST_F(Drag, TheStageLosingThePointerEndsTheGesture) {
    touch().begin(0, {100, 100});
    frame();
    moveAndFrame(0, 150, 100);
    runtime.pointer().move({150, 100});
    runtime.pointer().leave();
    // Finger 0 was not lifted; the pointer leaving the stage has ended its gesture, so this move
    // adds nothing to the 50 px.
    moveAndFrame(0, 250, 100);
    EXPECT_DOUBLE_EQ(target->x(), 50);
}

TEST_F(Drag, ScaleLimitsAreOrderedAndWidenedForThePinch) {
    // The arguments may come in either order. The call also resets the pinch limits, here to 0.5
    // and 4.5, so setScaleLimitOver has to come after it.
    drag->setScaleLimit(3, 1);
    EXPECT_EQ(drag->SCALE_MIN, 1);
    EXPECT_EQ(drag->SCALE_MAX, 3);
    EXPECT_EQ(drag->SCALE_MIN_OVER, 0.5);
    EXPECT_EQ(drag->SCALE_MAX_OVER, 4.5);
    drag->setScaleLimitOver(5, 0.2);
    EXPECT_EQ(drag->SCALE_MIN_OVER, 0.2);
    EXPECT_EQ(drag->SCALE_MAX_OVER, 5);
    drag->setViewArea(900, -50, 700, -10);
    EXPECT_EQ(drag->VIEW_STAGE_MIN_Y, -50);
    EXPECT_EQ(drag->VIEW_STAGE_MAX_Y, 900);
    EXPECT_EQ(drag->VIEW_STAGE_MIN_X, -10);
    EXPECT_EQ(drag->VIEW_STAGE_MAX_X, 700);
}

TEST_F(Drag, SetScaleKeepsTheStagePointUnderTheAnchorAndFixBringsTheTargetBack) {
    target->setPosition(-400, 0);
    const rt::Point under = target->globalToLocal({320, 480});
    // The target sits at -400, so stage x 320 is local 720; at scale 1.5 the x must become 320 -
    // 1080 = -760 for that point to stay.
    drag->setScale(1.5, 1.5);
    const rt::Point back = target->localToGlobal(under);
    EXPECT_NEAR(back.x, 320, 1e-9);
    EXPECT_NEAR(back.y, 480, 1e-9);
    target->setMatrix(rt::Matrix(1, 0, 0, 1, -300, 0));
    // Applies the view rule at once, without frames: 600 wide at -300 is too far left, so it lands
    // on -120.
    drag->fix();
    EXPECT_DOUBLE_EQ(target->x(), -120);
}

TEST_F(Drag, AGoneTargetOrDragLeavesNothingBehind) {
    touch().begin(0, {100, 100});
    frame();
    runtime.stage().removeChild(target);
    target.reset();
    moveAndFrame(0, 200, 200);
    touch().end(0, {200, 200});
    frame(3);
    EXPECT_FALSE(drag->isMove()) << "no gesture goes on without its target";
    // Kept as a bare address to look listeners up by; it is not dereferenced after the drag is
    // gone.
    const void* tag = drag.get();
    drag.reset();
    // The listeners went with the drag: touches reach no dead object.
    for (const auto type : {rt::TouchEvent::TOUCH_BEGIN, rt::TouchEvent::TOUCH_MOVE}) {
        EXPECT_FALSE(pad->hasEventListener(type, tag)) << type;
    }
    for (const auto type : {rt::TouchEvent::TOUCH_END, rt::Event::MOUSE_LEAVE}) {
        EXPECT_FALSE(runtime.stage().hasEventListener(type, tag)) << type;
    }
    touch().begin(0, {100, 100});
    touch().move(0, {300, 300});
    touch().end(0, {300, 300});
    runtime.pointer().move({10, 10});
    runtime.pointer().leave();
    drag = std::make_unique<MyMultiDraggable>(pad, pad);
}

TEST(DragEasing, CircOutCoversTheGlideInTenFrames) {
    const double expected[] = {0.4359, 0.6, 0.7141, 0.8, 0.8660, 0.9165, 0.9539, 0.9798, 0.9950, 1.0};
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(MultiDraggable::easeCircOut(i, 0, 1, 10), expected[i - 1], 1e-4) << i;
    // A time past the duration stays at the end value; the bare formula would fall back to 0.866
    // at 15 of 10.
    EXPECT_DOUBLE_EQ(MultiDraggable::easeCircOut(15, 0, 1, 10), 1);
    EXPECT_DOUBLE_EQ(MultiDraggable::easeCubicIn(5, 10, 8, 10), 11);
}

TEST(DragMatrixHelper, OneFingerSlidesTwoFingersGiveNone) {
    const rt::Point a{10, 20}, b{40, 60};
    // The four entries are the two fingers before and then the two fingers after, so one finger
    // going from a to b slides by (30, 40).
    auto slide = MatrixHelper::deltaMatrixArray({a, std::nullopt, b, std::nullopt});
    ASSERT_TRUE(slide);
    EXPECT_EQ(*slide, rt::Matrix(1, 0, 0, 1, 30, 40));
    EXPECT_FALSE(MatrixHelper::deltaMatrixArray({a, b, b, a}));
    EXPECT_FALSE(MatrixHelper::deltaMatrixArray({std::nullopt, std::nullopt, b, std::nullopt}));
    EXPECT_EQ(MatrixHelper::slideMatrix(a, b, 0.5), rt::Matrix(1, 0, 0, 1, 15, 20));

    // With rotation the base line (3, 4) becomes the matrix's x axis. Without it the scale is the
    // x difference times the factor, 3 * 2 = 6, and a base line of no length gives no matrix.
    EXPECT_EQ(MatrixHelper::matrixFromBaseLine({1, 2}, {4, 6}, true), rt::Matrix(3, 4, -4, 3, 1, 2));
    EXPECT_EQ(MatrixHelper::matrixFromBaseLine({1, 2}, {4, 6}, false, 2), rt::Matrix(6, 0, 0, 6, 1, 2));
    EXPECT_FALSE(MatrixHelper::matrixFromBaseLine({1, 2}, {1, 2}, true));
    EXPECT_EQ(MatrixHelper::resetMatrix({5, 6}), rt::Matrix(1, 0, 0, 1, 5, 6));
}

}  // namespace
}  // namespace mofu
