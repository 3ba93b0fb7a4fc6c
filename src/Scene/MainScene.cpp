#include "Scene/MainScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Pop/PopParts.h"
#include "Pop/navigation/MenuPop.h"
#include "Pop/navigation/SetteiHelpPop.h"
#include "Pop/navigation/WorldMapPop.h"
#include "Pop/rewards/HouchiBonusPop.h"
#include "Pop/rewards/KanemochiPops.h"
#include "Pop/rewards/TakaraPops.h"
#include "Pop/rewards/ZissekiPop.h"
#include "Pop/navigation/SharePop.h"
#include "Pop/rewards/NoAdPop.h"
#include "Pop/navigation/ReviewPop.h"
#include "Pop/navigation/ZukanPop.h"
#include "Pop/upgrade/BadgePops.h"
#include "Pop/upgrade/KyoukaBadgePop.h"
#include "Pop/navigation/BossDetaPop.h"
#include "Pop/navigation/TownListPops.h"
#include "Pop/rewards/GachaPops.h"
#include "Pop/rewards/HojuPop.h"
#include "Pop/upgrade/KyoukaItemPop.h"
#include "Pop/upgrade/KyoukaLvupPops.h"
#include "Pop/upgrade/KyoukaSkillPop.h"
#include "Pop/upgrade/ListMC.h"
#include "Pop/upgrade/UpgradePops.h"
#include "ads/AdManager.h"
#include "common/Tutility.h"
#include "field/BuildMC.h"
#include "field/BurstMC.h"
#include "field/CutinMC.h"
#include "field/FeverBannerMC.h"
#include "field/FieldMC.h"
#include "field/BattleField.h"
#include "field/NiwatoriMC.h"
#include "field/GroupMCScroll.h"
#include "field/HeaderTownNameMC.h"
#include "field/SkillButtonMC.h"
#include "field/SkillCutinMC.h"
#include "field/SkillPops.h"
#include "kilnkit/core/Log.h"
#include "ads/VideoAdResult.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/Str.h"
#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "savedata/BaseSharedObject.h"
#include "services/SysUtil.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/SceneController.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"
#include "story/KaiwaBoxPop.h"
#include "story/NewsPop.h"

namespace mofu {
namespace {

constexpr const char* kHighlight = "#FFDD4D";

using popparts::setTappable;
using popparts::show;

bool visibleOf(const std::shared_ptr<rt::DisplayObject>& o) { return o && o->visible(); }

// A value of an int table of the game state, 0 past its end.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }

std::string highlight(const std::string& text) { return "<font color=\"" + std::string(kHighlight) + "\">" + text + "</font>"; }

}  // namespace

MainScene::MainScene(GameContextPtr context) : MainScene(std::move(context), nullptr) {}

MainScene::MainScene(GameContextPtr context, std::shared_ptr<BattleField> field)
    : BaseScene(std::move(context), CLASS_NAME), fieldMC(std::move(field)) {
    setName(CLASS_NAME);
    main_ = Main::getInstancePtr();
    lookUpParts();
    construct();
}

MainScene::~MainScene() = default;

Main* MainScene::main() const { return main_.lock().get(); }
Pro* MainScene::pro() const {
    auto m = main_.lock();
    return m ? m->pro.get() : nullptr;
}

std::shared_ptr<rt::DisplayObject> MainScene::part(const char* path) const {
    auto found = findByPath(path);
    if (!found) Log::logWarning(CLASS_NAME, std::string("部品がありません: ") + path);
    return found;
}

void MainScene::lookUpParts() {
    main_header = partAs<rt::MovieClip>("main_header");
    main_ui = partAs<rt::MovieClip>("main_ui");
    main_footer = partAs<rt::MovieClip>("main_footer");
    main_fever_ui = partAs<rt::MovieClip>("main_fever_ui");
    main_skill_ui = partAs<rt::MovieClip>("main_footer/main_skill_ui");
    main_skill_ui_button = partAs<rt::MovieClip>("main_footer/main_skill_ui_button");
    cutin = partAs<CutinMC>("cutin");
    if (cutin) cutin->setContext(contextPtr());
    fade_black = partAs<rt::MovieClip>("fade_black");
    anime_areaopen_ui = partAs<rt::MovieClip>("anime_areaopen_ui");
    fever_curtain = partAs<rt::MovieClip>("fever_curtain");
    listMC = adoptPiece<ListMC>(*this, "listMC", contextPtr());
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
    if (main_header_townname) main_header_townname->setContext(contextPtr());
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
        setTappable(o, false);
    }

    // 2-3. The battle field at the index of its placeholder.
    if (!fieldMC) fieldMC = std::make_shared<FieldMC>(FieldContext{contextPtr()});
    insertBelow(SceneLayer::fieldViewArea, fieldMC);
    show(getChildByName("fieldViewArea"), false);
    if (auto m = main_.lock()) groupMCScroll = MyScroll::make<GroupMCScroll>(fieldMC, m->pro);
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
    setTappable(tuchi_badge, false);
    for (const auto& o : {main_icon_tuchi_jisseki, tuchi_niwatori, tut_yubi_mother, tut_yubi_kyouka, tut_yubi_badge,
                          tut_bg_mother, tut_bg_kyouka, tut_bg_badge, main_fukidashi_nexegg})
        setTappable(o, false);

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
        areaopen_niwatori_1 = anime_areaopen_ui->getChildByName("areaopen_niwatori_1");
        areaopen_niwatori_2 = anime_areaopen_ui->getChildByName("areaopen_niwatori_2");
        areaopen_frame_areaname = anime_areaopen_ui->getChildByName("areaopen_frame_areaname");
        field_name_text = std::dynamic_pointer_cast<rt::TextField>(
            anime_areaopen_ui->findByPath("areaopen_frame_areaname/field_name_text"));
        field_subname_text = std::dynamic_pointer_cast<rt::TextField>(
            anime_areaopen_ui->findByPath("areaopen_frame_areaname/field_subname_text"));
    }

    // 11. The skill buttons resume where their skills are.
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) {
        auto b = main_skill_ui_button ? main_skill_ui_button->getChild<SkillButtonMC>("skill_button_" + std::to_string(i))
                                      : nullptr;
        skillButtonVec[i] = b;
        if (!b) continue;
        b->setContext(contextPtr());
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
        openEDKaiwaBoxPop();
    }

    // 15.
    if (p->tutoStat >= 5) p->tutoStat = 999;

    // 16. The fever display hidden; its texts.
    for (const auto& o : {skill_effect_attackup_1, skill_effect_attackup_2})
        show(o, false);
    show(fever_curtain, false);
    show(main_fever_ui, false);
    if (main_fever_ui) {
        fever_start = main_fever_ui->getChild<FeverStartMC>("fever_start");
        fever_finish = main_fever_ui->getChild<FeverFinishMC>("fever_finish");
        if (fever_start) fever_start->setContext(contextPtr());
        if (fever_finish) fever_finish->setContext(contextPtr());
        fever_timer_text = std::dynamic_pointer_cast<rt::TextField>(main_fever_ui->findByPath("fever_timer/fever_timer_text"));
        fever_frame_pt_text =
            std::dynamic_pointer_cast<rt::TextField>(main_fever_ui->findByPath("fever_frame_pt/fever_frame_pt_text"));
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
    auto placeholder = getChildByName(layerName(layer));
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
    // A dialogue opened while the scene was building itself learns its scene now.
    if (auto box = popupAs<KaiwaBoxPop>(PopField::kaiwaBoxPop)) box->setMainScene(self<MainScene>());
    registerInput();
    registerSkillInput();
    adjustUI();
    Main* m = main();
    if (m && m->adManager) {
        m->adManager->setHouchiOn(true);
        m->adManager->setChudanFukkiOn(true);
        m->adManager->showFooter();
    }
    if (m && m->soundMaster && !(m->pro && m->pro->tutoStat == 1)) m->soundMaster->playBGM("BGM_main");
}

