#include "Scene/MainScene.h"

#include <algorithm>
#include <string>

#include "Pop/rewards/KanemochiPops.h"
#include "Pop/rewards/TakaraPops.h"
#include "Pop/upgrade/KyoukaBadgePop.h"
#include "Scene/NavigationRoutes.h"
#include "Scene/RewardRoutes.h"
#include "Scene/SkillRoutes.h"
#include "Scene/StoryRoutes.h"
#include "Scene/UpgradeRoutes.h"
#include "ads/AdManager.h"
#include "common/Tutility.h"
#include "field/BuildMC.h"
#include "field/BurstMC.h"
#include "field/CutinMC.h"
#include "field/FeverBannerMC.h"
#include "field/FieldMC.h"
#include "field/FieldStandIn.h"
#include "field/GroupMCScroll.h"
#include "field/HeaderTownNameMC.h"
#include "field/SkillButtonMC.h"
#include "field/SkillCutinMC.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Event.h"
#include "services/SysUtil.h"
#include "shell/ButtonManager.h"
#include "shell/MyClickManager.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

constexpr const char* kHighlight = "#FFDD4D";

using hud::at;
using hud::show;
using hud::taps;
using hud::visibleOf;

void noTaps(const std::shared_ptr<rt::DisplayObject>& o) {
    if (!o) return;
    o->setMouseEnabled(false);
    if (auto c = o->asContainer()) c->setMouseChildren(false);
}

std::string highlight(const std::string& text) { return "<font color=\"" + std::string(kHighlight) + "\">" + text + "</font>"; }

}  // namespace

MainScene::MainScene(GameContextPtr context) : MainScene(std::move(context), nullptr) {}

MainScene::MainScene(GameContextPtr context, std::shared_ptr<FieldStandIn> field)
    : BaseScene(std::move(context), CLASS_NAME), fieldMC(std::move(field)) {
    setName(CLASS_NAME);
    upgrade_ = std::make_unique<UpgradeRoutes>(*this);
    rewards_ = std::make_unique<RewardRoutes>(*this);
    navigation_ = std::make_unique<NavigationRoutes>(*this);
    story_ = std::make_unique<StoryRoutes>(*this);
    skills_ = std::make_unique<SkillRoutes>(*this);
    lookUpParts();
    construct();
}

MainScene::~MainScene() = default;

Pro* MainScene::pro() const { return ctx().pro.get(); }

void MainScene::lookUpParts() {
    main_header = partAs<rt::MovieClip>("main_header");
    main_ui = partAs<rt::MovieClip>("main_ui");
    main_footer = partAs<rt::MovieClip>("main_footer");
    main_fever_ui = partAs<rt::MovieClip>("main_fever_ui");
    main_skill_ui = partAs<rt::MovieClip>("main_footer/main_skill_ui");
    main_skill_ui_button = partAs<rt::MovieClip>("main_footer/main_skill_ui_button");
    cutin = partAs<CutinMC>("cutin");
    fade_black = partAs<rt::MovieClip>("fade_black");
    anime_areaopen_ui = partAs<rt::MovieClip>("anime_areaopen_ui");
    fever_curtain = partAs<rt::MovieClip>("fever_curtain");
    listMC = partAs<rt::MovieClip>("listMC");
    pop_effect_1 = partAs<rt::MovieClip>("pop_effect_1");
    skill_effect_attackup_1 = part("skill_effect_attackup_1");
    skill_effect_attackup_2 = part("skill_effect_attackup_2");
    tut_yubi = part("tut_yubi");
    tut_bg = part("tut_bg");
    tut_yubi_2 = part("tut_yubi_2");
    tut_bg_2 = part("tut_bg_2");
    tut_yubi_2_badge = part("tut_yubi_2_badge");
    tut_bg_2_badge = part("tut_bg_2_badge");

    moneyDispText = partAs<rt::TextField>("main_header/moneyDispText");
    addMoneyDispText = partAs<rt::TextField>("main_header/addMoneyDispText");
    rankUpItemDispText = partAs<rt::TextField>("main_header/rankUpItemDispText");
    main_icon_subcoin = part("main_header/main_icon_subcoin");
    main_header_townname = partAs<HeaderTownNameMC>("main_header/main_header_townname");
    main_button_settei = part("main_header/main_button_settei");
    main_button_jisha = part("main_header/main_button_jisha");
    main_button_world_map = part("main_header/main_button_world_map");
    main_button_zukan = part("main_header/main_button_zukan");

    main_button_jisseki = part("main_ui/main_button_jisseki");
    main_icon_tuchi_jisseki = part("main_ui/main_button_jisseki/main_icon_tuchi_jisseki");
    main_button_help = part("main_ui/main_button_help");
    main_button_news = part("main_ui/main_button_news");
    anime_main_news_frame = partAs<rt::MovieClip>("main_ui/anime_main_news_frame");
    news_text = partAs<rt::TextField>("main_ui/anime_main_news_frame/main_news_frame/news_text");

    summonButton = part("main_footer/summonButton");
    summonButton_niwatori = part("main_footer/summonButton_niwatori");
    niwatori_summon = part("main_footer/summonButton_niwatori/niwatori_summon");
    main_niwatori_10 = part("main_footer/main_niwatori_10");
    gaugeMask = part("main_footer/main_niwatori_10/gaugeMask");
    main_button_mother = part("main_footer/main_button_mother");
    main_button_mother_2 = part("main_footer/main_button_mother_2");
    main_button_badge = part("main_footer/main_button_badge");
    main_button_badge_2 = part("main_footer/main_button_badge_2");
    main_button_batsu = part("main_footer/main_button_batsu");
    main_niwatori_now_pos = part("main_footer/main_niwatori_now_pos");
    main_footer_bg = part("main_footer/main_footer_bg");
    tuchi_niwatori = part("main_footer/tuchi_niwatori");
    tuchi_badge = part("main_footer/tuchi_badge");
    tut_yubi_mother = part("main_footer/tut_yubi_mother");
    tut_yubi_kyouka = part("main_footer/tut_yubi_kyouka");
    tut_yubi_badge = part("main_footer/tut_yubi_badge");
    tut_bg_mother = part("main_footer/tut_bg_mother");
    tut_bg_kyouka = part("main_footer/tut_bg_kyouka");
    tut_bg_badge = part("main_footer/tut_bg_badge");
    main_text_speedup = part("main_footer/main_text_speedup");
    main_fukidashi_nexegg = part("main_footer/main_fukidashi_nexegg");
    main_fukidashi_nexegg_anime = part("main_footer/main_fukidashi_nexegg/main_fukidashi_nexegg_anime");
    next_egg_money_text =
        partAs<rt::TextField>("main_footer/main_fukidashi_nexegg/main_fukidashi_nexegg_anime/next_egg_money_text");
    main_skill_button_reset = part("main_footer/main_skill_ui/main_skill_button_reset");
    main_skill_button_reset_off = part("main_footer/main_skill_ui/main_skill_button_reset_off");
    main_skill_button_all = part("main_footer/main_skill_ui/main_skill_button_all");
    main_footer_2 = part("main_footer/main_skill_ui/main_footer_2");
}

