/*
 * Drives the pointer and keyboard through the harness and checks the events that objects receive.
 * Listeners add short texts to a vector or raise a counter, so a test compares the order of events
 * as well as their number. Boxes are placed in their parent's coordinates, while presses and moves
 * are given in stage coordinates. The tests also cover how listeners are registered and removed,
 * the focus of an input field, and the frame scripts of a clip.
 */
#include <gtest/gtest.h>

#include "Box.h"
#include "runtime/rt.h"
#include "support/Harness.h"

namespace rt {
namespace {

using mofu::test::Harness;
using test::box;

TEST(Pointer, EventsBubbleFromTheInnermostHitWithTargetAndCurrentTarget) {
    Harness h;
    auto panel = box("panel", 100, 100, 300, 300);
    auto button = box("button", 50, 50, 100, 40);
    h.stage().addChild(panel);
    panel->addChild(button);
    std::vector<std::string> seen;
    // One entry reads as type, target, the object being visited, then the local point. The button
    // starts at 100 + 50 = 150 on the stage, so a press at 160 is 10 inside it. The numbers stay
    // the same at the panel and the stage because they are measured in the target.
    auto record = [&](Event& e) {
        auto* m = e.asMouseEvent();
        seen.push_back(e.type() + " " + e.targetObject()->name() + "@" + e.currentTargetObject()->name() + " " +
                       std::to_string(static_cast<int>(m->localX())) + "," + std::to_string(static_cast<int>(m->localY())));
    };
    for (auto* o : std::initializer_list<DisplayObject*>{button.get(), panel.get(), &h.stage()}) {
        o->addEventListener(MouseEvent::MOUSE_DOWN, record);
        o->addEventListener(MouseEvent::CLICK, record);
    }
    // A tap is a press and a release at one point. The whole mouseDown passes from the button up
    // to the stage before the click begins.
    h.tap(160, 160);
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown button@button 10,10", "mouseDown button@panel 10,10",
                                              "mouseDown button@stage 10,10", "click button@button 10,10",
                                              "click button@panel 10,10", "click button@stage 10,10"}));
    seen.clear();
    h.press(160, 160);
    // The release lands on the panel, so only the three mouseDown entries are left.
    h.release(300, 300);  // released elsewhere: no click
    EXPECT_EQ(seen.size(), 3u);
    seen.clear();
    h.tap(10, 10);  // nothing there: the stage takes it
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown stage@stage 10,10", "click stage@stage 10,10"}));
}

TEST(Pointer, RollOverAndOutCountAnObjectWithItsDescendants) {
    Harness h;
    auto panel = box("panel", 0, 0, 200, 200);
    auto inner = box("inner", 20, 20, 50, 50);
    auto other = box("other", 300, 0, 50, 50);
    h.stage().addChild(panel);
    panel->addChild(inner);
    h.stage().addChild(other);
    std::vector<std::string> seen;
    for (auto* o : std::initializer_list<DisplayObject*>{panel.get(), inner.get(), other.get()}) {
        // The loop pointer is captured by value since it changes with each round; the vector is
        // captured by reference.
        o->addEventListener(MouseEvent::ROLL_OVER, [&, o](Event& e) { seen.push_back("over " + o->name()); });
        o->addEventListener(MouseEvent::ROLL_OUT, [&, o](Event& e) { seen.push_back("out " + o->name()); });
    }
    // The moves go to the panel, the child, the panel again, the other box, and then off the
    // stage. Entering the child adds only its own roll over, and the panel's roll out comes when
    // the pointer reaches the other box at (310, 10).
    h.move(100, 100);
    h.move(30, 30);    // into the child: the panel is not left
    h.move(100, 100);  // back to the panel only
    h.move(310, 10);
    h.leave();
    EXPECT_EQ(seen, (std::vector<std::string>{"over panel", "over inner", "out inner", "out panel", "over other",
                                              "out other"}));
}

TEST(Pointer, RollOutFollowsATreeChangeUnderAStillPointer) {
    Harness h;
    auto b = box("b", 0, 0, 100, 100);
    h.stage().addChild(b);
    int outs = 0;
    b->addEventListener(MouseEvent::ROLL_OUT, [&](Event&) { ++outs; });
    h.move(50, 50);
    b->setVisible(false);
    // The pointer has not moved, so it is the frame step that notices the box is gone from under
    // it.
    h.step();
    EXPECT_EQ(outs, 1);
}

TEST(Pointer, StageHearsThePointerLeave) {
    Harness h;
    int leaves = 0;
    h.stage().addEventListener(Event::MOUSE_LEAVE, [&](Event&) { ++leaves; });
    h.move(5, 5);
    h.leave();
    // The pointer is already away, so a second leave sends no event.
    h.leave();
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(h.stage().pointerPresent());
}

