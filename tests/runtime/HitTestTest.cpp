/*
 * Checks which object the pointer hits at a stage position, and how switches, visibility, hit
 * areas and masks change the answer. Most checks ask the pointer for its target and compare names;
 * a point over no other object gives the stage. The mask and ring tests also call hitTestPoint on
 * a single object. Positions are chosen just inside or outside an edge, so moving a box means
 * working the probe points out again.
 */
#include <gtest/gtest.h>

#include "Box.h"
#include "runtime/rt.h"
#include "support/Harness.h"

namespace rt {
namespace {

using mofu::test::Harness;
using test::box;

// The stage holds `below` (0,0 200x200) and over it `popup` (0,0 200x200) holding `btn` (50,50 100x100)
// with a text label `label` (60,60 20x20) inside the button.
struct Scene {
    // The harness is the first member, so it exists before the constructor uses its stage and is
    // destroyed after the handles below it.
    Harness h;
    std::shared_ptr<Sprite> below = box("below", 0, 0, 200, 200);
    std::shared_ptr<Sprite> popup = box("popup", 0, 0, 200, 200);
    std::shared_ptr<Sprite> btn = box("btn", 50, 50, 100, 100);
    std::shared_ptr<TextField> label = std::make_shared<TextField>();
    Scene() {
        h.stage().addChild(below);
        h.stage().addChild(popup);
        popup->addChild(btn);
        label->setName("label");
        // The position is relative to the button at (50, 50), which puts the label at (60, 60) on
        // the stage.
        label->setPosition(10, 10);
        label->setSize(20, 20);
        btn->addChild(label);
    }
    std::string at(double x, double y) { return h.runtime().pointer().targetAt({x, y})->name(); }
};

TEST(HitTest, TapSwitchesDecideWhichObjectTakesThePointer) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> setup;
        const char* onLabel;
        const char* onButton;
        const char* onPopup;
    };
    // The three names belong to fixed points: (65, 65) lies in the label, (120, 120) in the button
    // beside the label, and (10, 190) in the popup only. Turning off mouseEnabled alone gives up
    // an object's own area but still lets its children be hit; turning off mouseChildren alone
    // makes the object take their hits itself.
    std::vector<Case> cases = {
        {"plain", [](Scene&) {}, "label", "btn", "popup"},
        {"untappable label gives way to its button", [](Scene& s) { s.label->setMouseEnabled(false); }, "btn", "btn", "popup"},
        {"button without taps for its children takes them itself",
         [](Scene& s) { s.btn->setMouseChildren(false); }, "btn", "btn", "popup"},
        {"button off entirely: its area goes to the popup",
         [](Scene& s) { s.btn->setMouseEnabled(false), s.btn->setMouseChildren(false); }, "popup", "popup", "popup"},
        {"popup off entirely: taps pass through to what lies below",
         [](Scene& s) { s.popup->setMouseEnabled(false), s.popup->setMouseChildren(false); }, "below", "below", "below"},
        {"popup itself off, children on", [](Scene& s) { s.popup->setMouseEnabled(false); }, "label", "btn", "below"},
        {"hidden button", [](Scene& s) { s.btn->setVisible(false); }, "popup", "popup", "popup"},
        {"transparent button still takes taps", [](Scene& s) { s.btn->setAlpha(0); }, "label", "btn", "popup"},
    };
    for (const auto& c : cases) {
        // A fresh scene for each case, so that the switches of one do not carry over to the next.
        Scene s;
        c.setup(s);
        EXPECT_EQ(s.at(65, 65), c.onLabel) << c.what;
        EXPECT_EQ(s.at(120, 120), c.onButton) << c.what;
        EXPECT_EQ(s.at(10, 190), c.onPopup) << c.what;
    }
}

