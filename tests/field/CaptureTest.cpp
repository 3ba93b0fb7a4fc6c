/*
 * Drives the field through the moments around a capture: the camera's way to the current building,
 * the breaking of ordinary, caged and boss buildings, and the change of area that follows. Most
 * tests build a field at a town and area, set flags in the shared game state, step the camera, one
 * building or the whole field by hand, and then read that state and the requests recorded by the
 * fake scene. Frame counts are part of what is checked, so an extra step before a measurement
 * changes the result.
 */
#include <vector>
#include <gtest/gtest.h>

#include <algorithm>

#include "FieldFixture.h"
#include "field/BuildMC.h"
#include "field/BuildMapMC.h"
#include "field/HpGageEnemyMC.h"
#include "field/MapBase.h"
#include "runtime/TextField.h"

namespace mofu::test {
namespace {

// Compares whole entries, so "setMIN_Y 4" is not found in "setMIN_Y 40".
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The camera's distance from its aim at the current building: d = y - (350 - aim).
double distance(const FieldMC& f, double offset) {
    // The building is looked up by the current area, so it must still stand: once a capture
    // advances the area, this measures to the next one.
    const auto& b = f.buildVec[static_cast<size_t>(f.context().pro()->selectAreaKey)];
    return f.y() - (350 - (b->y() + offset));
}

TEST_F(FieldFixture, FromTheTitleTheCameraJumpsThenTakesOneFullAndOneShortStepToTheBand) {
    pro->setTitleSceneToMainScene(1);
    auto f = field(1, 4);
    ASSERT_TRUE(f->sceneFirstFlg);
    f->moveField(Pro::FIELD_MAX_SCROLL_SPEED, false, false, false);
    // The jump leaves d = -350; the same step moves 300 px.
    EXPECT_DOUBLE_EQ(distance(*f, 300), -350 + 300);
    // From d = -50 a full 300 px would overshoot to 250, past the band; the step is shortened to
    // 100 and ends at 50, inside it.
    f->moveField(Pro::FIELD_MAX_SCROLL_SPEED, false, false, false);
    EXPECT_DOUBLE_EQ(distance(*f, 300), 50);
    EXPECT_TRUE(pro->fieldScrollForcedFlg);
    f->moveField(Pro::FIELD_MAX_SCROLL_SPEED, false, false, false);
    EXPECT_EQ(pro->fieldSpeed, 5) << "arrived: follow mode";
    EXPECT_FALSE(pro->fieldScrollForcedFlg);
    EXPECT_TRUE(has(host->calls, "setMIN_Y 4"));
    EXPECT_FALSE(f->maps[2]) << "tiles two behind are released";
    EXPECT_TRUE(f->maps[3]);
}

TEST_F(FieldFixture, TheArrivalBandIsZeroToOneHundred) {
    struct Case {
        double d;
        bool arrives;
    };
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{100, true}, Case{101, false}}) {
        auto f = field(1, 4);
        // A newly built field starts in forced scrolling at 300, so follow mode is set by hand
        // before the step.
        pro->fieldSpeed = 5;
        pro->fieldScrollForcedFlg = false;
        host->calls.clear();
        const double aim = f->buildVec[4]->y() + 300;
        // This is distance() solved for y, so the field starts exactly c.d from its aim.
        f->setY(350 - aim + c.d);
        f->moveField(5, false, false, false);
        EXPECT_EQ(has(host->calls, "setMIN_Y 4"), c.arrives) << "d = " << c.d;
        // Follow mode: 4 px back when ahead (3 just past the band), the chicken's pace when behind.
        if (c.d == 101) {
            EXPECT_DOUBLE_EQ(distance(*f, 300), 98);
        }
        if (c.d == -1) {
            EXPECT_DOUBLE_EQ(distance(*f, 300), -1 + pro->getNiwatoriSpeed(1));
        }
    }
}

TEST_F(FieldFixture, AnOpenPanelMovesTheAimTowardHomeAndACageIsAimedCloser) {
    auto f = field(1, 5);
    host->panelOpen = true;
    const double b = f->buildVec[5]->y();
    // Against the ordinary aim of b + 300 this position is d = -150, far outside the band, so an
    // arrival here proves the panel's extra 150 px, and the first-wave call below must not arrive.
    f->setY(350 - (b + 450));
    f->moveField(5, false, false, false);
    EXPECT_TRUE(has(host->calls, "setMIN_Y 5")) << "aim b + 450 with the panel open";
    host->calls.clear();
    f->setY(350 - (b + 450));
    f->moveField(5, true, false, false);
    EXPECT_FALSE(has(host->calls, "setMIN_Y 5")) << "a first wave ignores the panel";

    auto g = field(1, 2);  // the tutorial cage
    ASSERT_TRUE(g->buildVec[2]->cageFlg);
    host->panelOpen = false;
    host->calls.clear();
    g->setY(350 - (g->buildVec[2]->y() + 200));
    g->moveField(5, false, false, false);
    EXPECT_TRUE(has(host->calls, "setMIN_Y 2"));
}

