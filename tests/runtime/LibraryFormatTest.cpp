/*
 * Loads symbol libraries from JSON and checks what is built from them, which input is refused, and
 * with which message. Loading a text and validating the library are separate steps: a text may
 * name symbols that arrive later, and validation is where names still unknown are reported. Tests
 * of good input then create instances, step their frames and read the parts back; tests of bad
 * input look for a piece of the error text. Some tests need the library on disk and ask the
 * harness for it, while the others load small texts of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/rt.h"
#include "support/Harness.h"
#include "support/HostileLibraries.h"

namespace rt {
namespace {

using mofu::test::Harness;

// Asks the harness to load the library at start; tests that bring their own JSON can leave this
// out.
Harness::Options withLibrary() {
    Harness::Options o;
    o.loadLibrary = true;
    return o;
}

// Gives the message of the library error, or an empty text when all went well. The library is
// passed in, so a test can load several texts into it one after another. Errors of other types are
// not caught and fail the test.
std::string errorOf(SymbolLibrary& lib, const std::string& json, bool validate = false) {
    try {
        lib.loadText(json, "t.json");
        if (validate) lib.validate();
    } catch (const LibraryError& e) {
        return e.what();
    }
    return "";
}

TEST(LibraryTemplates, APopupLikePopBaseWaitsOpensAndClosesOnTheCommonTimeline) {
    Harness h(withLibrary());
    auto def = h.library().symbol("SampleNoticePop");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->like, "PopBase");
    // The length, like the labels open and close, comes from the template; only the sound label
    // below is the symbol's own.
    EXPECT_EQ(def->frames, 14);
    EXPECT_EQ(def->frameOfLabel("open"), 2);
    EXPECT_EQ(def->frameOfLabel("close"), 9);
    EXPECT_EQ(def->frameOfLabel("SE_kiraaaan"), 5);  // its own label beside the template's

    auto pop = h.addSymbol("SampleNoticePop");
    // The first step reaches frame 2, whose stop holds it there for the other two.
    h.step(3);
    EXPECT_EQ(pop->currentFrame(), 2);  // waits on frame 2
    EXPECT_FALSE(pop->isPlaying());
    auto mc = pop->getChild<MovieClip>("_mc");
    ASSERT_TRUE(mc);
    EXPECT_EQ(mc->symbolName(), "SampleNoticePop_mc");  // the template's keys, the popup's content
    EXPECT_DOUBLE_EQ(mc->alpha(), 0);
    EXPECT_EQ(h.text("_mc/title/title_text"), "おしらせ");
    EXPECT_EQ(h.text("_mc/okBtn/label"), "OK");

    pop->gotoAndPlay("open");
    // From open on frame 2 to the end of the opening on 8 there are six frames, so frame 5 is t =
    // 0.5, and easing out gives 1 - 0.5 * 0.5 = 0.75.
    h.step(3);  // frame 5, halfway, eased out: 0.6 + 0.4 * 0.75
    EXPECT_NEAR(mc->scaleX(), 0.9, 1e-9);
    EXPECT_TRUE(pop->frameHasLabel("SE_kiraaaan"));
    // Five steps from frame 5 would reach 10, so ending on 8 shows that the opening stops before
    // the closing part begins.
    h.step(5);
    EXPECT_EQ(pop->currentFrame(), 8);
    EXPECT_DOUBLE_EQ(mc->scaleX(), 1);
    pop->gotoAndPlay("close");
    // Close starts on frame 9, five steps before the end; the extra steps show that the clip stops
    // on 14 and does not start over.
    h.step(8);
    EXPECT_EQ(pop->currentFrame(), 14);
    EXPECT_FALSE(pop->isPlaying());
    EXPECT_DOUBLE_EQ(mc->alpha(), 0);
}

TEST(LibraryTemplates, DerivedSymbolsMergeLabelsActionsAndChildrenByName) {
    SymbolLibrary lib;
    // The derived symbol comes first: it waits for its template.
    lib.loadText(R"({ "Child": { "like": "Base", "frames": 6, "labels": { "open": 3, "SE_pon": 4 },
        "actions": { "1": "play", "4": [], "6": "stop" },
        "children": [ { "name": "t", "text": { "value": "mine" }, "x": 5 },
                      { "name": "top", "hitbox": [0, 0, 1, 1] } ] } })",
                 "b.json");
    // Until its template is known the symbol is held back and is not listed, and loading it is no
    // error.
    EXPECT_FALSE(lib.hasSymbol("Child"));
    // This load supplies the template, so the waiting symbol is built now, although its own file
    // was read earlier.
    lib.loadText(R"({ "Base": { "frames": 4, "labels": { "open": 2, "close": 3 }, "actions": { "1": "stop", "4": "stop" },
        "children": [ { "name": "t", "text": { "size": 40, "value": "base" }, "y": 7 },
                      { "name": "s", "shape": { "rect": [0, 0, 1, 1], "fill": "#000000" }, "keys": { "1": { "x": 0 }, "4": { "x": 30 } } } ] } })",
                 "a.json");
    lib.validate();
    auto d = lib.symbol("Child");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->file, "b.json");
    EXPECT_EQ(d->frames, 6);
    // Both define open and the derived symbol's 3 wins over 2, while close exists only in the
    // template and is taken over.
    EXPECT_EQ(d->frameOfLabel("open"), 3);
    EXPECT_EQ(d->frameOfLabel("close"), 3);
    EXPECT_EQ(d->frameOfLabel("SE_pon"), 4);
    ASSERT_FALSE(d->actions.at(1).empty());
    EXPECT_EQ(d->actions.at(1).front().kind, FrameAction::Kind::Play);
    // An empty list of actions removes the template's stop on frame 4. Leaving the frame out would
    // have kept it.
    EXPECT_EQ(d->actions.count(4), 0u);  // cleared
    EXPECT_EQ(d->actions.count(6), 1u);
    // Children with the same name are merged into one: t and s keep the template's places and top
    // is added, which makes three.
    ASSERT_EQ(d->children.size(), 3u);
    EXPECT_EQ(d->children[0].text.value, "mine");
    EXPECT_EQ(d->children[0].text.size, 40);  // the template's text keys stay
    EXPECT_EQ(d->children[0].x, 5);
    // Merging works key by key: x = 5 comes from the derived child and y = 7 from the template's.
    EXPECT_EQ(d->children[0].y, 7);
    // The derived symbol does not mention s, so its two keys come through unchanged.
    EXPECT_EQ(d->children[1].keys.size(), 2u);
    EXPECT_EQ(d->children[2].name, "top");  // new children go on top
    EXPECT_TRUE(lib.symbol("Base")->like.empty());

    // A child's kind can change: the template's kind keys go.
    lib.loadText(R"({ "Other": { "like": "Base", "children": [ { "name": "t", "symbol": "Base" } ] } })", "c.json");
    ASSERT_TRUE(lib.symbol("Other"));
    ASSERT_FALSE(lib.symbol("Other")->children.empty());
    EXPECT_EQ(lib.symbol("Other")->children[0].kind, ChildSpec::Kind::Symbol);
}

TEST(LibraryTemplates, BadTemplatesAreRefusedWithTheSymbolNamed) {
    struct Case {
        const char* json;
        // Set for a template that is unknown, since it could still arrive with a later text and is
        // an error only at validation. A loop is already refused while loading.
        bool validate;
        const char* message;
    };
    // In the last case the derived length of 4 replaces the template's 14, so label frame 9 is
    // checked against 1..4.
    const Case cases[] = {
        {R"({ "A": { "like": "Nowhere" } })", true, "t.json: symbol \"A\": like unknown symbol \"Nowhere\""},
        {R"({ "A": { "like": "B" }, "B": { "like": "A" } })", false, "is like itself"},
        {R"({ "A": { "like": "A" } })", false, "symbol \"A\": cannot be like itself"},
        {R"({ "A": { "like": 3 } })", false, "symbol \"A\": like must be a text"},
        {R"({ "B": { "frames": 14 }, "A": { "like": "B", "frames": 4, "labels": { "x": 9 } } })", false,
         "symbol \"A\": label \"x\" frame 9 is outside frames 1..4"},
    };
    for (const auto& c : cases) {
        SymbolLibrary lib;
        std::string e = errorOf(lib, c.json, c.validate);
        EXPECT_NE(e.find(c.message), std::string::npos) << e << "\nwanted: " << c.message;
    }
}

TEST(LibraryInstances, AnInstanceSetsTextsFramesAndLooksOfItsParts) {
    Harness h;
    // In a set, a plain text value fills a text field, and an object sets single properties of a
    // part. A dotted name such as icon.t reaches into a part of a part.
    h.library().loadText(R"({
      "Icon": { "frames": 3, "labels": { "gold": 3 }, "children": [ { "name": "t", "text": { "value": "-" } } ] },
      "Card": { "frames": 1, "children": [
          { "name": "caption", "text": { "value": "default" } },
          { "name": "body", "text": { "html": true, "value": "" } },
          { "name": "icon", "symbol": "Icon" } ] },
      "Screen": { "frames": 1, "children": [
          { "name": "a", "symbol": "Card", "set": { "caption": "一枚目", "body": { "html": "<font color=\"#FF0000\">赤</font>" },
                                                   "icon": { "frame": "gold", "stop": true, "x": 12, "alpha": 0.5 },
                                                   "icon.t": "金" } },
          { "name": "b", "symbol": "Card", "set": { "icon": { "visible": false, "tint": ["#FF0000", 1] } } },
          { "name": "c", "symbol": "Icon", "frame": 2, "stop": true, "brightness": -0.5 } ] } })",
                         "s.json");
    auto screen = h.addSymbol("Screen");
    h.step();
    EXPECT_EQ(h.text("a/caption"), "一枚目");
    EXPECT_EQ(h.text("a/body"), "赤");
    // The settings of a belong to that one instance, so b, made from the same symbol, still shows
    // the default.
    EXPECT_EQ(h.text("b/caption"), "default");  // the symbol itself is unchanged
    auto icon = h.findAs<MovieClip>("a/icon");
    // The frame is given by the label gold, which is frame 3, and stop keeps the clip there
    // through the step.
    EXPECT_EQ(icon->currentFrame(), 3);
    EXPECT_FALSE(icon->isPlaying());
    EXPECT_DOUBLE_EQ(icon->x(), 12);
    EXPECT_DOUBLE_EQ(icon->alpha(), 0.5);
    EXPECT_EQ(h.text("a/icon/t"), "金");
    auto other = h.findAs<MovieClip>("b/icon");
    EXPECT_FALSE(other->visible());
    // Only visibility and tint were set on this icon, so it plays on while hidden.
    EXPECT_TRUE(other->isPlaying());
    // A tint of amount 1 replaces the colour completely: the multipliers drop to 0 and the offset
    // is the tint colour, 255 for red.
    EXPECT_DOUBLE_EQ(other->colorTransform().redOffset, 255);
    EXPECT_DOUBLE_EQ(other->colorTransform().greenMultiplier, 0);
    auto c = h.findAs<MovieClip>("c");
    EXPECT_EQ(c->currentFrame(), 2);
    // A negative brightness darkens by scaling the colours, here to 1 - 0.5, and leaves alpha
    // alone.
    EXPECT_DOUBLE_EQ(c->colorTransform().redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(c->alpha(), 1);
}

TEST(LibraryInstances, SettingsThatNameNoFittingPartAreRefusedAtValidation) {
    // The text ends in a comma because the Screen symbol of each case is put right after it to
    // complete the JSON.
    const std::string parts = R"("Card": { "frames": 2, "children": [ { "name": "caption", "text": {} },
                                                                         { "name": "deco", "shape": { "rect": [0,0,1,1], "fill": "#000000" } } ] },
                                  "Holder": { "children": [ { "name": "card", "symbol": "Card" } ] }, )";
    struct Case {
        const char* screen;
        const char* message;
    };
    const Case cases[] = {
        {R"({ "name": "x", "symbol": "Card", "set": { "nope": "a" } })", "child \"x\": set \"nope\": no child \"nope\" in symbol \"Card\""},
        {R"({ "name": "x", "symbol": "Holder", "set": { "card.deco.y": "a" } })", "\"deco\" holds no library symbol to look into"},
        {R"({ "name": "x", "symbol": "Card", "set": { "deco": "a" } })", "set \"deco\": \"deco\" is no text field"},
        {R"({ "name": "x", "symbol": "Card", "set": { "caption": { "frame": 2 } } })", "\"caption\" is no clip"},
        {R"({ "name": "x", "symbol": "Holder", "set": { "card": { "frame": 3 } } })", "frame 3 is outside frames 1..2 of \"Card\""},
        {R"({ "name": "x", "symbol": "Card", "frame": "open" })", "child \"x\": no label \"open\" in \"Card\""},
        {R"({ "name": "x", "symbol": "Card", "set": { "caption": { "colour": 1 } } })", "set \"caption\": unknown key \"colour\""},
        {R"({ "name": "x", "symbol": "Card", "set": { "a..b": "z" } })", "a path of instance names"},
        {R"({ "name": "x", "text": {}, "set": { "a": "z" } })", "set is for symbol instances"},
        {R"({ "name": "x", "symbol": "Card", "tint": ["#FF0000", 2] })", "tint amount must lie in 0..1"},
        {R"({ "name": "x", "symbol": "Card", "tint": ["#FF0000", 1], "brightness": 1 })", "takes one of tint, brightness"},
    };
    for (const auto& c : cases) {
        SymbolLibrary lib;
        std::string json = "{ " + parts + R"("Screen": { "children": [ )" + c.screen + " ] } }";
        std::string e = errorOf(lib, json, true);
        EXPECT_NE(e.find(c.message), std::string::npos) << e << "\nwanted: " << c.message;
        // The message has to name the file and the symbol that holds the instance, even when the
        // part that does not fit lies deeper, in Card or Holder.
        EXPECT_NE(e.find("t.json: symbol \"Screen\""), std::string::npos) << e;
    }
}

TEST(LibraryKeys, EasingAndColourKeysTweenBetweenKeys) {
    Harness h;
    h.library().loadText(R"({ "Fx": { "frames": 5, "children": [
        { "name": "lin", "shape": { "circle": [0, 0, 1], "fill": "#FFFFFF" }, "keys": { "1": { "x": 0 }, "5": { "x": 100 } } },
        { "name": "in", "shape": { "circle": [0, 0, 1], "fill": "#FFFFFF" }, "keys": { "1": { "x": 0, "ease": "easeIn" }, "5": { "x": 100 } } },
        { "name": "out", "shape": { "circle": [0, 0, 1], "fill": "#FFFFFF" }, "keys": { "1": { "x": 0, "ease": "easeOut" }, "5": { "x": 100 } } },
        { "name": "tint", "shape": { "circle": [0, 0, 1], "fill": "#FFFFFF" },
          "keys": { "1": { "tint": ["#0000FF", 0], "alpha": 1 }, "5": { "tint": ["#0000FF", 1], "alpha": 0.5 } } },
        { "name": "light", "shape": { "circle": [0, 0, 1], "fill": "#FFFFFF" },
          "keys": { "1": { "brightness": 1 }, "3": { "colorTransform": [1, 1, 1, 0, 0, 0] } } } ] } })",
                         "fx.json");
    auto fx = h.addSymbol("Fx");
    // Two steps lead from frame 1 to 3, and (3 - 1) / (5 - 1) = 0.5. Easing in squares this to
    // 0.25, so x is 25; easing out gives 0.75, so x is 75.
    h.step(2);  // frame 3: t = 0.5
    EXPECT_DOUBLE_EQ(h.find("lin")->x(), 50);
    EXPECT_DOUBLE_EQ(h.find("in")->x(), 25);
    EXPECT_DOUBLE_EQ(h.find("out")->x(), 75);
    auto tint = h.find("tint");
    // Half way from no tint to full tint the blue offset is 255 * 0.5 and the other colours keep
    // half of their own value.
    EXPECT_DOUBLE_EQ(tint->colorTransform().blueOffset, 127.5);
    EXPECT_DOUBLE_EQ(tint->colorTransform().redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(tint->alpha(), 0.75);  // the colour keys leave alpha to the alpha keys
    // Frame 3 is itself a key, with multipliers of 1 and offsets of 0, so nothing of the
    // brightness from frame 1 may be left.
    EXPECT_TRUE(h.find("light")->colorTransform().isIdentity());
    fx->gotoAndStop(2);
    h.runtime().flushScripts();
    // Frame 2 lies midway between full brightness, an offset of 255, and the plain key on frame 3,
    // which gives 127.5. A brightness key and a full transform can thus be tweened into each
    // other.
    EXPECT_DOUBLE_EQ(h.find("light")->colorTransform().redOffset, 127.5);
    // An unknown easing name is refused at loading, without validation, and the message lists the
    // names that are allowed.
    EXPECT_EQ(errorOf(h.library(), R"({ "B": { "children": [ { "name": "k", "hitbox": [0,0,1,1], "keys": { "1": { "ease": "bounce" } } } ] } })"),
              "t.json: symbol \"B\": child \"k\": keys 1 ease must be linear, easeIn, easeOut or easeInOut");
}

TEST(LibraryActions, CallAndSoundActionsAndFrameScriptsByLabel) {
    Harness h;
    h.library().loadText(R"({ "Reveal": { "frames": 6, "labels": { "shine": 3, "done": 6 },
        "actions": { "2": "call:showButtons", "3": ["sound:SE_kiraaaan", "call:unbound"], "6": "stop" } } })",
                         "r.json");
    std::vector<std::string> played;
    h.library().setSoundPlayer([&](const std::string& name) { played.push_back(name); });
    auto clip = h.addSymbol("Reveal");
    std::vector<std::string> calls;
    // Binding after the clip was added is early enough, because the call action sits on frame 2
    // and the clip has not been stepped yet.
    clip->bindScript("showButtons", [&] { calls.push_back("show@" + std::to_string(clip->currentFrame())); });
    EXPECT_TRUE(clip->addFrameScript("done", [&] { calls.push_back("done"); }));
    // An unknown label gives false and a log entry, and no script is added.
    EXPECT_FALSE(clip->addFrameScript("nowhere", [] {}));
    EXPECT_NE(h.log().find("no label \"nowhere\""), -1);
    // Five steps lead from frame 1 to 6 and pass the call on 2, the sound on 3 and the script at
    // done.
    h.step(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"show@2", "done"}));
    EXPECT_EQ(played, (std::vector<std::string>{"SE_kiraaaan"}));
    // A call without a bound script is only logged; the clip still went on from frame 3 to its
    // stop on 6.
    EXPECT_NE(h.log().find("no script \"unbound\" bound on \"Reveal\""), -1);
    EXPECT_FALSE(clip->isPlaying());
}

// Templates and keys are counted over everything they reach: a chain built in parts, many copies of
// one template, many objects of many keys each.
TEST(LibraryLimits, BudgetsCountWholeChainsCopiesAndFiles) {
    using namespace mofu::test::hostile;
    struct Case {
        const char* name;
        std::vector<std::string> files;  // loaded in order; the last one is judged
        const char* message;             // nullptr: it loads
    };
    const std::string base = R"({ "Base": {} })";
    const Case cases[] = {
        {"a chain of 16 whose templates are built first", {base, likeChain("S", 0, 16, "Base")}, nullptr},
        {"a chain of 2000 whose templates are built first", {base, likeChain("S", 0, 2000, "Base")},
         "templates chain deeper than 16"},
        {"a chain continued in a second file",
         {base, likeChain("A", 0, 10, "Base"), likeChain("B", 0, 10, numbered("A", 9))},
         "templates chain deeper than 16"},
        {"many copies of a large template", {fanOut(200, 200)}, "derived symbols hold more than 20000 children in all"},
        {"many objects of many keys", {manyKeys(600, 2000)}, "objects hold too many keys in all"},
        {"many values", {manyValues(300000)}, "more than 262144 JSON values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SymbolLibrary lib;
        std::string e;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            e = errorOf(lib, c.files[i]);
            if (i + 1 < c.files.size()) {
                // The earlier files only prepare the ground. If one of them failed, the last would
                // be judged against the wrong library, so the test stops here.
                ASSERT_EQ(e, "");
            }
        }
        if (!c.message) {
            EXPECT_EQ(e, "");
            continue;
        }
        EXPECT_NE(e.find(c.message), std::string::npos) << e.substr(0, 300);
        // The refused file leaves nothing behind; what came before stays.
        EXPECT_TRUE(lib.symbol("Base") || c.files.size() == 1);
    }
}

// A derived symbol's children meet their template's namesakes by name, however many there are.
TEST(LibraryTemplates, ManyChildrenLaidOverTheirTemplatesNamesakes) {
    SymbolLibrary lib;
    ASSERT_EQ(errorOf(lib, mofu::test::hostile::wideOverlay(2000)), "");
    auto def = lib.symbol("Over");
    ASSERT_TRUE(def);
    // Overlaid children are merged with their namesakes and not added beside them; otherwise there
    // would be more than 2000.
    ASSERT_EQ(def->children.size(), 2000u);
    EXPECT_EQ(def->children.back().name, "c01999");
    EXPECT_EQ(def->children.back().x, 1999);
}

TEST(LibraryLimits, OversizedLibrariesAreRefusedAtLoad) {
    // Each of these would exhaust memory or stack if it were built or walked naively.
    std::string wide = "{";
    // Eight levels of eight children each make a short text that stands for 8 to the power 8, or
    // 16777216, shapes. Counted from the bottom, one L4 builds 4681 objects with itself included,
    // and L3 with eight of those is the first to pass 20000.
    for (int level = 0; level < 8; ++level) {
        wide += "\"L" + std::to_string(level) + "\": { \"children\": [";
        for (int i = 0; i < 8; ++i) {
            if (i) wide += ",";
            wide += level == 7 ? R"({ "shape": { "rect": [0,0,1,1], "fill": "#000000" } })"
                               : "{ \"symbol\": \"L" + std::to_string(level + 1) + "\" }";
        }
        wide += "] }" + std::string(level < 7 ? "," : "");
    }
    wide += "}";
    // Each symbol refers to the next number, and the last one to a name outside this text. Texts
    // with adjoining ranges therefore join into one long chain, either of templates or of nested
    // children.
    auto chainOf = [](const char* prefix, int first, int count, bool like) {
        std::string json = "{";
        for (int i = first; i < first + count; ++i) {
            std::string name = prefix + std::to_string(i), next = prefix + std::to_string(i + 1);
            json += (i > first ? ", \"" : "\"") + name + "\": " +
                    (like ? "{ \"like\": \"" + next + "\" }" : "{ \"children\": [ { \"name\": \"c\", \"symbol\": \"" + next + "\" } ] }");
        }
        return json + "}";
    };
    struct Case {
        std::string json;
        const char* message;
    };
    // The 50000 symbols of the chain fail on the number of keys before their nesting matters.
    // 1e999 is too large for a double and counts as invalid JSON, and 100 brackets pass the
    // nesting limit of 64.
    const Case cases[] = {
        {R"({ "Huge": { "frames": 100000000 } })", "t.json: symbol \"Huge\": frames must be at most 10000"},
        {wide, "t.json: symbol \"L3\": one instance would build more than 20000 objects"},
        {chainOf("S", 0, 50000, false), "t.json: an object holds more than 2048 keys"},
        {"1e999", "t.json: not valid JSON"},
        {std::string(100, '[') + std::string(100, ']'), "t.json: JSON nests deeper than 64"},
    };
    for (const auto& c : cases) {
        SymbolLibrary lib;
        std::string e = errorOf(lib, c.json, true);
        EXPECT_NE(e.find(c.message), std::string::npos) << e.substr(0, 300) << "\nwanted: " << c.message;
    }
    // The same chains spread over files: the nesting is walked without recursion, templates stop early.
    SymbolLibrary nested;
    // 250 texts of 200 symbols make 50000, with each text well below the limit of 2048 keys that
    // refused the single large one.
    for (int file = 0; file < 250; ++file) nested.loadText(chainOf("S", file * 200, 200, false), "s" + std::to_string(file) + ".json");
    // S50000 is the name that the last chain text refers to. With it every reference resolves, so
    // the depth is what gets reported.
    std::string deep = errorOf(nested, R"({ "S50000": {} })", true);
    EXPECT_NE(deep.find("s0.json: symbol \"S0\": symbols nest deeper than 32 (S0 > S1 > … > S30 > S31 > S32)"), std::string::npos) << deep;
    SymbolLibrary liked;
    std::string e;
    // The loop ends at the first refusal, and that message is the one checked.
    for (int file = 0; file < 250 && e.empty(); ++file) e = errorOf(liked, chainOf("T", file * 200, 200, true));
    EXPECT_NE(e.find("templates chain deeper than 16"), std::string::npos) << e;

    // As a file of a library folder.
    const auto folder = std::filesystem::temp_directory_path() / ("mofu-library-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the folder is read.
    std::ofstream(folder / "a.json") << R"({ "Fine": {} })";
    std::ofstream(folder / "b.json") << "1e999";
    std::ofstream(folder / "c.json") << R"({ "Later": { "children": [ { "name": "x", "symbol": "Gone" } ] } })";
    SymbolLibrary fromFiles;
    try {
        fromFiles.loadDirectory(folder.string());
        // Without this line the test would pass when no error is thrown at all.
        ADD_FAILURE() << "1e999 was taken";
    } catch (const LibraryError& error) {
        EXPECT_NE(std::string(error.what()).find((folder / "b.json").string() + ": not valid JSON"), std::string::npos) << error.what();
        // The error covers the whole folder: after b.json failed, c.json was still read and its
        // unknown symbol is named in the same message.
        EXPECT_NE(std::string(error.what()).find("symbol \"Later\": child \"x\": unknown symbol \"Gone\""), std::string::npos);
    }
    // The good files stay.
    EXPECT_TRUE(fromFiles.hasSymbol("Fine"));
    // An unknown child symbol is reported but does not remove the symbol that refers to it, unlike
    // text that cannot be parsed.
    EXPECT_TRUE(fromFiles.hasSymbol("Later"));
    std::filesystem::remove_all(folder);
}

TEST(LibraryLimits, ABuildOfALibraryThatDoesNotValidateIsRefused) {
    Harness h;
    h.library().loadText(R"({ "A": { "children": [ { "name": "b", "symbol": "B" } ] },
                              "B": { "children": [ { "name": "a", "symbol": "A" } ] } })",
                         "loop.json");
    // The load above accepts the loop, as it may not yet be complete. The build checks the library
    // first and gives null with a log entry, where following A to B and back would not end.
    EXPECT_EQ(h.library().create("A"), nullptr);
    EXPECT_NE(h.log().find("the library fails its limits: loop.json: symbol \"B\": contains itself (A > B > A)"), -1);
}

TEST(LibraryParts, LookupsFindTimelinePartsOffTheDisplayListAndRecordMisses) {
    Harness h(withLibrary());
    auto pop = h.library().create("SamplePop");
    ASSERT_TRUE(pop);
    // A lookup by name sees only the children present on the current frame, while part also finds
    // those that the timeline places later.
    EXPECT_EQ(pop->getChildByName("_mc"), nullptr);  // not on frame 1
    auto title = pop->partAs<TextField>("_mc.title_text");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "おしらせ");
    EXPECT_EQ(pop->part("_mc/closeBtn")->name(), "closeBtn");
    EXPECT_EQ(pop->part("_mc/nope"), nullptr);
    // The part exists but is a text field, so asking for a clip gives null and is recorded as a
    // miss, just like a name that does not exist.
    EXPECT_EQ(pop->partAs<MovieClip>("_mc/title_text"), nullptr);
    // Misses are stored with the symbol's name in front. The lookups that succeeded are not in the
    // set.
    EXPECT_EQ(h.library().missingParts(), (std::set<std::string>{"SamplePop: _mc/nope", "SamplePop: _mc/title_text"}));
}

TEST(LibraryParts, DeclaredPartsAreCheckedAgainstTheSymbolsFrames) {
    Harness h(withLibrary());
    // A path without frames is taken to be looked up on the whole timeline, 1..14. The parts here
    // begin on frame 2, so even paths that exist are reported.
    static constexpr PartRef kParts[] = {{"_mc/closeBtn"}, {"_mc.okBtn.label"}, {"dim"}, {"_mc/none"}, {"_mc/closeBtn/circle/x"}};
    h.library().registerClass("SamplePop", [] { return std::make_shared<MovieClip>(); },
                              std::vector<PartRef>(std::begin(kParts), std::end(kParts)));
    // Checking a path stops at its first problem: for _mc/none the frames of _mc are reported, and
    // the missing none is not reached.
    auto problems = h.library().checkParts("SamplePop");
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "class \"SamplePop\": child \"_mc/closeBtn\": \"_mc\" of \"SamplePop\" is on frames 2..14, looked up on 1..14",
                            "class \"SamplePop\": child \"_mc.okBtn.label\": \"_mc\" of \"SamplePop\" is on frames 2..14, looked up on 1..14",
                            "class \"SamplePop\": child \"dim\": \"dim\" of \"SamplePop\" is on frames 2..14, looked up on 1..14",
                            "class \"SamplePop\": child \"_mc/none\": \"_mc\" of \"SamplePop\" is on frames 2..14, looked up on 1..14",
                            "class \"SamplePop\": child \"_mc/closeBtn/circle/x\": \"_mc\" of \"SamplePop\" is on frames 2..14, looked up on 1..14"}));
    // The numbers are the first and last frame of the lookup; with only the first given, the range
    // runs to the end. Starting at 2 fits the parts, so the two wrong names now come to light.
    static constexpr PartRef kLater[] = {{"_mc/closeBtn", 2, 14}, {"dim", 2}, {"_mc/none", 2}, {"_mc/closeBtn/circle/x", 2}};
    // Registering the same name again replaces the earlier list of parts, so none of the first
    // five problems come back.
    h.library().registerClass("SamplePop", [] { return std::make_shared<MovieClip>(); },
                              std::vector<PartRef>(std::begin(kLater), std::end(kLater)));
    EXPECT_EQ(h.library().checkParts("SamplePop"), (std::vector<std::string>{
                                                       "class \"SamplePop\": child \"_mc/none\": no \"none\" in symbol \"SamplePop_mc\"",
                                                       "class \"SamplePop\": child \"_mc/closeBtn/circle/x\": no \"x\" in a part that is no clip"}));
}

}  // namespace
}  // namespace rt
