/*
 * Exercises the picture book, the review prompt, the LINE popup and the settings menu, then opens
 * many more screens in batches to see that they find their parts. Popups are opened through the
 * scene, and the tests then call their handlers, write to buttonFlg or send real taps and pointer
 * moves; flags and taps take effect at a later harness step. Closing is spread over steps too: a
 * popup first gives up its open state and only then leaves the scene. ZukanTest and MenuTest keep
 * hold of the popup under test, while the restart test goes from the scene through the title and
 * back.
 */
#include "scene/SceneFixture.h"

#include <gmock/gmock.h>

#include <functional>

#include "Pop/navigation/MenuPop.h"
#include "Pop/navigation/SharePop.h"
#include "Pop/upgrade/BadgePops.h"
#include "Pop/upgrade/KyoukaBadgePop.h"
#include "runtime/SymbolLibrary.h"
#include "Pop/navigation/ReviewPop.h"
#include "Pop/navigation/ZukanParts.h"
#include "Pop/navigation/ZukanPop.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"
#include "shell/SoundMaster.h"

namespace mofu::test {
namespace {

// Looks through the whole sound record, so a caller interested in one action clears the record
// first.
bool played(GameHarness& h, const std::string& name) {
    const auto names = h.sound().playedNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ---------------------------------------------------------------------------------------------------
// Picture book

struct ZukanTest : SceneTest {
    std::shared_ptr<MainScene> s;
    // Empty until open() has run, so call that before the helpers below. The shared pointer also
    // keeps the popup readable after the scene has dropped it.
    std::shared_ptr<ZukanPop> book;

    void open(const std::function<void(Pro&)>& prepare = nullptr) {
        s = watchedScene();
        // The state is prepared before the book opens, so that its count and silhouettes come from
        // the prepared values.
        if (prepare) prepare(pro());
        s->navigation().openZukanPop();
        book = s->popupAs<ZukanPop>(PopField::zukanPop);
        ASSERT_TRUE(book);
    }
    std::string count() { return std::dynamic_pointer_cast<rt::TextField>(book->findByPath("complete_text"))->text(); }
    bool shown(const char* path) { return book->findByPath(path)->visible(); }
    // Adds up the numbers of the framed cells, so 0 means that no cell is framed. The sums 1 and 2
    // used by the tests can each come from one frame only, on cell 1 or cell 2.
    int framed() {
        int n = 0;
        for (int i = 1; i <= ZukanPop::CELLS; ++i) n += book->element(i)->zukan_frame->visible() ? i : 0;
        return n;
    }
};

TEST_F(ZukanTest, ANewGameShowsOneOfFortyTwoOnPageOneOfFive) {
    open();
    EXPECT_EQ(count(), "1/42種類");
    EXPECT_DOUBLE_EQ(book->x(), 320);
    EXPECT_DOUBLE_EQ(book->y(), 560);
    EXPECT_DOUBLE_EQ(book->pages()->x(), -52) << "seven dots hidden";
    // Frame 2 is the dot of the current page. Five pages use dots 1 to 5, so dot 6 is hidden and
    // reports 0.
    EXPECT_EQ(book->pages()->dotFrame(1), 2);
    EXPECT_EQ(book->pages()->dotFrame(6), 0);
    EXPECT_FALSE(shown("hidari"));
    EXPECT_TRUE(shown("migi"));
    EXPECT_FALSE(book->element(1)->shadowed());
    EXPECT_EQ(framed(), 1) << "chicken 1 selected";
    for (int i = 2; i <= ZukanPop::CELLS; ++i) EXPECT_TRUE(book->element(i)->shadowed()) << "cell " << i;

    for (int p = 2; p <= 5; ++p) book->onMigiBtn();
    EXPECT_EQ(book->pageNo, 5);
    // Ten cells make a page, so page 5 starts at 4 * 10 + 1 = 41. With 42 chickens two cells are
    // filled and the other eight must be hidden.
    EXPECT_EQ(book->element(1)->elementNo, 41);
    EXPECT_EQ(book->element(2)->elementNo, 42);
    EXPECT_TRUE(book->element(2)->visible());
    for (int i = 3; i <= ZukanPop::CELLS; ++i) EXPECT_FALSE(book->element(i)->visible()) << "cell " << i;
    EXPECT_FALSE(shown("migi"));
    EXPECT_TRUE(shown("hidari"));
    // The right arrow is hidden by now, but calling its handler goes past that, so the handler
    // itself has to keep the page within range.
    book->onMigiBtn();
    EXPECT_EQ(book->pageNo, 5) << "the page stays within the book";
}

TEST_F(ZukanTest, AnUnhatchedEggIsASilhouetteAndTheSelectionFollowsThePages) {
    open([](Pro& p) {
        p.getNiwatoriStats[11] = 1;  // egg won, not hatched
        p.getNiwatoriStats[12] = 2;
    });
    // Chicken 1, which a new game already has, and the hatched chicken 12 make two; the unhatched
    // egg of chicken 11 is not counted.
    EXPECT_EQ(count(), "2/42種類");
    book->onMigiBtn();
    EXPECT_TRUE(book->element(1)->shadowed()) << "chicken 11";
    EXPECT_FALSE(book->element(1)->mouseEnabled());
    // Cell 2 of page 2 holds chicken 10 + 2 = 12.
    ASSERT_TRUE(h.tap("MainScene/ZukanPop/zukan_element_container/element2/tap_button"));
    h.step();
    EXPECT_EQ(book->selectElementNo, 12);
    EXPECT_EQ(framed(), 2);
    auto name = std::dynamic_pointer_cast<rt::TextField>(
        book->findByPath("zukan_book_mofu/zukan_book_detail_mofu/niwatori_name_text"));
    EXPECT_EQ(name->text(), pro().dataTables->getNiwatoriDataName(12));
    // The selection is kept as a chicken number and not as a cell. On page 1 no cell is framed,
    // yet selectElementNo stays at 12.
    book->onHidariBtn();
    EXPECT_EQ(framed(), 0) << "page 1 does not hold chicken 12";
    EXPECT_EQ(book->selectElementNo, 12);
    // Sharing uses the selected chicken even while another page is shown, so the line must be the
    // one for 12.
    book->buttonFlg = ZukanPop::BTN_FLG_SHARE_NIWATORI;
    h.step();
    auto share = s->popupAs<SharePop>(PopField::sharePop);
    ASSERT_TRUE(share);
    EXPECT_EQ(share->shareMode, SharePop::SHARE_TAG_ZUKAN_NIWATORI);
    EXPECT_EQ(share->shareString, SharePop::occasionLine(*h.main().context, SharePop::SHARE_TAG_ZUKAN_NIWATORI, 12));
}

TEST_F(ZukanTest, TheWalkChangesPoseEveryEighthFrameAndTheBookClosesAtOnce) {
    open();
    std::vector<int> poses;
    // Calls the book's own loop so that one pass is exactly one frame. The list starts at 0, so
    // poses[7] is the pose after frame 8.
    for (int f = 1; f <= 16; ++f) {
        book->play_loop();
        poses.push_back(book->animeKomaNo);
    }
    EXPECT_EQ(poses[6], 1);
    EXPECT_EQ(poses[7], 2) << "8th frame";
    EXPECT_EQ(poses[15], 1) << "16th frame";
    EXPECT_FALSE(s->checkGameSinkou());
    book->buttonFlg = BasePop::BTN_FLG_CLOSE;
    h.sound().clearRecord();
    // Closing takes two steps: this one plays the sound and sets stat to 0, and the next removes
    // the book from the scene.
    h.step();
    EXPECT_EQ(book->stat, 0);
    EXPECT_TRUE(played(h, "SE_button_ng"));
    h.step();
    EXPECT_FALSE(s->isOpen(PopField::zukanPop));
}

TEST_F(ZukanTest, TheHumanBookBehindItsTabClampsAttackFrames) {
    // Values from the table are held to the range 1 to 20: -3 and 0 become 1, 99 becomes 20, and
    // the bounds themselves pass unchanged.
    for (const auto& [table, shown] : std::vector<std::pair<int, int>>{{-3, 1}, {0, 1}, {1, 1}, {7, 7}, {20, 20}, {99, 20}})
        EXPECT_EQ(ZukanPop::attackFrames(table), shown) << table;
    open();
    EXPECT_FALSE(shown("zukan_book_human"));
    book->onHumanBtn();
    EXPECT_EQ(count(), "0/114種類");
    // At ten a page, 114 entries need 12 pages, so no dot is hidden. The chicken book hides seven
    // of the twelve and its row stands 91 px further right, at -52, which is 13 px for each hidden
    // dot.
    EXPECT_DOUBLE_EQ(book->pages()->x(), -143);
    EXPECT_TRUE(book->element(1)->shadowed());
    // Nothing stops the attack from outside: it has to clear attackFlg by itself within the 30
    // frames that follow.
    book->onAttackNingenBtn();
    for (int f = 0; f < 30; ++f) book->play_loop();
    EXPECT_FALSE(book->attackFlg) << "the attack ends at its last frame";
}

// ---------------------------------------------------------------------------------------------------
// Review prompt and LINE popup

TEST_F(SceneTest, TheReviewPromptWaitsForTheUpgradePanelAndComesOnce) {
    auto s = watchedScene();
    s->upgrade().openKyoukaNiwatoriPop();
    pro().reviewFlg = 1;
    // Thirty steps give the prompt ample chance to appear. The flag still at 1 shows that the
    // request is kept for later and not lost.
    h.step(30);
    EXPECT_FALSE(s->isOpen(PopField::reviewPop));
    EXPECT_EQ(pro().reviewFlg, 1);
    s->closeKyoukaNiwatoriPop();
    h.step();
    auto review = s->popupAs<ReviewPop>(PopField::reviewPop);
    ASSERT_TRUE(review);
    EXPECT_EQ(pro().reviewFlg, 2);
    EXPECT_EQ(review->shownPage(), 1);
    EXPECT_FALSE(s->checkGameSinkou());

    // The answers and the pages they lead to; 0 for a closed prompt.
    const std::vector<std::pair<int, int>> answers = {
        {ReviewPop::BTN_FLG_MAA, 3}, {ReviewPop::BTN_FLG_TUMA, 3}, {ReviewPop::BTN_FLG_OMO, 2}, {ReviewPop::BTN_FLG_YAMETOKU, 3}};
    for (const auto& [flag, page] : answers) {
        // Each answer is given from page 1, so its result does not depend on the answer before it.
        review->changePage(1);
        review->buttonFlg = flag;
        h.step();
        EXPECT_EQ(review->shownPage(), page) << "answer " << flag;
    }
    EXPECT_TRUE(h.browser().opened().empty()) << "no review page for these answers";
    review->buttonFlg = BasePop::BTN_FLG_CLOSE;
    h.step();
    EXPECT_EQ(review->stat, 0) << "opened on page 1, it goes at once";
    h.step();
    EXPECT_FALSE(s->isOpen(PopField::reviewPop));
    // The request was used up when reviewFlg became 2, so further frames with no panel in the way
    // must not open the prompt again.
    h.step(30);
    EXPECT_FALSE(s->isOpen(PopField::reviewPop)) << "never again";
}

TEST_F(SceneTest, ReviewNowClosesThePromptThenOpensTheReviewPage) {
    auto s = watchedScene();
    // Opens the prompt directly, without the reviewFlg request and its wait for other popups.
    s->navigation().openReviewPop(1);
    auto review = s->popupAs<ReviewPop>(PopField::reviewPop);
    review->changePage(2);
    review->buttonFlg = ReviewPop::BTN_FLG_IIYO;
    h.step();
    EXPECT_EQ(review->stat, 0);
    // Comparing the whole list also proves that the page was opened exactly once.
    EXPECT_EQ(h.browser().opened(),
              std::vector<std::string>{"https://" + h.main().domain + "/api_v1/review.php?app_id=252"});
}

TEST_F(SceneTest, TheLineButtonOpensTheFriendPageEachTimeAndTheMenuStaysBelow) {
    auto s = watchedScene();
    s->navigation().openMenuPop();
    h.step(8);
    s->popup(PopField::menuPop)->buttonFlg = MenuPop::BTN_FLG_LINE;
    h.step();
    auto line = s->popup(PopField::linePop);
    ASSERT_TRUE(line);
    // A higher child index lies in front, so the LINE popup covers the menu it was opened from.
    EXPECT_GT(s->getChildIndex(line), s->getChildIndex(s->popup(PopField::menuPop)));
    h.step(8);
    // Two presses must give two visits, and the popup must still be open afterwards, with stat at
    // 1.
    for (int i = 0; i < 2; ++i) {
        line->buttonFlg = LinePop::BTN_FLG_LINE;
        h.step();
    }
    const std::string page = "https://" + h.main().domain + "/bk-friend?252-banner";
    EXPECT_EQ(h.browser().opened(), (std::vector<std::string>{page, page}));
    EXPECT_EQ(line->stat, 1);
    line->buttonFlg = BasePop::BTN_FLG_CLOSE;
    h.step(10);
    EXPECT_FALSE(s->isOpen(PopField::linePop));
    EXPECT_TRUE(s->isOpen(PopField::menuPop));
}

// ---------------------------------------------------------------------------------------------------
// Settings menu

struct MenuTest : SceneTest {
    std::shared_ptr<MainScene> s;
    std::shared_ptr<MenuPop> menu;
    // Borrowed from main(), which owns the SoundMaster, so it must not be used once main() is
    // gone.
    SoundMaster* sound = nullptr;

    void SetUp() override {
        s = watchedScene();
        sound = h.main().soundMaster.get();
        s->navigation().openMenuPop();
        menu = s->popupAs<MenuPop>(PopField::menuPop);
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use menu
        // without checking it again.
        ASSERT_TRUE(menu);
        h.step(8);  // opened
    }
    // Stage x of a point `along` px along a bar.
    double barX(const char* bar, double along) {
        // Going through the bar's own coordinates spares the tests from knowing where the popup or
        // the bar stands on the stage.
        return menu->findByPath(std::string("_mc/") + bar)->localToGlobal(rt::Point{along, 0}).x;
    }
    rt::Point barPoint(const char* bar, double along) {
        return menu->findByPath(std::string("_mc/") + bar)->localToGlobal(rt::Point{along, 0});
    }
};

TEST_F(MenuTest, TheKnobTravelsZeroTo188AndSetsTheVolumeInHundredths) {
    // The volume is x / 188, held to 0 to 1 and cut down to hundredths, not rounded: 187 / 188 =
    // 0.9947 gives 0.99, and 1 / 188 = 0.0053 gives 0.
    for (const auto& [x, v] : std::vector<std::pair<double, double>>{{188, 1}, {187, 0.99}, {94, 0.5}, {1, 0}, {0, 0}, {-40, 0}, {400, 1}})
        EXPECT_DOUBLE_EQ(MenuPop::volumeAt(x), v) << x;

    auto& r = h.runtime();
    r.pointerMove(barPoint("BGMVolBar", 150));
    r.pointerDown(barPoint("BGMVolBar", 150));
    r.advance(1);
    h.step();
    EXPECT_EQ(menu->barTapFlg, MenuPop::BAR_BGM);
    // Dragging anywhere over the popup moves the held knob, stopped at both ends.
    const std::vector<std::pair<double, double>> drag = {{187, 0.99}, {600, 1}, {1, 0}, {-300, 0}};
    for (const auto& [along, volume] : drag) {
        rt::Point p = barPoint("BGMVolBar", along);
        // Moves the finger 200 px below the bar; the held knob has to follow its x position alone.
        p.y += 200;
        r.pointerMove(p);
        h.step(2);
        EXPECT_DOUBLE_EQ(sound->bgmVol(), volume) << along;
        // The knob itself is not brought to hundredths. At 187 it stands at 187, although a volume
        // of 0.99 would put it at 186.12.
        EXPECT_DOUBLE_EQ(menu->knobX(MenuPop::BAR_BGM), std::clamp(along, 0.0, 188.0)) << along;
    }
    r.pointerUp(barPoint("BGMVolBar", 0));
    r.advance(1);
    h.step();
    EXPECT_EQ(menu->barTapFlg, 0);
    // A bar still held would take 120 / 188 = 0.638, that is 0.63, from this move.
    r.pointerMove(barPoint("BGMVolBar", 120));
    h.step(2);
    EXPECT_DOUBLE_EQ(sound->bgmVol(), 0) << "let go";
    EXPECT_DOUBLE_EQ(sound->seVol(), 1) << "the other bar never moved";
}

TEST_F(MenuTest, APressAndReleaseInOneFrameEndsTheDragAtTheReleasePoint) {
    // These fields imitate a press and a release that both arrive before one step: buttonFlg names
    // the bar, buttonMoveFlg is left at the release, and onScrollBarX is a stage position. The
    // step must still apply that position, 94 / 188 = 0.5, and then let go.
    menu->buttonFlg = MenuPop::BTN_FLG_VOLBAR_SE;
    menu->buttonMoveFlg = MenuPop::BTN_FLG_UP;
    menu->onScrollBarX = barX("SEVolBar", 94);
    h.step();
    EXPECT_EQ(menu->barTapFlg, 0);
    EXPECT_DOUBLE_EQ(sound->seVol(), 0.5);
    menu->buttonMoveFlg = MenuPop::BTN_FLG_MOVE;
    // If the bar were still held, this position would set the volume to 0.05.
    menu->onScrollBarX = barX("SEVolBar", 10);
    h.step(2);
    EXPECT_DOUBLE_EQ(sound->seVol(), 0.5) << "nothing follows the finger after the release";
}

TEST_F(MenuTest, WithMusicOffItsBarDoesNotMoveAndSwitchingBackRestoresTheVolume) {
    sound->setBgmVol(0.7);
    menu->buttonFlg = MenuPop::BTN_FLG_SWITCH_BGM;
    h.step();
    EXPECT_EQ(pro().soundBgmFlg, Pro::SOUND_OFF);
    menu->buttonFlg = MenuPop::BTN_FLG_VOLBAR_BGM;
    // With the music on, 20 px would set 0.10. The bar does count as held here, but the volume
    // must stay at 0.7.
    menu->onScrollBarX = barX("BGMVolBar", 20);
    h.step(3);
    EXPECT_EQ(menu->barTapFlg, MenuPop::BAR_BGM);
    EXPECT_DOUBLE_EQ(sound->bgmVol(), 0.7);
    // Lets go of the bar first, so that the volume found after switching back does not come from a
    // held knob.
    menu->buttonMoveFlg = MenuPop::BTN_FLG_UP;
    h.step();
    menu->buttonFlg = MenuPop::BTN_FLG_SWITCH_BGM;
    h.step();
    EXPECT_EQ(pro().soundBgmFlg, Pro::SOUND_ON);
    EXPECT_DOUBLE_EQ(sound->bgmVol(), 0.7);
}

TEST_F(MenuTest, SwitchingEffectsOffStillSoundsThatTap) {
    h.sound().clearRecord();
    menu->buttonFlg = MenuPop::BTN_FLG_SWITCH_SE;
    // The switch and its sound fall in the same step, and the new setting must not swallow the
    // sound of the tap that made it.
    h.step();
    EXPECT_EQ(pro().soundSeFlg, Pro::SOUND_OFF);
    EXPECT_TRUE(played(h, "SE_button_ok"));
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(menu->findByPath("_mc/switchSEBtn"))->currentFrame(), 2);
    // Reopened, the menu shows the switches and knobs as last set.
    menu->closePop();
    h.step(10);
    s->navigation().openMenuPop();
    // This is a new popup, so its switch and knob have to come from the stored settings and not
    // from the old menu's state.
    auto again = s->popupAs<MenuPop>(PopField::menuPop);
    ASSERT_TRUE(again);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(again->findByPath("_mc/switchSEBtn"))->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(again->knobX(MenuPop::BAR_SE), sound->seVol() * 188);
}

// Effects switched off by the menu's switch stay off at the next launch: from the title's first frame
// to the main scene, no effect is heard.
TEST_F(SceneTest, EffectsSwitchedOffStaySilentAfterARestart) {
    auto s = enter(pastTutorial);
    ASSERT_TRUE(s);
    ASSERT_TRUE(h.tapWhenReady(*s, "main_header/main_button_settei"));
    h.step();
    auto menu = s->popupAs<MenuPop>(PopField::menuPop);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(h.tapWhenReady(*menu, "_mc/switchSEBtn"));
    h.step();
    ASSERT_EQ(pro().soundSeFlg, Pro::SOUND_OFF);
    ASSERT_TRUE(h.tapWhenReady(*menu, "_mc/closeBtn"));
    h.step(24);

    // The player leaves the game (it goes to the background, which saves) and starts it again later.
    h.window().fire(plat::WindowEvent::Deactivate);
    // From here on s and menu belong to the run that has ended; the new scene is fetched as again
    // further down.
    h.restart();
    // Every effect given a channel since the launch, heard now or when it played.
    std::vector<std::string> heard;
    int effects = 0;
    // Index of the first play not yet examined, so that repeated calls of listen() count no effect
    // twice.
    std::size_t checked = 0;
    // To be called after each step or tap: the volume is asked of the channel as it is now, and a
    // late call could miss what it was when the effect played.
    auto listen = [&] {
        const auto& plays = h.sound().plays();
        for (; checked < plays.size(); ++checked) {
            const auto& play = plays[checked];
            // Music is left out by its name, and a play on channel 0 was given no channel, so it
            // could not be heard.
            if (play.name.rfind("SE_", 0) != 0 || play.channel == 0) continue;
            ++effects;
            if (h.sound().volume(play.channel) > 0) heard.push_back(play.name);
        }
    };
    // The limit makes a title that never appears fail at the taps below instead of looping for
    // ever.
    for (int frame = 0; frame < 400 && !h.find("anime_title/startButton"); ++frame) {
        h.step();
        listen();
    }
    for (int frame = 0; frame < 48; ++frame) {
        h.step();
        listen();
    }
    ASSERT_TRUE(h.tap("anime_title"));
    listen();
    h.step();
    ASSERT_TRUE(h.tap("anime_title/startButton"));
    listen();
    for (int frame = 0; frame < 400 && !scene(); ++frame) {
        h.step();
        listen();
    }
    auto again = scene();
    ASSERT_TRUE(again);
    ASSERT_TRUE(h.tapWhenReady(*again, "main_header/main_button_settei"));
    listen();
    for (int frame = 0; frame < 24 * 5; ++frame) {
        h.step();
        listen();
    }
    // Without this count the test would also pass if no effect had been played at all.
    EXPECT_GT(effects, 0) << "the taps played their effects";
    EXPECT_THAT(heard, ::testing::IsEmpty()) << "effects heard";
}

TEST_F(MenuTest, TheMenuLeadsToReviewAndHelp) {
    menu->buttonFlg = MenuPop::BTN_FLG_REVIEW;
    h.step();
    // The menu's review entry goes straight to the browser, without the prompt, and leaves the
    // menu open.
    EXPECT_EQ(h.browser().opened().size(), 1u);
    EXPECT_TRUE(s->isOpen(PopField::menuPop));
    menu->buttonFlg = MenuPop::BTN_FLG_HELP;
    h.step();
    EXPECT_TRUE(s->isOpen(PopField::setteiHelpPop));
}

TEST_F(SceneTest, EveryScreenFindsTheChildrenItLooksUp) {
    auto s = watchedScene();
    auto& library = h.runtime().library();
    // A copy of what was already missing, so that only parts missed from here on are held against
    // the screens. The log is handled the same way through its line count.
    const auto before = library.missingParts();
    const int logged = static_cast<int>(h.log().lines().size());
    s->upgrade().openKyoukaBadgePop();
    pro().getBadgeNo = 1;
    s->openSkillKaihatsuKakuninPop();
    s->upgrade().openBadgePop(1);
    s->navigation().openZukanPop();
    s->popupAs<ZukanPop>(PopField::zukanPop)->onHumanBtn();
    s->navigation().openReviewPop(1);
    s->navigation().openLinePop();
    s->navigation().openMenuPop();
    // Parts may be looked up in later frames and not just on opening, so the popups are run for a
    // while before the misses are gathered.
    h.step(150);
    // The remaining screens, a few at a time so that none waits for another.
    const std::vector<std::function<void()>> batches = {
        [&] {
            s->upgrade().openKyoukaNiwatoriPop(); s->navigation().openWorldMapPop(); s->rewards().openZissekiPop();
            s->upgrade().openNewEggPop(2);
        },
        [&] {
            s->openKyoukaKaihatsuKakuninPop(2); s->openKyoukaRewardKaihatsuKakuninPop(2); s->openRankupKakuninPop(1);
        },
        [&] {
            s->upgrade().openKyoukaNewMofuPop(2); s->upgrade().openRankUpPop(1);
            s->navigation().openSharePop(SharePop::SHARE_TAG_KANEMOCHI, false);
        },
        [&] {
            s->navigation().openShare2Pop(7, false); s->navigation().openNextAreaPop(); s->rewards().openNoAdPop();
            s->rewards().openHouchiBonusPop(); s->rewards().openHouchiBaiPop(10);
        },
        [&] {
            s->openKanemochiKekkaPop(); s->navigation().openSetteiHelpPop(); s->openBossWinPop(1, 1);
            s->rewards().openKanemochiPop();
        },
        [&] {
            s->rewards().openTakaraKakuninPop(); s->rewards().openSubTakaraKakuninPop();
            s->upgrade().openKyoukaLvupKakuninPop(); s->upgrade().openKyoukaLvupPop();
        },
        [&] {
            s->upgrade().openItemPop(); s->openItemUsedPop(1); s->rewards().openHojuPop();
            s->rewards().openGachaPop(); s->rewards().openGachaResultPop(1);
        },
        [&] {
            s->upgrade().openKyoukaSkillPop(); s->rewards().openGachaRainbowPop(); s->navigation().openTownListPop();
            s->navigation().openTownListDetailPop();
        },
        [&] {
            s->navigation().openTownListKounyuKakuninPop(); s->navigation().openTownListNewSetsubiPop();
            s->navigation().openBossDetaPop(); s->navigation().openBuildingSeiatsuPop();
        },
        [&] {
            s->rewards().openZissekiHoushuPop({RewardNotice::Coin, 10, false}); s->navigation().openReviewPop(2);
            s->openNewsPop();
        },
    };
    // The popups of one batch are opened within the same frame, and 150 steps then run before the
    // next batch is added.
    for (const auto& open : batches) {
        open();
        h.step(150);
    }
    std::vector<std::string> missed;
    for (const auto& m : library.missingParts())
        if (!before.count(m)) missed.push_back(m);
    // Takes up the log lines written since the start that report a missing part, as a second
    // source beside the library's own list.
    for (std::size_t i = logged; i < h.log().lines().size(); ++i)
        if (h.log().lines()[i].find("部品がありません") != std::string::npos) missed.push_back(h.log().lines()[i]);
    EXPECT_THAT(missed, ::testing::IsEmpty());
}

}  // namespace
}  // namespace mofu::test
