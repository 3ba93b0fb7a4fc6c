/*
 * Tests how symbols described in JSON become display objects, driven frame by frame through
 * Harness. Some tests use the library that the harness loads on request; others pass small JSON
 * texts to loadText, so that frames can be counted by hand. A playing clip moves one frame per
 * step, and the expected frames and key values follow from the step counts. The last tests load
 * faulty data and compare the LibraryError text, first for errors within one file and then for
 * clashes, missing links and loops between files.
 */
#include <gtest/gtest.h>

#include "runtime/rt.h"
#include "support/Harness.h"

namespace rt {
namespace {

using mofu::test::Harness;

// A plain Harness leaves loadLibrary as it is by default, so tests that use the sample symbols
// must pass these options.
Harness::Options withLibrary() {
    Harness::Options o;
    o.loadLibrary = true;
    return o;
}

TEST(SymbolLibrary, SamplePopupOpensAndClosesByItsLabelsWithInterpolatedKeys) {
    Harness h(withLibrary());
    auto pop = h.addSymbol("SamplePop");
    ASSERT_TRUE(pop);
    h.step();
    EXPECT_EQ(pop->currentFrame(), 1);  // frame 1 stops
    EXPECT_EQ(pop->getChildByName("_mc"), nullptr);
    pop->gotoAndPlay("open");
    // Runs the scripts due after the jump without advancing a frame. The child "_mc" can then be
    // read at the start of "open", at scale 0.6, before any step changes it.
    h.runtime().flushScripts();
    auto mc = pop->getChild<MovieClip>("_mc");
    ASSERT_TRUE(mc);
    EXPECT_DOUBLE_EQ(mc->scaleX(), 0.6);
    h.step(3);  // frame 5
    EXPECT_NEAR(mc->scaleX(), 0.8, 1e-9);
    EXPECT_NEAR(mc->alpha(), 0.5, 1e-9);
    // Only three frames remain from 5 to 8, so ten steps would run past the end if frame 8 did not
    // stop the clip.
    h.step(10);
    EXPECT_EQ(pop->currentFrame(), 8);  // stopped at the end of "open"
    EXPECT_EQ(h.find(*pop, "_mc/title_text")->asTextField()->text(), "おしらせ");
    EXPECT_EQ(Harness::find(*pop, "message_text")->asTextField()->numLines(), 2);
    pop->gotoAndPlay("close");
    h.step(10);
    EXPECT_EQ(pop->currentFrame(), 14);
    // mc was fetched during "open". Comparing pointers shows that the jump to "close" kept using
    // that child, so a reference held by game code stays valid across both labels.
    EXPECT_EQ(pop->getChild<MovieClip>("_mc"), mc);  // the same instance throughout
    EXPECT_DOUBLE_EQ(mc->alpha(), 0);
}

TEST(SymbolLibrary, ButtonsOfTheSampleTakeTapsThroughTheHarnessByPath) {
    Harness h(withLibrary());
    auto screen = h.addSymbol("SampleScreen");
    auto pop = screen->getChild<MovieClip>("pop");
    pop->gotoAndPlay("open");
    // "open" starts at frame 2 and stops at frame 8, six steps later, so after eight steps the
    // popup is at rest when the tap comes.
    h.step(8);
    int closes = 0;
    h.find("pop/_mc/closeBtn")->addEventListener(MouseEvent::CLICK, [&](Event&) { ++closes; });
    EXPECT_TRUE(h.tap("pop/_mc/closeBtn"));
    EXPECT_EQ(closes, 1);
    // The close button's hit area reaches past its drawn circle.
    Point c = h.find("pop/_mc/closeBtn")->localToGlobal({36, 36});
    EXPECT_EQ(h.runtime().pointer().targetAt(c)->name(), "closeBtn");
    EXPECT_EQ(h.texts(screen.get()).front(), "モフランド");
}

TEST(SymbolLibrary, MissingSymbolsAndPicturesAreDetectable) {
    Harness h(withLibrary());
    EXPECT_FALSE(h.library().hasSymbol("NoSuchPop"));
    EXPECT_EQ(h.library().create("NoSuchPop"), nullptr);
    // Unlike create, which returns null for an unknown name, a constructor always yields an
    // object. The caller has to ask isBuilt to learn that the symbol was not found.
    MovieClip fallback("NoSuchPop");
    EXPECT_FALSE(fallback.isBuilt());
    EXPECT_NE(h.log().find("unknown symbol \"NoSuchPop\""), -1);

    auto screen = h.library().create("SampleScreen");
    auto logo = screen->getChild<Bitmap>("logo");
    ASSERT_TRUE(logo);
    // A missing picture does not stop the symbol from being built: the Bitmap child exists, keeps
    // its asset name and has null data, while the library records the name in missingBitmaps.
    EXPECT_EQ(logo->bitmapData(), nullptr);
    EXPECT_EQ(logo->assetName(), "JishaTitle");
    EXPECT_EQ(h.library().missingBitmaps().count("JishaTitle"), 1u);

    // The provider returns null for names it does not know. It is set before the second create,
    // which then finds the picture.
    h.library().setBitmapProvider([](const std::string& name) {
        return name == "JishaTitle" ? std::make_shared<BitmapData>(240, 80, true, 0xFF336699) : nullptr;
    });
    auto again = h.library().create("SampleScreen");
    auto shown = again->getChild<Bitmap>("logo");
    ASSERT_TRUE(shown->bitmapData());
    // The picture is 240 by 80 pixels and is shown at 480 by 160, a factor of 2 on both axes.
    EXPECT_DOUBLE_EQ(shown->width(), 480);  // scaled to the size the symbol gives
    EXPECT_DOUBLE_EQ(shown->height(), 160);
}

// A game class built from its symbol, reaching its children in the constructor.
struct CloseButtonMC : MovieClip {
    std::shared_ptr<DisplayObject> circle;
    // The base constructor builds the children from the symbol before this body runs, so the
    // lookup already finds "circle". No shared_ptr owns the button at this point, yet the circle
    // must report it as parent once construction is over.
    CloseButtonMC() : MovieClip("CloseButton") { circle = getChildByName("circle"); }
};

TEST(SymbolLibrary, RegisteredClassesAreMadeForNestedInstances) {
    Harness h(withLibrary());
    int made = 0;
    // The factory has to be registered before create, because the nested button is made while
    // "SamplePop_mc" is being built. A count of 1 also shows that the MovieClip("CloseButton")
    // base constructor does not call the factory again, which would recurse.
    h.library().registerClass("CloseButton", [&] {
        ++made;
        return std::make_shared<CloseButtonMC>();
    });
    auto pop = h.library().create("SamplePop_mc");
    auto btn = pop->getChild<CloseButtonMC>("closeBtn");
    ASSERT_TRUE(btn);
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(btn->circle);
    EXPECT_EQ(btn->parent(), pop);
    EXPECT_EQ(btn->circle->parent(), btn);
    EXPECT_EQ(btn->symbolName(), "CloseButton");
}

TEST(SymbolLibrary, TimelineChildrenComeAndGoAsTheSameObjectUnlessCodeRemovesThem) {
    Harness h;
    h.library().loadText(R"({
      "Blink": { "frames": 4, "actions": { "4": "gotoAndPlay:2" },
        "children": [
          { "name": "back", "shape": { "rect": [0, 0, 10, 10], "fill": "#000000" } },
          { "name": "a", "shape": { "rect": [0, 0, 5, 5], "fill": "#FF0000" }, "frames": [2, 3] },
          { "name": "b", "shape": { "rect": [0, 0, 5, 5], "fill": "#00FF00" }, "frames": [3, 4],
            "keys": { "3": { "visible": false }, "4": { "visible": true, "x": 8 } } } ] } })",
                         "blink.json");
    auto clip = h.library().create("Blink");
    h.stage().addChild(clip);
    // Lists the children in order, each followed by a space and with "-" after the name if hidden,
    // so "back a b- " means that b is present but invisible.
    auto names = [&] {
        std::string s;
        for (const auto& c : clip->children()) s += c->name() + (c->visible() ? "" : "-") + " ";
        return s;
    };
    // The first entry is frame 1, taken before any step. The listener adds one entry per step,
    // giving four after three steps.
    std::vector<std::string> seen{names()};
    auto owner = std::make_shared<int>(0);
    h.runtime().enterFrame().add(owner, [&] { seen.push_back(names()); });
    h.step();
    auto a = clip->getChildByName("a");
    h.step(2);
    // Frame 4 shows b moved by its key, then its action sends the clip back to frame 2 in the same frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"back ", "back a ", "back a b- ", "back b "}));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(clip->getChildByName("b"), nullptr);
    // Frame 4 lies outside a's range of 2 to 3, so a left the clip and came back on the jump to
    // frame 2, as the same object.
    EXPECT_EQ(clip->getChildByName("a"), a);
    clip->removeChild(a);
    // Four steps go 3, 4 and back to 2, twice over. The clip ends on a frame where a would
    // normally show, so its absence is due to the removeChild call.
    h.step(4);
    EXPECT_EQ(clip->getChildByName("a"), nullptr);
}