void MainScene::registerInput() {
    Main* m = main();
    if (!m) return;
    std::weak_ptr<MainScene> weak = self<MainScene>();
    auto flag = [weak](int f, std::function<void(MainScene&)> also = nullptr) {
        return [weak, f, also](rt::MouseEvent&) {
            if (auto s = weak.lock()) {
                if (also) also(*s);
                s->buttonFlg = f;
            }
        };
    };
    if (m->myClickManager && summonButton) m->myClickManager->addEventListener(summonButton, flag(BUTTON_FLG_SUMMON));
    if (!m->buttonManager) return;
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
        m->buttonManager->addEventListenerDownUp(r.button, flag(r.flag, r.also), 0.9);
        m->buttonManager->changeSoundEfect(r.button, r.sound);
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
    Main* m = main();
    if (m && m->adManager) m->adManager->closeFooter();
    if (m && m->myClickManager) m->myClickManager->removeEventListenerAll(self());
}

void MainScene::_delete() {
    main_.reset();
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
    if (Main* m = main(); m && m->adManager) m->adManager->closeFooter();
}

void MainScene::_fukki() {
    BaseScene::_fukki();
    if (Main* m = main(); m && m->adManager) m->adManager->showFooter();
}

void MainScene::_chudan() {
    Main* m = main();
    if (!m || !m->pro) return;
    m->pro->chudan_money();
    m->pro->chudan_other();
    m->pro->dataSave();
    if (m->so) m->so->flush();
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
    Main* m = main();
    Pro* p = pro();
    if (!m || !p) return;
    daiyaStep();                    // 1
    p->play_loop();                 // 3 (2, the desktop tap test, is off)
    uiPlayLoop();                   // 4
    popPlayLoop();                  // 5
    footerUpdate();                 // 6
    badgeNoticeStep();
    headerUpdate();                 // 7
    if (++keikaFrame >= m->fps) {   // 8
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
    Main* m = main();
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
    if (daiyaMC->alpha() > 0) daiyaMC->setAlpha(std::max(0.0, daiyaMC->alpha() - 1.0 / (m->fps * 0.95)));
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
    skillCutinStep();                                                                          // 10
    pickupStep();                                                                              // 11
    skillButtonStep();                                                                         // 12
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
        if (main_fukidashi_nexegg)
            if (auto anime = main_fukidashi_nexegg->asContainer())
                frame(anime->getChildByName("main_fukidashi_nexegg_anime"), hatchable ? 1 : 2);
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
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_newarea");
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
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_cracker");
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
    Main* m = main();
    if (p->kanemochiStartFlg) {
        if (++passedCnt >= m->fps) {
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

void MainScene::dispatchButton() {
    Pro* p = pro();
    const int flag = buttonFlg;
    buttonFlg = 0;
    const bool stop = tutorialStop();
    switch (flag) {
        case BUTTON_FLG_SUMMON: summonTap(); break;
        case BUTTON_FLG_KYOUKA:
            if (!p->tutoStopFlg) openKyoukaNiwatoriPop();
            break;
        case BUTTON_FLG_KYOUKA_BATSU:
            if (stop) break;
            closeKyoukaNiwatoriPop();
            closeBadgeNiwatoriPop();
            closeItemNiwatoriPop();
            closeSkillNiwatoriPop();
            break;
        // No control sets these four; their screens open all the same when asked.
        case BUTTON_FLG_SKILL:
            openKyoukaSkillPop();
            break;
        case BUTTON_FLG_ITEM:
            if (!stop) openItemPop();
            break;
        case BUTTON_FLG_GACHA:
            tutoGachaStat = 3;
            openGachaPop();
            break;
        case BUTTON_FLG_JISHA:
            if (Main* m = main(); m && m->DEBUG_MODE) {
                p->balanceSkip();
                openHouchiBonusPop();
            } else if (m && m->adManager) {
                m->adManager->showJishaWall();
            }
            break;
        case BUTTON_FLG_BADGE:
            if (!stop) openKyoukaBadgePop();
            break;
        case BUTTON_FLG_ZUKAN:
            if (!stop) openZukanPop();
            break;
        case BUTTON_FLG_HOJU:
            if (!stop) openHojuPop();
            break;
        case BUTTON_FLG_ZISSEKI:
            if (!stop) openZissekiPop();
            break;
        case BUTTON_FLG_WORLD_MAP:
            if (!stop) openWorldMapPop(false);
            break;
        case BUTTON_FLG_MENU: openMenuPop(); break;
        case BUTTON_FLG_AUTO:
            if (stop) break;
            p->summonAutoFlg = !p->summonAutoFlg;
            setTappable(summonButton, !p->summonAutoFlg);
            break;
        case BUTTON_FLG_Skill_RESET:
            if (!tutorialStop()) openSkillResetPop();
            break;
        case BUTTON_FLG_HELP:
            if (!stop) openSetteiHelpPop(6, true, true);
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
            if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_pon");
        }
    }
    slowAtackCnt = std::min(slowAtackCnt, slow_attack_cnt_max);
    if (visibleOf(gaugeMask))
        gaugeMask->setHeight(std::max(0.01, static_cast<double>(GAUGE_HEIGHT) * slowAtackCnt / slow_attack_cnt_max));
}

void MainScene::headerUpdate() {
    Pro* p = pro();
    Main* m = main();
    if (!p || !m) return;
    if (moneyDispText) moneyDispText->setHtmlText(Tutility::convertMoneyMarkup(p->money));
    if (rankUpItemDispText) rankUpItemDispText->setText(std::to_string(p->rankUpItem));
    if (p->addHeaderMoney <= 0) return;
    ++p->addHeaderMoneyCount;
    if (!addMoneyDispText) return;
    addMoneyDispText->setHtmlText(Tutility::convertMoneyMarkup(p->addHeaderMoney, "+"));
    const double step = 1.0 / (m->fps * 0.4);
    const double alpha = addMoneyDispText->alpha();
    if (p->addHeaderMoneyCount < m->fps * 0.8) {
        if (alpha < 1) addMoneyDispText->setAlpha(std::min(1.0, alpha + step));
    } else if (alpha > 0) {
        addMoneyDispText->setAlpha(std::max(0.0, alpha - step));
    }
    if (p->addHeaderMoneyCount > m->fps * 1.6) p->addHeaderMoney = 0;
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
    placePickups();
}

void MainScene::reviewStep() {
    Pro* p = pro();
    if (p->reviewFlg != 1 || anyOpen(HOLDS_REVIEW)) return;
    p->setReviewStatus(2);
    openReviewPop(1);
}

void MainScene::skillHiyokoStep() {
    if (!skillHiyokoFlg) return;
    Main* m = main();
    if (++skillHiyokoCount > m->fps) {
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
    const int clock = static_cast<int>(rt::Runtime::current() ? rt::Runtime::current()->getTimer() : 0);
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
    Main* m = main();
    Pro* p = pro();
    if (!m || !p || !m->adManager || !m->sceneController) return;
    if (p->ed == 0 && p->selectFieldKey == 1 && p->selectAreaKey < 21) return;
    const int sinceInter = m->adManager->getLastInterSec();
    const bool due = eventName == "fever"
                         ? sinceInter >= Pro::DOUGA_FEVER_INTER_INTERVAL
                         : sinceInter >= Pro::DOUGA_INTER_INTERVAL &&
                               m->adManager->getLastRewardVideoSec() >= Pro::DOUGA_REWARD_INTER_INTERVAL;
    if (due) m->sceneController->showInterNow(eventName);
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
    // The building standing in the area reached; buildBossNo holds the last boss key the set-up made.
    const int gazouNo = fieldMC ? fieldMC->buildingGazouNo(area) : 0;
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
            if (slot.step) (this->*slot.step)();
            continue;
        }
        auto pop = popups_[index(slot.field)];
        if (!pop) continue;
        if (pop->stat > 0) {
            pop->play_loop();
            // A closing popup hands nothing on; the dialogue's routes read its second flag too.
            if (slot.route && !pop->closing()) (this->*slot.route)(*pop, pop->pendingFlag());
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
    if (slot.teardown) (this->*slot.teardown)(*pop);
}

void MainScene::routeClose(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    const PopSlot* slot = nullptr;
    for (const auto& s : popDriverOrder())
        if (s.field != PopField::None && popups_[index(s.field)].get() == &pop) slot = &s;
    if (slot && slot->closeSE)
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE(slot->closeSE);
    pop.closePop();
}

void MainScene::routeKaiwaBox(BasePop& pop, int flag) {
    auto& box = static_cast<KaiwaBoxPop&>(pop);
    if (box.nextButtonFlg == KaiwaBoxPop::BTN_FLG_NEXT) box.tapSyori();
    if (flag == KaiwaBoxPop::BTN_FLG_TEST_SKIP) box.testSkip();
}

void MainScene::routeNewEgg(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    Pro* p = pro();
    show(main_ui, true);
    show(main_button_world_map, true);
    if (p->tutoStat < 5) show(tuchi_niwatori, true);
    show(pop_effect_1, false);
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    pop.closePop();
    if (p->ed == 1 || p->selectFieldKey > 1) showInterNow("newEgg");
    if (p->tutoStat < 5) {
        show(main_button_mother, true);
        show(main_footer_bg, true);
    }
}

void MainScene::routeKyoukaNiwatori(BasePop&, int flag) {
    if (flag == KyoukaNiwatoriPop::BTN_FLG_ZUKAN) openZukanPop();
}

void MainScene::routeKyoukaSkill(BasePop& pop, int flag) {
    if (auto* panel = dynamic_cast<KyoukaSkillPop*>(&pop); panel && panel->skillButtonOn) setSkillButtonOn(panel->skillButtonOn);
    routeClose(pop, flag);
}

void MainScene::routeKaihatsuKakunin(BasePop& pop, int flag) {
    auto& confirm = static_cast<KyoukaKaihatsuKakuninPop&>(pop);
    if (flag == BasePop::BTN_FLG_CLOSE) {
        confirm.closePop();
        return;
    }
    if (flag != KyoukaKaihatsuKakuninPop::BTN_FLG_UMIDASU) return;
    // The confirmation's own kind, paid only if the egg and the money still allow it now.
    const int no = confirm.niwatoriNo;
    confirm.closePop();
    if (!pro()->hatchNiwatori(no)) {
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ng");
        return;
    }
    // The newest kind changes: the old one's marks go out.
    if (auto field = battleField())
        for (const auto& chicken : field->niwatoriVec)
            if (chicken) chicken->setBackLightOff();
    openKyoukaNewMofuPop(no);
    if (auto panel = popupAs<KyoukaNiwatoriPop>(PopField::kyoukaNiwatoriPop)) panel->refreshRow(no);
}

void MainScene::routeRewardKaihatsuKakunin(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
        return;
    }
    if (flag != KyoukaRewardKaihatsuKakuninPop::BTN_FLG_REWARD) return;
    Main* m = main();
    if (!m || !m->adManager) return;
    std::weak_ptr<MainScene> weak = self<MainScene>();
    m->adManager->playRewardedAd(KyoukaRewardKaihatsuKakuninPop::PLACEMENT, [weak](const std::string& result) {
        if (auto s = weak.lock()) s->adCallbackNiwatoriReward(result);
    });
}

void MainScene::adCallbackNiwatoriReward(const std::string& result) {
    auto confirm = popupAs<KyoukaRewardKaihatsuKakuninPop>(PopField::kyoukaRewardKaihatsuKakuninPop);
    if (confirm) confirm->videoAnswered();
    if (result == "failed" || result == "timeout") {
        openNoAdPop();
        return;
    }
    if (result != "finished" || !confirm || confirm->closing()) return;
    // A watched video pays for the hatch: no money is taken.
    const int no = confirm->niwatoriNo;
    confirm->closePop();
    if (!pro()->hatchNiwatori(no, true)) return;
    openKyoukaNewMofuPop(no);
    if (auto panel = popupAs<KyoukaNiwatoriPop>(PopField::kyoukaNiwatoriPop)) panel->refreshRow(no);
}

void MainScene::routeRankupKakunin(BasePop& pop, int flag) {
    auto& confirm = static_cast<RankupKakuninPop&>(pop);
    if (flag == BasePop::BTN_FLG_CLOSE) {
        confirm.closePop();
        return;
    }
    if (flag != RankupKakuninPop::BTN_FLG_RANKUP) return;
    Main* m = main();
    if (m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    setTappable(confirm.part("_mc/rankup_button"), false);
    const int no = confirm.niwatoriNo;
    const bool paid = pro()->addNiwatoriRank(no);
    confirm.closePop();
    if (!paid) {
        if (m && m->soundMaster) m->soundMaster->playSE("SE_button_ng");
        return;
    }
    openRankUpPop(no);
}

void MainScene::routeNewMofu(BasePop& pop, int flag) {
    auto& reveal = static_cast<KyoukaNewMofuPop&>(pop);
    Pro* p = pro();
    if (flag == KyoukaNewMofuPop::BTN_FLG_SHARE) {
        openSharePop(SharePop::SHARE_TAG_NIWATORI, true, reveal.niwatoriNo);
        return;
    }
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    reveal.closePop();
    show(main_ui, true);
    show(main_button_world_map, true);
    if (at(p->getNiwatoriStats, 3) < 2) {
        // The tutorial's first hatch: the waiting dialogue goes on.
        tutoKyoukaStat = 5;
        closeKyoukaNiwatoriPop();
    } else {
        // A fresh panel with the new kind in its header and rows.
        closeKyoukaNiwatoriPop();
        if (isOpen(PopField::kyoukaNiwatoriPop)) tearDown(popSlot(PopField::kyoukaNiwatoriPop));
        openKyoukaNiwatoriPop();
        showInterNow("newMofu");
    }
    p->newNiwatoriSpawnCount = 0;
    p->newNiwatoriSpawnFlg = true;
}

void MainScene::routeShare(BasePop& pop, int flag) {
    auto& share = static_cast<SharePopBase&>(pop);
    if (flag != BasePop::BTN_FLG_CLOSE && flag != SharePopBase::BTN_FLG_SHARE) return;
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    if (flag == BasePop::BTN_FLG_CLOSE) share.closePop();
    else share.shareStart();
}

void MainScene::routeNextArea(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    Pro* p = pro();
    const int town = p->selectFieldKey;
    if (town < Pro::FIELD_MAX) {
        if (town != 5) showInterNow("nextArea");
        p->nextAreaViewFlg = true;
        p->fieldClear(town);
        SysUtil::sendStageClearEvent(town, false);
        p->selectFieldKey = town + 1;
        SysUtil::sendStageStartEvent(p->selectFieldKey, false);
        p->selectAreaKey = 1;
        openWorldMapPop(true);
    } else {
        openEDKaiwaBoxPop();
    }
}

void MainScene::routeMenu(BasePop& pop, int flag) {
    auto& menu = static_cast<MenuPop&>(pop);
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE: menu.closePop(); break;
        case MenuPop::BTN_FLG_REVIEW: SysUtil::openReview(); break;
        case MenuPop::BTN_FLG_LINE: openLinePop(); break;
        case MenuPop::BTN_FLG_HELP: openSetteiHelpPop(); break;
        case MenuPop::BTN_FLG_SHARE: openSharePop(SharePop::SHARE_TAG_MENU, false); break;
        case MenuPop::BTN_FLG_VOLBAR_BGM: menu.barTapFlg = MenuPop::BAR_BGM; break;
        case MenuPop::BTN_FLG_VOLBAR_SE: menu.barTapFlg = MenuPop::BAR_SE; break;
        case MenuPop::BTN_FLG_SWITCH_BGM:
            if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
            menu.changeSwitchBGM();
            break;
        case MenuPop::BTN_FLG_SWITCH_SE:
            // The tap's own sound plays before effects may go silent.
            if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
            menu.changeSwitchSE();
            break;
        default: break;
    }
    // A release ends the drag whatever else landed in the same frame.
    if (menu.buttonMoveFlg == MenuPop::BTN_FLG_UP) menu.letGo();
}

void MainScene::routeReview(BasePop& pop, int flag) {
    auto& review = static_cast<ReviewPop&>(pop);
    switch (flag) {
        case BasePop::BTN_FLG_CLOSE: review.closePop(); break;
        case ReviewPop::BTN_FLG_OMO: review.changePage(2); break;
        case ReviewPop::BTN_FLG_MAA:
        case ReviewPop::BTN_FLG_TUMA:
        case ReviewPop::BTN_FLG_YAMETOKU: review.changePage(3); break;
        case ReviewPop::BTN_FLG_IIYO:
            review.closePop();
            SysUtil::openReview();
            break;
        default: break;
    }
}

void MainScene::routeSetteiHelp(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    Pro* p = pro();
    if (p->kanemochiFlg && p->tutoRichFlg == 0) {
        p->tutoRichFlg = 1;
        if (fever_start) fever_start->start();
    }
    pop.closePop();
}

void MainScene::routeBadgeKakunin(BasePop& pop, int flag) {
    auto& kakunin = static_cast<BadgeKaihatsuKakuninPop&>(pop);
    if (flag == BasePop::BTN_FLG_CLOSE) {
        kakunin.closePop();
        return;
    }
    if (flag != BadgeKaihatsuKakuninPop::BTN_FLG_UMIDASU) return;
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    // The purchase goes through the open shop and is re-checked there; the reveal follows a purchase.
    const int no = kakunin.badgeNo();
    auto shop = popupAs<KyoukaBadgePop>(PopField::kyoukaBadgePop);
    if (shop && !shop->closing() && shop->skillAdd(no)) openBadgePop(no);
    else Log::logWarning(CLASS_NAME, "バッジを買えませんでした: " + std::to_string(no));
    kakunin.closePop();
}

void MainScene::routeBadgeReveal(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
        pop.closePop();
        showInterNow("newBadge");
    } else if (flag == BadgePop::BTN_FLG_SHARE) {
        openSharePop(SharePop::SHARE_TAG_BADGE, true, static_cast<BadgePop&>(pop).badgeNo());
    }
}

void MainScene::routeZukan(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ng");
        pop.closePop();
    } else if (flag == ZukanPop::BTN_FLG_SHARE_NIWATORI) {
        openSharePop(SharePop::SHARE_TAG_ZUKAN_NIWATORI, false, static_cast<ZukanPop&>(pop).selectElementNo);
    } else if (flag == ZukanPop::BTN_FLG_SHARE_NINGEN) {
        openSharePop(SharePop::SHARE_TAG_ZUKAN_NINGEN, false, static_cast<ZukanPop&>(pop).selectElementNo);
    }
}

void MainScene::routeNewSkill(BasePop& pop, int flag) {
    if (flag == NewSkillPop::BTN_FLG_SHARE) {
        openSharePop(SharePop::SHARE_TAG_SKILL, false, static_cast<NewSkillPop&>(pop).skillNo);
        return;
    }
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    pop.closePop();
    Pro* p = pro();
    if (at(p->getSkillStats, 1) == 1 && at(p->getSkillStats, 2) == 0) openKaiwaBoxPop(Pro::STORY_KEY_FIRST_SKILL, nullptr);
}

void MainScene::routeLine(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) pop.closePop();
    else if (flag == LinePop::BTN_FLG_LINE) SysUtil::openLineFriend();
}