TEST(HitTest, AHitAreaStandsInForTheSpritesOwnArea) {
    Scene s;
    // The button shrinks while pressed but keeps its full-size area.
    auto area = box("area", 0, 0, 100, 100);
    // The area is hidden so that it is no target of its own; being invisible does not stop it from
    // serving as a hit area.
    area->setVisible(false);
    s.popup->addChild(area);
    area->setPosition(50, 50);
    s.btn->setHitArea(area);
    s.btn->setScale(0.5);
    s.btn->setPosition(75, 75);
    // At half scale the button covers 75 to 125, while the area still covers 50 to 150. So 140
    // hits the button and 160 falls through to the popup.
    EXPECT_EQ(s.at(140, 140), "btn");  // outside the shrunk drawing, inside the area
    EXPECT_EQ(s.at(160, 160), "popup");
    // A whole-content rectangle as the hit area of an empty container.
    auto list = std::make_shared<Sprite>();
    list->setName("list");
    auto dummy = box("dummy", 0, 0, 300, 300);
    dummy->setVisible(false);
    list->addChild(dummy);
    list->setHitArea(dummy);
    s.h.stage().addChild(list);
    // The hit area is a child of the list and moves with it, now covering 300 to 600. The point
    // (450, 450) lies beyond the two 200 wide boxes, and the list is named as target, not the
    // hidden child.
    list->setPosition(300, 300);
    EXPECT_EQ(s.at(450, 450), "list");
    EXPECT_NE(s.at(450, 450), "dummy");
}

TEST(HitTest, MasksClipHitsAlsoWhenMovedResizedOrRotatedAtRunTime) {
    Harness h;
    auto content = box("content", 0, 0, 400, 400);
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 100, 100);
    h.stage().addChild(content);
    h.stage().addChild(mask);
    // The mask is a sibling of the content, so its position is in stage coordinates. It also lies
    // above the content, yet the content is the one that is hit.
    content->setMask(mask);
    auto at = [&](double x, double y) { return h.runtime().pointer().targetAt({x, y})->name(); };
    EXPECT_EQ(at(50, 50), "content");
    EXPECT_EQ(at(150, 50), "stage");
    // No call renews the mask: its place is read at the time of the hit, and it now covers 100 to
    // 200 across.
    mask->setX(100);
    EXPECT_EQ(at(150, 50), "content");
    EXPECT_EQ(at(50, 50), "stage");
    mask->setScaleY(2);  // a gauge mask grown in height
    EXPECT_EQ(at(150, 190), "content");
    mask->setPosition(0, 0);
    mask->setScale(1);
    mask->setRotation(45);  // the square turned about its corner covers (0, 100) but not (90, 10)
    // Turned back by 45 degrees, (2, 60) becomes about (43.8, 41), inside the square, while (90,
    // 10) becomes about (70.7, -56.6), outside it.
    EXPECT_EQ(at(2, 60), "content");
    EXPECT_EQ(at(90, 10), "stage");
    EXPECT_TRUE(content->hitTestPoint(2, 60, true));
    EXPECT_FALSE(content->hitTestPoint(90, 10, true));
}

TEST(HitTest, HitTestPointByBoundsOrByDrawnShape) {
    Harness h;
    auto ring = std::make_shared<Shape>();
    ring->graphics().lineStyle(10, 0x000000);
    ring->graphics().drawCircle(100, 100, 50);
    h.stage().addChild(ring);
    EXPECT_TRUE(ring->hitTestPoint(100, 100, false));   // inside the bounds
    EXPECT_FALSE(ring->hitTestPoint(100, 100, true));   // but not on the line
    // The line is 10 wide on a radius of 50, so it covers distances from 45 to 55 from the centre.
    // That takes in 150 and 154, at distances 50 and 54, but not 157.
    EXPECT_TRUE(ring->hitTestPoint(150, 100, true));
    EXPECT_TRUE(ring->hitTestPoint(154, 100, true));    // within half the line width
    EXPECT_FALSE(ring->hitTestPoint(157, 100, true));
    ring->setVisible(false);
    // The point is on the line, but a hidden object is not hit.
    EXPECT_FALSE(ring->hitTestPoint(150, 100, true));
}

}  // namespace
}  // namespace rt
