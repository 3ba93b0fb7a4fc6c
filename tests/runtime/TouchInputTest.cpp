/*
 * Feeds finger touches to the runtime and records which display objects hear them, in order, as
 * text lines. A touch goes to the object under the finger and bubbles through its parents to the
 * stage. The fixture is built anew for each test, so the list starts empty and no finger is down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TouchInput.h"

namespace rt {
namespace {

struct Touches : ::testing::Test {
    Runtime runtime;
    std::shared_ptr<Sprite> outer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> inner = std::make_shared<Sprite>();
    std::vector<std::string> heard;

    void SetUp() override {
        inner->graphics().beginFill(0xFF0000);
        inner->graphics().drawRect(0, 0, 100, 100);
        inner->graphics().endFill();
        // The square covers 50 to 150 on the stage, so a touch at 60,70 hits it at 10,20 of its
        // own space, while 300,300 meets just the stage.
        inner->setPosition(50, 50);
        outer->addChild(inner);
        runtime.stage().addChild(outer);
        runtime.touch().setInputMode(MultitouchInputMode::TouchPoint);
        for (auto* type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END}) {
            listen(*inner, "inner", type);
            listen(*outer, "outer", type);
            listen(runtime.stage(), "stage", type);
        }
    }
    void listen(EventDispatcher& d, std::string who, const char* type) {
        d.addEventListener(type, [this, who](Event& e) {
            auto& t = static_cast<TouchEvent&>(e);
            // The local point belongs to the object that was hit, not to the one listening, so the
            // outer sprite and the stage report the same numbers as the inner one.
            const Point local = t.localPoint();
            heard.push_back(who + " " + e.type() + " " + std::to_string(t.touchPointID()) +
                            (t.isPrimaryTouchPoint() ? " primary" : "") + " @" + std::to_string(int(local.x)) + "," +
                            std::to_string(int(local.y)));
        });
    }
};

TEST_F(Touches, EventsBubbleFromTheHitObjectWithIdAndPrimaryMark) {
    // Finger 7 is primary because it came down first with no other finger down; the lower id 3
    // does not matter.
    runtime.touch().begin(7, {60, 70});
    runtime.touch().begin(3, {300, 300});
    runtime.touch().move(7, {80, 90});
    runtime.touch().end(7, {80, 90});
    runtime.touch().move(3, {310, 300});
    const std::vector<std::string> want = {
        "inner touchBegin 7 primary @10,20", "outer touchBegin 7 primary @10,20", "stage touchBegin 7 primary @10,20",
        "stage touchBegin 3 @300,300",
        "inner touchMove 7 primary @30,40", "outer touchMove 7 primary @30,40", "stage touchMove 7 primary @30,40",
        "inner touchEnd 7 primary @30,40", "outer touchEnd 7 primary @30,40", "stage touchEnd 7 primary @30,40",
        // The primary finger lifted: the one still down does not become primary.
        "stage touchMove 3 @310,300",
    };
    EXPECT_EQ(heard, want);
    EXPECT_EQ(runtime.touch().downIds(), std::vector<int>{3});
}

TEST_F(Touches, StrayAndRepeatedTouchesAreDropped) {
    runtime.touch().move(1, {60, 60});
    runtime.touch().end(1, {60, 60});
    runtime.touch().begin(1, {60, 60});
    // A finger already down is neither announced again nor moved: endAll() below reports it at
    // 10,10, from 60,60, and not at 20,20.
    runtime.touch().begin(1, {70, 70});
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(runtime.touch().downCount(), 1u);
    heard.clear();
    runtime.touch().begin(2, {300, 300});
    runtime.touch().endAll();
    EXPECT_EQ(heard, (std::vector<std::string>{"stage touchBegin 2 @300,300", "inner touchEnd 1 primary @10,10",
                                               "outer touchEnd 1 primary @10,10", "stage touchEnd 1 primary @10,10",
                                               "stage touchEnd 2 @300,300"}));
    EXPECT_EQ(runtime.touch().downCount(), 0u);
}

TEST_F(Touches, OnlyTouchPointModeDispatches) {
    runtime.touch().setInputMode(MultitouchInputMode::Gesture);
    runtime.touch().begin(1, {60, 60});
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(runtime.touch().isDown(1)) << "fingers are still tracked";
    runtime.touch().setInputMode(MultitouchInputMode::TouchPoint);
    // The touch began unheard in the other mode, yet its end is sent, as the finger was tracked
    // all along. The three entries are the inner sprite, the outer one and the stage.
    runtime.touch().end(1, {60, 60});
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
}  // namespace rt
