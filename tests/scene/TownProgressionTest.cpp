/*
 * Follows a player from town to town: the next-town popup, the walk on the world map, the ending
 * and the endless loop after it, and also the page ranges of the help. Each test shapes the game
 * state before the main scene is entered, then reads the result from the state and from popup
 * parts found by path. Closing the next-town popup moves the game to the next town; in the endless
 * loop a flag does it without popups. Tests that enter more than once go back to the title in
 * between, because enter() starts from there.
 */
#include "scene/SceneFixture.h"

#include "Pop/navigation/SetteiHelpPop.h"
#include "Pop/navigation/WorldMapPop.h"
#include "Scene/TitleScene.h"
#include "runtime/TextField.h"
#include "story/KaiwaBoxPop.h"

namespace mofu::test {
namespace {

// False means either hidden or not found at that path, so a negative check cannot tell the two
// apart.
bool shown(BasePop& pop, std::string_view path) {
    auto o = pop.findByPath(path);
    return o && o->visible();
}

std::string textOf(BasePop& pop, std::string_view path) {
    auto t = std::dynamic_pointer_cast<rt::TextField>(pop.findByPath(path));
    return t ? t->text() : "<none>";
}

struct TownTest : SceneTest {
    // The next-town popup of the current town, run to the frame where its close button takes taps.
    std::shared_ptr<BasePop> nextAreaReady(MainScene& s) {
        // A popup that did not open comes back as null, which the callers assert on. Otherwise the
        // frames run to CLOSE_ENABLED_FRAME and one further, so that the close flag set next is
        // taken.
        s.navigation().openNextAreaPop();
        auto pop = s.popup(PopField::nextAreaPop);
        while (pop && pop->currentFrame() < NextAreaPop::CLOSE_ENABLED_FRAME) h.step();
        h.step();
        return pop;
    }
    void backToTitle() {
        h.scenes().toScene(SceneClass::of<TitleScene>());
        EXPECT_TRUE(h.settle());
    }
};

}  // namespace

TEST_F(TownTest, ClosingTheNextTownPopupClearsTheTownAndTravelsToTheNext) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 3;
        p.selectAreaKey = 60;
    });
    s->navigation().openNextAreaPop();
    h.step(20);
    // Two outcomes count as ignored: the tap is refused and the rest is skipped, or it lands, a
    // frame runs and the popup is still not closing.
    EXPECT_FALSE(h.tap("MainScene/NextAreaPop/closeBtn") && (h.step(), s->popup(PopField::nextAreaPop)->closing()))
        << "taps before frame 143 are ignored";
    auto pop = s->popup(PopField::nextAreaPop);
    while (pop->currentFrame() < NextAreaPop::CLOSE_ENABLED_FRAME) h.step();
    h.step();
    ASSERT_TRUE(h.tap("MainScene/NextAreaPop/closeBtn"));
    h.step();
    EXPECT_EQ(pro().fieldStatus[3], 1);
    EXPECT_EQ(pro().selectFieldKey, 4);
    EXPECT_EQ(pro().selectAreaKey, 1);
    EXPECT_TRUE(pro().nextAreaViewFlg);
    auto map = s->popupAs<WorldMapPop>(PopField::worldMapPop);
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->moveFlg);
    EXPECT_FALSE(shown(*map, "worldmapButton/closeBtn")) << "no close button until the walk has ended";
    EXPECT_EQ(map->page(), 1);
    for (int i = 0; i < 40 && !shown(*map, "worldmapButton/closeBtn"); ++i) h.step();
    ASSERT_TRUE(shown(*map, "worldmapButton/closeBtn")) << "the walk ends at town3_end";
    // The new town's event interstitial plays over the map; the player closes it first.
    VideoSim video{h};
    for (int i = 0; i < 100 && !video.showing(); ++i) h.step();
    ASSERT_TRUE(video.end("finished"));
    ASSERT_TRUE(h.settle());
    ASSERT_TRUE(h.tap("MainScene/WorldMapPop/worldmapButton/closeBtn"));
    h.step();
    EXPECT_TRUE(map->closing());
    EXPECT_TRUE(pro().areaOpenAnimeFlg);
    EXPECT_TRUE(h.settle());
    // s still owns the old scene, so its address cannot have been reused and a different pointer
    // means a new object.
    EXPECT_NE(scene(), s) << "the main scene was rebuilt for town 4";
    EXPECT_EQ(pro().selectFieldKey, 4);
}