void MainScene::badgeNoticeStep() {
    auto notice = std::dynamic_pointer_cast<rt::MovieClip>(tuchi_badge);
    Pro* p = pro();
    if (!notice || !p) return;
    notice->setVisible(true);
    notice->gotoAndStop(p->badgeTutoStat != 0 && KyoukaBadgePop::noticeDue(*p) ? 3 : 1);
}

// The new-skill popup follows the finished unlock animation.
void MainScene::teardownSkillOpen(BasePop&) { openNewSkillPop(); }

void MainScene::teardownKaiwaBox(BasePop&) {
    Pro* p = pro();
    p->tutoUpdate(p->tutoStat + 1);
    if (p->tutoStat == 1) show(gaugeMask, true);
    if (p->tutoStat == 2) p->tutoStopFlg = true;
    if (p->tutoStat >= 5) {
        p->tutoStopFlg = false;
        p->tutoStopKyoukaFlg = false;
    }
}

void MainScene::teardownNewEgg(BasePop&) {
    Pro* p = pro();
    if (p->tutoStat != 4) return;
    p->tutoStopKyoukaFlg = true;
    p->tutoStopFlg = false;
    openKaiwaBoxPop(Pro::STORY_KEY_OP4);
}

void MainScene::stepNextArea() {
    Pro* p = pro();
    if (!p->nextAreaFlg) return;
    p->nextAreaFlg = false;
    const int town = p->selectFieldKey;
    if (at(p->fieldStatus, town) == 0) p->addChallenge("last_boss");
    if (p->ed == 0) {
        p->soundFlg = 0;
        std::weak_ptr<MainScene> weak = self<MainScene>();
        // The closing stories: 6 for town 1, then 10, 12, ... 26 for towns 2 to 10.
        const int key = town == 1 ? Pro::STORY_KEY_STAGE1_BOSS_ED : Pro::STORY_KEY_STAGE2_BOSS_ED + 2 * (town - 2);
        openKaiwaBoxPop(key, [weak] {
                            if (auto s = weak.lock()) s->openNextAreaPop();
                        });
        return;
    }
    p->selectFieldKey = town >= Pro::FIELD_MAX ? 1 : town + 1;
    p->selectAreaKey = 1;
    p->niwatoriSortieCount = 0;
    if (static_cast<int>(p->getBadgeLevels.size()) > Pro::BADGE_MOTHER_MOVE_NO)
        p->getBadgeLevels[Pro::BADGE_MOTHER_MOVE_NO] = 0;
    if (Main* m = main(); m && m->sceneController) m->sceneController->toScene(SceneClass::of<MainScene>());
}

