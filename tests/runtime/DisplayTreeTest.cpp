/*
 * Exercises the display tree, its geometry and colour maths, vector graphics and bitmaps, mostly
 * by building a few named sprites and comparing exact results. Order tests read the child list
 * back as names, so an expected list runs from the lowest child to the topmost. Geometry and
 * colour tests go through parent chains, where a child's value is combined with that of its
 * parents. The bitmap tests also use a draw hook that is shared state outside any one bitmap, so
 * the test that installs it takes it out again.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "runtime/rt.h"
#include "support/Harness.h"

namespace rt {
namespace {

using mofu::test::Harness;

std::shared_ptr<Sprite> named(const std::string& n) {
    auto s = std::make_shared<Sprite>();
    s->setName(n);
    return s;
}

std::vector<std::string> names(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (const auto& ch : c.children()) out.push_back(ch->name());
    return out;
}

TEST(DisplayTree, OrderedChildrenAddInsertRaiseAndRemove) {
    Harness h;
    auto root = named("root");
    auto a = named("a"), b = named("b"), c = named("c"), dummy = named("dummy");
    root->addChild(a);
    root->addChild(b);
    // With a and b in place the index of b is 1, so c takes slot 1 and b moves up to 2, giving a,
    // c, b.
    root->addChildAt(c, root->getChildIndex(b));  // just below a placeholder
    root->addChildAt(dummy, 0);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"dummy", "a", "c", "b"}));
    // The index is the final position: with four children the last one is 3, and the others close
    // the gap a leaves.
    root->setChildIndex(a, root->numChildren() - 1);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"dummy", "c", "b", "a"}));
    root->addChild(c);  // re-adding moves to the top
    EXPECT_EQ(names(*root), (std::vector<std::string>{"dummy", "b", "a", "c"}));
    auto other = named("other");
    other->addChild(b);  // leaves its old parent
    EXPECT_EQ(root->numChildren(), 3);
    EXPECT_EQ(b->parent(), other);
    EXPECT_EQ(root->removeChild(a), a);
    EXPECT_FALSE(a->parent());
    // Only dummy and c are left here, so index 5 is out of range and gives null instead of
    // failing.
    EXPECT_EQ(root->getChildAt(5), nullptr);
    // An object counts as contained in itself; b no longer does, because it moved to another
    // parent.
    EXPECT_TRUE(root->contains(root.get()));
    EXPECT_FALSE(root->contains(b.get()));
}

TEST(DisplayTree, MisuseIsReportedAndChangesNothing) {
    Harness h;
    auto a = named("a"), b = named("b");
    a->addChild(b);
    EXPECT_EQ(b->addChild(a), nullptr);  // a parent under its own child
    EXPECT_EQ(a->addChild(a), nullptr);
    EXPECT_EQ(a->removeChild(named("stranger")), nullptr);
    // The only valid index is 0, so 3 is refused and b stays where it was.
    a->setChildIndex(b, 3);
    EXPECT_EQ(a->numChildren(), 1);
    EXPECT_EQ(b->numChildren(), 0);
    // The log search gives -1 on a miss, so 0 or more means that the message was written.
    EXPECT_GE(h.log().find("own descendant"), 0);
    EXPECT_GE(h.log().find("not a child"), 0);
}

TEST(DisplayTree, ChangeCounterSeesRowsReplacedByTheSameNumber) {
    auto list = named("list");
    list->addChild(named("row1"));
    list->addChild(named("row2"));
    auto before = list->changeCount();
    list->removeChildren();
    list->addChild(named("row3"));
    list->addChild(named("row4"));
    // The count is 2 before and after, so a caller that compared only numChildren would miss that
    // the rows are different objects. The change counter is what tells them apart.
    EXPECT_EQ(list->numChildren(), 2);
    EXPECT_NE(list->changeCount(), before);
}

TEST(DisplayTree, LookupByNameAndPath) {
    auto root = named("root");
    auto footer = named("main_footer"), skills = named("main_skill_ui"), btn = named("main_skill_button_reset");
    root->addChild(footer);
    footer->addChild(skills);
    skills->addChild(btn);
    for (int i = 1; i <= 3; ++i) skills->addChild(named("skill_button_" + std::to_string(i)));
    EXPECT_EQ(root->findByPath("main_footer/main_skill_ui/main_skill_button_reset"), btn);
    EXPECT_EQ(skills->getChildByName("skill_button_" + std::to_string(2))->name(), "skill_button_2");
    // A path that fails at its last step gives null, not the deepest object reached.
    EXPECT_EQ(root->findByPath("main_footer/nothing"), nullptr);
    // This path begins at main_skill_ui, a grandchild of root, so the harness search must look for
    // the first step below the direct children too.
    EXPECT_EQ(Harness::find(*root, "main_skill_ui/skill_button_3")->name(), "skill_button_3");
}

// A container that adds children in its constructor, before any handle of it exists.
struct Built : Sprite {
    std::shared_ptr<Sprite> part = named("part");
    // While this body runs no shared pointer owns the object yet, so part cannot be given an
    // owning handle to its parent at this moment. The parent link has to become usable later.
    Built() { addChild(part); }
};

TEST(DisplayTree, ChildrenAddedInAConstructorKnowTheirParentOnceItIsAdded) {
    Harness h;
    auto b = std::make_shared<Built>();
    h.stage().addChild(b);
    EXPECT_EQ(b->part->parent(), b);
    EXPECT_TRUE(b->part->onStage());
}

TEST(Geometry, LocalAndGlobalPointsThroughScaledAndRotatedParents) {
    Harness h;
    auto outer = named("outer");
    outer->setPosition(100, 200);
    outer->setScale(2);
    auto inner = named("inner");
    inner->setPosition(10, 20);
    outer->addChild(inner);
    h.stage().addChild(outer);
    // The origin of inner is (10, 20) in outer; doubled it is (20, 40), and moved by (100, 200) it
    // lands on (120, 240).
    EXPECT_EQ(inner->localToGlobal({0, 0}), Point(120, 240));
    // A quarter turn takes the scaled offset (20, 40) to (-40, 20), since y grows downwards. The
    // point becomes (60, 220), compared with a tolerance because the sine and cosine are not
    // exact.
    outer->setRotation(90);
    Point g = inner->localToGlobal({0, 0});
    EXPECT_NEAR(g.x, 100 - 40, 1e-9);
    EXPECT_NEAR(g.y, 200 + 20, 1e-9);
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    outer->setRotation(270);
    // Rotation is read back as the equivalent angle in the half-turn range, so 270 comes out as
    // -90.
    EXPECT_DOUBLE_EQ(outer->rotation(), -90);
}

TEST(Geometry, BoundsSizesAndScaleInEachSpace) {
    Harness h;
    auto holder = named("holder");
    holder->setPosition(50, 50);
    auto s = named("s");
    s->graphics().beginFill(0);
    // The drawing reaches from -10 to 30 across and from -5 to 15 down, so the origin lies inside
    // it and not at its corner. That makes the offsets in the bounds below visible.
    s->graphics().drawRect(-10, -5, 40, 20);
    holder->addChild(s);
    h.stage().addChild(holder);
    s->setScaleX(0.5);
    EXPECT_DOUBLE_EQ(s->width(), 20);
    EXPECT_DOUBLE_EQ(s->height(), 20);
    EXPECT_EQ(s->getBounds(s.get()), Rectangle(-10, -5, 40, 20));  // unscaled, its own space
    // A null space means stage coordinates: x is 50 + -10 * 0.5 = 45 and y is 50 - 5 = 45, with
    // the halved width of 20.
    EXPECT_EQ(s->getBounds(nullptr), Rectangle(45, 45, 20, 20));
    // A size is set by way of the scale: the drawing is 20 high, so a height of 60 makes scaleY 60
    // / 20 = 3.
    s->setHeight(60);
    EXPECT_DOUBLE_EQ(s->scaleY(), 3);
    s->setScale(1);
    s->setRotation(90);
    // In the parent's space the 40 by 20 drawing stands on its side, so width and height change
    // places.
    Rectangle r = s->getBounds(holder.get());
    EXPECT_NEAR(r.width, 20, 1e-9);
    EXPECT_NEAR(r.height, 40, 1e-9);
    // Lines add half their width to the bounds, not to getRect.
    auto line = std::make_shared<Shape>();
    // Half of the width 10 is added on all sides, and the square caps lengthen the ends by the
    // same 5. The bounds therefore run from -5 to 105 across and from -5 to 5 down.
    line->graphics().lineStyle(10, 0, 0.5, CapsStyle::Square, JointStyle::Miter);
    line->graphics().moveTo(0, 0);
    line->graphics().lineTo(100, 0);
    EXPECT_EQ(line->getRect(line.get()), Rectangle(0, 0, 100, 0));
    EXPECT_EQ(line->getBounds(line.get()), Rectangle(-5, -5, 110, 10));
    // An empty object reports no size and ignores size changes.
    auto empty = named("empty");
    // Nothing is drawn, so no scale could turn a width of 0 into 100; the scale must stay at 1
    // instead of becoming infinite.
    empty->setWidth(100);
    EXPECT_EQ(empty->width(), 0);
    EXPECT_EQ(empty->scaleX(), 1);
}

TEST(Geometry, MatrixComposeInvertAndDecompose) {
    Matrix m = Matrix::compose(2, 3, 30, 5, 7);
    Point p{4, -2};
    Point q = m.inverted().transformPoint(m.transformPoint(p));
    EXPECT_NEAR(q.x, p.x, 1e-9);
    EXPECT_NEAR(q.y, p.y, 1e-9);
    auto s = named("s");
    s->setMatrix(m);
    EXPECT_NEAR(s->scaleX(), 2, 1e-9);
    EXPECT_NEAR(s->scaleY(), 3, 1e-9);
    EXPECT_NEAR(s->rotation(), 30, 1e-9);
    // The determinant is 0 * 0 - 0 * 0, so there is no inverse, whatever the translation holds.
    EXPECT_FALSE(Matrix(0, 0, 0, 0, 1, 1).invertible());
}

TEST(ColorTransforms, ConcatenateDownTheTreeAndReplaceAlphaWithTheWholeTransform) {
    Harness h;
    auto parent = named("parent"), child = named("child");
    parent->addChild(child);
    h.stage().addChild(parent);
    parent->setColorTransform(ColorTransform(0.5, 0.5, 0.5, 1, 0, 0, 0, 0));  // darkened by half
    child->setColorTransform(ColorTransform(1, 1, 1, 1, 50, 50, 0, 0));      // a tint
    // Alpha has to be set after the transform, because setting a transform replaces the alpha
    // multiplier; the other way round this 0.5 would be lost.
    child->setAlpha(0.5);
    ColorTransform ct = child->concatenatedColorTransform();
    EXPECT_DOUBLE_EQ(ct.redMultiplier, 0.5);
    // The parent's multiplier also scales the child's offset: 50 * 0.5 = 25.
    EXPECT_DOUBLE_EQ(ct.redOffset, 25);
    EXPECT_DOUBLE_EQ(ct.blueOffset, 0);
    EXPECT_DOUBLE_EQ(ct.alphaMultiplier, 0.5);
    std::uint8_t r = 100, g = 200, b = 10, a = 255;
    ct.apply(r, g, b, a);
    EXPECT_EQ(r, 75);   // (100 + 50) * 0.5
    EXPECT_EQ(g, 125);  // (200 + 50) * 0.5
    EXPECT_EQ(b, 5);
    // 255 * 0.5 is 127.5, which is rounded up and not cut off.
    EXPECT_EQ(a, 128);
    // Lightness +0.5 as a whole transform that keeps the alpha.
    ColorTransform light(0.5, 0.5, 0.5, child->alpha(), 127.5, 127.5, 127.5, 0);
    // The transform was built with the child's current alpha as its multiplier, which is why 0.5
    // survives the replacement.
    child->setColorTransform(light);
    EXPECT_DOUBLE_EQ(child->alpha(), 0.5);
    // Black gives 0 * 0.5 + 127.5, rounded to 128, or 0x80 in each channel.
    EXPECT_EQ(light.applyToRgb(0x000000), 0x808080u);
    child->setColorTransform(ColorTransform());
    EXPECT_DOUBLE_EQ(child->alpha(), 1);  // replacing the transform replaced the alpha too
}

TEST(Graphics, FillsStrokesCurvesAndRoundedShapesKnowTheirAreaAndBounds) {
    Graphics g;
    g.beginFill(0xFFFFFF, 0.5);
    g.drawRoundRect(0, 0, 100, 50, 40);
    g.endFill();
    EXPECT_TRUE(g.hitTest({50, 25}));
    EXPECT_TRUE(g.hitTest({50, 1}));
    EXPECT_FALSE(g.hitTest({1, 1}));  // the rounded corner is cut away
    EXPECT_EQ(*g.bounds(Matrix()), Rectangle(0, 0, 100, 50));
    g.clear();
    EXPECT_TRUE(g.empty());
    g.beginFill(0);
    g.moveTo(0, 0);
    // The control point is at y = 100 but the curve only reaches half of that, 50, at its middle.
    // So (50, 30) is filled, (50, 60) is not, and the bounds follow the curve and not the control
    // point.
    g.curveTo(50, 100, 100, 0);  // a bowl: the fill closes back to (0, 0)
    g.endFill();
    EXPECT_TRUE(g.hitTest({50, 30}));
    EXPECT_FALSE(g.hitTest({50, 60}));
    Rectangle b = *g.bounds(Matrix());
    EXPECT_NEAR(b.height, 50, 0.5);
    // Two nested rectangles in one fill leave a hole (even-odd).
    Graphics frame;
    frame.beginFill(0);
    frame.drawRect(0, 0, 100, 100);
    frame.drawRect(25, 25, 50, 50);
    frame.endFill();
    // A ray from the centre crosses both outlines, an even count, so it is outside. From (10, 50),
    // between the two rectangles, the count is odd.
    EXPECT_FALSE(frame.hitTest({50, 50}));
    EXPECT_TRUE(frame.hitTest({10, 50}));
    // A fill's outline is painted after the fill.
    Graphics outlined;
    outlined.lineStyle(2, 0xFF0000);
    outlined.beginFill(0x00FF00);
    outlined.drawCircle(0, 0, 5);
    outlined.endFill();
    // The size is asserted because the next lines index both items; the fill must come first and
    // the line second.
    ASSERT_EQ(outlined.items().size(), 2u);
    EXPECT_TRUE(outlined.items()[0].fill.has_value());
    EXPECT_TRUE(outlined.items()[1].line.has_value());
}

TEST(BitmapData, PixelsFillsAndTheRendererSeam) {
    Harness h;
    BitmapData bd(50, 50, true, 0x80FF0000);
    EXPECT_EQ(bd.getPixel32(10, 10), 0x80FF0000u);
    bd.fillRect({10, 10, 5, 5}, 0xFF00FF00);
    EXPECT_EQ(bd.getPixel32(12, 12), 0xFF00FF00u);
    // The rectangle covers 10 to 14 in both directions, so its right and bottom edges are
    // exclusive and (15, 15) keeps the old colour.
    EXPECT_EQ(bd.getPixel32(15, 15), 0x80FF0000u);
    // Reading outside the picture gives 0, fully transparent, and no error.
    EXPECT_EQ(bd.getPixel32(-1, 0), 0u);
    BitmapData opaque(2, 2, false, 0x00123456);
    // Without transparency the given alpha of 00 is ignored and the pixel reads as fully opaque.
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);

    auto s = named("s");
    EXPECT_FALSE(bd.draw(*s));  // no renderer installed yet
    EXPECT_NE(h.log().find("no renderer"), -1);
    const DisplayObject* drawn = nullptr;
    Matrix seen;
    // The hook captures locals of this test by reference, so it must be removed before they go out
    // of scope.
    setDrawHook([&](const DrawRequest& r) {
        drawn = &r.source;
        seen = r.matrix;
        r.target.setPixel32(0, 0, 0xFFFFFFFF);
    });
    EXPECT_TRUE(bd.draw(*s, Matrix(2, 0, 0, 2, 5, 5), nullptr, nullptr, true));
    setDrawHook(nullptr);
    EXPECT_EQ(drawn, s.get());
    EXPECT_EQ(seen, Matrix(2, 0, 0, 2, 5, 5));
    EXPECT_EQ(bd.getPixel32(0, 0), 0xFFFFFFFFu);
    // Shared between bitmaps: a change shows in both.
    auto shared = std::make_shared<BitmapData>(4, 4);
    Bitmap one(shared), two(shared);
    shared->setPixel32(1, 1, 0xFF000000);
    EXPECT_EQ(two.bitmapData()->getPixel32(1, 1), 0xFF000000u);
    EXPECT_EQ(one.width(), 4);
}

// A painted picture makes its pixels on first read, paints the same again after letting them go, and once
// changed is an ordinary picture that keeps them.
TEST(BitmapData, APaintedPictureMakesItsPixelsWhenReadAndMayLetUnchangedOnesGo) {
    int paints = 0;
    auto painted = BitmapData::painted(3, 2, [&](std::uint8_t* px) {
        ++paints;
        // Four bytes make one pixel, red first and alpha last. Pixel (2, 1) of a picture 3 wide is
        // number 1 * 3 + 2 = 5, so its red is 200, or C8. Green and blue are not written and read
        // as 0.
        for (int i = 0; i < 6; ++i) px[i * 4] = std::uint8_t(40 * i), px[i * 4 + 3] = 255;
    });
    // heldBytes is what is in memory now, while byteSize is the full 3 * 2 * 4 = 24 whether or not
    // it has been painted.
    EXPECT_EQ(painted->heldBytes(), 0u);
    EXPECT_EQ(painted->byteSize(), 24u);
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(painted->getPixel32(2, 1), 0xFFC80000u);
    EXPECT_EQ(painted->heldBytes(), 24u);
    const auto version = painted->version();
    EXPECT_TRUE(painted->releasePixels());
    EXPECT_EQ(painted->heldBytes(), 0u);
    // This read comes after the release, so it has to run the painter a second time.
    EXPECT_EQ(painted->getPixel32(1, 0), 0xFF280000u);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(painted->version(), version) << "painting again is no change";
    painted->setPixel32(0, 0, 0xFF0000FF);
    // Painting again would bring back the old pixel and lose the change, so the release is
    // refused.
    EXPECT_FALSE(painted->releasePixels());
    EXPECT_EQ(painted->getPixel32(0, 0), 0xFF0000FFu);
    BitmapData plain(2, 2);
    EXPECT_FALSE(plain.releasePixels());
    painted->dispose();
    EXPECT_FALSE(painted->releasePixels());
    EXPECT_EQ(painted->byteSize(), 0u);
}

}  // namespace
}  // namespace rt
