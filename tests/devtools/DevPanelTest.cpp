/*
 * Taps the buttons of the debug panel on the title screen and checks what each does to the game
 * state, the ad mode, the scene and the store. Input goes through press(), so the buttons are
 * reached as in play. Several tests look at memory and stored values separately, since a cheat
 * changes the first and must leave the second alone.
 */
#include <cmath>
#include <functional>

#include "ads/AdManager.h"
#include "devtools/DevFixture.h"

namespace mofu::test {
namespace {

struct DevPanelTest : DevTest {
    // Skips the animation, then taps a panel button as a finger does.
    void press(const std::string& name) {
        // The title animation is tapped away once; later presses find the flag set and go straight
        // to the button. A failed ASSERT here leaves just this helper, and the calling test goes
        // on.
        if (!title()->titleFlg) {
            ASSERT_TRUE(h.tap("anime_title"));
            h.step();
        }
        ASSERT_TRUE(h.tap(name));
    }
};

TEST_F(DevPanelTest, ThePanelIsInViewAndTheFriendButtonMovesItAway) {
    auto t = title();
    for (const char* name : TitleScene::PANEL_NAMES) {
        EXPECT_TRUE(t->panelButton(name)->visible()) << name;
        EXPECT_EQ(t->panelButton(name)->x(), TitleScene::PANEL_X_SHOWN) << name;
    }
    press("anime_title/lineButton");
    EXPECT_TRUE(t->debugViewFlg);
    // The panel is moved and not hidden: the button has its away position but still counts as
    // visible.
    EXPECT_EQ(t->panelButton("autoPlayButton")->x(), TitleScene::PANEL_X_AWAY);
    EXPECT_TRUE(t->panelButton("autoPlayButton")->visible());
    press("anime_title/lineButton");
    EXPECT_TRUE(t->debugViewFlg) << "a tap while the popup is open changes nothing";
}

TEST_F(DevPanelTest, TheSkipModeIsOnAtEachStartAndTheButtonSwitchesIt) {
    auto& ads = *h.main().adManager;
    EXPECT_TRUE(ads.isVideoAdSkipMode());
    EXPECT_DOUBLE_EQ(title()->panelButton("cmButton")->alpha(), 0.5);
    press("cmButton");
    EXPECT_FALSE(ads.isVideoAdSkipMode());
    EXPECT_DOUBLE_EQ(title()->panelButton("cmButton")->alpha(), 1.0);
    // The mode was switched off just before, so finding it on again shows that the setting does
    // not outlive a restart.
    h.restart();
    ASSERT_TRUE(h.settle());
    // Fetched from main() again, since ads was taken before the restart.
    EXPECT_TRUE(h.main().adManager->isVideoAdSkipMode());
    EXPECT_DOUBLE_EQ(title()->panelButton("cmButton")->alpha(), 0.5);
}

TEST_F(DevPanelTest, CheatsChangeTheGameStateInMemoryOnly) {
    // One cheat: the button, an optional setup, and a test of the state afterwards. The setup
    // gives values the cheat has to change, so a button without effect cannot pass on defaults.
    struct Case {
        const char* button;
        std::function<void(Pro&)> before;
        std::function<bool(Pro&, SaveMap&)> after;
    };
    // The cases share one running game and are pressed in this order, so the effects of earlier
    // cheats are still there for later ones.
    const std::vector<Case> cases = {
        {"moneyMaxButton", nullptr,
         [](Pro& p, SaveMap&) { return p.money == Pro::MONEY_MAX && p.rankUpItem == Pro::RANKUPITEM_MAX; }},
        {"niwatoriAllButton",
         [](Pro& p) {
             p.getNiwatoriLevels[1] = 400;
             p.getNiwatoriRanks[1] = 8;
         },
         [](Pro& p, SaveMap&) {
             // Level and rank must be back at 1 for all 42 chickens, which the 400 and 8 set
             // beforehand make visible. The owned state is checked from the third on.
             for (int i = 1; i <= 42; ++i)
                 if (p.getNiwatoriLevels[i] != 1 || p.getNiwatoriRanks[i] != 1 || (i >= 3 && p.getNiwatoriStats[i] != 2)) return false;
             return true;
         }},
        {"enemyAllButton", nullptr,
         [](Pro& p, SaveMap&) { return std::all_of(p.knockDownEnemyNum.begin() + 1, p.knockDownEnemyNum.end(), [](int v) { return v == 1; }); }},
        {"tutSkipButton", nullptr,
         [](Pro& p, SaveMap&) {
             return p.tutoStat == 999 && p.selectAreaKey == 3 && p.getNiwatoriStats[2] == 2 && p.getNiwatoriLevels[1] == 5 &&
                    p.rankUpItem == 4 && std::fabs(p.money - 48.915495) < 1e-9;
         }},
        {"houchiResetButton", [](Pro& p) { p.takaraInterval = p.skillInterval[3] = 50; },
         [](Pro& p, SaveMap& d) { return d.get("chudanTimeMoney").toNumber() == 0 && p.takaraInterval == 0 && p.skillInterval[3] == 0; }},
        {"skillAllButton", nullptr,
         [](Pro& p, SaveMap&) { return p.getBadgeStats[5] == 1 && p.getBadgeLevels[1] == 1 && p.getSkillStats[1] == 0; }},
        {"itemAllButton", nullptr, [](Pro& p, SaveMap&) { return p.itemList[1] == 99 && p.itemList[5] == 99; }},
    };
    for (const auto& c : cases) {
        // An empty std::function tests as false; calling it would throw.
        if (c.before) c.before(pro());
        press(c.button);
        EXPECT_TRUE(c.after(pro(), data())) << c.button;
        EXPECT_FALSE(h.scenes().isChanging()) << c.button;
    }
    // The skip cheat has put 999 into memory by now, so finding it in the store would mean that a
    // cheat had saved. A key that is absent passes too.
    EXPECT_NE(h.storedValue("tutoStat").value_or(""), "999") << "nothing saved until the game state is";
}

TEST_F(DevPanelTest, TheTownJumpFromTheLastTownSetsTownOneUpInPlace) {
    pro().selectFieldKey = 10;
    press("moveFieldButton");
    auto t = title();
    // From town 10 the jump wraps round to 1. As the scene is kept, the label has to be updated in
    // place.
    EXPECT_EQ(pro().selectFieldKey, 1);
    EXPECT_EQ(t->moveField_text->text(), "ステージ移動1");
    EXPECT_FALSE(h.scenes().isChanging()) << "the same scene";
    EXPECT_EQ(pro().tutoStat, 999);
    EXPECT_EQ(pro().getSkillStats[5], 1);
    EXPECT_EQ(pro().getNiwatoriStats[42], 1);
    EXPECT_EQ(pro().getNiwatoriStats[2], 2);
    EXPECT_NE(h.storedValue("tutoStat").value_or(""), "999");
}

TEST_F(DevPanelTest, ResetStartsANewGameAndKeepsTheServiceKeys) {
    pro().soundBgmFlg = Pro::SOUND_OFF;
    pro().money = 500;
    pro().dataSave();
    // Gives the reset something to clear in each place: settings and money in the saved state, an
    // interruption time and a video count in the store, and a row in the play log.
    data().set("chudanTimeMoney", 12345);
    data().set("System.RVCount", 9);
    h.main().so->flush();
    debugger().loggingPlayData();
    auto oldPro = h.main().pro;
    press("resetButton");
    ASSERT_TRUE(h.settle());
    EXPECT_NE(h.main().pro, oldPro) << "a new game state";
    // Main and its context each hold the game state, and both must move to the new one, or part of
    // the game would go on with the old.
    EXPECT_EQ(h.main().context->pro, h.main().pro);
    EXPECT_EQ(pro().soundBgmFlg, Pro::SOUND_ON);
    EXPECT_EQ(pro().money, 0);
    EXPECT_EQ(h.storedValue("ini").value_or(""), "1");
    // The key is still stored after the reset, but its count has gone from 9 back to 0.
    EXPECT_EQ(h.storedValue("System.RVCount").value_or(""), "0");
    // NaN is how storedTime() reports that no time is kept.
    EXPECT_TRUE(std::isnan(pro().storedTime("chudanTimeMoney"))) << "no interruption time";
    EXPECT_EQ(debugger().logs().size(), 1u) << "the play log starts over";
    ASSERT_TRUE(title());
    EXPECT_FALSE(title()->debugViewFlg);
}

}  // namespace
}  // namespace mofu::test