void MainScene::stepEgg() {
    Pro* p = pro();
    if (!p->eggGetFlg) return;
    p->eggGetFlg = false;
    openNewEggPop(p->eggCount);
}

void MainScene::stepHouchiBonus() {
    Pro* p = pro();
    if (p->tutoStat < 5 || p->houchiPopOpenFlg <= 0 || anyOpen(HOLDS_IDLE)) return;
    if (p->fieldScrollForcedFlg || visibleOf(cutin) || p->kanemochiFlg) return;
    openHouchiBonusPop();
    p->houchiPopOpenFlg = 0;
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
    // The finger that asked for summons in the fever goes with it.
    show(tut_yubi_mother, false);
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

void MainScene::closeRankupKakuninPop() {
    if (auto p = popup(PopField::rankupKakuninPop)) p->closePop();
}

PopHost::LessonPointer MainScene::lessonPointer(Lesson lesson) const {
    if (lesson == Lesson::LevelUp) return {tut_yubi_2, tut_bg_2};
    return {tut_yubi, tut_bg};
}

void MainScene::endLevelUpLesson() {
    tutoKyoukaStat = 5;
    closeKyoukaNiwatoriPop();
}

void MainScene::reloadScene() {
    if (ctx().scenes) ctx().scenes->toScene(SceneClass::of<MainScene>());
}

void MainScene::closeKyoukaKaihatusKakuninPop() {
    if (auto p = popup(PopField::kyoukaKaihatusKakuninPop)) p->closePop();
}

// ---------------------------------------------------------------------------------------------------
// Openers

void MainScene::openSkillOpenPop(int skillNo) {
    if (auto pop = openPop<SkillOpenPop>(PopField::skillOpnePop, skillNo))
        pop->setY(pop->y() + Device::display().adjustBottom());
}

void MainScene::openKaiwaBoxPop(int scenarioKey, std::function<void()> kaiwaEndFunction) {
    if (isOpen(PopField::kaiwaBoxPop)) return;
    isLongTapCheck = false;
    openBuilt(PopField::kaiwaBoxPop, std::make_shared<KaiwaBoxPop>(contextPtr()), scenarioKey,
              std::weak_ptr<StoryHost>(self<MainScene>()), std::weak_ptr<FieldMC>(battleField()),
              std::move(kaiwaEndFunction));
    Pro* p = pro();
    if (p && p->tutoStat >= 2 && fieldMC) fieldMC->summonButtonOn = true;
}

void MainScene::openEDKaiwaBoxPop() {
    if (isOpen(PopField::kaiwaBoxPop)) return;
    Pro* p = pro();
    p->fieldClear(p->selectFieldKey);
    p->ed = 1;
    p->selectFieldKey = 1;
    p->selectAreaKey = 1;
    p->niwatoriSortieCount = 0;
    if (static_cast<int>(p->getBadgeLevels.size()) > Pro::BADGE_MOTHER_MOVE_NO)
        p->getBadgeLevels[Pro::BADGE_MOTHER_MOVE_NO] = 0;
    // The ending story plays in the ordinary layer.
    auto box = std::make_shared<KaiwaBoxPop>(contextPtr());
    insertBelow(SceneLayer::pop_dummy, box);
    popups_[index(PopField::kaiwaBoxPop)] = box;
    logPop("openPop", popSlot(PopField::kaiwaBoxPop));
    // The ending plays without the battle field.
    box->startPop(Pro::STORY_KEY_ED, self<MainScene>(), std::weak_ptr<FieldMC>());
}

void MainScene::bottomPanelOpened(const std::shared_ptr<rt::DisplayObject>& button,
                                  const std::shared_ptr<rt::DisplayObject>& pressedTwin) {
    show(main_button_batsu, true);
    setTappable(summonButton, false);
    show(summonButton, false);
    show(summonButton_niwatori, false);
    show(main_niwatori_10, false);
    footerVisibleFlg = true;
    show(main_footer_2, false);
    show(main_niwatori_now_pos, false);
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) show(skillButtonVec[i], false);
    setTappable(button, false);
    show(pressedTwin, true);
}