// The construction steps, in their order.
void MainScene::construct() {
    Pro* p = pro();
    if (!p) {
        Log::logWarning(CLASS_NAME, "ゲーム状態がありません");
        return;
    }
    const int town = p->selectFieldKey;
    const int area = p->selectAreaKey;

    // 1. The scene-level tutorial pointers: hidden, transparent to taps.
    for (const auto& o : {tut_yubi, tut_yubi_2, tut_bg, tut_bg_2, tut_yubi_2_badge, tut_bg_2_badge}) {
        show(o, false);
        noTaps(o);
    }

    // 2-3. The battle field at the index of its placeholder.
    if (!fieldMC) fieldMC = std::make_shared<FieldMC>(FieldContext::fromMain({}));
    insertBelow(SceneLayer::fieldViewArea, fieldMC);
    show(part(layerName(SceneLayer::fieldViewArea)), false);
    if (ctx().pro) groupMCScroll = MyScroll::make<GroupMCScroll>(fieldMC, ctx().pro);
    // The field is first shown at its lower bound, the home tile in view.
    if (groupMCScroll) fieldMC->setY(groupMCScroll->getMIN_Y());

    // 4. Missions and help buttons by progress.
    show(main_button_jisseki, (town > 1 && area > 10) || town >= 3 || p->ed == 1);
    show(main_button_help, p->ed == 1 || (town == 1 && area == 40) || town > 1);

    // 5. Dots, pressed twins, markers, pointers, hints and the ticker start hidden.
    for (const auto& o : {main_icon_tuchi_jisseki, main_button_batsu, main_button_mother_2, main_button_badge_2,
                          main_niwatori_now_pos, tuchi_niwatori, tut_yubi_mother, tut_yubi_kyouka, tut_yubi_badge,
                          tut_bg_mother, tut_bg_kyouka, tut_bg_badge, main_text_speedup, main_fukidashi_nexegg})
        show(o, false);
    show(anime_main_news_frame, false);
    if (addMoneyDispText) addMoneyDispText->setAlpha(0);
    noTaps(tuchi_badge);
    for (const auto& o : {main_icon_tuchi_jisseki, tuchi_niwatori, tut_yubi_mother, tut_yubi_kyouka, tut_yubi_badge,
                          tut_bg_mother, tut_bg_kyouka, main_fukidashi_nexegg})
        noTaps(o);

    // 6. The town header.
    if (main_header_townname) main_header_townname->setHp(town, area, 1);
    // 7. The gauge mask from the first-coin lesson on.
    show(gaugeMask, p->tutoStat > 2);
    // 8.
    headerUpdate();
    // 9. Entered from the title: the idle earnings.
    if (p->getTitleSceneToMainScene() > 0) {
        p->houchiBonusMoney();
        p->houchiBonusOther();
    }
    // 10. Cut-in, town banner and fade cover hidden.
    show(cutin, false);
    show(anime_areaopen_ui, false);
    if (fade_black) {
        fade_black->setVisible(false);
        fade_black->setAlpha(0);
    }
    if (anime_areaopen_ui) {
        areaopen_niwatori_1 = anime_areaopen_ui->part("areaopen_niwatori_1");
        areaopen_niwatori_2 = anime_areaopen_ui->part("areaopen_niwatori_2");
        areaopen_frame_areaname = anime_areaopen_ui->part("areaopen_frame_areaname");
        field_name_text = anime_areaopen_ui->partAs<rt::TextField>("areaopen_frame_areaname/field_name_text");
        field_subname_text = anime_areaopen_ui->partAs<rt::TextField>("areaopen_frame_areaname/field_subname_text");
    }

    // 11. The skill buttons resume where their skills are.
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) {
        auto b = main_skill_ui_button ? main_skill_ui_button->partAs<SkillButtonMC>("skill_button_" + std::to_string(i))
                                      : nullptr;
        skillButtonVec[i] = b;
        if (!b) continue;
        b->setOn(i);
        if (at(p->skillInterval, i) > 0) {
            b->setTime(i);
            if (b->time_text) b->time_text->setText(SkillButtonMC::timeText(at(p->skillInterval, i)));
        }
    }

    // 12. The HUD by tutorial stage.
    const bool done = p->tutoStat > 4;
    show(main_button_mother, done);
    show(main_button_badge, done && p->badgeTutoStat == 1);
    show(main_footer_bg, done);
    show(main_text_speedup, done && at(p->skillIntervalStat, Pro::SKILL_TAMAGO) != 1);
    show(main_ui, done);
    show(main_button_world_map, done);

    // 13. The story and the tutorial.
    if (p->tutoStat == 1) {
        openKaiwaBoxPop(Pro::STORY_KEY_OP);
        SysUtil::sendStageStartEvent(town, false);
    } else if (p->tutoStat == 2) {
        p->tutoStopFlg = true;
    } else if (at(p->getNiwatoriStats, 2) == 1) {
        p->tutoStopKyoukaFlg = true;
        p->tutoStopFlg = false;
    }

    // 14. The ending.
    if (p->ed == 1 && p->edViewFlg == 1 && town == 1 && area == 1 && p->edLoopCount == 1) {
        openKaiwaBoxPop(Pro::STORY_KEY_ENDCONTENT);
    } else if (p->ed == 1 && p->edViewFlg == 0) {
        story().openEDKaiwaBoxPop();
    }

    // 15.
    if (p->tutoStat >= 5) p->tutoStat = 999;

    // 16. The fever display hidden; its texts.
    for (const auto& o : {skill_effect_attackup_1, skill_effect_attackup_2})
        show(o, false);
    show(fever_curtain, false);
    show(main_fever_ui, false);
    if (main_fever_ui) {
        fever_start = main_fever_ui->partAs<FeverStartMC>("fever_start");
        fever_finish = main_fever_ui->partAs<FeverFinishMC>("fever_finish");
        fever_timer_text = main_fever_ui->partAs<rt::TextField>("fever_timer/fever_timer_text");
        fever_frame_pt_text = main_fever_ui->partAs<rt::TextField>("fever_frame_pt/fever_frame_pt_text");
    }
    show(fever_start, false);
    show(fever_finish, false);

    // 17.
    niwatoriAutoFlg = p->tutoStat >= 3;

    // 18. The skill bar once a skill is owned.
    show(main_skill_ui, false);
    show(main_skill_ui_button, false);
    show(listMC, false);
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) {
        if (at(p->getSkillStats, i) == 1) {
            show(main_skill_ui, true);
            show(main_skill_ui_button, true);
            break;
        }
    }
    // 19.
    show(pop_effect_1, false);
}

