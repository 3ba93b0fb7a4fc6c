/*
 * Runs the main play screen: it builds the HUD and battle field from the saved state, then steps
 * everything once per frame. Taps only store a number in buttonFlg; uiPlayLoop acts on it at its
 * end through dispatchButton, which asks the route objects to open or close popups. Open popups
 * live in popups_, one per field, and popPlayLoop steps them in the table order of popDriverOrder,
 * routes their pressed buttons and tears down the finished ones. The same table decides which
 * popups hold the battle, the skill timers or the review request. The game state in Pro is shared
 * by all these steps.
 */
#include "Scene/MainScene.h"

#include <algorithm>
#include <string>

#include "Pop/navigation/DeviceNoticePop.h"
#include "Pop/rewards/TakaraPops.h"
#include "Pop/upgrade/ListMC.h"
#include "Scene/NavigationRoutes.h"
#include "Scene/RewardRoutes.h"
#include "Scene/SkillRoutes.h"
#include "Scene/StoryRoutes.h"
#include "Scene/TitleScene.h"
#include "Scene/UpgradeRoutes.h"
#include "ads/AdManager.h"
#include "field/BuildMC.h"
#include "field/BurstMC.h"
#include "field/CutinMC.h"
#include "field/FeverBannerMC.h"
#include "field/FieldMC.h"
#include "field/BattleField.h"
#include "field/GroupMCScroll.h"
#include "field/HeaderTownNameMC.h"
#include "field/SkillButtonMC.h"
#include "field/SkillCutinMC.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "common/BaseSharedObject.h"
#include "services/SysUtil.h"
#include "shell/ButtonManager.h"
#include "shell/MyClickManager.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "story/KaiwaBoxPop.h"

namespace mofu {
namespace {

using hud::at;
using hud::visibleOf;
using popparts::setTappable;
using popparts::show;

}  // namespace

// Passing no field makes construct() build the normal FieldMC.
MainScene::MainScene(GameContextPtr context) : MainScene(std::move(context), nullptr) {}

// A caller may supply its own BattleField. Steps that go through fieldMC then use it, while
// battleField() gives null unless it really is a FieldMC, so code that needs FieldMC members must
// test the result.
MainScene::MainScene(GameContextPtr context, std::shared_ptr<BattleField> field)
    : BaseScene(std::move(context), CLASS_NAME), fieldMC(std::move(field)) {
    setName(CLASS_NAME);
    // The routes must exist before construct() runs: its story steps open dialogues through
    // story(), which would otherwise have no object behind it. lookUpParts() also comes first
    // because construct() shows, hides and fills the parts it finds.
    upgrade_ = std::make_unique<UpgradeRoutes>(*this);
    rewards_ = std::make_unique<RewardRoutes>(*this);
    navigation_ = std::make_unique<NavigationRoutes>(*this);
    story_ = std::make_unique<StoryRoutes>(*this);
    skills_ = std::make_unique<SkillRoutes>(*this);
    lookUpParts();
    construct();
}

// Defined here, where the route classes are complete types, as deleting them through the owning
// pointers requires.
MainScene::~MainScene() = default;

// A borrowed pointer, null when the context has no game state; the context keeps ownership.
Pro* MainScene::pro() const { return ctx().pro.get(); }

// Stores the stage parts as fields once, so later steps need no path lookups. Paths are relative
// to the scene, with a slash for each level down. A part that is absent, or is not of the
// requested type, has to be expected as null, which is why many users test the field first.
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
    // Without a state construction ends here, leaving the field and the scroll unset. The
    // per-frame and pause methods make the same test and return early.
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
    if (!fieldMC) fieldMC = std::make_shared<FieldMC>(FieldContext{contextPtr(), {}, {}});
    // The field takes over the placeholder's depth before the placeholder is hidden. Adding it on
    // top instead would cover the HUD.
    insertBelow(SceneLayer::fieldViewArea, fieldMC);
    show(part(layerName(SceneLayer::fieldViewArea)), false);
    // The scroll works on both the field and the state, so it is made once both exist.
    if (ctx().pro) groupMCScroll = MyScroll::make<GroupMCScroll>(fieldMC, ctx().pro);
    // The field is first shown at its lower bound, the home tile in view.
    if (groupMCScroll) fieldMC->setY(groupMCScroll->getMIN_Y());