void MainScene::bottomPanelClosed(const std::shared_ptr<rt::DisplayObject>& button,
                                  const std::shared_ptr<rt::DisplayObject>& pressedTwin) {
    show(main_button_batsu, false);
    setTappable(summonButton, true);
    show(summonButton, true);
    show(summonButton_niwatori, true);
    show(main_niwatori_10, true);
    footerVisibleFlg = false;
    show(main_footer_2, true);
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) show(skillButtonVec[i], true);
    setTappable(button, true);
    show(pressedTwin, false);
}

void MainScene::openKyoukaNiwatoriPop() {
    if (isOpen(PopField::kyoukaNiwatoriPop)) return;
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    closeBadgeNiwatoriPop();
    openBuilt(PopField::kyoukaNiwatoriPop, KyoukaNiwatoriPop::create(contextPtr(), self<MainScene>()));
    bottomPanelOpened(main_button_mother, main_button_mother_2);
}

void MainScene::openKyoukaBadgePop() {
    if (isOpen(PopField::kyoukaBadgePop)) return;
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    closeKyoukaNiwatoriPop();
    openBuilt(PopField::kyoukaBadgePop, std::make_shared<KyoukaBadgePop>(contextPtr(), Pro::BADGE_MAX_2 + 1, self<MainScene>()));
    bottomPanelOpened(main_button_badge, main_button_badge_2);
}

