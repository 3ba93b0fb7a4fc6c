/*
 * Checks a vertical list that a finger drags inside a masked window, down to exact positions. The
 * fixture puts rows in a container, builds a MyScroll on it and sends presses, moves and releases
 * through the runtime's pointer; sliding, spring-back and hiding of rows then advance with
 * play_loop, which the tests call directly. Expected positions come from two resting ends, maxY
 * with the first row at the window's top and minY with the last row at its bottom. After a fast
 * drag the moving flag outlasts the movement, until the next press or movementReset.
 */
#include <cmath>
#include <string>
#include <vector>

#include "shell/ShellFixture.h"
#include "shell/MyScroll.h"

namespace mofu::test {
namespace {

// A list of `rows` rows of 80 px every 100 px, in a container at y 100 inside a window (mask) from
// y 100 to 600.
struct ScrollFixture : ShellFixture {
    std::shared_ptr<IdleScene> scene = std::make_shared<IdleScene>();
    std::shared_ptr<rt::MovieClip> container = std::make_shared<rt::MovieClip>();
    std::shared_ptr<rt::Shape> mask = std::make_shared<rt::Shape>();
    std::shared_ptr<MyScroll> scroll;

    ScrollFixture() {
        main->addChild(scene);
        // The fill makes the scene itself hittable across the stage, so a release beside the list
        // still has something to land on.
        scene->graphics().beginFill(0);
        scene->graphics().drawRect(0, 0, 640, 1120);
        scene->addChild(container);
        container->setY(100);
        mask->graphics().beginFill(0);
        mask->graphics().drawRect(0, 100, 640, 500);
        scene->addChild(mask);
    }
    void fill(int rows) {
        for (int i = 0; i < rows; ++i) container->addChild(box(0, i * 100, 640, 80, "row" + std::to_string(i)));
    }
    void build(int rows, bool masked = true) {
        // Rows and mask go in before make, because construction ends with the size check that
        // measures them.
        fill(rows);
        if (masked) container->setMask(mask);
        scroll = MyScroll::make(container);
        scroll->_start();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scroll->play_loop();
    }
    // Drags the finger from y0 through the given ys, then releases.
    void drag(double y0, const std::vector<double>& ys) {
        press(320, y0);
        for (double y : ys) moveTo(320, y);
        release(320, ys.empty() ? y0 : ys.back());
    }
};

TEST_F(ScrollFixture, SizeCheckSetsTheRestingRangeFromContentAndWindow) {
    build(20);
    EXPECT_DOUBLE_EQ(scroll->maxY(), 100);
    // 20 rows end at 19 * 100 + 80 = 1980, so the last row meets the window's bottom, 600, at y
    // -1380.
    EXPECT_DOUBLE_EQ(scroll->minY(), 600 - 1980);
    EXPECT_DOUBLE_EQ(scroll->distance(), 100 - (600 - 1980));
    // The hit rectangle lies behind every row and is the container's hit area.
    EXPECT_EQ(container->getChildIndex(scroll->hitRect()), 0);
    EXPECT_EQ(container->hitArea(), scroll->hitRect());
}

TEST_F(ScrollFixture, DragStartsOnlyBeyond10PixelsThenJumpsTheWholeWayAndFollowsTheFinger) {
    build(20);
    struct Row {
        const char* name;
        std::vector<double> moves;
        double y;
        // 1 while pressed without scrolling, 3 once the list scrolls; after the release it is 0.
        int state;
    };
    const std::vector<Row> rows = {
        {"10.9 px: no scroll", {400 - 10.9}, 100, 1},
        {"11 px: the whole 11 px at once", {389}, 89, 3},
        {"then pixel for pixel", {389, 380, 385}, 85, 3},
        {"sideways moves are ignored", {400, 400}, 100, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        container->setY(100);
        scroll->movementReset();
        press(320, 400);
        // The first letter of the name picks the sideways case, so a new row whose name begins
        // with s would move at x 500 as well.
        for (double y : r.moves) moveTo(r.name[0] == 's' ? 500 : 320, y);
        EXPECT_DOUBLE_EQ(container->y(), r.y);
        EXPECT_EQ(scroll->pressState(), r.state);
        release(320, r.moves.back());
        EXPECT_EQ(scroll->pressState(), 0);
    }
}

TEST_F(ScrollFixture, TapOnARowLeavesTheListAndIsMovingFalse) {
    build(20);
    // Moves of 5 px to either side stay below the drag threshold.
    drag(300, {305, 295});
    frames(5);
    EXPECT_DOUBLE_EQ(container->y(), 100);
    EXPECT_FALSE(scroll->isMoving());
}

TEST_F(ScrollFixture, AfterAFastDragIsMovingStaysTrueUntilTheNextPressOrReset) {
    build(20);
    drag(550, {530, 450});  // last step 80 px up
    frames(200);
    const double rested = container->y();
    frames(5);
    EXPECT_DOUBLE_EQ(container->y(), rested) << "stopped sliding";
    EXPECT_TRUE(scroll->isMoving());
    scroll->movementReset();
    EXPECT_FALSE(scroll->isMoving());
    drag(550, {530, 450});
    frames(200);
    EXPECT_TRUE(scroll->isMoving());
    press(320, 300);
    EXPECT_FALSE(scroll->isMoving());
}

TEST_F(ScrollFixture, SpringBackAfterFastAndSlowDrags) {
    build(20);
    // 100 px beyond the top end after a fast drag: lands exactly on the end in the 15th frame.
    drag(400, {420, 500});
    ASSERT_DOUBLE_EQ(container->y(), 200);
    frames(14);
    EXPECT_GT(container->y(), 100);
    frames(1);
    EXPECT_DOUBLE_EQ(container->y(), 100);

    // After a very slow last step (under 1 px): closes in by 11.5 % a frame, stops short of the end.
    container->setY(100);
    scroll->movementReset();
    // 411 gets past the threshold, and the last step, 499.5 to 500, is half a pixel, which selects
    // the slow spring-back.
    drag(400, {411, 499.5, 500});
    ASSERT_DOUBLE_EQ(container->y(), 200);
    frames(1);
    EXPECT_NEAR(container->y() - 100, 100 * (1 - 0.115), 1e-9);
    frames(200);
    const double shortBy = container->y() - 100;
    EXPECT_GT(shortBy, 0);
    // About 1.74 px, which is also the tolerance for the short list below.
    EXPECT_LT(shortBy, 0.2 * 8 / 0.92);
    frames(10);
    EXPECT_DOUBLE_EQ(container->y() - 100, shortBy);
}

TEST_F(ScrollFixture, AListShorterThanItsWindowSpringsBackWhereItWas) {
    // Three rows end at 280, less than the 500 px window, so both ends fall together at 100 and a
    // drag to 50 has to come back.
    build(3);
    EXPECT_DOUBLE_EQ(scroll->minY(), 100);
    EXPECT_DOUBLE_EQ(scroll->maxY(), 100);
    drag(300, {280, 250});
    EXPECT_LT(container->y(), 100);
    frames(100);
    EXPECT_NEAR(container->y(), 100, 1.74);
}

TEST_F(ScrollFixture, CullingHidesRowsOutsideTheWindowAndPicksUpReplacedRows) {
    build(20);
    frames(1);  // the container's y (100) differs from the last culling's (0)
    auto row = [this](int i) { return container->getChildByName("row" + std::to_string(i)); };
    EXPECT_TRUE(row(0)->visible());
    // Row 5 starts at 600, right on the window's lower edge, and stays visible; row 7 starts at
    // 800 and is hidden.
    EXPECT_TRUE(row(5)->visible());
    EXPECT_FALSE(row(7)->visible());
    EXPECT_FALSE(row(19)->visible());

    // Replace a row by another one: the same number of children, still picked up.
    container->removeChild(row(19));
    auto fresh = box(0, 1900, 640, 80, "fresh");
    container->addChild(fresh);
    // Culling runs when y has changed, so the list must move before the new row is looked at: 1900
    // + 90 is below the window, while 1900 - 1300 = 600 touches its edge.
    container->setY(90);
    frames(1);
    EXPECT_FALSE(fresh->visible());
    container->setY(-1300);
    frames(1);
    EXPECT_TRUE(fresh->visible());
    EXPECT_FALSE(row(0)->visible());
}

TEST_F(ScrollFixture, WithoutAMaskNoRowIsHiddenAndAListAtYZeroIsNotCulledUntilItMoves) {
    build(20, false);
    container->setY(-1000);
    frames(1);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(container->getChildByName("row" + std::to_string(i))->visible());

    auto other = std::make_shared<rt::MovieClip>();
    scene->addChild(other);
    for (int i = 0; i < 20; ++i) other->addChild(box(0, i * 100, 640, 80, "r" + std::to_string(i)));
    auto window = std::make_shared<rt::Shape>();
    window->graphics().beginFill(0);
    window->graphics().drawRect(0, 0, 640, 500);
    scene->addChild(window);
    other->setMask(window);
    auto s = MyScroll::make(other);
    s->_start();
    s->play_loop();
    EXPECT_TRUE(other->getChildByName("r19")->visible()) << "at y 0 as at the last culling";
    other->setY(-1);
    s->play_loop();
    EXPECT_FALSE(other->getChildByName("r19")->visible());
}

TEST_F(ScrollFixture, TheHitRectangleTakesPressesInTheGapsAndReleasesOnTheSceneEndThePress) {
    build(20);
    press(320, 190);  // between row 0 (100..180) and row 1 (200..280)
    EXPECT_EQ(scroll->pressState(), 1);
    moveTo(320, 150);
    EXPECT_EQ(scroll->pressState(), 3);
    // The finger leaves the list but stays on the scene; the release there ends the press.
    moveTo(320, 900);
    release(320, 900);
    EXPECT_EQ(scroll->pressState(), 0);

    scroll->_remove();
    EXPECT_EQ(container->hitArea(), nullptr);
    press(320, 300);
    EXPECT_EQ(scroll->pressState(), 0) << "torn down: no listener left";
}

TEST_F(ScrollFixture, ConstructionEndsWithTheSubclassesOwnSizeCheck) {
    struct Counting : MyScroll {
        using MyScroll::MyScroll;
        int checks = 0;
        void checkMySize() override { ++checks; }
    };
    fill(3);
    // make runs the size check after the constructor is done; a virtual call inside the MyScroll
    // constructor would not reach the override here.
    auto s = MyScroll::make<Counting>(container);
    EXPECT_EQ(s->checks, 1);
}

TEST_F(ScrollFixture, DepthMeterFollowsTheListAndDrivesIt) {
    build(20);
    auto bar = box(600, 100, 20, 40, "bar");
    auto area = box(600, 100, 40, 500, "area");
    scene->addChild(area);
    scene->addChild(bar);
    scroll->toUseDepthMeter(bar, area);
    EXPECT_DOUBLE_EQ(scroll->getNowPercent(), 1);
    scroll->OrderDepth(0.5);
    // Percent 1 is the top of the list and 0 its bottom. The bar runs from 120 to 580, 20 px in
    // from both ends of the area, so half way is 580 - 230 = 350.
    EXPECT_DOUBLE_EQ(bar->y(), 580 - 460 * 0.5);
    scroll->OrderDepth(0);
    EXPECT_DOUBLE_EQ(container->y(), scroll->minY());
    EXPECT_DOUBLE_EQ(bar->y(), 600 - 20);
    scroll->OrderDepth(1);
    EXPECT_DOUBLE_EQ(bar->y(), 100 + 20);
    scroll->toEjectDepthMeter();
}

}  // namespace
}  // namespace mofu::test