TEST_F(TownTest, TheLastTownLeadsToTheEndingAndTheEndlessLoopChangesTownWithoutPopups) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 10;
        p.selectAreaKey = 80;
    });
    auto pop = nextAreaReady(*s);
    ASSERT_TRUE(pop);
    pop->buttonFlg = BasePop::BTN_FLG_CLOSE;
    h.step();
    // Town 10 has no successor: ed turns 1, the town wraps to 1 and the story box takes the place
    // of the map.
    EXPECT_EQ(pro().ed, 1);
    EXPECT_EQ(pro().selectFieldKey, 1);
    EXPECT_EQ(pro().selectAreaKey, 1);
    EXPECT_EQ(pro().fieldStatus[10], 1);
    EXPECT_FALSE(s->isOpen(PopField::worldMapPop));
    auto box = s->popupAs<KaiwaBoxPop>(PopField::kaiwaBoxPop);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->scenarioKey, Pro::STORY_KEY_ED);

    // Endless: the last boss of town 10 goes to town 1 at once, with neither popup.
    backToTitle();
    // The first pair wraps round from town 10 to 1, the second is an ordinary move from 4 to 5.
    for (auto [from, to] : {std::pair{10, 1}, std::pair{4, 5}}) {
        auto e = enter([from](Pro& p) {
            pastTutorial(p);
            p.ed = 1;
            p.edViewFlg = 1;
            p.selectFieldKey = from;
            p.selectAreaKey = 80;
        });
        // Raised directly instead of playing the last boss; one frame is enough for the town to
        // change.
        pro().nextAreaFlg = true;
        h.step();
        EXPECT_EQ(pro().selectFieldKey, to);
        EXPECT_FALSE(e->isOpen(PopField::nextAreaPop));
        EXPECT_FALSE(e->isOpen(PopField::worldMapPop));
        EXPECT_TRUE(h.settle());
        backToTitle();
    }
}

TEST_F(TownTest, TheWalkIntoTownSixStartsOnPageOneAndSlidesToPageTwo) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 5;
        p.selectAreaKey = 60;
    });
    auto pop = nextAreaReady(*s);
    ASSERT_TRUE(pop);
    pop->buttonFlg = BasePop::BTN_FLG_CLOSE;
    h.step();
    auto map = s->popupAs<WorldMapPop>(PopField::worldMapPop);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->page(), 1) << "the walk into town 6 starts on page 1";
    h.step(h.main().fps + 2);
    EXPECT_EQ(map->page(), 2);
}

TEST_F(TownTest, BrowsingTheMapShowsTheRouteSoFarPagesAndUnknownTowns) {
    struct Case {
        int town, ed;
        int page;
        bool migi, hidari, travel;
    };
    // Without an ending the arrows reach no further than the walk so far: town 3 offers no page 2,
    // and town 7 opens on page 2 with the way back. With ed at 1, town 3 gets the right arrow too.
    // Town 1 has no travelled route to show.
    for (const Case c : {Case{1, 0, 1, false, false, false}, Case{3, 0, 1, false, false, true},
                         Case{7, 0, 2, false, true, true}, Case{3, 1, 1, true, false, true}}) {
        auto s = enter([&](Pro& p) {
            pastTutorial(p);
            p.selectFieldKey = c.town;
            p.ed = c.ed;
            p.edViewFlg = 1;
            // Clears the towns before the current one, so for town 7 that is 1 to 6 and town 7
            // itself is still open.
            for (int i = 1; i < c.town; ++i) p.fieldStatus[i] = 1;
            if (c.ed) for (int i = 1; i <= 10; ++i) p.fieldStatus[i] = 1;
        });
        s->navigation().openWorldMapPop();
        h.step();
        auto map = s->popupAs<WorldMapPop>(PopField::worldMapPop);
        ASSERT_TRUE(map);
        SCOPED_TRACE("town " + std::to_string(c.town) + " ed " + std::to_string(c.ed));
        EXPECT_EQ(map->page(), c.page);
        EXPECT_EQ(shown(*map, "worldmapButton/migi"), c.migi);
        EXPECT_EQ(shown(*map, "worldmapButton/hidari"), c.hidari);
        EXPECT_EQ(shown(*map, "_mc/worldmap_mofu_idou"), c.travel);
        EXPECT_EQ(shown(*map, "_mc/now_icon_" + std::to_string(c.town)), c.ed == 0) << "the endless map has no markers";
        if (!c.ed) {
            // Town 9 lies ahead of towns 1, 3 and 7, so its name is still unknown in each case
            // without an ending.
            auto unknown = std::dynamic_pointer_cast<rt::TextField>(map->findByPath("_mc/map_name_text_9"));
            ASSERT_TRUE(unknown);
            EXPECT_EQ(unknown->text(), WorldMapPop::UNKNOWN_NAME);
            EXPECT_NE(unknown->htmlText().find("929292"), std::string::npos);
            EXPECT_NE(textOf(*map, "_mc/map_name_text_" + std::to_string(c.town)), WorldMapPop::UNKNOWN_NAME)
                << "the current town shows its name before it is cleared";
        }
        if (c.hidari) {
            map->onHidariBtn();
            EXPECT_EQ(map->page(), 1);
            EXPECT_TRUE(shown(*map, "worldmapButton/migi"));
            EXPECT_FALSE(shown(*map, "worldmapButton/hidari"));
        }
        map->buttonFlg = BasePop::BTN_FLG_CLOSE;
        h.step();
        EXPECT_TRUE(map->closing());
        EXPECT_EQ(pro().selectFieldKey, c.town) << "browsing changes no town";
        backToTitle();
    }
}