void MainScene::closeKyoukaNiwatoriPop() {
    auto panel = popup(PopField::kyoukaNiwatoriPop);
    if (!panel || panel->closing()) return;
    // Its confirmations go with it, so nothing is bought for a panel that is gone.
    for (auto field : {PopField::kyoukaKaihatusKakuninPop, PopField::kyoukaRewardKaihatsuKakuninPop,
                       PopField::rankupKakuninPop})
        if (auto confirm = popup(field)) confirm->closePop();
    panel->closePop();
    bottomPanelClosed(main_button_mother, main_button_mother_2);
}

void MainScene::closeBadgeNiwatoriPop() {
    auto panel = popup(PopField::kyoukaBadgePop);
    if (!panel || panel->closing()) return;
    // Its confirmation goes with it: no purchase without the shop.
    if (auto kakunin = popup(PopField::skillKaihatusKakuninPop)) kakunin->closePop();
    panel->closePop();
    bottomPanelClosed(main_button_badge, main_button_badge_2);
}

void MainScene::openNewEggPop(int niwatoriNo) { openPop<NewEggPop>(PopField::newEggPop, niwatoriNo); }

void MainScene::openKyoukaKaihatsuKakuninPop(int niwatoriNo) {
    openPop<KyoukaKaihatsuKakuninPop>(PopField::kyoukaKaihatusKakuninPop, niwatoriNo);
}

void MainScene::openKyoukaRewardKaihatsuKakuninPop(int niwatoriNo) {
    openPop<KyoukaRewardKaihatsuKakuninPop>(PopField::kyoukaRewardKaihatsuKakuninPop, niwatoriNo);
}

void MainScene::openRankupKakuninPop(int niwatoriNo, std::function<void()> endCallback) {
    openPop<RankupKakuninPop>(PopField::rankupKakuninPop, niwatoriNo, std::move(endCallback));
}

void MainScene::openKyoukaNewMofuPop(int niwatoriNo) {
    if (isOpen(PopField::kyoukaNewMofuPop)) return;
    Pro* p = pro();
    p->getNiwatoriNo = niwatoriNo;
    auto reveal = std::make_shared<KyoukaNewMofuPop>(contextPtr(), niwatoriNo);
    if (p->tutoStat < 5) p->tutoUpdate(5);
    openBuilt(PopField::kyoukaNewMofuPop, reveal);
}

