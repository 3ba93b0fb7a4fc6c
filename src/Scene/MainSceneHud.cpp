// The main scene's HUD: the frame steps that keep the header, the footer, the banners and the fever
// display in step with the game state, and the HUD calls of the battle field and the overlays.
#include <algorithm>
#include <string>

#include "Pop/rewards/KanemochiPops.h"
#include "Pop/rewards/TakaraPops.h"
#include "Pop/upgrade/KyoukaBadgePop.h"
#include "Scene/MainScene.h"
#include "Scene/NavigationRoutes.h"
#include "Scene/SceneRoutes.h"
#include "common/Tutility.h"
#include "field/BurstMC.h"
#include "field/CutinMC.h"
#include "field/FeverBannerMC.h"
#include "field/BattleField.h"
#include "field/GroupMCScroll.h"
#include "field/HeaderTownNameMC.h"
#include "field/SkillButtonMC.h"
#include "kilnkit/utility/McUtil.h"
#include "services/SysUtil.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// Reads the player state in Pro and the price and name tables, and turns them into visibility,
// clip frames, text and alpha on the scene's display objects. Flags such as daiyaAnimeFlg and
// areaOpenAnimeFlg are one-time requests: the step that serves one also clears it. Steps pass
// results on through members: nextEggStep leaves nexeggFlg for hudVisibilityStep, and the gauge
// steps share slowAtackCnt and slow_attack_cnt_max. Several steps write the same clip's
// visibility, so the one that runs last in a frame decides what is seen. Many steps use Pro
// without a check and need it to exist before they run.
constexpr const char* kHighlight = "#FFDD4D";

using hud::at;
using popparts::show;
using hud::visibleOf;