void MainScene::insertBelow(SceneLayer layer, const std::shared_ptr<rt::DisplayObject>& object) {
    auto placeholder = part(layerName(layer));
    const int at = placeholder ? getChildIndex(placeholder) : numChildren();
    addChildAt(object, at);
}

void MainScene::logPop(const char* operation, const PopSlot& slot) const {
    Log::logInfo(CLASS_NAME, std::string(operation) + "() @ " + std::string(slot.name));
}

// ---------------------------------------------------------------------------------------------------
// IFScene

std::shared_ptr<FieldMC> MainScene::battleField() const { return std::dynamic_pointer_cast<FieldMC>(fieldMC); }

void MainScene::_start() {
    BaseScene::_start();
    if (auto f = battleField()) f->setHost(self<MainScene>());
    registerInput();
    skills().registerInput();
    adjustUI();
    if (const auto& ads = ctx().ads) {
        ads->setHouchiOn(true);
        ads->setChudanFukkiOn(true);
        ads->showFooter();
    }
    if (!(pro() && pro()->tutoStat == 1)) ctx().playBGM("BGM_main");
}

void MainScene::registerInput() {
    std::weak_ptr<MainScene> weak = self<MainScene>();
    auto flag = [weak](int f, std::function<void(MainScene&)> also = nullptr) {
        return [weak, f, also](rt::MouseEvent&) {
            if (auto s = weak.lock()) {
                if (also) also(*s);
                s->buttonFlg = f;
            }
        };
    };
    if (ctx().clicks && summonButton) ctx().clicks->addEventListener(summonButton, flag(BUTTON_FLG_SUMMON));
    const auto& buttons = ctx().buttons;
    if (!buttons) return;
    struct Row {
        std::shared_ptr<rt::DisplayObject> button;
        int flag;
        const char* sound;
        std::function<void(MainScene&)> also;
    };
    const Row rows[] = {
        {main_button_mother, BUTTON_FLG_KYOUKA, "SE_button", [](MainScene& s) { s.tutoKyoukaStat = 3; }},
        {main_button_badge, BUTTON_FLG_BADGE, "SE_button",
         [](MainScene& s) {
             s.tutoBadgeStat = 5;
             show(s.tut_yubi_2_badge, false);
             show(s.tut_bg_2_badge, false);
         }},
        {main_button_batsu, BUTTON_FLG_KYOUKA_BATSU, "SE_button_ng", nullptr},
        {main_button_jisha, BUTTON_FLG_JISHA, "SE_button_ok", nullptr},
        {main_button_jisseki, BUTTON_FLG_ZISSEKI, "SE_button_ok", nullptr},
        {main_button_help, BUTTON_FLG_HELP, "SE_button_ok", nullptr},
        {main_button_world_map, BUTTON_FLG_WORLD_MAP, "SE_button_ok", nullptr},
        {main_button_settei, BUTTON_FLG_MENU, "SE_button_ok", nullptr},
        {main_skill_button_reset, BUTTON_FLG_Skill_RESET, "SE_button_ok", nullptr},
    };
    for (const auto& r : rows) {
        if (!r.button) continue;
        buttons->addEventListenerDownUp(r.button, flag(r.flag, r.also), 0.9);
        buttons->changeSoundEfect(r.button, r.sound);
    }
}