void MainScene::openRankUpPop(int niwatoriNo) {
    if (isOpen(PopField::rankupPop)) return;
    pro()->getNiwatoriNo = niwatoriNo;
    openBuilt(PopField::rankupPop, std::make_shared<RankupPop>(contextPtr(), niwatoriNo));
}

void MainScene::openSharePop(int tag, bool rectanVisible, int no) {
    openPop<SharePop>(PopField::sharePop, tag, rectanVisible, no);
}

void MainScene::openShare2Pop(int tag, bool rectanVisible, int no) {
    openPop<Share2Pop>(PopField::share2Pop, tag, rectanVisible, no);
}

void MainScene::openZukanPop() { openPop<ZukanPop>(PopField::zukanPop); }
void MainScene::openLinePop() { openPop<LinePop>(PopField::linePop); }

void MainScene::openSkillKaihatsuKakuninPop() {
    Pro* p = pro();
    if (p) openPop<BadgeKaihatsuKakuninPop>(PopField::skillKaihatusKakuninPop, p->getBadgeNo);
}

void MainScene::openBadgePop(int badgeNo) {
    Pro* p = pro();
    if (!p || isOpen(PopField::badgePop)) return;
    if (p->badgeTutoStat == 0) p->badgeTutoStat = 1;
    openBuilt(PopField::badgePop, std::make_shared<BadgePop>(contextPtr(), badgeNo));
}

void MainScene::openNextAreaPop() { openPop<NextAreaPop>(PopField::nextAreaPop); }
void MainScene::openNewsPop() { openBuilt(PopField::newsPop, std::make_shared<NewsPop>(contextPtr())); }
void MainScene::openZissekiPop() { openPop<ZissekiPop>(PopField::zissekiPop); }
void MainScene::openNoAdPop() { openPop<NoAdPop>(PopField::noAdPop); }
void MainScene::openHouchiBonusPop() { openPop<HouchiBonusPop>(PopField::houchiBonusPop); }
void MainScene::openHouchiBaiPop(double reward) { openPop<HouchiBaiPop>(PopField::houchiBaiPop, reward); }
void MainScene::openKanemochiKekkaPop() { openPop<KanemochiKekkaPop>(PopField::kanemochiKekkaPop); }
void MainScene::openWorldMapPop(bool moveFlg) {
    openBuilt(PopField::worldMapPop, std::make_shared<WorldMapPop>(contextPtr(), self<MainScene>()), moveFlg);
}
void MainScene::openMenuPop() { openPop<MenuPop>(PopField::menuPop); }
void MainScene::openSkillResetPop() { openPop<SkillResetPop>(PopField::skillResetPop); }
void MainScene::openNewSkillPop() { openPop<NewSkillPop>(PopField::newSkillPop); }

void MainScene::openReviewPop(int pageNo) { openPop<ReviewPop>(PopField::reviewPop, pageNo); }

void MainScene::openSetteiHelpPop(int pageNo, bool tutoFlg, bool batuFlg, std::function<void()> endFunction) {
    openPop<SetteiHelpPop>(PopField::setteiHelpPop, pageNo, tutoFlg, batuFlg, std::move(endFunction));
}

// ---- Screens no control opens

void MainScene::openKyoukaLvupKakuninPop() { openPop<KyoukaLvupKakuninPop>(PopField::kyoukaLvupKakuninPop); }

// The level is bought first; the animation shows only a level that was bought.
void MainScene::openKyoukaLvupPop() {
    Pro* p = pro();
    if (!p || isOpen(PopField::kyoukaLvupPop)) return;
    if (!p->niwatoriLvup()) {
        Log::logWarning(CLASS_NAME, "母鶏のレベルアップができません");
        return;
    }
    openPop<KyoukaLvupPop>(PopField::kyoukaLvupPop);
}

void MainScene::routeKyoukaLvupKakunin(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) pop.closePop();
    else if (flag == KyoukaLvupKakuninPop::BTN_FLG_LVUP) openKyoukaLvupPop();
}

void MainScene::routeKyoukaLvup(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    if (auto offer = popup(PopField::kyoukaLvupKakuninPop)) offer->closePop();
}

void MainScene::openItemPop() {
    if (isOpen(PopField::kyoukaItemPop)) return;
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    closeKyoukaNiwatoriPop();
    closeSkillNiwatoriPop();
    closeBadgeNiwatoriPop();
    auto panel = openBuilt(PopField::kyoukaItemPop, std::make_shared<KyoukaItemPop>(contextPtr(), Pro::ITEM_MAX, self<MainScene>()));
    bottomPanelOpened(nullptr, nullptr);
    if (panel) panel->setY(panel->y() + Device::display().adjustBottom());
}

void MainScene::closeItemNiwatoriPop() {
    auto panel = popup(PopField::kyoukaItemPop);
    if (!panel || panel->closing()) return;
    panel->closePop();
    bottomPanelClosed(nullptr, nullptr);
}

void MainScene::openItemUsedPop(int itemNo) { openPop<ItemUsedPop>(PopField::itemUsedPop, itemNo); }

void MainScene::openKyoukaSkillPop() {
    if (isOpen(PopField::kyoukaSkillPop)) return;
    if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
    closeKyoukaNiwatoriPop();
    closeBadgeNiwatoriPop();
    closeItemNiwatoriPop();
    auto panel = openBuilt(PopField::kyoukaSkillPop, std::make_shared<KyoukaSkillPop>(contextPtr(), Pro::SKILL_MAX));
    bottomPanelOpened(nullptr, nullptr);
    if (panel) panel->setY(panel->y() + Device::display().adjustBottom());
}

void MainScene::closeSkillNiwatoriPop() {
    auto panel = popup(PopField::kyoukaSkillPop);
    if (!panel || panel->closing()) return;
    panel->closePop();
    bottomPanelClosed(nullptr, nullptr);
}

void MainScene::openHojuPop() { openPop<HojuPop>(PopField::hojuPop); }

void MainScene::routeHoju(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
    } else if (flag == HojuPop::BTN_FLG_AD) {
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button");
        McUtil::disableTap(&pop);
        std::weak_ptr<MainScene> weak = self<MainScene>();
        if (Main* m = main(); m && m->adManager)
            m->adManager->playRewardedAd("restockPop", [weak](const std::string& result) {
                if (auto s = weak.lock()) s->adCallbackRestock(result);
            });
    }
}