    // 4. Missions and help buttons by progress.
    show(main_button_jisseki, (town > 1 && area > 10) || town >= 3 || p->ed == 1);
    // Within town 1 the help button shows at area 40 only: area 39 hides it, area 40 shows it, and
    // town 2 shows it from its first area. After the ending (ed 1) it shows everywhere.
    show(main_button_help, p->ed == 1 || (town == 1 && area == 40) || town > 1);

    // 5. Dots, pressed twins, markers, pointers, hints and the ticker start hidden.
    for (const auto& o : {main_icon_tuchi_jisseki, main_button_batsu, main_button_mother_2, main_button_badge_2,
                          main_niwatori_now_pos, tuchi_niwatori, tut_yubi_mother, tut_yubi_kyouka, tut_yubi_badge,
                          tut_bg_mother, tut_bg_kyouka, tut_bg_badge, main_text_speedup, main_fukidashi_nexegg})
        show(o, false);
    show(anime_main_news_frame, false);
    // The gain text is hidden by its alpha, not by its visible flag, so whatever shows it has to
    // raise the alpha.
    if (addMoneyDispText) addMoneyDispText->setAlpha(0);
    // The badge dot lies over its button and must let taps through. Unlike the dots above, it is
    // not hidden at this point.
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
        // The same two calls run in _active(), when the app comes back to the front; here they
        // cover arriving from the title.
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
    // The banner's children are looked up from the banner itself and stay null when it is missing.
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
        // Stored even when null, and by skill number from 1, so timeUpdate can use the same index
        // and test the entry.
        skillButtonVec[i] = b;
        if (!b) continue;
        b->setContext(contextPtr());
        b->setOn(i);
        // A skill with time left shows it at once. Otherwise its label would stay as built until
        // the first timeUpdate, about a second later.
        if (at(p->skillInterval, i) > 0) {
            b->setTime(i);
            if (b->time_text) b->time_text->setText(SkillButtonMC::timeText(at(p->skillInterval, i)));
        }
    }

    // 12. The HUD by tutorial stage.
    const bool done = p->tutoStat > 4;
    // Stage 5 and above counts as done, which includes the 999 written in step 15. The badge
    // button also waits for its own lesson flag.
    show(main_button_mother, done);
    show(main_button_badge, done && p->badgeTutoStat == 1);
    show(main_footer_bg, done);
    // The speed-up hint gives way while the egg skill is running, which is status 1.
    show(main_text_speedup, done && at(p->skillIntervalStat, Pro::SKILL_TAMAGO) != 1);
    show(main_ui, done);
    show(main_button_world_map, done);

    // 13. The story and the tutorial.
    if (p->tutoStat == 1) {
        // The route copes with a scene that is still under construction; _start() gives the
        // dialogue its scene pointer afterwards.
        openKaiwaBoxPop(Pro::STORY_KEY_OP);
        SysUtil::sendStageStartEvent(town, false);
    } else if (p->tutoStat == 2) {
        p->tutoStopFlg = true;
    } else if (at(p->getNiwatoriStats, 2) == 1) {
        // The two stop flags differ in reach. Both make tutorialStop() true and so block most
        // buttons, but the upgrade button tests tutoStopFlg alone. Clearing that one here leaves
        // the upgrade panel as the way forward when chicken 2 has status 1.
        p->tutoStopKyoukaFlg = true;
        p->tutoStopFlg = false;
    }

    // 14. The ending.
    if (p->ed == 1 && p->edViewFlg == 1 && town == 1 && area == 1 && p->edLoopCount == 1) {
        // The end-content dialogue needs the very first area of the first loop after the ending;
        // with edLoopCount 2 it no longer opens.
        openKaiwaBoxPop(Pro::STORY_KEY_ENDCONTENT);
    } else if (p->ed == 1 && p->edViewFlg == 0) {
        // The ending has been reached but not yet viewed, so it is played now.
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
        if (fever_start) fever_start->setContext(contextPtr());
        if (fever_finish) fever_finish->setContext(contextPtr());
        fever_timer_text = main_fever_ui->partAs<rt::TextField>("fever_timer/fever_timer_text");
        fever_frame_pt_text = main_fever_ui->partAs<rt::TextField>("fever_frame_pt/fever_frame_pt_text");
    }
    show(fever_start, false);
    show(fever_finish, false);
    // Must follow the lookups and the hiding above: it needs fever_start, and a banner started
    // earlier would be hidden again by show(fever_start, false).
    resumeFeverFromState();

    // 17.
    niwatoriAutoFlg = p->tutoStat >= 3;

    // 18. The skill bar once a skill is owned.
    show(main_skill_ui, false);
    show(main_skill_ui_button, false);
    show(listMC, false);
    // One owned skill is enough to show the whole bar, so the search stops at the first.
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