// The text goes between the font tags unescaped, so any markup characters in it are read as markup
// by the HTML text fields that receive the result.
std::string highlight(const std::string& text) { return "<font color=\"" + std::string(kHighlight) + "\">" + text + "</font>"; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The header, the gauge, the notice dots and the next-egg hint

void MainScene::showMoney(const std::shared_ptr<rt::TextField>& field, double value, ShownMoney& shown,
                          const std::string& prefix) {
    // The remembered field and value let a step call this every frame while the markup is rebuilt
    // only on a change. The prefix is not compared, so one ShownMoney record has to serve a single
    // prefix.
    if (!field) return;
    // Neither pointer ordering before the other means both share one owner. A field that was
    // rebuilt therefore counts as new and gets its text even when the amount is unchanged.
    const bool sameField = !shown.field.owner_before(field) && !field.owner_before(shown.field);
    if (sameField && shown.value == value) return;
    field->setHtmlText(Tutility::convertMoneyMarkup(value, prefix));
    shown = {field, value};
}

// Writes the totals on each call, then runs the short showing of the amount just added. That
// showing is timed by addHeaderMoneyCount, which counts calls, so the pace is right only with one
// call per frame.
void MainScene::headerUpdate() {
    Pro* p = pro();
    if (!p) return;
    const int fps = ctx().fps;
    showMoney(moneyDispText, p->money, shownMoney_);
    if (rankUpItemDispText) rankUpItemDispText->setText(std::to_string(p->rankUpItem));
    if (p->addHeaderMoney <= 0) return;
    ++p->addHeaderMoneyCount;
    if (!addMoneyDispText) return;
    showMoney(addMoneyDispText, p->addHeaderMoney, shownAddedMoney_, "+");
    // A full fade takes 0.4 seconds. At 24 fps the step is 1 / 9.6, about 0.104, so alpha goes
    // from 0 to 1 in ten frames.
    const double step = 1.0 / (fps * 0.4);
    const double alpha = addMoneyDispText->alpha();
    // At 24 fps the amount fades in and holds through count 19, fades out from count 20 (the limit
    // is 19.2), and is cleared at count 39, the first above 38.4. The clearing ends the showing,
    // because the early return above then applies.
    if (p->addHeaderMoneyCount < fps * 0.8) {
        if (alpha < 1) addMoneyDispText->setAlpha(std::min(1.0, alpha + step));
    } else if (alpha > 0) {
        addMoneyDispText->setAlpha(std::max(0.0, alpha - step));
    }
    if (p->addHeaderMoneyCount > fps * 1.6) p->addHeaderMoney = 0;
}

// Flies one diamond from the building of the current area towards the diamond icon while it fades.
// The member daiyaMC doubles as the sign that a flight is under way.
void MainScene::daiyaStep() {
    Pro* p = pro();
    if (p->daiyaAnimeFlg) {
        // A new request during a flight drops the old clip first; otherwise it would stay in the
        // scene with nothing left to move or remove it.
        if (daiyaMC) removeChild(daiyaMC);
        daiyaMC = std::make_shared<DaiyaMC>();
        insertBelow(SceneLayer::takara_dummy, daiyaMC);
        const double bx = fieldMC ? fieldMC->buildingX(p->selectAreaKey) : 0;
        daiyaMC->setPosition(bx + 320, 358);
        daiyaMC->gotoAndPlay(2);
        daiyaMC->hiddenCoin(5);
        p->daiyaAnimeFlg = false;
    }
    if (!daiyaMC) return;
    // The target is looked up again on every frame, so the flight follows the icon if the HUD
    // moves.
    const rt::Point target = main_icon_subcoin ? McUtil::globalPoint(*main_icon_subcoin) : rt::Point{0, 0};
    // The axes move independently and each stops once it has reached or passed the target, so the
    // clip can come to rest up to 7 to the right of it or 15 above it.
    if (daiyaMC->x() < target.x) daiyaMC->setX(daiyaMC->x() + 7);
    if (daiyaMC->y() > target.y) daiyaMC->setY(daiyaMC->y() - 15);
    // The fade alone ends the flight, whether or not the icon was reached. From full alpha at 24
    // fps it takes 23 frames, which allows at most 161 to the right and 345 upwards.
    if (daiyaMC->alpha() > 0) daiyaMC->setAlpha(std::max(0.0, daiyaMC->alpha() - 1.0 / (ctx().fps * 0.95)));
    if (daiyaMC->alpha() <= 0) {
        removeChild(daiyaMC);
        daiyaMC.reset();
    }
}

// Shows the gauge only while footerVisibleFlg is off and no fever runs. The speed-up text also
// waits for tutoStat above 2 and gives way while the SKILL_TAMAGO skill has stat 1.
void MainScene::gaugeDisplayStep() {
    Pro* p = pro();
    if (!footerVisibleFlg && !p->kanemochiFlg) {
        show(gaugeMask, true);
        if (p->tutoStat > 2) show(main_text_speedup, at(p->skillIntervalStat, Pro::SKILL_TAMAGO) != 1);
    } else {
        show(main_text_speedup, false);
        show(gaugeMask, false);
    }
    // The maximum is checked first because it is the divisor. The cast keeps the ratio fractional,
    // and the lower bound of 0.01 keeps an empty gauge from getting a height of zero.
    if (gaugeMask && slow_attack_cnt_max > 0)
        gaugeMask->setHeight(std::max(0.01, static_cast<double>(GAUGE_HEIGHT) * slowAtackCnt / slow_attack_cnt_max));
}

// Fills the summon gauge by one per frame and asks for the slow summon through buttonFlg when it
// is full. The count is not reset here, so the request is raised again on each frame until
// something else lowers the count.
void MainScene::gaugeStep() {
    Pro* p = pro();
    if (!checkGameSinkou() || p->fadeFlg || p->nextAreaViewFlg) return;
    // In the fever and in the early tutorial the gauge does not fill by itself, but a gauge
    // already full still raises its request below.
    if (!p->kanemochiFlg && p->tutoStat > 2) {
        ++slowAtackCnt;
        const int level = at(p->getBadgeLevels, Pro::BADGE_NIWATORI_SPAWN_NO);
        // Each badge level shortens the wait by 1.2 frames, rounded down by the integer division:
        // level 3 takes off 36 / 10 = 3 and level 5 takes off 6.
        slow_attack_cnt_max = SLOW_ATACK_CNT_MAX - 12 * level / 10;
    }
    // The floor has to come before the clamp. A high badge level cannot push the maximum below two
    // SLOW_ATACK_POWER, and a count above a freshly lowered maximum is then cut to it, which keeps
    // the bar within its height.
    slow_attack_cnt_max = std::max(slow_attack_cnt_max, SLOW_ATACK_POWER * 2);
    slowAtackCnt = std::min(slowAtackCnt, slow_attack_cnt_max);
    if (slowAtackCnt >= slow_attack_cnt_max) buttonFlg = BUTTON_FLG_SLOW_SUMMON;
    if (visibleOf(gaugeMask))
        gaugeMask->setHeight(std::max(0.01, static_cast<double>(GAUGE_HEIGHT) * slowAtackCnt / slow_attack_cnt_max));
}

// Scans the state afresh on each call and remembers nothing, so a dot goes out as soon as the
// money is spent or the reward is taken.
void MainScene::noticeDotsStep() {
    Pro* p = pro();
    Tables* t = p->dataTables.get();
    if (!t) return;
    bool hatchable = false, rankUp = false;
    for (int i = 1; i < static_cast<int>(p->getNiwatoriStats.size()); ++i) {
        // Hatching needs more money than the price, while the rank-up test below accepts the exact
        // cost. With 100 in hand, a price of 100 does not light the dot but a rank-up cost of 100
        // does.
        if (p->getNiwatoriStats[static_cast<size_t>(i)] == 1 && p->money > t->getNiwatoriDataPrice(i)) hatchable = true;
        const int level = at(p->getNiwatoriLevels, i);
        // A bird counts only when its level stands in the rank-up list and the cost can be paid.
        // Level 0 is left out, and the search stops once one bird has qualified.
        if (level != 0 && !rankUp &&
            std::find(Pro::niwatoriRankupLevelVec.begin(), Pro::niwatoriRankupLevelVec.end(), level) !=
                Pro::niwatoriRankupLevelVec.end() &&
            p->money >= p->getNiwatoriCost(i))
            rankUp = true;
    }
    auto frame = [](const std::shared_ptr<rt::DisplayObject>& o, int f) {
        if (auto c = std::dynamic_pointer_cast<rt::MovieClip>(o)) c->gotoAndStop(f);
    };
    // Hatching takes precedence over a rank-up: when both are due the dot shows frame 2, and frame
    // 3 appears only for a rank-up alone.
    if (p->tutoStat > 4) {
        show(tuchi_niwatori, hatchable || rankUp);
        frame(tuchi_niwatori, hatchable ? 2 : rankUp ? 3 : 1);
        frame(main_fukidashi_nexegg_anime, hatchable ? 1 : 2);
    }
    bool badge = false;
    if (p->badgeTutoStat != 0)
        for (int i = 1; i <= Pro::BADGE_MAX_2 && !badge; ++i)
            badge = at(p->getBadgeStats2, i) == 0 && p->rankUpItem >= t->getBadgeData2Price(i);
    frame(tuchi_badge, badge ? 3 : 1);
    show(tuchi_badge, badge);
    bool mission = false;
    // The loops over badges and missions count from 1, as their tables do, and stop at the first
    // hit since one is enough for the dot.
    for (int i = 1; i <= 5 && !mission; ++i)
        mission = at(p->todayDailyNos, i) == 0 && p->dailyCurrent(t->getMissionDataNaiyouCode(i)) >= t->getMissionDataProgress(i);
    show(main_icon_tuchi_jisseki, mission);
}

// Refreshes the badge dot alone, without the full scan of noticeDotsStep. The clip is always made
// visible and the frame carries the answer: 3 when something is due, otherwise 1.
void MainScene::badgeNoticeStep() {
    auto notice = std::dynamic_pointer_cast<rt::MovieClip>(tuchi_badge);
    Pro* p = pro();
    if (!notice || !p) return;
    notice->setVisible(true);
    notice->gotoAndStop(p->badgeTutoStat != 0 && KyoukaBadgePop::noticeDue(*p) ? 3 : 1);
}

// Hides the bubble and searches again each time, so it disappears once no bird with stat 1 is
// left. Up to tutoStat 5 it returns before touching the bubble, which leaves it as the tutorial
// set it.
void MainScene::nextEggStep() {
    Pro* p = pro();
    if (p->tutoStat <= 5 || !p->dataTables) return;
    show(main_fukidashi_nexegg, false);
    nexeggFlg = false;
    for (int i = 1; i < static_cast<int>(p->getNiwatoriStats.size()); ++i) {
        // The first entry with stat 1 supplies the price and ends the search; later ones wait
        // their turn even if they cost less.
        if (p->getNiwatoriStats[static_cast<size_t>(i)] != 1) continue;
        show(main_fukidashi_nexegg, true);
        nexeggFlg = true;
        showMoney(next_egg_money_text, p->dataTables->getNiwatoriDataPrice(i), shownEggPrice_);
        break;
    }
}

// Puts at most one of the three skill buttons on view, or none while an upgrade panel is open.
void MainScene::skillResetButtonCheck() {
    Pro* p = pro();
    if (!p) return;
    // Passing null hides all three. The extra null test matters when a button itself is missing,
    // since it would otherwise compare equal to null and count as the one to show.
    auto only = [this](const std::shared_ptr<rt::DisplayObject>& shown) {
        for (const auto& b : {main_skill_button_reset, main_skill_button_reset_off, main_skill_button_all})
            show(b, b == shown && shown != nullptr);
    };
    if (isOpen(PopField::kyoukaBadgePop) || isOpen(PopField::kyoukaNiwatoriPop) || isOpen(PopField::kyoukaSkillPop) ||
        isOpen(PopField::kyoukaItemPop)) {
        only(nullptr);
        return;
    }
    bool cooling = false, running = false, owned = false;
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) {
        const int s = at(p->skillIntervalStat, i);
        cooling = cooling || s == 2;
        running = running || s == 1 || s == 2;
        owned = owned || at(p->getSkillStats, i) == 1;
    }
    // One skill at stat 2 is enough for the reset button, even if others are at stat 1. With stats
    // 0, 1, 0 the disabled button shows; with all at 0 and a skill owned, the button for all
    // skills shows; with none owned, the disabled one again.
    if (cooling) only(main_skill_button_reset);
    else if (owned && !running) only(main_skill_button_all);
    else only(main_skill_button_reset_off);
}