void MainScene::adjustUI() {
    const double top = Device::display().adjustTop();
    const double bottom = Device::display().adjustBottom();
    for (const auto& o : {std::static_pointer_cast<rt::DisplayObject>(main_header), std::static_pointer_cast<rt::DisplayObject>(main_ui),
                          std::static_pointer_cast<rt::DisplayObject>(main_fever_ui), tut_yubi_2_badge, tut_bg_2_badge})
        if (o) o->setY(o->y() - top);
    for (const auto& o : {std::static_pointer_cast<rt::DisplayObject>(main_footer), tut_bg, tut_bg_2, tut_yubi, tut_yubi_2})
        if (o) o->setY(o->y() + bottom);
}

void MainScene::_remove() {
    BaseScene::_remove();
    if (ctx().ads) ctx().ads->closeFooter();
    if (ctx().clicks) ctx().clicks->removeEventListenerAll(self());
}

void MainScene::_delete() {
    for (auto& p : popups_) {
        if (p) p->_delete();
        p.reset();
    }
    if (groupMCScroll) groupMCScroll->_remove();
    groupMCScroll.reset();
    if (fieldMC) fieldMC->_delete();
    fieldMC.reset();
    daiyaMC.reset();
    skillCutin.reset();
    skillCutinAll.reset();
    removeChildren();
}

void MainScene::_taiki() {
    BaseScene::_taiki();
    if (ctx().ads) ctx().ads->closeFooter();
}

void MainScene::_fukki() {
    BaseScene::_fukki();
    if (ctx().ads) ctx().ads->showFooter();
}

void MainScene::_chudan() {
    Pro* p = pro();
    if (!p) return;
    p->chudan_money();
    p->chudan_other();
    p->dataSave();
    p->flushSave();
}

void MainScene::_active() {
    Pro* p = pro();
    if (!p) return;
    p->houchiBonusMoney();
    p->houchiBonusOther();
}

// ---------------------------------------------------------------------------------------------------
// The frame

void MainScene::play_loop() {
    Pro* p = pro();
    if (!p) return;
    daiyaStep();                    // 1
    p->play_loop();                 // 3 (2, the desktop tap test, is off)
    uiPlayLoop();                   // 4
    popPlayLoop();                  // 5
    footerUpdate();                 // 6
    badgeNoticeStep();
    headerUpdate();                 // 7
    if (++keikaFrame >= ctx().fps) {  // 8
        timeUpdate();
        keikaFrame = 0;
    }
    reviewStep();                   // 9
    skillHiyokoStep();              // 10
    if (!eggSkillFill()) return;    // 11
    gaugeStep();                    // 12
    hudVisibilityStep();            // 13
}