// Inserting at the placeholder's own index pushes the placeholder up by one. With the placeholder
// at 3, the object lands at 3 and the placeholder moves to 4, so the object is drawn beneath it.
// Without a placeholder the object goes on top of all children.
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

// A reboot during the fever's curtain or start banner (or its first help page) leaves the fever in the
// game state with no countdown, and only the old scene's banner would have started it: the banner plays
// again here, so the fever runs its seconds and ends in its result.
void MainScene::resumeFeverFromState() {
    Pro* p = pro();
    // Only a fever that is on but whose countdown has not begun needs help. With kanemochiStartFlg
    // set, the countdown is already under way and the banner must not play again.
    if (!p || !p->kanemochiFlg || p->kanemochiStartFlg) return;
    p->kanemochiOpenFlg = true;
    if (p->tutoRichFlg == 0) p->tutoRichFlg = 1;  // the help page it showed went with the old scene
    if (fever_start) fever_start->start();
}

// Holds the work that needs a shared pointer to the scene. During the constructor no shared_ptr
// owns the object yet, so the field's host, the dialogue's scene and the input listeners are set
// here.
void MainScene::_start() {
    BaseScene::_start();
    if (auto f = battleField()) f->setHost(self<MainScene>());
    // A dialogue opened while the scene was building itself learns its scene now.
    if (auto box = popupAs<KaiwaBoxPop>(PopField::kaiwaBoxPop)) box->setMainScene(self<MainScene>());
    registerInput();
    skills().registerInput();
    adjustUI();
    if (const auto& ads = ctx().ads) {
        ads->setHouchiOn(true);
        ads->setChudanFukkiOn(true);
        ads->showFooter();
    }
    // At stage 1 the opening story is on screen, and the main music is left off for it.
    if (!(pro() && pro()->tutoStat == 1)) ctx().playBGM("BGM_main");
}

// Listeners capture a weak pointer, so the managers that hold them do not keep the scene alive,
// and a late tap on a destroyed scene does nothing. They record the button instead of opening
// screens directly, which keeps all opening and closing inside the frame step.
void MainScene::registerInput() {
    std::weak_ptr<MainScene> weak = self<MainScene>();
    auto flag = [weak](int f, std::function<void(MainScene&)> also = nullptr) {
        return [weak, f, also](rt::MouseEvent&) {
            if (auto s = weak.lock()) {
                // The extra action runs at the moment of the tap, the flag's action later in the
                // frame step. If two buttons are tapped before that step, the later flag replaces
                // the earlier one.
                if (also) also(*s);
                s->buttonFlg = f;
            }
        };
    };
    // The summon button bypasses the table below, so it gets no button sound there; summonTap()
    // plays its own when the tap is accepted.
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
    // Buttons that were not found on the stage are skipped; the remaining rows still register.
    for (const auto& r : rows) {
        if (!r.button) continue;
        buttons->addEventListenerDownUp(r.button, flag(r.flag, r.also), 0.9);
        buttons->changeSoundEfect(r.button, r.sound);
    }
}

// Spreads the HUD to the real screen edges: header parts go up by the top margin, footer parts
// down by the bottom one. With a top margin of 40, a header at y 0 moves to -40. The shift is
// added to the current position, so a second call would move everything again; _start() makes the
// one call here.
void MainScene::adjustUI() {
    const double top = Device::display().adjustTop();
    const double bottom = Device::display().adjustBottom();
    // The casts give all entries one pointer type, which the braced list needs in order to be
    // deduced.
    for (const auto& o : {std::static_pointer_cast<rt::DisplayObject>(main_header), std::static_pointer_cast<rt::DisplayObject>(main_ui),
                          std::static_pointer_cast<rt::DisplayObject>(main_fever_ui), tut_yubi_2_badge, tut_bg_2_badge})
        if (o) o->setY(o->y() - top);
    for (const auto& o : {std::static_pointer_cast<rt::DisplayObject>(main_footer), tut_bg, tut_bg_2, tut_yubi, tut_yubi_2})
        if (o) o->setY(o->y() + bottom);
}