// ---------------------------------------------------------------------------------------------------
// The banners: the town opening, the approaches and the news ticker

void MainScene::townBannerStep() {
    Pro* p = pro();
    if (!anime_areaopen_ui) return;
    // Visibility and alpha are both restored, because an earlier showing may have left the clip
    // hidden or faded.
    if (p->areaOpenAnimeFlg) {
        anime_areaopen_ui->setVisible(true);
        anime_areaopen_ui->setAlpha(1);
        ctx().playSE("SE_newarea");
        anime_areaopen_ui->gotoAndPlay(2);
        for (const auto& c : {areaopen_niwatori_1, areaopen_niwatori_2})
            if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(c)) clip->gotoAndPlay(2);
        if (p->dataTables) {
            if (field_name_text) field_name_text->setText(p->dataTables->getMapDataName(p->selectFieldKey));
            if (field_subname_text) field_subname_text->setText(p->dataTables->getMapDataSubName(p->selectFieldKey));
        }
        p->areaOpenAnimeFlg = false;
    }
    // The sound is tied to the clip reaching frame 30. Testing visibility and alpha keeps a hidden
    // or fading banner silent at that frame.
    if (anime_areaopen_ui->visible() && anime_areaopen_ui->alpha() >= 1 && anime_areaopen_ui->currentFrame() == 30)
        ctx().playSE("SE_cracker");
    // Closing is handled after opening, so if both flags are set in one frame the banner ends up
    // hidden.
    if (p->areaCloseAnimeFlg) {
        anime_areaopen_ui->setVisible(false);
        p->areaCloseAnimeFlg = false;
    }
}