// An egg cage of a later town stops the camera 200 px below it, with the same 0 to 100 band as any stop,
// where an ordinary building would want 300.
TEST_F(FieldFixture, TheCameraStopsTwoHundredBelowAnEggCage) {
    int area = 0;
    {
        // Scanning the built town keeps a fixed area number out of the test. Areas 1 and 2 are
        // skipped, and the search ends at the first cage found.
        auto scan = field(3, 1);
        for (int a = 1; a < static_cast<int>(scan->buildVec.size()) && !area; ++a)
            if (scan->buildVec[static_cast<size_t>(a)] && scan->buildVec[static_cast<size_t>(a)]->cageFlg && a > 2) area = a;
    }
    ASSERT_GT(area, 0) << "town 3 has an egg cage";
    const std::string stop = "setMIN_Y " + std::to_string(area);
    // Against an aim of 300 the same positions would read 99, 100, 200 and 201, so the case at -1
    // fails if the cage is given the ordinary aim.
    for (const auto& [d, arrives] : std::vector<std::pair<double, bool>>{{-1, false}, {0, true}, {100, true}, {101, false}}) {
        SCOPED_TRACE(d);
        auto f = field(3, area);
        ASSERT_TRUE(f->buildVec[static_cast<size_t>(area)]->cageFlg);
        pro->fieldSpeed = 5;
        pro->fieldScrollForcedFlg = false;
        host->panelOpen = false;
        host->calls.clear();
        f->setY(350 - (f->buildVec[static_cast<size_t>(area)]->y() + 200) + d);
        f->moveField(5, false, false, false);
        EXPECT_EQ(has(host->calls, stop), arrives);
    }
}

TEST_F(FieldFixture, ArrivingForTheLastBossOpensItsStoryOncePerTownAndLiftsTheStops) {
    auto f = field(2, 80);
    pro->bossKaiwaFlg = true;
    // All three stops are raised beforehand, so the check below shows that the arrival itself
    // clears them.
    pro->cageOpenFlg = pro->tutoStopFlg = pro->tutoStopKyoukaFlg = true;
    const double aim = f->buildVec[80]->y() + 300;
    f->setY(350 - aim + 50);
    f->moveField(5, false, true, false);
    EXPECT_TRUE(has(host->calls, "kaiwa " + std::to_string(Pro::STORY_KEY_STAGE2_BOSS_OP)));
    EXPECT_TRUE(pro->bossKaiwaFirstFlg);
    EXPECT_FALSE(pro->bossKaiwaFlg || pro->cageOpenFlg || pro->tutoStopFlg || pro->tutoStopKyoukaFlg);
    host->calls.clear();
    f->moveField(5, false, true, false);
    EXPECT_FALSE(has(host->calls, "kaiwa " + std::to_string(Pro::STORY_KEY_STAGE2_BOSS_OP)));
}

TEST_F(FieldFixture, TheNextTownViewEndsAtTheLastBuildingAndTheFadeRunsItsFourStages) {
    auto f = field(2, 1);
    pro->nextAreaViewFlg = true;
    int frames = 0;
    // The frame limit turns a scroll that never ends into a failure and not a hang. At 24 frames a
    // second the expected 4 s are about 96 frames, under the 120 allowed below.
    while (pro->nextAreaViewFlg && frames < 400) {
        f->play_loop();
        ++frames;
    }
    EXPECT_LT(frames, 120) << "the forced scroll reaches the last building in about 4 s";
    EXPECT_TRUE(pro->fadeFlg);
    EXPECT_TRUE(has(host->calls, "setMIN_Y 1"));
    // One second waiting, one to black, one in black, one back.
    int black = 0;
    double peak = 0;
    // The frame count runs on from the first loop, so 600 limits the view and the fade together.
    while (pro->fadeFlg && frames < 600) {
        f->play_loop();
        ++frames;
        black += host->fadeVisible && host->fadeAlpha >= 1;
        peak = std::max(peak, host->fadeAlpha);
    }
    EXPECT_FALSE(pro->fadeFlg);
    EXPECT_DOUBLE_EQ(peak, 1);
    EXPECT_GE(black, 24);
    EXPECT_FALSE(host->fadeVisible);
    EXPECT_TRUE(pro->areaCloseAnimeFlg);
    EXPECT_FALSE(pro->tutoStopFlg || pro->tutoStopKyoukaFlg);
}

