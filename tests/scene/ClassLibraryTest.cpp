/*
 * Checks the registered scene classes against the symbol library in three ways: the parts a class
 * declares, whether it can be built, and the lookups that miss while it is built. The first test
 * runs that check over the game's own registrations and expects no problems. The second feeds it
 * deliberately broken classes and compares the exact messages. The last test steps a small clip to
 * see its frame actions reach the sound registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/SymbolLibrary.h"
#include "support/GameHarness.h"

namespace mofu::test {
namespace {

// Everything wrong between the registered classes and the library: the parts each class declares (missing,
// or absent on a frame where the class looks), classes that cannot be built, and lookups that missed while
// building them.
std::vector<std::string> classLibraryProblems(rt::SymbolLibrary& library) {
    std::vector<std::string> problems;
    for (const auto& cls : library.classNames()) {
        for (auto& p : library.checkParts(cls)) problems.push_back(std::move(p));
        // The library's record of misses keeps growing, so a copy taken before the build lets only
        // new misses be blamed on this class.
        auto before = library.missingParts();
        if (!library.create(cls)) problems.push_back("class \"" + cls + "\": cannot be built");
        for (const auto& miss : library.missingParts())
            if (!before.count(miss)) problems.push_back("class \"" + cls + "\": looked up and missing: " + miss);
    }
    return problems;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(ClassLibrary, EveryRegisteredClassBuildsWithTheChildrenItLooksUp) {
    GameHarness game;
    auto& library = game.runtime().library();
    // Without this, an empty registry would give no problems and the test would pass having
    // checked nothing.
    ASSERT_FALSE(library.classNames().empty());
    const auto problems = classLibraryProblems(library);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// A class whose code looks for parts its symbol lacks or shows too late.
struct LateButtonPop : rt::MovieClip {
    static constexpr rt::PartRef PARTS[] = {{"_mc/closeBtn"}, {"_mc/okBtn/label"}, {"_mc/shareBtn"}};
    // The caption path is not in PARTS, so checkParts cannot report it; only building the class
    // brings it out.
    LateButtonPop() : rt::MovieClip("SampleNoticePop") { part("_mc/okBtn/caption"); }
};

TEST(ClassLibrary, TheCheckNamesTheClassAndTheChild) {
    GameHarness game;
    auto& library = game.runtime().library();
    // Clears the game's factories so that the exact list compared below holds problems of the two
    // sample classes alone.
    for (const auto& cls : library.classNames()) library.registerClass(cls, nullptr);
    library.loadText(R"({ "LatePop": { "frames": 3, "children": [ { "name": "_mc", "symbol": "SampleNoticePop_mc", "frames": [2, 3] } ] } })",
                     "late.json");
    library.registerClass("SampleNoticePop", [] { return std::make_shared<LateButtonPop>(); },
                          {std::begin(LateButtonPop::PARTS), std::end(LateButtonPop::PARTS)});
    // "_mc" exists on frames 2..3. closeBtn is looked up from frame 2 and passes; okBtn is looked
    // up from frame 1, where "_mc" is not there yet, and is reported.
    library.registerClass("LatePop", [] { return std::make_shared<rt::MovieClip>(); }, {{"_mc/closeBtn", 2}, {"_mc/okBtn", 1}});
    EXPECT_EQ(classLibraryProblems(library),
              (std::vector<std::string>{
                  "class \"LatePop\": child \"_mc/okBtn\": \"_mc\" of \"LatePop\" is on frames 2..3, looked up on 1..3",
                  "class \"SampleNoticePop\": child \"_mc/shareBtn\": no \"shareBtn\" in symbol \"SampleNoticePop_mc\"",
                  "class \"SampleNoticePop\": looked up and missing: SampleNoticePop: _mc/okBtn/caption",
              }));
}

TEST(GameLibrary, SoundActionsOfLibraryFramesPlayThroughTheSoundRegistry) {
    GameHarness game;
    ASSERT_TRUE(game.settle());
    game.sound().clearRecord();  // the title's music
    auto& library = game.runtime().library();
    // A frame's action may be a single string or a list of them; both forms are used here.
    library.loadText(R"({ "Chime": { "frames": 3, "actions": { "2": "sound:SE_coin", "3": ["sound:SE_nothing", "stop"] } } })",
                     "chime.json");
    auto chime = library.create("Chime");
    game.runtime().stage().addChild(chime);
    game.step(3);
    EXPECT_EQ(game.sound().playedNames(), std::vector<std::string>{"SE_coin"});  // an unregistered effect is ignored
}

}  // namespace
}  // namespace mofu::test