// The boss, egg-cage and news banners: the approaches bring a dragged camera back and raise their news
// lines once; the banner clip is stepped while it plays.
void MainScene::approachStep() {
    Pro* p = pro();
    auto banner = cutin;
    auto me = self<MainScene>();
    const int town = p->selectFieldKey, area = p->selectAreaKey;
    // The boss stands at each multiple of the town's interval: with an interval of 20, at areas
    // 20, 40 and 60. The lower bound of 1 keeps the remainder defined, and bossShutugenFlg stops
    // the approach from starting again on the next frame.
    if (area % std::max(1, p->getBossSyutugen(town)) == 0 && !p->bossShutugenFlg) {             // 18
        if (p->fieldScrollFlg) bringCameraBack();
        if (p->ed == 0) startBossNews();
        if (banner) banner->startShutugenCutin(me);
        if (p->ed == 0) show(pop_effect_1, true);
        p->bossShutugenFlg = true;
    }
    // The cage list holds area numbers as text, so the current area is converted before the
    // search.
    const std::string areaText = std::to_string(area);                                          // 19
    const bool cage = std::find(p->niwatoriCageArr.begin(), p->niwatoriCageArr.end(), areaText) != p->niwatoriCageArr.end();
    if (cage && at(p->fieldStatus, town) == 0) {
        // While eggEnsyutuFlg is set, the camera and the news line are left alone. It is cleared
        // once no cage applies, so the next cage can bring both again.
        if (banner && !banner->eggEnsyutuFlg) {
            if (p->fieldScrollFlg) bringCameraBack();
            if (p->ed == 0) startEggNews();
        }
        if (p->ed == 0) show(pop_effect_1, true);
        if (banner) banner->startEggCutin(me);
    } else if (banner) {
        banner->eggEnsyutuFlg = false;
    }
    const bool news = p->dataTables && p->dataTables->getNewsDataFieldAreaToNo(town, area) > 0;    // 20
    if (news && !p->nextAreaViewFlg && !p->fadeFlg && p->ed == 0) {
        p->newsNo = area;
        // The news cut-in waits while the boss victory popup is open; the condition is tested
        // again each frame, so it can still start after the popup closes.
        if (banner && !isOpen(PopField::bossWinPop)) banner->startNewsCutin(me);
    } else if (banner) {
        banner->newsEnsyutuFlg = false;
    }
    // Runs after the three starts above, so a banner started in this frame is already stepped in
    // it. With no banner active, its clips are stopped and it is hidden.
    if (banner && banner->stat > 0) {                                                           // 21
        banner->play_loop();
    } else if (cutin) {
        McUtil::stopAllClips(*cutin);
        cutin->setVisible(false);
    }
}