TEST(Pointer, LocalCoordinatesCanBeSetAndMoveTheStageCoordinates) {
    Harness h;
    auto parent = box("p", 100, 200, 100, 100);
    // The parent's scale puts the child's corner at 100 + 10 * 2 = 120 and 200 + 10 * 2 = 220 on
    // the stage. A press at (130, 230) is therefore 10 / 2 = 5 inside the child.
    parent->setScale(2);
    auto child = box("c", 10, 10, 20, 20);
    h.stage().addChild(parent);
    parent->addChild(child);
    std::unique_ptr<MouseEvent> kept;
    // The event is copied so that it can still be read and changed after the dispatch has ended.
    child->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) { kept = std::make_unique<MouseEvent>(*e.asMouseEvent()); });
    h.press(130, 230);
    ASSERT_TRUE(kept);
    EXPECT_DOUBLE_EQ(kept->localX(), 5);
    // Setting a local coordinate works backwards through the same chain: local 0 is the child's
    // corner, so the stage point becomes (120, 220).
    kept->setLocalX(0);
    kept->setLocalY(0);
    EXPECT_DOUBLE_EQ(kept->stageX(), 120);
    EXPECT_DOUBLE_EQ(kept->stageY(), 220);
}

TEST(Listeners, TaggedListenersAreUniqueAndRemovalDuringDispatchTakesEffectAtOnce) {
    Harness h;
    auto s = box("s", 0, 0, 10, 10);
    h.stage().addChild(s);
    // Only the address matters, as the identity of the listener; the value is not read.
    int tag = 0;
    std::vector<std::string> seen;
    ListenerId second = 0;
    s->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) {
        seen.push_back("first");
        // The id is captured by reference because it is assigned only after this listener is
        // registered. When the press comes it names the second listener, which must then not run,
        // although it was registered when the dispatch began.
        s->removeEventListener(second);
    }, &tag);
    // The type and tag are already taken, so the first listener stays and this one is dropped, not
    // swapped in.
    s->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { seen.push_back("again"); }, &tag);  // no effect
    second = s->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { seen.push_back("second"); });
    h.press(5, 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(s->removeEventListener(MouseEvent::MOUSE_DOWN, &tag));
    EXPECT_FALSE(s->hasEventListener(MouseEvent::MOUSE_DOWN));
    // A stale id never removes a listener added later.
    ListenerId later = s->addEventListener(MouseEvent::MOUSE_DOWN, [](Event&) {});
    // The second listener went during the press, so its id matches nothing and the call reports
    // false.
    EXPECT_FALSE(s->removeEventListener(second));
    EXPECT_TRUE(s->removeEventListener(later));
}

TEST(Listeners, AListenerMayRemoveItsObjectFromTheTreeWhileTheEventBubbles) {
    Harness h;
    auto panel = box("panel", 0, 0, 100, 100);
    auto btn = box("btn", 0, 0, 50, 50);
    h.stage().addChild(panel);
    panel->addChild(btn);
    std::vector<std::string> seen;
    btn->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) {
        seen.push_back("btn");
        h.stage().removeChild(panel);
    });
    panel->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { seen.push_back("panel"); });
    panel.reset();
    btn.reset();
    h.tap(10, 10);
    EXPECT_EQ(seen, (std::vector<std::string>{"btn", "panel"}));  // the path was fixed when dispatch began
}

TEST(InputField, TappingItOpensTheKeyboardAndTappingElsewhereClosesIt) {
    Harness h;
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    field->setSize(200, 40);
    h.stage().addChild(field);
    std::vector<std::string> seen;
    field->addEventListener(SoftKeyboardEvent::ACTIVATE, [&](Event&) { seen.push_back("open"); });
    field->addEventListener(SoftKeyboardEvent::DEACTIVATE, [&](Event&) { seen.push_back("close"); });
    field->addEventListener(Event::CHANGE, [&](Event&) { seen.push_back("change " + field->text()); });
    h.tap(10, 10);
    EXPECT_EQ(h.stage().focus(), field);
    // The line break is dropped in this field, and the whole text causes one change event, not one
    // for each character.
    field->typeText("ab\nc");
    field->typeBackspace();
    h.tap(500, 500);
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "change abc", "change ab", "close"}));
    EXPECT_FALSE(h.stage().focus());
    auto plain = std::make_shared<TextField>();
    // A new field is not of the input type, so asking for the keyboard is refused.
    EXPECT_FALSE(plain->requestSoftKeyboard());
    // Typed text goes to the focused field only, within its limit.
    field->setMaxChars(4);
    // The tap elsewhere cleared the focus, so the field must get it back before text typed into
    // the runtime can reach it. It holds "ab", which leaves room for two of the four characters.
    field->requestSoftKeyboard();
    h.runtime().typeText("cdef");
    EXPECT_EQ(field->text(), "abcd");
}

TEST(Pointer, FrameScriptsOfAGotoInAHandlerRunRightAfterTheEvent) {
    Harness h;
    auto btn = std::make_shared<MovieClip>();
    btn->setTotalFrames(2);
    btn->graphics().beginFill(0);
    btn->graphics().drawRect(0, 0, 50, 50);
    h.stage().addChild(btn);
    // A stopped clip stays on frame 1, so only the goto in the handler can reach the script of
    // frame 2.
    btn->stop();
    int pressedScript = 0;
    btn->addFrameScript(2, [&] { ++pressedScript; });
    btn->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { btn->gotoAndStop(2); });
    h.press(10, 10);
    // No frame step was made after the press, so the script must have run as part of handling it.
    EXPECT_EQ(pressedScript, 1);
}

}  // namespace
}  // namespace rt
