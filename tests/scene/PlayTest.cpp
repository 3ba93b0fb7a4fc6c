#include "field/BurstMC.h"
#include "scene/SceneFixture.h"

#include <algorithm>

#include "Pop/rewards/TakaraPops.h"
#include "field/BuildMC.h"
#include "field/CutinMC.h"
#include "field/FieldMC.h"
#include "field/GroupMCScroll.h"
#include "field/HeaderTownNameMC.h"
#include "runtime/TextField.h"
#include "services/MyAnalytics.h"
#include "shell/MainShori.h"
#include "story/KaiwaBoxPop.h"
#include "support/DialoguePlayer.h"

namespace mofu::test {
namespace {

struct PlayTest : SceneTest {
    // Every analytics event raised so far, sent or waiting.
    std::vector<std::string> events() {
        std::vector<std::string> out;
        if (auto* shori = MainShori::instance(); shori && shori->analytics) {
            out = shori->analytics->sent();
            const auto waiting = shori->analytics->waiting();
            out.insert(out.end(), waiting.begin(), waiting.end());
        }
        return out;
    }
    bool sent(const std::string& name) {
        const auto e = events();
        return std::find(e.begin(), e.end(), name) != e.end();
    }
    // Plays the dialogue that is open, if any, as a player does (the scene acts on the tap in its next frame).
    void readDialogue(MainScene& s) {
        if (!player || &player->scene() != &s) player = std::make_unique<DialoguePlayer>(h, s);
        player->act();
    }
    std::unique_ptr<DialoguePlayer> player;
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

// A player's way through town 1's first ten areas: summon taps, every popup closed, the dialogues read,
// and the coins spent on levels (rank-ups at the gates) as they come in. The eggs stay unhatched: with
// kind 1 alone the boss and its six nurses must still fall, which they cannot if each nurse adds a heal.
TEST_F(PlayTest, ANewGameTakesTheFirstBossBySummonsAndBoughtLevels) {
    auto s = enter();
    ASSERT_TRUE(s);
    auto shop = [&] {
        Pro& p = pro();
        for (bool bought = true; bought;) {
            bought = false;
            int cheapest = 0;
            for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k)
                if (p.getNiwatoriStats[k] == 2 && (!cheapest || p.getNiwatoriCost(k) < p.getNiwatoriCost(cheapest)))
                    cheapest = k;
            if (cheapest && p.money >= p.getNiwatoriCost(cheapest))
                bought = p.addNiwatoriLevels(cheapest) || p.addNiwatoriRank(cheapest);
        }
    };
    constexpr int FRAME_LIMIT = 24 * 60 * 10;  // ten game-minutes; the way takes under four
    int frame = 0;
    for (; frame < FRAME_LIMIT && pro().selectAreaKey <= 10; ++frame) {
        // While a dialogue is open the player follows it, into the popups it leads to.
        if (s->isOpen(PopField::kaiwaBoxPop)) {
            readDialogue(*s);
            h.step();
            continue;
        }
        for (int f = 0; f < kPopFieldCount; ++f) {
            const auto field = static_cast<PopField>(f);
            if (field == PopField::kaiwaBoxPop || !s->isOpen(field)) continue;
            if (auto pop = s->popup(field)) pop->buttonFlg = BasePop::BTN_FLG_CLOSE;
        }
        if (frame % 6 == 0 && s->buttonFlg == 0) s->buttonFlg = MainScene::BUTTON_FLG_SUMMON;
        // The tutorial's hatch lesson needs its price: levels are bought once the tutorial is over.
        if (frame % 24 == 0 && pro().tutoStat >= 5) shop();
        h.step();
    }
    EXPECT_GT(pro().selectAreaKey, 10) << "still at area " << pro().selectAreaKey << " after " << frame
                                       << " frames, kind 1 at level " << pro().getNiwatoriLevels[1];
    EXPECT_TRUE(sent("banchi-1-010"));
}

// The tutorial's two upgrade lessons share one finger event: the second, the hatch lesson, starts its
// finger afresh although the first left its counter at the end, and waits for the player's tap.
TEST_F(PlayTest, TheHatchLessonAfterTheLevelLessonShowsItsFingerAndWaitsForTheTap) {
    auto s = enter([](Pro& p) { p.tutoStat = 3; });
    ASSERT_TRUE(s);
    // The lesson's first coins: enough for levels 2 to 5, as the first enemies pay.
    double toLevel5 = 0;
    for (int level = 1; level < 5; ++level) {
        pro().getNiwatoriLevels[1] = level;
        toLevel5 += pro().getNiwatoriCost(1);
    }
    pro().getNiwatoriLevels[1] = 1;
    pro().money = toLevel5;
    DialoguePlayer player(h, *s);
    s->story().openKaiwaBoxPop(Pro::STORY_KEY_OP3);
    ASSERT_TRUE(player.playToEnd());
    h.step(10);
    ASSERT_EQ(s->tutoKyoukaStat, 5) << "the level lesson ran to its end";
    ASSERT_EQ(pro().tutoStat, 4);

    pro().getNiwatoriStats[2] = 1;  // the lesson's egg, and the coins to hatch it
    pro().money = pro().dataTables->getNiwatoriDataPrice(2);
    s->story().openKaiwaBoxPop(Pro::STORY_KEY_OP4);
    auto box = s->popupAs<KaiwaBoxPop>(PopField::kaiwaBoxPop);
    ASSERT_TRUE(box);
    for (int frame = 0; frame < 24 * 60 && box->storyStat != KaiwaBoxPop::STAT_EVENT_NIWATORI_KYOUKA; ++frame) {
        player.act();
        h.step();
    }
    ASSERT_EQ(box->storyStat, KaiwaBoxPop::STAT_EVENT_NIWATORI_KYOUKA) << "the dialogue never reached the finger";
    h.step(24 * 5);  // the player looks away
    EXPECT_TRUE(DialoguePlayer::shown(s->tut_yubi_kyouka)) << "the finger points at the upgrade button";
    EXPECT_EQ(box->storyStat, KaiwaBoxPop::STAT_EVENT_NIWATORI_KYOUKA) << "the dialogue waits for the tap";
    EXPECT_EQ(pro().getNiwatoriStats[2], 1);
    EXPECT_TRUE(player.playToEnd());
    EXPECT_EQ(pro().getNiwatoriStats[2], 2) << "the finger led to the hatch";
}

// A player with coins to spare taps on past level 5 within the lesson's last second: it still ends.
TEST_F(PlayTest, TheLevelLessonEndsWhenTheFingerTapsPastLevelFive) {
    auto s = enter([](Pro& p) { p.tutoStat = 3; });
    ASSERT_TRUE(s);
    pro().money = 1e9;
    DialoguePlayer player(h, *s);
    s->story().openKaiwaBoxPop(Pro::STORY_KEY_OP3);
    ASSERT_TRUE(player.playToEnd()) << "the lesson waited for ever";
    h.step(10);
    EXPECT_GT(pro().getNiwatoriLevels[1], 5);
    EXPECT_EQ(s->tutoKyoukaStat, 5);
    EXPECT_EQ(pro().tutoStat, 4);
}

// The first boss of town 1 falls (the enemy holds the capture): its building plays the long capture,
// the boss-won popup opens, and its close frees the hold so that the next area's wave comes.
TEST_F(PlayTest, ATakenBossBuildingOpensTheBossWonPopupWhoseCloseLetsTheBattleGoOn) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectAreaKey = 10;
    });
    auto f = s->battleField();
    ASSERT_TRUE(f && f->buildVec[10] && f->buildVec[10]->bossFlg);
    pro().cageOpenFlg = pro().cageStopFlg = true;
    f->buildVec[10]->buildStatus = BuildMC::BREAK;
    for (int i = 0; i < FieldMC::ENEMY_SLOTS; ++i) f->deleteEnemy(i);
    for (int i = 0; i < 60 && !s->isOpen(PopField::bossWinPop); ++i) h.step();
    ASSERT_TRUE(s->isOpen(PopField::bossWinPop));
    for (const auto& line : h.log().lines()) EXPECT_EQ(line.find("no label"), std::string::npos) << line;
    EXPECT_EQ(pro().selectAreaKey, 11);
    EXPECT_EQ(s->main_header_townname->restNum(), 11);
    EXPECT_TRUE(sent("banchi-1-010"));
    for (int i = 0; i < 24 * 10 && s->isOpen(PopField::bossWinPop); ++i) {
        if (auto pop = s->popup(PopField::bossWinPop)) pop->buttonFlg = BasePop::BTN_FLG_CLOSE;
        h.step();
    }
    EXPECT_FALSE(pro().cageOpenFlg || pro().cageStopFlg);
    for (int i = 0; i < 24 * 5 && f->buildVec[11]->spawnCount == 0; ++i) h.step();
    EXPECT_GT(f->buildVec[11]->spawnCount, 0) << "the wave of area 11";
}