TEST_F(FieldFixture, ACapturedBuildingAdvancesTheAreaGreensItsTileAndCountsTheArea) {
    auto f = field(1, 3);
    const int before = pro->mokuhyouMapClearCount;
    // Setting the flag directly skips the breaking animation, and the next field step treats the
    // building as finished.
    f->buildVec[3]->loseDeleteFlg = true;
    f->play_loop();
    EXPECT_EQ(pro->selectAreaKey, 4);
    EXPECT_FALSE(f->buildVec[3]);
    EXPECT_FALSE(f->kanbanVec[3]);
    EXPECT_EQ(f->selectMapIndex, 3);
    EXPECT_TRUE(has(host->calls, "subEnemyNum 1"));
    EXPECT_EQ(pro->mokuhyouMapClearCount, before + 1) << "map_clear counts every area taken";
    ASSERT_TRUE(f->mapGreenMC2) << "odd area: the second greening clip";
    // An index one lower means drawn directly under the tile, so the tile still covers the clip.
    EXPECT_EQ(f->getChildIndex(f->mapGreenMC2) + 1, f->getChildIndex(f->maps[3])) << "just beneath its tile";
    for (int i = 0; i < 40 && f->mapGreenMC2; ++i) {
        f->play_loop();
        runtime.step();
    }
    EXPECT_FALSE(f->mapGreenMC2);
    EXPECT_TRUE(f->maps[4]->mapRoadOn->visible());
}

TEST_F(FieldFixture, AStoryBossCaptureOpensTheBossWinPopupAndAnEndlessOneDoesNot) {
    for (const int ed : {0, 1}) {
        pro->ed = ed;
        host->calls.clear();
        auto f = field(1, 10);
        ASSERT_TRUE(f->buildVec[10]->bossFlg);
        // Read before the capture, because the step clears the building from its slot.
        const int key = f->buildVec[10]->gazouNo;
        const int loops = pro->edLoopCount;
        f->buildVec[10]->loseDeleteFlg = true;
        f->play_loop();
        EXPECT_EQ(has(host->calls, "bossWin " + std::to_string(key) + " " + std::to_string(key)), ed == 0);
        EXPECT_EQ(has(host->calls, "closeNews"), ed == 0);
        // ed is 0 or 1 here, so the loop count must stay as it was in the story and rise by one in
        // the endless game.
        EXPECT_EQ(pro->edLoopCount, loops + ed);
    }
}

TEST_F(FieldFixture, TheLastBuildingHandsTheTownChangeToTheScene) {
    auto f = field(1, 40);
    pro->bossKaiwaFirstFlg = true;
    f->buildVec[40]->loseDeleteFlg = true;
    f->play_loop();
    EXPECT_TRUE(pro->nextAreaFlg);
    EXPECT_FALSE(pro->bossKaiwaFirstFlg);
    EXPECT_TRUE(f->lastBossFlg);
    // Area 41 lies past the town's 40; the field leaves the counter there, and the tile index
    // stays on the captured area.
    EXPECT_EQ(pro->selectAreaKey, 41);
    EXPECT_EQ(f->selectMapIndex, 40);
    EXPECT_FALSE(f->mapGreenMC || f->mapGreenMC2);
}

TEST_F(FieldFixture, AnEggCageWinsItsEggRaisesThePopupFlagOn85AndGoesOn89) {
    own(1);
    auto f = field(1, 2);
    auto cage = f->buildVec[2];
    // From BREAK on, the cage is stepped alone, so the numbers below count its own steps: the area
    // moves on at step 1, the popup flag rises at 85 and the building is done at 89.
    cage->buildStatus = BuildMC::BREAK;
    int eggStep = 0, goneStep = 0;
    for (int step = 1; step <= 100 && !goneStep; ++step) {
        cage->play_loop();
        if (step == 1) {
            EXPECT_EQ(pro->selectAreaKey, 3) << "addEgg advanced the area";
            EXPECT_TRUE(pro->cageOpenFlg && pro->cageStopFlg && pro->daiyaAnimeFlg);
            ASSERT_TRUE(cage->cageAnimation);
            EXPECT_TRUE(std::dynamic_pointer_cast<BuildMapCageTutoMC>(cage->cageAnimation)) << "area 2: the tutorial clip";
        }
        if (pro->eggGetFlg && !eggStep) eggStep = step;
        if (cage->loseDeleteFlg) goneStep = step;
    }
    EXPECT_EQ(eggStep, 85);
    EXPECT_EQ(goneStep, 89);
    // 1 marks a kind whose egg is won but not hatched; 2 would be a hatched one.
    EXPECT_EQ(pro->getNiwatoriStats[static_cast<size_t>(cage->wonEggNo)], 1);
}