void MainScene::_remove() {
    BaseScene::_remove();
    if (ctx().ads) ctx().ads->closeFooter();
    // Drops all click listeners registered for this scene in one call, whichever button they
    // belong to.
    if (ctx().clicks) ctx().clicks->removeEventListenerAll(self());
}

// Takes the scene apart from the top down: popups first, then the scroll, then the field that the
// scroll moves, and the stage children last. Stopping the scroll before the field is released
// keeps it from acting on a deleted field.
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

// Waiting and return are a pair: the footer ad is closed here and shown again in _fukki().
void MainScene::_taiki() {
    BaseScene::_taiki();
    if (ctx().ads) ctx().ads->closeFooter();
}

void MainScene::_fukki() {
    BaseScene::_fukki();
    if (ctx().ads) ctx().ads->showFooter();
}

// Runs when the app is interrupted. The chudan calls change the state first, so that dataSave()
// includes their result, and flushSave() comes last to push that save out before the app may be
// stopped.
void MainScene::_chudan() {
    Pro* p = pro();
    if (!p) return;
    p->chudan_money();
    p->chudan_other();
    p->dataSave();
    p->flushSave();
    // A glide left running would carry the camera on after the return.
    if (groupMCScroll) groupMCScroll->teishi();
}

void MainScene::_active() {
    Pro* p = pro();
    if (!p) return;
    // Coming back pays the idle earnings, the counterpart of the chudan calls made on leaving.
    p->houchiBonusMoney();
    p->houchiBonusOther();
    if (groupMCScroll) groupMCScroll->teishi();
}

// ---------------------------------------------------------------------------------------------------
// The frame

void MainScene::play_loop() {
    Pro* p = pro();
    if (!p) return;
    // The order matters. The HUD step comes before the popup step, so a popup opened by a button
    // is visited by the driver in the same frame. The header comes after both and so shows money
    // as they left it.
    daiyaStep();                    // 1
    p->play_loop();                 // 3 (2, the desktop tap test, is off)
    uiPlayLoop();                   // 4
    popPlayLoop();                  // 5
    footerUpdate();                 // 6
    badgeNoticeStep();
    headerUpdate();                 // 7
    // Counts frames to make roughly one second. At 30 fps the 30th frame calls timeUpdate() and
    // the count restarts from 0; at a lower real frame rate the interval stretches.
    if (++keikaFrame >= ctx().fps) {  // 8
        timeUpdate();
        keikaFrame = 0;
    }
    reviewStep();                   // 9
    skillHiyokoStep();              // 10
    // While the egg skill waits for the tutorial, the gauge and HUD visibility steps are skipped
    // for this frame.
    if (!eggSkillFill()) return;    // 11
    gaugeStep();                    // 12
    hudVisibilityStep();            // 13
}

bool MainScene::tutorialStop() const {
    Pro* p = pro();
    return p && (p->tutoStopFlg || p->tutoStopKyoukaFlg);
}

// The HUD and battle step, in its order: the HUD follows the game state, a full gauge hatches, the
// battle steps behind the pause gate, the banners and cut-ins play, then the pressed button is acted on.
void MainScene::uiPlayLoop() {
    Pro* p = pro();
    // Recomputed from the skill's status every frame, cleared further down if a popup holds the
    // battle, and read later in the frame by eggSkillFill(). So the automatic filling pauses
    // together with the battle.
    isLongTapCheck = at(p->skillIntervalStat, Pro::SKILL_TAMAGO) == 1;                       // 1
    feverStep();                                                                               // 2
    feverBannerStep();
    // The fever display is left untouched while the help popup is open.
    if (!isOpen(PopField::setteiHelpPop)) feverDisplayStep();
    // The attack effects belong to the money skill and are hidden while a fever is on, even if the
    // skill is still running.
    const bool moneySkill = at(p->skillIntervalStat, Pro::SKILL_MONEY) == 1 && !p->kanemochiFlg;
    show(skill_effect_attackup_1, moneySkill);                                                 // 3
    show(skill_effect_attackup_2, moneySkill);
    gaugeDisplayStep();                                                                        // 4
    if (groupMCScroll) {                                                                       // 5
        // Scrolling needs stage 6 or more. construct() turns any stage from 5 up into 999, so a
        // player past the tutorial gets the scroll unless the forced flag stops it.
        if (p->tutoStat < 6 || p->fieldScrollForcedFlg) groupMCScroll->_stop();
        else groupMCScroll->_start();
    }
    skillResetButtonCheck();                                                                   // 6
    // With no footer panel open, the chicken on the button and the position marker swap places:
    // the chicken when the camera is home, the marker when the player has scrolled away.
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
        // Cleared whether or not a chicken was made, so the request lasts one frame and
        // dispatchButton() below does not see it.
        buttonFlg = 0;
    }
    auto field = battleField();                                                                // 15
    auto building3 = field && field->buildVec.size() > 3 ? field->buildVec[3] : nullptr;
    // The coin lesson steps building 3 ahead of the pause gate, so its animation goes on even
    // while a popup holds the battle. The size test above matters because index 3 needs at least
    // four entries.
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
        // A held battle also stops the egg skill from filling the gauge this frame.
        isLongTapCheck = false;
    }
    townBannerStep();                                                                          // 17
    approachStep();                                                                            // 18-21
    dispatchButton();                                                                          // 22
}