// A story or endless game standing at (town, area), the building there taken in the next frame.
TEST_F(PlayTest, AreaEventsFollowTheStoryRule) {
    struct Case {
        int town, area, ed;
        const char* event;  // nullptr: none is sent
    };
    for (const Case c : {Case{2, 15, 0, "banchi-2-015"}, Case{2, 16, 0, nullptr}, Case{1, 7, 0, "banchi-1-007"},
                         Case{2, 15, 1, nullptr}}) {
        auto s = enter([&](Pro& p) {
            pastTutorial(p);
            p.selectFieldKey = c.town;
            p.selectAreaKey = c.area;
            p.ed = c.ed;
            p.edViewFlg = c.ed;
        });
        auto field = s->battleField();
        ASSERT_TRUE(field);
        field->buildVec[static_cast<size_t>(c.area)]->loseDeleteFlg = true;
        h.step();
        EXPECT_EQ(pro().selectAreaKey, c.area + 1) << c.town << "-" << c.area << " ed " << c.ed;
        const std::string name = "banchi-" + std::to_string(c.town) + (c.area < 10 ? "-00" : "-0") + std::to_string(c.area);
        EXPECT_EQ(sent(name), c.event != nullptr) << name << " ed " << c.ed;
        h.restart();
    }
}

TEST_F(PlayTest, ArrivingAtArea40OfTown2SetsTheScrollBound) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 2;
        p.selectAreaKey = 40;
    });
    for (int i = 0; i < 24 * 20 && pro().fieldScrollForcedFlg; ++i) h.step();
    EXPECT_EQ(pro().fieldSpeed, 5);
    EXPECT_DOUBLE_EQ(s->groupMCScroll->getMIN_Y(), -14910);
}