TEST_F(FieldFixture, ACageWithNoEggLeftEndsItsHoldWithoutAPopup) {
    auto f = field(1, 2);
    // Every kind is marked hatched, which leaves the cage no egg to give: wonEggNo stays 0.
    for (int k = 1; k < static_cast<int>(pro->getNiwatoriStats.size()); ++k) own(k);
    auto cage = f->buildVec[2];
    cage->buildStatus = BuildMC::BREAK;
    for (int step = 1; step <= 89; ++step) cage->play_loop();
    EXPECT_EQ(cage->wonEggNo, 0);
    EXPECT_FALSE(pro->eggGetFlg);
    EXPECT_FALSE(pro->cageOpenFlg || pro->cageStopFlg);
}

TEST_F(FieldFixture, OrdinaryCapturesEndOnStep25AndLongOnesOn49) {
    for (const bool longCapture : {false, true}) {
        auto f = field(1, 3);
        // This flag, already up when the capture starts, selects the long form: 49 steps where the
        // ordinary one takes 25.
        pro->cageOpenFlg = longCapture;
        auto b = f->buildVec[3];
        b->buildStatus = BuildMC::BREAK;
        int end = 0;
        for (int step = 1; step <= 60 && !end; ++step) {
            b->play_loop();
            if (b->loseDeleteFlg) end = step;
        }
        EXPECT_EQ(end, longCapture ? 49 : 25);
        ASSERT_TRUE(b->occupationAnimation);
        EXPECT_TRUE(pro->daiyaAnimeFlg);
        pro->daiyaAnimeFlg = false;
    }
}

// A building without a cage removed its egg overlays when it was set up: its capture looks for none of them.
TEST_F(FieldFixture, ACaptureHidesTheOverlaysItHasAndLooksForNoRemovedOne) {
    auto plain = field(1, 3)->buildVec[3];
    auto cage = field(1, 2)->buildVec[2];
    ASSERT_TRUE(plain && cage);
    ASSERT_FALSE(plain->cageFlg);
    ASSERT_TRUE(cage->cageFlg);
    for (const auto& b : {plain, cage}) {
        b->buildStatus = BuildMC::BREAK;
        for (int step = 1; step <= 30; ++step) b->play_loop();
    }
    // The library keeps a list of parts that were looked up and not found; an entry here names a
    // lookup the capture should not make.
    for (const auto& miss : runtime.library().missingParts()) ADD_FAILURE() << "looked for " << miss;
    EXPECT_FALSE(plain->getChildByName("tamago_mc_bitmap"));
    auto egg = cage->getChildByName("tamago_mc_bitmap_tuto");
    ASSERT_TRUE(egg);
    EXPECT_FALSE(egg->visible());
}

TEST_F(FieldFixture, TheIdleChickPaysOnceASecondWithItsAmountInTheMoneyColour) {
    auto f = field(1, 3);
    auto b = f->buildVec[3];
    b->houchiFlg = true;
    const double money = pro->money;
    for (int i = 0; i < 24; ++i) b->play_loop();
    EXPECT_GT(pro->money, money);
    EXPECT_DOUBLE_EQ(pro->addHeaderMoney, pro->money - money);
    auto text = std::dynamic_pointer_cast<rt::TextField>(b->findByPath("houchi_hiyoko/houchi_coin/houchi_coin_text"));
    ASSERT_TRUE(text);
    EXPECT_NE(text->htmlText().find("×"), std::string::npos);
    // The unit stands in its own run, in the money colour.
    EXPECT_NE(text->htmlText().find("COLOR=\"#DD553E\" LETTERSPACING=\"0\" KERNING=\"0\">A</FONT>"), std::string::npos)
        << text->htmlText();
}

TEST_F(FieldFixture, AnEnemyGaugeNeverDrawsLessThanATenth) {
    pro->selectFieldKey = 1;
    pro->selectAreaKey = 3;
    const double full = pro->getEnemyStatus(1, 3);
    // 5 % of full HP would draw the bar at 0.05, so the floor of 0.1 applies.
    pro->selectEnemyHP = full * 0.05;
    auto gauge = std::make_shared<HpGageEnemyMC>(context());
    gauge->setHp(1, 3, 0, 0);
    EXPECT_DOUBLE_EQ(gauge->getChildByName("hpBar")->scaleX(), 0.1);
    // The damage is twenty times what is left: the HP stops at 0 and does not go negative, while
    // the bar keeps its tenth.
    gauge->addDamage(full);
    EXPECT_DOUBLE_EQ(gauge->checkHp(), 0);
    EXPECT_DOUBLE_EQ(gauge->getChildByName("hpBar")->scaleX(), 0.1);
}

}  // namespace
}  // namespace mofu::test
