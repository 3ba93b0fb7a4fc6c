// The help pages the lessons open, and the one the help button opens, teach what their place needs.
#include <string>
#include <vector>

#include "Pop/navigation/SetteiHelpPop.h"
#include "SceneFixture.h"
#include "runtime/TextField.h"
#include "state/Tables.h"
#include "support/DialoguePlayer.h"

namespace mofu::test {
namespace {

// The words a dialogue marks between two "$": what it teaches.
std::vector<std::string> markedWords(Tables& t, int key) {
    std::vector<std::string> words;
    for (int i = 1; t.getScenarioDataKey(i) != Pro::BLANK_NO; ++i) {
        if (t.getScenarioDataKey(i) != key) continue;
        const std::string& body = t.getScenarioDataHonbun(i);
        for (auto open = body.find('$'); open != std::string::npos;) {
            const auto close = body.find('$', open + 1);
            if (close == std::string::npos) break;
            words.push_back(body.substr(open + 1, close - open - 1));
            open = body.find('$', close + 1);
        }
    }
    return words;
}

std::string shownPageText(SetteiHelpPop& help) {
    auto t = std::dynamic_pointer_cast<rt::TextField>(help.findByPath("_mc/settei_help_pop_" + std::to_string(help.shownPage())));
    return t && t->visible() ? t->text() : "<none>";
}

struct LessonHelpTest : SceneTest {
    // Plays the lesson of `key` as a player does until it opens its help page; the page's text.
    std::string lessonPage(int key) {
        auto s = enter([](Pro& p) {
            pastTutorial(p);
            p.rankUpItem = 1e6;  // diamonds for the badge the finger points at
        });
        if (!s) return "<no scene>";
        s->story().openKaiwaBoxPop(key);
        DialoguePlayer player(h, *s);
        for (int frame = 0; frame < 24 * 60; ++frame) {
            if (auto help = s->popupAs<SetteiHelpPop>(PopField::setteiHelpPop)) return shownPageText(*help);
            if (!player.act() && !s->isOpen(PopField::kaiwaBoxPop)) break;
            h.step();
        }
        return "<no help page>";
    }
    void expectMarkedWordsOn(int key) {
        const std::string page = lessonPage(key);
        const auto words = markedWords(*pro().dataTables, key);
        ASSERT_FALSE(words.empty());
        for (const auto& w : words) EXPECT_NE(page.find(w), std::string::npos) << "\"" << w << "\" in: " << page;
    }
};

TEST_F(LessonHelpTest, TheBadgeLessonsPageExplainsBadges) { expectMarkedWordsOn(Pro::STORY_KEY_FIRST_BADGE); }

TEST_F(LessonHelpTest, TheSkillLessonsPageExplainsSkills) { expectMarkedWordsOn(Pro::STORY_KEY_FIRST_SKILL); }

// From area 40 of town 1, the town's last boss, the help button shows its page.
TEST_F(LessonHelpTest, TheHelpButtonAtTheFirstLastBossExplainsTheBoss) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 1;
        p.selectAreaKey = 40;
    });
    ASSERT_TRUE(s);
    ASSERT_TRUE(h.tap("MainScene/main_ui/main_button_help"));
    h.step(10);
    auto help = s->popupAs<SetteiHelpPop>(PopField::setteiHelpPop);
    ASSERT_TRUE(help);
    EXPECT_NE(shownPageText(*help).find("ボス"), std::string::npos) << shownPageText(*help);
}

}  // namespace
}  // namespace mofu::test