TEST_F(PlayTest, TheTownHeaderShowsProgressOrTheEndlessCounter) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 2;
        p.selectAreaKey = 17;
    });
    auto header = s->main_header_townname;
    ASSERT_TRUE(header);
    auto text = [&](const char* name) { return header->getChild<rt::TextField>(name)->text(); };
    EXPECT_EQ(text("boss_num_text"), "17");
    EXPECT_EQ(text("boss_num_max_text"), "80");
    EXPECT_DOUBLE_EQ(header->findByPath("main_header_townname_gage/hp_gage")->scaleX(), 17.0 / 80);
    EXPECT_DOUBLE_EQ(header->getChildByName("main_header_gage_niwatori")->x(), 12.0625);
    header->subEnemyNum(100);
    EXPECT_EQ(text("boss_num_text"), "80") << "the progress stops at the town's size";

    struct Case {
        int loops;
        const char* shown;
        double scale;
    };
    for (const Case c : {Case{999, "999", 1}, Case{1000, "1000", 0.8}, Case{12345, "9999", 0.8}}) {
        pro().ed = 1;
        pro().edLoopCount = c.loops;
        auto fresh = std::make_shared<HeaderTownNameMC>();
        fresh->setContext(h.main().context);
        fresh->setHp(2, 17, 1);
        EXPECT_EQ(fresh->getChild<rt::TextField>("boss_num_text")->text(), c.shown);
        EXPECT_EQ(fresh->getChild<rt::TextField>("boss_num_max_text")->text(), "∞");
        EXPECT_DOUBLE_EQ(fresh->getChildByName("boss_num_text")->scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(fresh->findByPath("main_header_townname_gage/hp_gage")->scaleX(), 1.0 / 80);
    }
}