TEST_F(TownTest, HelpPagesFollowTheirOpener) {
    auto s = enter(pastTutorial);
    struct Case {
        int page;
        bool tuto, batu;
        std::vector<std::string> counters;  // what the next arrow walks through
        std::vector<int> pages;
        // False in the rows for a two-page tutorial without batu; there the button waits for the
        // next arrow.
        bool closeAtStart;
    };
    // The counter is relative to the opener's range and the page is not: in a tutorial opened on
    // page 3, page 3 reads 1/2 and page 4 reads 2/2.
    const Case cases[] = {
        {1, false, false, {"1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}, {1, 2, 3, 4, 5, 6}, true},
        {6, true, true, {"1/1"}, {6}, true},
        {3, true, true, {"1/2", "2/2"}, {3, 4}, true},
        {3, true, false, {"1/2", "2/2"}, {3, 4}, false},
        {1, true, false, {"1/2", "2/2"}, {1, 2}, false},
        {5, true, false, {"1/1"}, {5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + (c.tuto ? " tutorial" : ""));
        // The end function captures this by reference, so the help has to be closed before this
        // round ends.
        int ended = 0;
        s->navigation().openSetteiHelpPop(c.page, c.tuto, c.batu, [&ended] { ++ended; });
        auto help = s->popupAs<SetteiHelpPop>(PopField::setteiHelpPop);
        ASSERT_TRUE(help);
        h.step(10);
        EXPECT_EQ(shown(*help, "_mc/closeBtn"), c.closeAtStart);
        for (size_t i = 0; i < c.counters.size(); ++i) {
            EXPECT_EQ(textOf(*help, "_mc/page_text"), c.counters[i]);
            EXPECT_EQ(help->shownPage(), c.pages[i]);
            // The left arrow is missing on the first page of the range and the right one on the
            // last, so a one-page range shows neither.
            EXPECT_EQ(shown(*help, "_mc/hidari"), i > 0);
            EXPECT_EQ(shown(*help, "_mc/migi"), i + 1 < c.counters.size());
            if (i + 1 < c.counters.size()) {
                ASSERT_TRUE(h.tap("MainScene/SetteiHelpPop/_mc/migi"));
                h.step(8);
                EXPECT_TRUE(shown(*help, "_mc/closeBtn")) << "the next arrow shows the close button";
            }
        }
        if (c.counters.size() == 2) {
            help->onHidariBtn();
            h.step();
            EXPECT_EQ(help->shownPage(), c.pages[0]);
            EXPECT_TRUE(shown(*help, "_mc/closeBtn")) << "it stays shown on the way back";
        }
        help->buttonFlg = BasePop::BTN_FLG_CLOSE;
        h.step();
        EXPECT_EQ(ended, 1) << "the end function runs as the closing starts";
        // A second close on a popup that is already closing, to show that the end function is not
        // run again.
        help->closePop();
        h.step(20);
        EXPECT_FALSE(s->isOpen(PopField::setteiHelpPop));
        EXPECT_EQ(ended, 1) << "and never again";
    }
}

}  // namespace mofu::test
