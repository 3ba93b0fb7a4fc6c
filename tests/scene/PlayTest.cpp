#include "scene/SceneFixture.h"

#include <algorithm>

#include "field/FieldMC.h"
#include "services/MyAnalytics.h"
#include "shell/MainShori.h"
#include "story/StoryPops.h"

namespace mofu::test {
namespace {

struct PlayTest : SceneTest {
    // Every analytics event raised so far, sent or waiting.
    std::vector<std::string> events() {
        std::vector<std::string> out;
        if (auto* shori = MainShori::instance(); shori && shori->analytics) {
            out = shori->analytics->sent();
            out.insert(out.end(), shori->analytics->waiting().begin(), shori->analytics->waiting().end());
        }
        return out;
    }
    bool sent(const std::string& name) {
        const auto e = events();
        return std::find(e.begin(), e.end(), name) != e.end();
    }
    // Taps through the dialogue that is open, if any (the scene acts on the tap in its next frame).
    void readDialogue(MainScene& s) {
        if (auto box = s.popupAs<KaiwaBoxPop>(PopField::kaiwaBoxPop); box && !box->closing()) box->nextButtonFlg = KaiwaBoxPop::BTN_FLG_NEXT;
    }
};

// A new game played by summons alone: the gauge fills by itself, the dialogues are read as they come.
TEST_F(PlayTest, ANewGameTakesTheEggCageOfAreaTwoBySummonsAlone) {
    auto s = enter();
    ASSERT_TRUE(s);
    bool flyIn = false, eggPopup = false;
    for (int frame = 0; frame < 24 * 240 && pro().selectAreaKey < 3; ++frame) {
        readDialogue(*s);
        h.step();
        flyIn = flyIn || s->daiyaMC != nullptr;
    }
    for (int frame = 0; frame < 24 * 10 && !eggPopup; ++frame) {
        h.step();
        eggPopup = s->isOpen(PopField::newEggPop);
    }
    EXPECT_EQ(pro().selectAreaKey, 3);
    EXPECT_TRUE(sent("banchi-1-002"));
    EXPECT_EQ(pro().getNiwatoriStats[2], 1) << "the cage's egg is won";
    EXPECT_TRUE(flyIn) << "the diamond flies in";
    EXPECT_TRUE(eggPopup);
}

}  // namespace
}  // namespace mofu::test