void MainScene::daiyaStep() {
    Pro* p = pro();
    if (p->daiyaAnimeFlg) {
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
    const rt::Point target = main_icon_subcoin ? McUtil::globalPoint(*main_icon_subcoin) : rt::Point{0, 0};
    if (daiyaMC->x() < target.x) daiyaMC->setX(daiyaMC->x() + 7);
    if (daiyaMC->y() > target.y) daiyaMC->setY(daiyaMC->y() - 15);
    if (daiyaMC->alpha() > 0) daiyaMC->setAlpha(std::max(0.0, daiyaMC->alpha() - 1.0 / (ctx().fps * 0.95)));
    if (daiyaMC->alpha() <= 0) {
        removeChild(daiyaMC);
        daiyaMC.reset();
    }
}

bool MainScene::tutorialStop() const {
    Pro* p = pro();
    return p && (p->tutoStopFlg || p->tutoStopKyoukaFlg);
}

// The HUD and battle step, in its order: the HUD follows the game state, a full gauge hatches, the
// battle steps behind the pause gate, the banners and cut-ins play, then the pressed button is acted on.
void MainScene::uiPlayLoop() {
    Pro* p = pro();
    isLongTapCheck = at(p->skillIntervalStat, Pro::SKILL_TAMAGO) == 1;                       // 1
    feverBannerStep();                                                                         // 2
    if (!isOpen(PopField::setteiHelpPop)) feverDisplayStep();
    const bool moneySkill = at(p->skillIntervalStat, Pro::SKILL_MONEY) == 1 && !p->kanemochiFlg;
    show(skill_effect_attackup_1, moneySkill);                                                 // 3
    show(skill_effect_attackup_2, moneySkill);
    gaugeDisplayStep();                                                                        // 4
    if (groupMCScroll) {                                                                       // 5
        if (p->tutoStat < 6 || p->fieldScrollForcedFlg) groupMCScroll->_stop();
        else groupMCScroll->_start();
    }
    skillResetButtonCheck();                                                                   // 6
    if (!footerPanelOpen()) {                                                                  // 7
        show(niwatori_summon, !p->fieldScrollFlg);
        show(main_niwatori_now_pos, p->fieldScrollFlg);
    }
    noticeDotsStep();                                                                          // 8
    nextEggStep();                                                                             // 9
    skills().cutinStep();                                                                      // 10
    rewards().pickupStep();                                                                    // 11
    skills().buttonStep();                                                                     // 12
    if (main_header_townname) main_header_townname->play_loop();                              // 13
    if (buttonFlg == BUTTON_FLG_SLOW_SUMMON) {                                                 // 14
        if (niwatoriAutoFlg) {
            if (checkGameSinkou() && fieldMC) fieldMC->niwatoriCreate();
            p->addChallenge("hiyoko");
            slowAtackCnt = 0;
            if (visibleOf(gaugeMask)) gaugeMask->setHeight(0.01);
        }
        buttonFlg = 0;
    }
    auto field = battleField();                                                                // 15
    auto building3 = field && field->buildVec.size() > 3 ? field->buildVec[3] : nullptr;
    if (hiyokoCoinAnimeStat == 1 && building3) {
        building3->houchiFlg = true;
        building3->houchi_coin_tut_flg = true;
        building3->play_loop();
    } else if (building3) {
        building3->houchi_coin_tut_flg = false;
    }
    if (checkGameSinkou()) {                                                                   // 16
        if (fieldMC) fieldMC->play_loop();
        if (groupMCScroll) groupMCScroll->play_loop();
    } else {
        isLongTapCheck = false;
    }
    townBannerStep();                                                                          // 17
    approachStep();                                                                            // 18-21
    dispatchButton();                                                                          // 22
    feverStep();
}

void MainScene::gaugeDisplayStep() {
    Pro* p = pro();
    if (!footerVisibleFlg && !p->kanemochiFlg) {
        show(gaugeMask, true);
        if (p->tutoStat > 2) show(main_text_speedup, at(p->skillIntervalStat, Pro::SKILL_TAMAGO) != 1);
    } else {
        show(main_text_speedup, false);
        show(gaugeMask, false);
    }
    if (gaugeMask && slow_attack_cnt_max > 0)
        gaugeMask->setHeight(std::max(0.01, static_cast<double>(GAUGE_HEIGHT) * slowAtackCnt / slow_attack_cnt_max));
}

void MainScene::noticeDotsStep() {
    Pro* p = pro();
    Tables* t = p->dataTables.get();
    if (!t) return;
    bool hatchable = false, rankUp = false;
    for (int i = 1; i < static_cast<int>(p->getNiwatoriStats.size()); ++i) {
        if (p->getNiwatoriStats[static_cast<size_t>(i)] == 1 && p->money > t->getNiwatoriDataPrice(i)) hatchable = true;
        const int level = at(p->getNiwatoriLevels, i);
        if (level != 0 && !rankUp &&
            std::find(Pro::niwatoriRankupLevelVec.begin(), Pro::niwatoriRankupLevelVec.end(), level) !=
                Pro::niwatoriRankupLevelVec.end() &&
            p->money >= p->getNiwatoriCost(i))
            rankUp = true;
    }
    auto frame = [](const std::shared_ptr<rt::DisplayObject>& o, int f) {
        if (auto c = std::dynamic_pointer_cast<rt::MovieClip>(o)) c->gotoAndStop(f);
    };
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
    for (int i = 1; i <= 5 && !mission; ++i)
        mission = at(p->todayDailyNos, i) == 0 && p->dailyCurrent(t->getMissionDataNaiyouCode(i)) >= t->getMissionDataProgress(i);
    show(main_icon_tuchi_jisseki, mission);
}

void MainScene::nextEggStep() {
    Pro* p = pro();
    if (p->tutoStat <= 5 || !p->dataTables) return;
    show(main_fukidashi_nexegg, false);
    nexeggFlg = false;
    for (int i = 1; i < static_cast<int>(p->getNiwatoriStats.size()); ++i) {
        if (p->getNiwatoriStats[static_cast<size_t>(i)] != 1) continue;
        show(main_fukidashi_nexegg, true);
        nexeggFlg = true;
        if (next_egg_money_text)
            next_egg_money_text->setHtmlText(Tutility::convertMoneyMarkup(p->dataTables->getNiwatoriDataPrice(i)));
        break;
    }
}

void MainScene::townBannerStep() {
    Pro* p = pro();
    if (!anime_areaopen_ui) return;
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
    if (anime_areaopen_ui->visible() && anime_areaopen_ui->alpha() >= 1 && anime_areaopen_ui->currentFrame() == 30)
        ctx().playSE("SE_cracker");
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
    if (area % std::max(1, p->getBossSyutugen(town)) == 0 && !p->bossShutugenFlg) {             // 18
        if (p->fieldScrollFlg) bringCameraBack();
        if (p->ed == 0) startBossNews();
        if (banner) banner->startShutugenCutin(me);
        if (p->ed == 0) show(pop_effect_1, true);
        p->bossShutugenFlg = true;
    }
    const std::string areaText = std::to_string(area);                                          // 19
    const bool cage = std::find(p->niwatoriCageArr.begin(), p->niwatoriCageArr.end(), areaText) != p->niwatoriCageArr.end();
    if (cage && at(p->fieldStatus, town) == 0) {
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
        if (banner && !isOpen(PopField::bossWinPop)) banner->startNewsCutin(me);
    } else if (banner) {
        banner->newsEnsyutuFlg = false;
    }
    if (banner && banner->stat > 0) {                                                           // 21
        banner->play_loop();
    } else if (cutin) {
        McUtil::stopAllClips(*cutin);
        cutin->setVisible(false);
    }
}

void MainScene::bringCameraBack() {
    Pro* p = pro();
    p->fieldScrollFlg = false;
    p->fieldSpeed = Pro::FIELD_MAX_SCROLL_SPEED;
    p->fieldScrollForcedFlg = true;
}

bool MainScene::footerPanelOpen() const {
    return isOpen(PopField::kyoukaNiwatoriPop) || isOpen(PopField::kyoukaBadgePop) ||
           isOpen(PopField::kyoukaSkillPop) || isOpen(PopField::kyoukaItemPop);
}

void MainScene::feverDisplayStep() {
    Pro* p = pro();
    if (p->kanemochiStartFlg) {
        if (++passedCnt >= ctx().fps) {
            passedCnt = 0;
            ++passedTime;
            ++passedTime2_;
        }
    } else {
        passedTime = passedTime2_ = 0;
    }
    passedTime = std::min(passedTime, Pro::TIME_LIMIT);
    if (fever_timer_text) fever_timer_text->setText(std::to_string(Pro::TIME_LIMIT - passedTime));
    if (fever_frame_pt_text) fever_frame_pt_text->setText(std::to_string(p->kanemochiKnockOutCount) + "人");
}

std::shared_ptr<CurtainMC> MainScene::curtain() const { return std::dynamic_pointer_cast<CurtainMC>(fever_curtain); }

void MainScene::feverBannerStep() {
    const bool help = isOpen(PopField::setteiHelpPop);
    if (fever_start) fever_start->step(*this, help);
    if (fever_finish) fever_finish->step(*this, help);
}

void MainScene::feverStep() {
    Pro* p = pro();
    if (isOpen(PopField::setteiHelpPop)) return;
    if (auto c = curtain()) {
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

void MainScene::dispatchButton() {
    Pro* p = pro();
    const int flag = buttonFlg;
    buttonFlg = 0;
    const bool stop = tutorialStop();
    switch (flag) {
        case BUTTON_FLG_SUMMON: summonTap(); break;
        case BUTTON_FLG_KYOUKA:
            if (!p->tutoStopFlg) upgrade().openKyoukaNiwatoriPop();
            break;
        case BUTTON_FLG_KYOUKA_BATSU:
            if (stop) break;
            upgrade().closeKyoukaNiwatoriPop();
            upgrade().closeBadgeNiwatoriPop();
            upgrade().closeItemNiwatoriPop();
            upgrade().closeSkillNiwatoriPop();
            break;
        // No control sets these four; their screens open all the same when asked.
        case BUTTON_FLG_SKILL:
            upgrade().openKyoukaSkillPop();
            break;
        case BUTTON_FLG_ITEM:
            if (!stop) upgrade().openItemPop();
            break;
        case BUTTON_FLG_GACHA:
            tutoGachaStat = 3;
            rewards().openGachaPop();
            break;
        case BUTTON_FLG_JISHA:
            if (ctx().debug) {
                p->balanceSkip();
                rewards().openHouchiBonusPop();
            } else if (ctx().ads) {
                ctx().ads->showJishaWall();
            }
            break;
        case BUTTON_FLG_BADGE:
            if (!stop) upgrade().openKyoukaBadgePop();
            break;
        case BUTTON_FLG_ZUKAN:
            if (!stop) navigation().openZukanPop();
            break;
        case BUTTON_FLG_HOJU:
            if (!stop) rewards().openHojuPop();
            break;
        case BUTTON_FLG_ZISSEKI:
            if (!stop) rewards().openZissekiPop();
            break;
        case BUTTON_FLG_WORLD_MAP:
            if (!stop) navigation().openWorldMapPop(false);
            break;
        case BUTTON_FLG_MENU: navigation().openMenuPop(); break;
        case BUTTON_FLG_AUTO:
            if (stop) break;
            p->summonAutoFlg = !p->summonAutoFlg;
            taps(summonButton, !p->summonAutoFlg);
            break;
        case BUTTON_FLG_Skill_RESET:
            if (!tutorialStop()) skills().openSkillResetPop();
            break;
        case BUTTON_FLG_HELP:
            if (!stop) navigation().openSetteiHelpPop(6, true, true);
            break;
        default: break;
    }
}

// A tap on the summon button: refused taps stay pending for the next frame.
void MainScene::summonTap() {
    Pro* p = pro();
    const bool fever = p->kanemochiFlg;
    const bool eggSkill = at(p->skillIntervalStat, Pro::SKILL_TAMAGO) == 1;
    if ((fieldMC && !fieldMC->summonButtonOn) || p->tutoStopKyoukaFlg || (eggSkill && !fever)) {
        buttonFlg = BUTTON_FLG_SUMMON;
        return;
    }
    if (p->fieldScrollFlg) {
        bringCameraBack();
        buttonFlg = BUTTON_FLG_SUMMON;
        return;
    }
    if (p->cageOpenFlg) return;
    if (p->tutoStat > 2) slowAtackCnt += (fever ? slow_attack_cnt_max : SLOW_ATACK_POWER) + SLOW_ATACK_POWER;
    if (!fever || p->kanemochiStartFlg) {
        show(tut_yubi_mother, false);
        if (p->tutoStat > 2) {
            if (auto hen = std::dynamic_pointer_cast<rt::MovieClip>(niwatori_summon)) hen->gotoAndPlay(5);
            ctx().playSE("SE_pon");
        }
    }
    slowAtackCnt = std::min(slowAtackCnt, slow_attack_cnt_max);
    if (visibleOf(gaugeMask))
        gaugeMask->setHeight(std::max(0.01, static_cast<double>(GAUGE_HEIGHT) * slowAtackCnt / slow_attack_cnt_max));
}

void MainScene::headerUpdate() {
    Pro* p = pro();
    if (!p) return;
    const int fps = ctx().fps;
    if (moneyDispText) moneyDispText->setHtmlText(Tutility::convertMoneyMarkup(p->money));
    if (rankUpItemDispText) rankUpItemDispText->setText(std::to_string(p->rankUpItem));
    if (p->addHeaderMoney <= 0) return;
    ++p->addHeaderMoneyCount;
    if (!addMoneyDispText) return;
    addMoneyDispText->setHtmlText(Tutility::convertMoneyMarkup(p->addHeaderMoney, "+"));
    const double step = 1.0 / (fps * 0.4);
    const double alpha = addMoneyDispText->alpha();
    if (p->addHeaderMoneyCount < fps * 0.8) {
        if (alpha < 1) addMoneyDispText->setAlpha(std::min(1.0, alpha + step));
    } else if (alpha > 0) {
        addMoneyDispText->setAlpha(std::max(0.0, alpha - step));
    }
    if (p->addHeaderMoneyCount > fps * 1.6) p->addHeaderMoney = 0;
}

void MainScene::timeUpdate() {
    Pro* p = pro();
    p->timeUpdate();
    for (int i = 1; i <= Pro::SKILL_MAX; ++i)
        if (skillButtonVec[i] && skillButtonVec[i]->time_text)
            skillButtonVec[i]->time_text->setText(SkillButtonMC::timeText(at(p->skillInterval, i)));
    p->addGachaInterval(-1);
    if (p->gachaInterval == 0 && p->gachaCount == 0) {
        p->gachaCount = 3;
        p->gachaType = 0;
    }
    rewards().placePickups();
}

void MainScene::reviewStep() {
    Pro* p = pro();
    if (p->reviewFlg != 1 || anyOpen(HOLDS_REVIEW)) return;
    p->setReviewStatus(2);
    navigation().openReviewPop(1);
}

void MainScene::skillHiyokoStep() {
    if (!skillHiyokoFlg) return;
    if (++skillHiyokoCount > ctx().fps) {
        if (fieldMC) fieldMC->skillHiyokoCreate();
        skillHiyokoFlg = false;
        skillHiyokoCount = 0;
    }
}

// False when the rest of the frame is skipped.
bool MainScene::eggSkillFill() {
    if (!isLongTapCheck) return true;
    Pro* p = pro();
    if (p->tutoStopKyoukaFlg || p->tutoStat <= 2) return false;
    const int clock = static_cast<int>(ctx().getTimer());
    if (clock > backLongTapTime) {
        backLongTapTime = clock + LONG_TAP_LVUP_SPAN;
        if (at(p->skillIntervalStat, Pro::SKILL_TAMAGO) == 1 && !p->kanemochiFlg) slowAtackCnt += slow_attack_cnt_max;
    }
    return true;
}

void MainScene::gaugeStep() {
    Pro* p = pro();
    if (!checkGameSinkou() || p->fadeFlg || p->nextAreaViewFlg) return;
    if (!p->kanemochiFlg && p->tutoStat > 2) {
        ++slowAtackCnt;
        const int level = at(p->getBadgeLevels, Pro::BADGE_NIWATORI_SPAWN_NO);
        slow_attack_cnt_max = SLOW_ATACK_CNT_MAX - 12 * level / 10;
    }
    slow_attack_cnt_max = std::max(slow_attack_cnt_max, SLOW_ATACK_POWER * 2);
    slowAtackCnt = std::min(slowAtackCnt, slow_attack_cnt_max);
    if (slowAtackCnt >= slow_attack_cnt_max) buttonFlg = BUTTON_FLG_SLOW_SUMMON;
    if (visibleOf(gaugeMask))
        gaugeMask->setHeight(std::max(0.01, static_cast<double>(GAUGE_HEIGHT) * slowAtackCnt / slow_attack_cnt_max));
}

void MainScene::hudVisibilityStep() {
    Pro* p = pro();
    const bool hidden = (p->kanemochiFlg && p->kanemochiOpenFlg) || (p->nextAreaViewFlg != p->fadeFlg) || p->bossKaiwaFlg;
    const bool on = !hidden;
    show(main_header, on);
    show(main_ui, on);
    if (p->tutoStat > 4) {
        show(main_button_mother, on);
        show(main_footer_bg, on);
        if (p->badgeTutoStat == 1) show(main_button_badge, on);
    }
    if (nexeggFlg) show(main_fukidashi_nexegg, on);
    // The dots come back as the HUD step decides them; this step only hides them.
    if (hidden) {
        show(tuchi_niwatori, false);
        show(tuchi_badge, false);
    }
    show(takara, on);
    show(subTakara, on);
    show(kanemochi, on);
    if (hidden) {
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
        if (boss || (cage && at(p->fieldStatus, town) == 0)) show(pop_effect_1, true);
    }
}

// ---------------------------------------------------------------------------------------------------
// Gates

bool MainScene::anyOpen(unsigned list) const {
    for (const auto& slot : popDriverOrder())
        if (slot.field != PopField::None && (slot.lists & list) && isOpen(slot.field)) return true;
    return false;
}

bool MainScene::skillTimersPausedByPopup() const { return anyOpen(PAUSES_SKILLS); }

bool MainScene::checkGameSinkou() const {
    for (const auto& slot : popDriverOrder()) {
        if (slot.field == PopField::None || !(slot.lists & BLOCKS_BATTLE)) continue;
        const auto& pop = popups_[index(slot.field)];
        if (pop && pop->blocksBattle()) return false;
    }
    return true;
}

void MainScene::showInterNow(const std::string& eventName) {
    Pro* p = pro();
    const auto& ads = ctx().ads;
    if (!p || !ads || !ctx().scenes) return;
    if (p->ed == 0 && p->selectFieldKey == 1 && p->selectAreaKey < 21) return;
    const int sinceInter = ads->getLastInterSec();
    const bool due = eventName == "fever"
                         ? sinceInter >= Pro::DOUGA_FEVER_INTER_INTERVAL
                         : sinceInter >= Pro::DOUGA_INTER_INTERVAL &&
                               ads->getLastRewardVideoSec() >= Pro::DOUGA_REWARD_INTER_INTERVAL;
    if (due) ctx().scenes->showInterNow(eventName);
}

void MainScene::playVideo(const char* placement, std::function<void(MainScene&, const std::string&)> onResult) {
    const auto& ads = ctx().ads;
    if (!ads) return;
    std::weak_ptr<MainScene> weak = self<MainScene>();
    ads->playRewardedAd(placement, [weak, onResult](const std::string& result) {
        if (auto s = weak.lock()) onResult(*s, result);
    });
}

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
    const int gazouNo = p->buildBossNo;
    const std::string name = p->dataTables->getBuildDataName(p->selectFieldKey, gazouNo);
    openNews("ニワトリが" + highlight(std::to_string(area)) + "番地の" + highlight(name) + "に到着");
}

void MainScene::startEggNews() { openNews("ニワトリが" + highlight("タマゴレストラン") + "を襲っています"); }

void MainScene::startRichNews() { openNews(highlight("お金持ちさん") + "が外出中"); }

void MainScene::closeNews() {
    if (anime_main_news_frame) anime_main_news_frame->gotoAndPlay("close");
    sokuhouFlg = false;
}

void MainScene::skillResetButtonCheck() {
    Pro* p = pro();
    if (!p) return;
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
    if (cooling) only(main_skill_button_reset);
    else if (owned && !running) only(main_skill_button_all);
    else only(main_skill_button_reset_off);
}

// ---------------------------------------------------------------------------------------------------
// The popup driver

void MainScene::popPlayLoop() {
    for (const auto& slot : popDriverOrder()) {
        if (slot.field == PopField::None) {
            if (slot.step) slot.step(*this);
            continue;
        }
        auto pop = popups_[index(slot.field)];
        if (!pop) continue;
        if (pop->stat > 0) {
            pop->play_loop();
            // A closing popup hands nothing on; the dialogue's routes read its second flag too.
            if (slot.route && !pop->closing()) slot.route(*this, *pop, pop->pendingFlag());
            pop->clearFlags();
        } else {
            tearDown(slot);
        }
    }
}

void MainScene::tearDown(const PopSlot& slot) {
    auto pop = popups_[index(slot.field)];
    McUtil::stopAllClips(*pop);
    pop->setVisible(false);
    pop->_delete();
    removeChild(pop);
    popups_[index(slot.field)].reset();
    logPop("tearDown", slot);
    if (slot.teardown) slot.teardown(*this, *pop);
}

void MainScene::routeClose(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    const PopSlot* slot = nullptr;
    for (const auto& s : popDriverOrder())
        if (s.field != PopField::None && popups_[index(s.field)].get() == &pop) slot = &s;
    if (slot && slot->closeSE)
        ctx().playSE(slot->closeSE);
    pop.closePop();
}

void MainScene::badgeNoticeStep() {
    auto notice = std::dynamic_pointer_cast<rt::MovieClip>(tuchi_badge);
    Pro* p = pro();
    if (!notice || !p) return;
    notice->setVisible(true);
    notice->gotoAndStop(p->badgeTutoStat != 0 && KyoukaBadgePop::noticeDue(*p) ? 3 : 1);
}

// ---------------------------------------------------------------------------------------------------
// What the battle field asks of its scene

bool MainScene::isKyoukaPanelOpen() const {
    return isOpen(PopField::kyoukaNiwatoriPop) || isOpen(PopField::kyoukaBadgePop);
}

void MainScene::setSkillButtonOn(int skillNo) {
    if (skillNo >= 1 && skillNo <= Pro::SKILL_MAX && skillButtonVec[skillNo]) skillButtonVec[skillNo]->setOn(skillNo);
}

void MainScene::showSkillUi() {
    show(main_skill_ui, true);
    show(main_skill_ui_button, true);
}

void MainScene::showHelpButton() { show(main_button_help, true); }
void MainScene::showJissekiButton() { show(main_button_jisseki, true); }

void MainScene::startFeverFinish() {
    if (fever_finish) fever_finish->start();
}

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

void MainScene::showFeverFinger() { show(tut_yubi_mother, true); }

// ---------------------------------------------------------------------------------------------------
// What the field, the overlays and the popups ask of the scene, handed to the area

void MainScene::openKaiwaBoxPop(int storyKey) { story().openKaiwaBoxPop(storyKey, nullptr); }
void MainScene::openSkillOpenPop(int skillNo) { skills().openSkillOpenPop(skillNo); }
void MainScene::openBossWinPop(int gazouNo, int buildGazouNo) { rewards().openBossWinPop(gazouNo, buildGazouNo); }
void MainScene::openNewsPop() { navigation().openNewsPop(); }
void MainScene::openKanemochiKekkaPop() { rewards().openKanemochiKekkaPop(); }
void MainScene::closeKyoukaNiwatoriPop() { upgrade().closeKyoukaNiwatoriPop(); }
void MainScene::closeBadgeNiwatoriPop() { upgrade().closeBadgeNiwatoriPop(); }
void MainScene::closeRankupKakuninPop() { upgrade().closeRankupKakuninPop(); }
void MainScene::closeKyoukaKaihatusKakuninPop() { upgrade().closeKyoukaKaihatusKakuninPop(); }
void MainScene::openKyoukaKaihatsuKakuninPop(int niwatoriNo) { upgrade().openKyoukaKaihatsuKakuninPop(niwatoriNo); }
void MainScene::openKyoukaRewardKaihatsuKakuninPop(int niwatoriNo) {
    upgrade().openKyoukaRewardKaihatsuKakuninPop(niwatoriNo);
}
void MainScene::openRankupKakuninPop(int niwatoriNo, std::function<void()> endCallback) {
    upgrade().openRankupKakuninPop(niwatoriNo, std::move(endCallback));
}
void MainScene::openSkillKaihatsuKakuninPop() { upgrade().openSkillKaihatsuKakuninPop(); }
void MainScene::closeItemNiwatoriPop() { upgrade().closeItemNiwatoriPop(); }
void MainScene::openItemUsedPop(int itemNo) { upgrade().openItemUsedPop(itemNo); }
bool MainScene::receiveMission(int missionNo, int chain) { return rewards().receiveMission(missionNo, chain); }
bool MainScene::receiveMokuhyouTotalBonus() { return rewards().receiveMokuhyouTotalBonus(); }

}  // namespace mofu