// Clearing fieldScrollFlg ends the drag, so approachStep does not ask for the return again on the
// next frame. The forced scroll at full speed then carries the camera.
void MainScene::bringCameraBack() {
    Pro* p = pro();
    p->fieldScrollFlg = false;
    p->fieldSpeed = Pro::FIELD_MAX_SCROLL_SPEED;
    p->fieldScrollForcedFlg = true;
}

// Replaces whatever line is showing and plays the opening again. Without the frame clip,
// sokuhouFlg stays as it was, so no ticker is reported as open.
void MainScene::openNews(const std::string& html) {
    if (!anime_main_news_frame) return;
    anime_main_news_frame->setVisible(true);
    anime_main_news_frame->gotoAndPlay("open");
    if (news_text) news_text->setHtmlText(html);
    sokuhouFlg = true;
}

void MainScene::startBossNews() {
    Pro* p = pro();
    if (!p || !p->dataTables) return;
    const int area = p->selectAreaKey;
    // The building standing in the area reached; buildBossNo holds the last boss key the set-up made.
    const int gazouNo = fieldMC ? fieldMC->buildingGazouNo(area) : 0;
    const std::string name = p->dataTables->getBuildDataName(p->selectFieldKey, gazouNo);
    openNews("ニワトリが" + highlight(std::to_string(area)) + "番地の" + highlight(name) + "に到着");
}

void MainScene::startEggNews() { openNews("ニワトリが" + highlight("タマゴレストラン") + "を襲っています"); }

void MainScene::startRichNews() { openNews(highlight("お金持ちさん") + "が外出中"); }

// The flag is cleared at once, while the closing animation is still playing.
void MainScene::closeNews() {
    if (anime_main_news_frame) anime_main_news_frame->gotoAndPlay("close");
    sokuhouFlg = false;
}

// ---------------------------------------------------------------------------------------------------
// The fever display

std::shared_ptr<CurtainMC> MainScene::curtain() const { return std::dynamic_pointer_cast<CurtainMC>(fever_curtain); }

// The banners are stepped even while the help popup is open and are told so, whereas feverStep
// stops altogether then.
void MainScene::feverBannerStep() {
    const bool help = isOpen(PopField::setteiHelpPop);
    if (fever_start) fever_start->step(*this, help);
    if (fever_finish) fever_finish->step(*this, help);
}