TEST_F(PlayTest, TheSummonGaugeShrinksWithBadgeThreeAndTapsFillIt) {
    auto s = watchedScene();
    struct Case {
        int level, size;
    };
    for (const Case c : {Case{0, 24}, Case{5, 18}, Case{10, 12}, Case{13, 9}, Case{14, 8}, Case{20, 8}}) {
        pro().getBadgeLevels[Pro::BADGE_NIWATORI_SPAWN_NO] = c.level;
        s->slowAtackCnt = 0;
        s->play_loop();
        EXPECT_EQ(s->slow_attack_cnt_max, c.size) << "level " << c.level;
    }
    pro().getBadgeLevels[Pro::BADGE_NIWATORI_SPAWN_NO] = 0;
    s->play_loop();
    s->slowAtackCnt = 0;
    s->buttonFlg = MainScene::BUTTON_FLG_SUMMON;
    s->play_loop();
    EXPECT_EQ(s->slowAtackCnt, 8 + 1) << "a tap adds 8, the frame 1 more";
}

TEST_F(PlayTest, AFeverTapFillsTheGaugeAndAChickenFollowsTheNextFrame) {
    auto s = watchedScene();
    pro().kanemochiFlg = true;
    pro().kanemochiStartFlg = true;
    s->slowAtackCnt = 0;
    s->buttonFlg = MainScene::BUTTON_FLG_SUMMON;
    s->play_loop();
    EXPECT_EQ(s->slowAtackCnt, 24) << "24 + 4 cut to the size";
    EXPECT_EQ(std::count(trace->begin(), trace->end(), "field.niwatoriCreate"), 0);
    s->play_loop();
    EXPECT_EQ(std::count(trace->begin(), trace->end(), "field.niwatoriCreate"), 1);
    EXPECT_EQ(s->slowAtackCnt, 0);
}

TEST_F(PlayTest, RefusedSummonTapsStayPendingAndACaptureClearsThem) {
    auto s = watchedScene();
    pro().fieldScrollFlg = true;
    s->buttonFlg = MainScene::BUTTON_FLG_SUMMON;
    s->slowAtackCnt = 0;
    s->play_loop();
    EXPECT_TRUE(pro().fieldScrollForcedFlg) << "the camera comes back first";
    EXPECT_EQ(s->buttonFlg, MainScene::BUTTON_FLG_SUMMON);
    s->play_loop();
    EXPECT_EQ(s->buttonFlg, 0);
    EXPECT_GE(s->slowAtackCnt, 8);

    pro().cageOpenFlg = true;
    s->slowAtackCnt = 0;
    s->buttonFlg = MainScene::BUTTON_FLG_SUMMON;
    s->play_loop();
    EXPECT_EQ(s->buttonFlg, 0);
    EXPECT_LE(s->slowAtackCnt, 1);
}

TEST_F(PlayTest, TheHeaderGainFadesInHoldsAndFadesOut) {
    auto s = watchedScene();
    pro().money = 1234.5;
    pro().addHeaderMoney = 100;
    pro().addHeaderMoneyCount = 0;
    std::vector<double> alpha;
    for (int frame = 1; frame <= 40; ++frame) {
        s->play_loop();
        alpha.push_back(s->addMoneyDispText->alpha());
        EXPECT_EQ(pro().addHeaderMoney > 0, frame <= 38) << frame;
    }
    EXPECT_NEAR(alpha[0], 1 / 9.6, 1e-9);
    EXPECT_DOUBLE_EQ(alpha[18], 1) << "frame 19";
    EXPECT_NEAR(alpha[19], 1 - 1 / 9.6, 1e-9) << "falling from frame 20";
    EXPECT_DOUBLE_EQ(alpha[38], alpha[39]) << "left alone once cleared";
    EXPECT_NE(s->addMoneyDispText->text().find("+100.00"), std::string::npos);
    const std::string money = s->moneyDispText->htmlText();
    EXPECT_NE(s->addMoneyDispText->htmlText().find("#DD553E"), std::string::npos);
    // "1.23" in the text's colour, then the unit in the money colour.
    const auto number = money.find(">1.23<"), colour = money.find("COLOR=\"#DD553E\""), unit = money.rfind(">B<");
    EXPECT_NE(number, std::string::npos) << money;
    EXPECT_TRUE(number < colour && colour < unit && unit != std::string::npos) << money;
}