void MainScene::adCallbackRestock(const std::string& result) {
    Pro* p = pro();
    auto pop = popup(PopField::hojuPop);
    if (pop) McUtil::enableTap(pop.get());
    if (!p || result == VideoAdResult::canceled) return;
    if (result != VideoAdResult::finished) {
        stockRewardViewFlg = false;
        openNoAdPop();
        return;
    }
    if (pop) pop->closePop();
    p->addStockKaihukuInterval(0, true);
    const int extra = stockRewardViewFlg ? Pro::NIWATOEI_ITEM_SPAWN_MAX : 0;
    stockRewardViewFlg = false;
    p->niwatoriSpawnCount = Pro::NIWATORI_SPAWN_MAX + extra;
    slowAtackCnt = 0;
}

void MainScene::openGachaPop() { openPop<GachaPop>(PopField::gachaPop); }
void MainScene::openGachaResultPop(int type) { openPop<GachaResultPop>(PopField::gachaResultPop, type); }
void MainScene::openGachaRainbowPop() { openPop<GachaRainbowPop>(PopField::gachaRainbowPop); }

void MainScene::gachaSpin(int skillNo) {
    Pro* p = pro();
    if (!p) return;
    p->gachaCount = 0;
    p->addGachaInterval(Pro::GACHA_INTERVAL);
    // A free field scroll snaps back.
    if (p->fieldScrollFlg) {
        p->fieldScrollFlg = false;
        p->fieldSpeed = Pro::FIELD_MAX_SCROLL_SPEED;
        p->fieldScrollForcedFlg = true;
    }
    for (int i = 1; i <= 3; ++i)
        if ((skillNo == 0 || skillNo == i) && skillButtonVec[i]) skillButtonVec[i]->setTime(i);
}

void MainScene::routeGacha(BasePop& pop, int flag) {
    Pro* p = pro();
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
    } else if (flag == GachaPop::BTN_FLG_NORMAL) {
        pop.closePop();
        gachaSpin(Random::range(1, 3));
    } else if (flag == GachaPop::BTN_FLG_RAINBOW && p && p->gachaTutoStat == 1) {
        pop.closePop();
        gachaSpin(0);
        p->gachaTutoStat = 3;
    } else if (flag == GachaPop::BTN_FLG_RAINBOW) {
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
        McUtil::disableTap(&pop);
        std::weak_ptr<MainScene> weak = self<MainScene>();
        if (Main* m = main(); m && m->adManager)
            m->adManager->playRewardedAd("gachaRainbowPop", [weak](const std::string& result) {
                if (auto s = weak.lock()) s->adCallbackGachaReward(result);
            });
    }
}

void MainScene::adCallbackGachaReward(const std::string& result) {
    auto gacha = popup(PopField::gachaPop);
    if (gacha) McUtil::enableTap(gacha.get());
    if (result == VideoAdResult::canceled) return;
    if (result != VideoAdResult::finished) {
        openNoAdPop();
        return;
    }
    if (!gacha) return;
    if (auto draw = popup(PopField::gachaResultPop)) {
        draw->closePop();
        tearDown(popSlot(PopField::gachaResultPop));
    }
    gacha->closePop();
    gachaSpin(0);
}

void MainScene::routeGachaRainbow(BasePop& pop, int flag) {
    if (flag == GachaRainbowPop::BTN_FLG_NORMAL) {
        pop.closePop();
        if (Pro* p = pro()) p->gachaType = GachaPrize::NORMAL;
        openGachaResultPop(GachaPrize::NORMAL);
    } else if (flag == GachaRainbowPop::BTN_FLG_RAINBOW) {
        routeGacha(pop, GachaPop::BTN_FLG_RAINBOW);
    }
}

void MainScene::routeGachaResult(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    if (auto choice = popup(PopField::gachaRainbowPop)) choice->closePop();
    Pro* p = pro();
    if (p && p->gachaTutoStat == 2) {
        tutoGachaStat = 5;
        p->gachaTutoStat = 3;
        p->niwatoriSpawnCount = Pro::NIWATORI_SPAWN_MAX;
        if (auto gacha = popup(PopField::gachaPop)) gacha->closePop();
    }
}

// Whoever opens the list hides the header town gauge; its close shows it again.
void MainScene::openTownListPop() {
    if (openPop<TownListPop>(PopField::townListPop)) show(main_header_townname, false);
}

void MainScene::routeTownList(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    pop.closePop();
    show(main_header_townname, true);
}

void MainScene::openTownListDetailPop() { openPop<TownListDetailPop>(PopField::townListDetailPop); }
void MainScene::openTownListKounyuKakuninPop() { openPop<TownlistKounyuKakuninPop>(PopField::townListKounyuKakuninPop); }
void MainScene::openTownListNewSetsubiPop() { openPop<TownListNewSetsubiPop>(PopField::townListNewSetsubiPop); }

// The purchase is the game state's; the notice tells only of a facility that was built.
void MainScene::routeTownListKounyuKakunin(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
    } else if (flag == TownlistKounyuKakuninPop::BTN_FLG_FACILITY_UMIDASU) {
        pop.closePop();
        Pro* p = pro();
        const int no = static_cast<TownlistKounyuKakuninPop&>(pop).facilityNo;
        if (!p || !p->changeFacilityStat(no, Pro::STEP_STAGE_BUYABLE)) {
            Log::logWarning(CLASS_NAME, "施設を建てられません: " + std::to_string(no));
            return;
        }
        p->umidasuFlg = true;
        p->facilityNo = no;
        openTownListNewSetsubiPop();
    }
}

void MainScene::stepFacility() {
    Pro* p = pro();
    if (!p || !p->facilityFlg || p->facilityNo == 0) return;
    p->facilityFlg = false;
    openTownListKounyuKakuninPop();
}

void MainScene::stepTownSelectField() {
    Pro* p = pro();
    if (!p || !p->townSelectFieldFlg || p->townSelectFieldNo == 0) return;
    p->townSelectFieldFlg = false;
    openTownListDetailPop();
}

void MainScene::openBossDetaPop() { openPop<BossDetaPop>(PopField::bossDetaPop); }
void MainScene::openBuildingSeiatsuPop() { openPop<BuildingSeiatsuPop>(PopField::buildingSeiatsuPop); }

void MainScene::stepBossEntry() {
    if (Pro* p = pro(); p && !p->bossSortieEndFlg) openBossDetaPop();
}

}  // namespace mofu