TEST(SymbolLibrary, ARemoveSelfActionTakesTheClipOffItsParent) {
    Harness h;
    h.library().loadText(R"({ "Effect": { "frames": 3, "actions": { "3": ["stop", "removeSelf"] } } })", "fx.json");
    auto fx = h.library().create("Effect");
    h.stage().addChild(fx);
    // Two steps lead from frame 1 to frame 3, where both actions of the list run. The local fx
    // still holds the clip after its parent lets go, so it can be queried.
    h.step(2);
    EXPECT_FALSE(fx->parent());
    EXPECT_FALSE(fx->isPlaying());
}

TEST(SymbolLibrary, BadDataFailsWithTheFileSymbolAndChildNamed) {
    struct Case {
        const char* json;
        // Matched as a part of the error text, so a case may leave out the file name or the end of
        // the message.
        const char* message;
    };
    const Case cases[] = {
        {R"({ "A": { "frames": 3, )", "bad.json: not valid JSON"},
        {R"({ "A": { "frames": 0 } })", "bad.json: symbol \"A\": frames must be at least 1"},
        {R"({ "A": { "frames": 2.5 } })", "bad.json: symbol \"A\": frames must be a whole number"},
        {R"({ "A": { "frames": 3, "labels": { "open": 5 } } })", "symbol \"A\": label \"open\" frame 5 is outside frames 1..3"},
        {R"({ "A": { "frames": 3, "actions": { "2": "jump" } } })", "symbol \"A\": unknown action \"jump\""},
        {R"({ "A": { "frames": 3, "actions": { "two": "stop" } } })", "actions frame \"two\" is not a frame number"},
        {R"({ "A": { "frames": 3, "actions": { "3": "gotoAndPlay:nowhere" } } })", "goes to unknown label \"nowhere\""},
        {R"({ "A": { "frames": 3, "actions": { "3": "gotoAndStop:9" } } })", "action \"gotoAndStop:9\": frame 9 is outside"},
        {R"({ "A": { "framez": 3 } })", "symbol \"A\": unknown key \"framez\""},
        {R"({ "A": { "children": [ { "x": 1 } ] } })", "symbol \"A\": child #1: needs exactly one of"},
        {R"({ "A": { "children": [ { "name": "t", "text": {}, "shape": { "rect": [0,0,1,1], "fill": "#000000" } } ] } })",
         "child \"t\": needs exactly one of"},
        {R"({ "A": { "children": [ { "name": "p", "shape": { "rect": [0,0,1,1], "fill": "red" } } ] } })",
         "child \"p\": shape fill must be a colour \"#RRGGBB\""},
        {R"({ "A": { "children": [ { "name": "p", "shape": { "rect": [0,0,1], "fill": "#000000" } } ] } })",
         "child \"p\": shape rect must be a list of 4 numbers"},
        {R"({ "RankupPop": { "frames": 15, "children": [ { "name": "_mc", "symbol": "X", "keys": { "16": { "alpha": 0 } } } ] } })",
         "bad.json: symbol \"RankupPop\": child \"_mc\": keys frame 16 is outside frames 1..15"},
        {R"({ "A": { "children": [ { "name": "t", "text": { "colour": "#FFFFFF" } } ] } })", "child \"t\": text: unknown key \"colour\""},
        {R"({ "A": { "children": [ { "name": "t", "text": { "size": "big" } } ] } })", "child \"t\": text size must be a number"},
        {R"({ "A": { "children": [ { "name": "g", "hitbox": [0,0,1,1], "mask": "m" } ] } })", "child \"g\": mask \"m\" is not a child"},
        {R"({ "A": { "frames": 5, "children": [ { "name": "s", "symbol": "B", "frames": [4, 2] } ] } })",
         "child \"s\": frames last comes before frames first"},
        {R"([1, 2])", "bad.json: the file must hold an object"},
        {R"({ "A": {}, "A": { "frames": 2 } })", "bad.json: symbol \"A\": already defined in bad.json"},
    };
    for (const auto& c : cases) {
        // A new library for each case, since most cases define "A" and would otherwise risk
        // clashing with one another.
        SymbolLibrary lib;
        try {
            lib.loadText(c.json, "bad.json");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const LibraryError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what() << "\nwanted: " << c.message;
        }
        // Loading is all or nothing. In the last case the first "A" is valid by itself, but the
        // duplicate after it must leave the library empty too.
        EXPECT_TRUE(lib.symbolNames().empty()) << "nothing of a bad file is kept: " << c.json;
    }
}

TEST(SymbolLibrary, CrossFileProblemsNameTheSymbolAtFault) {
    SymbolLibrary lib;
    // Loading accepts the link to "B" although nothing defines it yet, so files can arrive in any
    // order; validate is what checks such links.
    lib.loadText(R"({ "A": { "children": [ { "name": "b", "symbol": "B" } ] } })", "a.json");
    try {
        lib.loadText(R"({ "A": {} })", "b.json");
        ADD_FAILURE();
    } catch (const LibraryError& e) {
        EXPECT_STREQ(e.what(), "b.json: symbol \"A\": already defined in a.json");
    }
    EXPECT_THROW(
        {
            try {
                lib.validate();
            } catch (const LibraryError& e) {
                EXPECT_STREQ(e.what(), "a.json: symbol \"A\": child \"b\": unknown symbol \"B\"");
                // The inner catch checks the wording, then rethrows so that EXPECT_THROW still
                // sees the exception. Without this the macro would report that nothing was thrown.
                throw;
            }
        },
        LibraryError);
    // Supplies the missing "B" but closes a loop through "C" back to "A". The "A" from a.json is
    // still there after the rejected b.json, and validate can be run again after it has failed.
    lib.loadText(R"({ "B": { "children": [ { "name": "c", "symbol": "C" } ] },
                      "C": { "children": [ { "name": "a", "symbol": "A" } ] } })",
                 "c.json");
    try {
        lib.validate();
        ADD_FAILURE();
    } catch (const LibraryError& e) {
        EXPECT_NE(std::string(e.what()).find("contains itself (A > B > C > A)"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace rt