// The once-a-second tick brings the chests and the rich man the first time their place is reached.
TEST_F(PlayTest, TheTickBringsTheChestsAndTheRichManAtTheirFirstPlaces) {
    struct Case {
        int town, area, gachaTuto;
        bool takara, subTakara, kanemochi;
    };
    for (const Case c : {Case{1, 19, 2, false, false, false}, Case{1, 20, 2, true, false, false},
                         Case{2, 10, 3, false, true, true}, Case{1, 10, 3, false, false, true}}) {
        auto s = watchedScene();
        Pro& p = pro();
        p.selectFieldKey = c.town;
        p.selectAreaKey = c.area;
        p.gachaTutoStat = c.gachaTuto;
        p.takaraFirstFlg = p.subTakaraFirstFlg = 0;
        p.takaraInterval = p.subTakaraInterval = p.kanemochiInterval = 0;
        for (int i = 0; i < 24; ++i) s->play_loop();
        // What follows reads the pickups it expects: a missing one ends the case here.
        ASSERT_EQ(s->takara != nullptr, c.takara) << c.town << "-" << c.area;
        ASSERT_EQ(s->subTakara != nullptr, c.subTakara) << c.town << "-" << c.area;
        ASSERT_EQ(s->kanemochi != nullptr, c.kanemochi) << c.town << "-" << c.area;
        if (c.takara) {
            EXPECT_DOUBLE_EQ(s->takara->x(), 640);
            EXPECT_LT(s->takara->currentFrame(), TakaraMC::PLACED_AGAIN_FRAME) << "its entry plays";
            EXPECT_EQ(p.takaraFirstFlg, 1);
            // The next scene shows it in place from its first second.
            auto next = watchedScene();
            for (int i = 0; i < 24; ++i) next->play_loop();
            ASSERT_TRUE(next->takara);
            EXPECT_GE(next->takara->currentFrame(), TakaraMC::PLACED_AGAIN_FRAME);
        }
        s->_remove();
        s->_delete();
    }
}

TEST_F(PlayTest, ABossAreaPlaysItsBannerOnceAndANewsBannerEndsInTheReport) {
    auto s = watchedScene();
    auto banner = std::dynamic_pointer_cast<CutinMC>(s->cutin);
    ASSERT_TRUE(banner);
    pro().selectAreaKey = 10;
    pro().fieldScrollFlg = true;
    h.step();
    EXPECT_EQ(banner->stat, 1);
    EXPECT_TRUE(pro().bossShutugenFlg);
    EXPECT_TRUE(pro().fieldScrollForcedFlg) << "a dragged camera comes back";
    h.step(80);
    EXPECT_EQ(banner->stat, 0) << "once per boss area";
    EXPECT_FALSE(banner->visible());

    pro().selectAreaKey = 27;
    for (int i = 0; i < 80 && !s->isOpen(PopField::newsPop); ++i) h.step();
    EXPECT_TRUE(s->isOpen(PopField::newsPop));
    EXPECT_EQ(pro().newsNo, 27);
}

// The boss line names the building of the area reached, not the last boss building the field set up.
TEST_F(PlayTest, TheBossNewsNamesTheBuildingOfTheAreaReached) {
    const std::pair<int, std::string> cases[] = {{10, "やきとり屋"}, {20, "からあげ屋"}, {40, "フライドチキン屋"}};
    for (const auto& [area, building] : cases) {
        SCOPED_TRACE(area);
        auto s = enter([area = area](Pro& p) {
            pastTutorial(p);
            p.selectFieldKey = 1;
            p.selectAreaKey = area;
        });
        h.step(2);
        s->startBossNews();
        ASSERT_TRUE(s->news_text);
        const std::string line = s->news_text->text();
        EXPECT_NE(line.find(std::to_string(area) + "番地の" + building + "に到着"), std::string::npos) << line;
        h.restart();
    }
}

// The diamonds of a beaten boss fly in from the building: its screen x + 320, which is 320 for a
// building in the middle of the path.
TEST_F(PlayTest, TheDiamondFlyInStartsAtTheBuilding) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectAreaKey = 10;
    });
    auto f = s->battleField();
    ASSERT_TRUE(f);
    pro().daiyaAnimeFlg = true;
    h.step();
    ASSERT_TRUE(s->daiyaMC);
    EXPECT_DOUBLE_EQ(s->daiyaMC->x(), f->buildingX(10) + 320);
    EXPECT_DOUBLE_EQ(s->daiyaMC->x(), 320);
}

}  // namespace
}  // namespace mofu::test