void MainScene::feverDisplayStep() {
    Pro* p = pro();
    if (p->kanemochiStartFlg) {
        // Frames are gathered into seconds: at 24 fps every 24th frame adds one to both time
        // counters.
        if (++passedCnt >= ctx().fps) {
            passedCnt = 0;
            ++passedTime;
            ++passedTime2_;
        }
    } else {
        passedTime = passedTime2_ = 0;
    }
    // Only passedTime is capped, which keeps the countdown from going below zero; passedTime2_
    // runs on past the limit.
    passedTime = std::min(passedTime, Pro::TIME_LIMIT);
    if (fever_timer_text) fever_timer_text->setText(std::to_string(Pro::TIME_LIMIT - passedTime));
    if (fever_frame_pt_text) fever_frame_pt_text->setText(std::to_string(p->kanemochiKnockOutCount) + "人");
}

void MainScene::feverStep() {
    Pro* p = pro();
    if (isOpen(PopField::setteiHelpPop)) return;
    if (auto c = curtain()) {
        // The curtain advances itself and returns what the scene has to do next, so opening the
        // help and starting the banner stay out of the curtain's own code.
        switch (c->play_loop(*p, ctx().fps)) {
            case CurtainMC::Step::OpenHelp: navigation().openSetteiHelpPop(3, true); break;
            case CurtainMC::Step::StartBanner:
                if (fever_start) {
                    fever_start->setVisible(true);
                    fever_start->gotoAndPlay(2);
                }
                break;
            case CurtainMC::Step::None: break;
        }
    }
    // The banners end the fever's phases themselves; the HUD step counts and shows its seconds.
}

// ---------------------------------------------------------------------------------------------------
// The HUD's visibility

bool MainScene::footerPanelOpen() const {
    return isOpen(PopField::kyoukaNiwatoriPop) || isOpen(PopField::kyoukaBadgePop) ||
           isOpen(PopField::kyoukaSkillPop) || isOpen(PopField::kyoukaItemPop);
}

void MainScene::hudVisibilityStep() {
    Pro* p = pro();
    // The middle term is true when exactly one of the two flags is set. With both set or both
    // clear, the area change does not hide the HUD.
    const bool hidden = (p->kanemochiFlg && p->kanemochiOpenFlg) || (p->nextAreaViewFlg != p->fadeFlg) || p->bossKaiwaFlg;
    const bool on = !hidden;
    show(main_header, on);
    show(main_ui, on);
    // Before this point in the tutorial the footer controls are left untouched, so that the
    // dialogue can reveal them one at a time through showStoryControl.
    if (p->tutoStat > 4) {
        show(main_button_mother, on);
        show(main_footer_bg, on);
        if (p->badgeTutoStat == 1) show(main_button_badge, on);
    }
    // Without the flag from nextEggStep the bubble would come back with the HUD even when no egg
    // is waiting.
    if (nexeggFlg) show(main_fukidashi_nexegg, on);
    // The dots stand with the HUD; their frame (1 shows nothing) tells what is due.
    show(tuchi_niwatori, on);
    show(tuchi_badge, on);
    show(takara, on);
    show(subTakara, on);
    show(kanemochi, on);
    if (hidden) {
        // With the other causes ruled out, only the fever can have hidden the HUD, and its own
        // display takes the place.
        show(main_fever_ui, !p->nextAreaViewFlg && !p->fadeFlg && !p->bossKaiwaFlg);
        show(main_skill_ui, false);
        show(main_skill_ui_button, false);
        show(pop_effect_1, false);
        return;
    }
    show(main_footer, true);
    show(main_fever_ui, false);
    bool owned = false;
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) owned = owned || at(p->getSkillStats, i) == 1;
    if (owned) {
        // On the last stretch of town 10 the skill bar is withheld until the ending has been seen:
        // at area 79 it shows, from area 80 it does not.
        const bool lastBossRun = p->selectFieldKey == 10 && p->selectAreaKey >= 80 && p->ed == 0;
        show(main_skill_ui, !lastBossRun);
        show(main_skill_ui_button, !lastBossRun);
    }
    if (p->ed == 0) {
        const int town = p->selectFieldKey;
        const int area = p->selectAreaKey;
        const bool boss = area % p->getBossSyutugen(town) == 0;
        const std::string areaText = std::to_string(area);
        const bool cage = std::find(p->niwatoriCageArr.begin(), p->niwatoriCageArr.end(), areaText) !=
                          p->niwatoriCageArr.end();
        // This branch only switches the effect on. It goes off with the hidden HUD above or when
        // routeBossWin closes the victory popup.
        if (boss || (cage && at(p->fieldStatus, town) == 0)) show(pop_effect_1, true);
    }
}