void MainScene::dispatchButton() {
    Pro* p = pro();
    const int flag = buttonFlg;
    // Read and cleared before acting, so each press is handled once. Clearing it afterwards would
    // wipe the flag that summonTap() puts back for a refused tap.
    buttonFlg = 0;
    const bool stop = tutorialStop();
    switch (flag) {
        case BUTTON_FLG_SUMMON: summonTap(); break;
        case BUTTON_FLG_KYOUKA:
            // Tests tutoStopFlg alone, because the upgrade lesson sets tutoStopKyoukaFlg and needs
            // this panel to open.
            if (!p->tutoStopFlg) upgrade().openKyoukaNiwatoriPop();
            break;
        case BUTTON_FLG_KYOUKA_BATSU:
            if (stop) break;
            // One close button serves all four footer panels, so each is told to close without
            // asking which is open.
            upgrade().closeKyoukaNiwatoriPop();
            upgrade().closeBadgeNiwatoriPop();
            upgrade().closeItemNiwatoriPop();
            upgrade().closeSkillNiwatoriPop();
            break;
        // No control sets these four; their screens open all the same when asked.
        case BUTTON_FLG_SKILL:
            if (!stop) upgrade().openKyoukaSkillPop();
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
                // If the app wall did not come up, a notice tells the player instead of leaving
                // the tap without an answer.
                if (!ctx().ads->isShownJishaWall()) navigation().openDeviceNotice(DeviceNoticePop::APP_WALL);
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
            // While summoning is automatic, the manual button takes no taps; switching it off
            // makes the button tappable again.
            setTappable(summonButton, !p->summonAutoFlg);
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
    // A tap waits while the field refuses summons, during the upgrade lesson, or while the egg
    // skill fills the gauge by itself. A fever lifts the egg skill's condition, so taps count
    // again.
    if ((fieldMC && !fieldMC->summonButtonOn) || p->tutoStopKyoukaFlg || (eggSkill && !fever)) {
        buttonFlg = BUTTON_FLG_SUMMON;
        return;
    }
    // A tap with the camera away first calls it back and is then tried again in the next frame,
    // until the camera is home and the tap counts.
    if (p->fieldScrollFlg) {
        bringCameraBack();
        buttonFlg = BUTTON_FLG_SUMMON;
        return;
    }
    // With the cage open the tap is dropped, not kept pending.
    if (p->cageOpenFlg) return;
    // A normal tap adds twice SLOW_ATACK_POWER, a fever tap a full gauge plus one power. If the
    // maximum were 100 and the power 5, a normal tap would add 10 and a fever tap 105, which the
    // cap below cuts to 100. Up to stage 2 a tap adds nothing.
    if (p->tutoStat > 2) slowAtackCnt += (fever ? slow_attack_cnt_max : SLOW_ATACK_POWER) + SLOW_ATACK_POWER;
    // Between the start of a fever and its countdown, taps still fill the gauge but give no
    // animation or sound.
    if (!fever || p->kanemochiStartFlg) {
        show(tut_yubi_mother, false);
        if (p->tutoStat > 2) {
            if (auto hen = std::dynamic_pointer_cast<rt::MovieClip>(niwatori_summon)) hen->gotoAndPlay(5);
            ctx().playSE("SE_pon");
        }
    }
    // The cap must come before the mask is sized, or a fever tap would make the mask taller than
    // GAUGE_HEIGHT.
    slowAtackCnt = std::min(slowAtackCnt, slow_attack_cnt_max);
    if (visibleOf(gaugeMask))
        gaugeMask->setHeight(std::max(0.01, static_cast<double>(GAUGE_HEIGHT) * slowAtackCnt / slow_attack_cnt_max));
}

// Called about once a second from play_loop(). The state advances its timers first, so the skill
// labels written next show the new values.
void MainScene::timeUpdate() {
    Pro* p = pro();
    p->timeUpdate();
    for (int i = 1; i <= Pro::SKILL_MAX; ++i)
        if (skillButtonVec[i] && skillButtonVec[i]->time_text)
            skillButtonVec[i]->time_text->setText(SkillButtonMC::timeText(at(p->skillInterval, i)));
    p->addGachaInterval(-1);
    // The three draws come back only when the wait is over and the earlier ones are used up; with
    // one draw left the count stays at 1.
    if (p->gachaInterval == 0 && p->gachaCount == 0) {
        p->gachaCount = 3;
        p->gachaType = 0;
    }
    rewards().placePickups();
}

void MainScene::reviewStep() {
    Pro* p = pro();
    // A review request stays set while a popup from the HOLDS_REVIEW list is open and is taken up
    // in the first frame without one.
    if (p->reviewFlg != 1 || anyOpen(HOLDS_REVIEW)) return;
    p->setReviewStatus(2);
    navigation().openReviewPop(1);
}

void MainScene::skillHiyokoStep() {
    if (!skillHiyokoFlg) return;
    // The test is "greater than", so at 30 fps the chick appears in the 31st frame after the flag
    // is raised.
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
    // Limits filling to one step per LONG_TAP_LVUP_SPAN of timer time, however many frames pass.
    // The next time counts from now, so a long frame causes no burst of catch-up fills.
    if (clock > backLongTapTime) {
        backLongTapTime = clock + LONG_TAP_LVUP_SPAN;
        // Each step adds a whole gauge's worth. During a fever nothing is added here, and taps do
        // the filling.
        if (at(p->skillIntervalStat, Pro::SKILL_TAMAGO) == 1 && !p->kanemochiFlg) slowAtackCnt += slow_attack_cnt_max;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Gates

bool MainScene::anyOpen(unsigned list) const {
    // Each table row carries a set of bits, and a shared bit means membership: a row with bits 101
    // belongs to list 100 but not to list 010. Rows without a field are pure steps and can never
    // be open.
    for (const auto& slot : popDriverOrder())
        if (slot.field != PopField::None && (slot.lists & list) && isOpen(slot.field)) return true;
    return false;
}

bool MainScene::skillTimersPausedByPopup() const { return anyOpen(PAUSES_SKILLS); }

bool MainScene::checkGameSinkou() const {
    // Asked by every chicken every frame: the fields that can hold the battle, in the driver's order, once.
    static const std::vector<int> blockers = [] {
        // Built at the first call and kept for the whole run, shared by all scenes. It holds field
        // numbers, not popups, so it stays valid as popups come and go, but it relies on the table
        // not changing at run time.
        std::vector<int> out;
        for (const auto& slot : popDriverOrder())
            if (slot.field != PopField::None && (slot.lists & BLOCKS_BATTLE)) out.push_back(index(slot.field));
        return out;
    }();
    for (int i : blockers) {
        const auto& pop = popups_[static_cast<std::size_t>(i)];
        // Being in the list is not enough: an open popup can still let the battle run by returning
        // false from blocksBattle().
        if (pop && pop->blocksBattle()) return false;
    }
    return true;
}

void MainScene::showInterNow(const std::string& eventName) {
    Pro* p = pro();
    const auto& ads = ctx().ads;
    if (!p || !ads || !ctx().scenes) return;
    // No interstitial before area 21 of the first town, until the ending has been reached once.
    if (p->ed == 0 && p->selectFieldKey == 1 && p->selectAreaKey < 21) return;
    // After a fever only the time since the last interstitial counts. Other events must also be
    // far enough from the last rewarded video, so a video watched a moment ago holds them back
    // even when the first interval has passed.
    const int sinceInter = ads->getLastInterSec();
    const bool due = eventName == "fever"
                         ? sinceInter >= Pro::DOUGA_FEVER_INTER_INTERVAL
                         : sinceInter >= Pro::DOUGA_INTER_INTERVAL &&
                               ads->getLastRewardVideoSec() >= Pro::DOUGA_REWARD_INTER_INTERVAL;
    if (due) ctx().scenes->showInterNow(eventName);
}

// The result may arrive long after the call, so the scene is held weakly and the result is dropped
// if the scene is gone. Without an ad manager onResult is never called, so callers must not wait
// for it.
void MainScene::playVideo(const char* placement, std::function<void(MainScene&, const std::string&)> onResult) {
    const auto& ads = ctx().ads;
    if (!ads) return;
    std::weak_ptr<MainScene> weak = self<MainScene>();
    ads->playRewardedAd(placement, [weak, onResult](const std::string& result) {
        if (auto s = weak.lock()) onResult(*s, result);
    });
}

// ---------------------------------------------------------------------------------------------------
// The popup driver

void MainScene::popPlayLoop() {
    for (const auto& slot : popDriverOrder()) {
        if (slot.field == PopField::None) {
            // Rows without a field run their step at this place in the order, between the popups
            // around them.
            if (slot.step) slot.step(*this);
            continue;
        }
        // This local pointer keeps the popup alive through its step and its route, even if the
        // route empties or replaces the field.
        auto pop = popups_[index(slot.field)];
        if (!pop) continue;
        // The status is read before the step. A popup that reaches 0 inside its own play_loop() is
        // therefore removed at the next pass, not in the middle of this one.
        if (pop->stat > 0) {
            pop->play_loop();
            // A closing popup hands nothing on; the dialogue's routes read its second flag too.
            if (slot.route && !pop->closing()) slot.route(*this, *pop, pop->pendingFlag());
            // Cleared after the route has seen them, so one press is routed once and not again in
            // the next frame.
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
    // The field is emptied before the teardown hook runs, so the hook can open a new popup in the
    // same field without it being wiped here. The local pointer keeps the old popup valid for the
    // hook.
    popups_[index(slot.field)].reset();
    logPop("tearDown", slot);
    if (slot.teardown) slot.teardown(*this, *pop);
}

void MainScene::routeClose(BasePop& pop, int flag) {
    if (flag != BasePop::BTN_FLG_CLOSE) return;
    const PopSlot* slot = nullptr;
    // Finds the row by the identity of the popup object, since the caller passes only the popup.
    // With no matching row, or a row without a close sound, it closes silently.
    for (const auto& s : popDriverOrder())
        if (s.field != PopField::None && popups_[index(s.field)].get() == &pop) slot = &s;
    if (slot && slot->closeSE)
        ctx().playSE(slot->closeSE);
    pop.closePop();
}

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

PopHost::LessonPointer MainScene::lessonPointer(Lesson lesson) const {
    // The level-up lesson uses the second pointer and cover; every other lesson shares the first
    // pair.
    if (lesson == Lesson::LevelUp) return {tut_yubi_2, tut_bg_2};
    return {tut_yubi, tut_bg};
}

// Moves the upgrade lesson on to stage 5 and closes the panel it took place in.
void MainScene::endLevelUpLesson() {
    tutoKyoukaStat = 5;
    upgrade().closeKyoukaNiwatoriPop();
}

void MainScene::reloadScene() {
    // Goes to a new MainScene, which rebuilds itself from the game state; anything kept only in
    // this scene is lost. Without a scene controller nothing happens.
    if (ctx().scenes) ctx().scenes->toScene(SceneClass::of<MainScene>());
}

void MainScene::closeUpgradePanel() {
    // Closes the panel only if it is open, so callers need not check first.
    if (isOpen(PopField::kyoukaNiwatoriPop)) upgrade().closeKyoukaNiwatoriPop();
}

void MainScene::openNaming(std::function<void()> endFunction) { story().openOpNamePop(std::move(endFunction)); }
void MainScene::openCertificate(std::function<void()> endFunction) { story().openEdPop(std::move(endFunction)); }

void MainScene::openTutorialHelp(int pageNo, std::function<void()> endFunction) {
    navigation().openSetteiHelpPop(pageNo, true, false, std::move(endFunction));
}

void MainScene::changeToTitle() {
    if (ctx().scenes) ctx().scenes->toScene(SceneClass::of<TitleScene>());
}

}  // namespace mofu