// ---------------------------------------------------------------------------------------------------
// What a dialogue's tutorial events read and set: the lesson counters and the controls they show

int& MainScene::storyCounter(StoryCounter which) {
    // Returns a reference, so a dialogue event changes the scene's own counter through it. A value
    // outside the enumeration falls through to the enemy counter.
    switch (which) {
        case StoryCounter::Mother: return tutoMotherStat;
        case StoryCounter::Kyouka: return tutoKyoukaStat;
        case StoryCounter::Badge: return tutoBadgeStat;
        case StoryCounter::Gacha: return tutoGachaStat;
        case StoryCounter::Skill: return tutoSkillStat;
        case StoryCounter::Enemy: return tutoEnemyStat;
        case StoryCounter::CameraEgg: return tutoCameraEggStat;
        case StoryCounter::CameraBoss: return tutoCameraBossStat;
        case StoryCounter::CameraHiyoko: return tutoCameraHiyokoStat;
        case StoryCounter::CameraNiwatori: return tutoCameraNiwatoriStat;
        case StoryCounter::CameraEnemy: return tutoCameraEnemyStat;
    }
    return tutoEnemyStat;
}

void MainScene::showStoryControl(StoryControl which, bool visible) {
    auto set = [visible](const std::shared_ptr<rt::DisplayObject>& o) { show(o, visible); };
    switch (which) {
        case StoryControl::TutYubiMother: set(tut_yubi_mother); break;
        case StoryControl::TutBgMother: set(tut_bg_mother); break;
        case StoryControl::TutYubiKyouka: set(tut_yubi_kyouka); break;
        case StoryControl::TutBgKyouka: set(tut_bg_kyouka); break;
        case StoryControl::TutYubiBadge: set(tut_yubi_badge); break;
        case StoryControl::TutBgBadge: set(tut_bg_badge); break;
        case StoryControl::MainButtonMother: set(main_button_mother); break;
        case StoryControl::MainButtonBadge: set(main_button_badge); break;
        case StoryControl::MainFooterBg: set(main_footer_bg); break;
        // The bar and its button are switched together, as in showSkillUi, so neither is left
        // standing alone.
        case StoryControl::SkillBar:
            set(main_skill_ui_button);
            set(main_skill_ui);
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// What the battle field and the overlays ask of the HUD

bool MainScene::isKyoukaPanelOpen() const {
    // Narrower than footerPanelOpen: the skill and item panels do not count here.
    return isOpen(PopField::kyoukaNiwatoriPop) || isOpen(PopField::kyoukaBadgePop);
}

void MainScene::setSkillButtonOn(int skillNo) {
    // Skill numbers start at 1, so skillButtonVec needs SKILL_MAX + 1 entries; other numbers and
    // empty slots are ignored.
    if (skillNo >= 1 && skillNo <= Pro::SKILL_MAX && skillButtonVec[skillNo]) skillButtonVec[skillNo]->setOn(skillNo);
}

void MainScene::showSkillUi() {
    show(main_skill_ui, true);
    show(main_skill_ui_button, true);
}

void MainScene::showHelpButton() { show(main_button_help, true); }

void MainScene::showJissekiButton() { show(main_button_jisseki, true); }

void MainScene::startFeverFinish() {
    // The finger that asked for summons in the fever goes with it.
    show(tut_yubi_mother, false);
    if (fever_finish) fever_finish->start();
}

void MainScene::showFeverFinger() { show(tut_yubi_mother, true); }

void MainScene::subEnemyNum(int num) {
    if (main_header_townname) main_header_townname->subEnemyNum(num);
}

void MainScene::setMIN_Y(int area) {
    if (groupMCScroll) groupMCScroll->setMIN_Y(area);
}

void MainScene::setFadeBlack(bool visible, double alpha) {
    if (!fade_black) return;
    fade_black->setVisible(visible);
    fade_black->setAlpha(alpha);
}

void MainScene::sendStageClearEvent(int town, bool alreadyCleared) { SysUtil::sendStageClearEvent(town, alreadyCleared); }

void MainScene::sendStageStartEvent(int town, bool alreadyCleared) { SysUtil::sendStageStartEvent(town, alreadyCleared); }
}  // namespace mofu
