#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Pop/BasePop.h"
#include "Pop/PopHost.h"
#include "Scene/PopSlots.h"
#include "field/FieldHost.h"
#include "field/OverlayHost.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"
#include "shell/BaseScene.h"
#include "story/StoryHost.h"

namespace mofu {

class CutinMC;
class DaiyaMC;
class FeverFinishMC;
class FeverStartMC;
class FieldMC;
class BattleField;
class CurtainMC;
class GroupMCScroll;
class HeaderTownNameMC;
class KanemochiMC;
class TakaraMC;
class NavigationRoutes;
class Pro;
class RewardRoutes;
class SkillRoutes;
class StoryRoutes;
class UpgradeRoutes;
class SkillButtonMC;
class SkillCutinAllMC;
class SkillCutinMC;

// The screen on which the game is played, built from its library clip. Input handlers only set flags;
// the frame loop acts on them in a fixed order: the diamond fly-in, the game state's save step, the HUD
// and battle step, the popup driver, the header, the once-a-second tick, the review prompt, the chick
// squad, the egg-skill fill, the summon gauge and the HUD's visibility.
//
// Every popup lives in one field of the scene (null while absent); the driver walks the popup slots of
// PopSlots.h in their fixed order, and a popup is torn down by the driver step after the one that saw
// it finish. What a popup's flags do is its area's: each slot names the member of the area controller
// (UpgradeRoutes, RewardRoutes, NavigationRoutes, StoryRoutes, SkillRoutes) that acts on them.
class MainScene : public BaseScene, public FieldHost, public OverlayHost, public PopHost, public StoryHost {
public:
    static constexpr const char* CLASS_NAME = "MainScene";

    static constexpr int SLOW_ATACK_CNT_MAX = 24;
    static constexpr int SLOW_ATACK_POWER = 4;
    static constexpr int LONG_TAP_LVUP_SPAN = 80;
    static constexpr int GAUGE_HEIGHT = 160;

    static constexpr int BUTTON_FLG_SUMMON = 1;
    static constexpr int BUTTON_FLG_HOJU = 2;
    static constexpr int BUTTON_FLG_KYOUKA = 3;
    static constexpr int BUTTON_FLG_SKILL = 4;
    static constexpr int BUTTON_FLG_KYOUKA_BATSU = 5;
    static constexpr int BUTTON_FLG_JISHA = 6;
    static constexpr int BUTTON_FLG_BADGE = 7;
    static constexpr int BUTTON_FLG_ZUKAN = 8;
    static constexpr int BUTTON_FLG_ZISSEKI = 9;
    static constexpr int BUTTON_FLG_Skill_RESET = 10;
    static constexpr int BUTTON_FLG_WORLD_MAP = 11;
    static constexpr int BUTTON_FLG_MENU = 12;
    static constexpr int BUTTON_FLG_GACHA = 13;
    static constexpr int BUTTON_FLG_ITEM = 14;
    static constexpr int BUTTON_FLG_AUTO = 15;
    static constexpr int BUTTON_FLG_SLOW_SUMMON = 16;
    static constexpr int BUTTON_FLG_HELP = 17;

    explicit MainScene(GameContextPtr context = nullptr);
    // With the battle field given (tests pass a recording one).
    MainScene(GameContextPtr context, std::shared_ptr<BattleField> field);
    ~MainScene() override;

    // ---- IFScene
    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override;
    void _taiki() override;
    void _fukki() override;
    void _chudan() override;
    void _active() override;

    // ---- gates
    // Whether the battle may step in this frame, given the popups that are open.
    bool checkGameSinkou() const override;
    // The event interstitial: time rules, then the scene controller.
    void showInterNow(const std::string& eventName);
    void startBossNews();
    void startEggNews();
    void startRichNews();
    void closeNews() override;
    // Which of the reset, dimmed reset and use-all buttons the skill bar shows.
    void skillResetButtonCheck();
    // Whether the skill timers stand still because of an open popup.
    bool skillTimersPausedByPopup() const override;

    // ---- popups
    std::shared_ptr<BasePop> popup(PopField field) const { return popups_[index(field)]; }
    template <class T>
    std::shared_ptr<T> popupAs(PopField field) const {
        return std::dynamic_pointer_cast<T>(popup(field));
    }
    bool isOpen(PopField field) const { return popup(field) != nullptr; }
    // Builds a T into the field, below the field's layer placeholder, and starts it with the arguments.
    // Nothing happens while the field is set (null is returned).
    template <class T, class... Args>
    std::shared_ptr<T> openPop(PopField field, Args&&... args) {
        if (isOpen(field)) return nullptr;
        return openBuilt(field, std::make_shared<T>(contextPtr()), std::forward<Args>(args)...);
    }
    // The same with a popup built by the caller (classes whose constructor takes arguments).
    template <class T, class... Args>
    std::shared_ptr<T> openBuilt(PopField field, std::shared_ptr<T> pop, Args&&... args) {
        if (isOpen(field) || !pop) return nullptr;
        insertBelow(popSlot(field).layer, pop);
        logPop("openPop", popSlot(field));
        popups_[index(field)] = pop;
        pop->startPop(std::forward<Args>(args)...);
        return pop;
    }
    // The route of a popup that only closes (with its slot's sound).
    void routeClose(BasePop& pop, int flag);

    // ---- the screens of each area: their openers, routes and driver steps
    UpgradeRoutes& upgrade() const { return *upgrade_; }
    RewardRoutes& rewards() const { return *rewards_; }
    NavigationRoutes& navigation() const { return *navigation_; }
    StoryRoutes& story() const { return *story_; }
    SkillRoutes& skills() const { return *skills_; }

    // ---- what the battle field, the overlays and the popups ask of their scene, handed to the area
    bool isKyoukaPanelOpen() const override;
    bool isKanemochiKekkaPopOpen() const override { return isOpen(PopField::kanemochiKekkaPop); }
    bool isBossWinPopOpen() const override { return isOpen(PopField::bossWinPop); }
    void openKaiwaBoxPop(int storyKey) override;
    void openSkillOpenPop(int skillNo) override;
    void openBossWinPop(int gazouNo, int buildGazouNo) override;
    void openNewsPop() override;
    void openKanemochiKekkaPop() override;
    void closeKyoukaNiwatoriPop() override;
    void closeBadgeNiwatoriPop() override;
    void closeRankupKakuninPop() override;
    void closeKyoukaKaihatusKakuninPop() override;
    void openKyoukaKaihatsuKakuninPop(int niwatoriNo) override;
    void openKyoukaRewardKaihatsuKakuninPop(int niwatoriNo) override;
    void openRankupKakuninPop(int niwatoriNo, std::function<void()> endCallback = nullptr) override;
    void openSkillKaihatsuKakuninPop() override;
    void closeItemNiwatoriPop() override;
    void openItemUsedPop(int itemNo) override;
    LessonPointer lessonPointer(Lesson lesson) const override;
    void endLevelUpLesson() override;
    bool isSkillKaihatsuKakuninPopOpen() const override { return isOpen(PopField::skillKaihatusKakuninPop); }
    void reloadScene() override;
    int& storyCounter(StoryCounter which) override;
    void showStoryControl(StoryControl which, bool visible) override;
    void setAutoSummon(bool on) override { niwatoriAutoFlg = on; }
    void setHiyokoCoinAnime(int stat) override { hiyokoCoinAnimeStat = stat; }
    void closeUpgradePanel() override;
    void openNaming(std::function<void()> endFunction) override;
    void openTutorialHelp(int pageNo, std::function<void()> endFunction) override;
    void openCertificate(std::function<void()> endFunction) override;
    void changeToTitle() override;
    void setSkillButtonOn(int skillNo) override;
    void showSkillUi() override;
    void showHelpButton() override;
    void showJissekiButton() override;
    int passedTime2() const override { return passedTime2_; }
    void resetPassedTime2() override { passedTime2_ = 0; }
    void startFeverFinish() override;
    void subEnemyNum(int num) override;
    void setMIN_Y(int area) override;
    void setFadeBlack(bool visible, double alpha) override;
    void sendStageClearEvent(int town, bool alreadyCleared) override;
    void sendStageStartEvent(int town, bool alreadyCleared) override;
    void showFeverFinger() override;

    // ---- named parts
    std::shared_ptr<rt::MovieClip> main_header, main_ui, main_footer, main_fever_ui, main_skill_ui,
        main_skill_ui_button, fade_black, anime_areaopen_ui, fever_curtain,
        anime_main_news_frame, listMC, pop_effect_1;
    std::shared_ptr<rt::DisplayObject> skill_effect_attackup_1, skill_effect_attackup_2;
    std::shared_ptr<rt::DisplayObject> tut_yubi, tut_bg, tut_yubi_2, tut_bg_2, tut_yubi_2_badge, tut_bg_2_badge;
    std::shared_ptr<rt::DisplayObject> areaopen_niwatori_1, areaopen_niwatori_2, areaopen_frame_areaname;
    std::shared_ptr<rt::TextField> field_name_text, field_subname_text, fever_timer_text, fever_frame_pt_text;
    // header
    std::shared_ptr<rt::TextField> moneyDispText, addMoneyDispText, rankUpItemDispText;
    std::shared_ptr<rt::DisplayObject> main_icon_subcoin, main_button_settei, main_button_jisha,
        main_button_world_map, main_button_zukan;
    std::shared_ptr<HeaderTownNameMC> main_header_townname;
    // side
    std::shared_ptr<rt::DisplayObject> main_button_jisseki, main_icon_tuchi_jisseki, main_button_help, main_button_news;
    std::shared_ptr<rt::TextField> news_text;
    // footer
    std::shared_ptr<rt::DisplayObject> summonButton, summonButton_niwatori, main_niwatori_10, gaugeMask,
        main_button_mother, main_button_mother_2, main_button_badge, main_button_badge_2, main_button_batsu,
        main_niwatori_now_pos, main_footer_bg, tuchi_niwatori, tuchi_badge, tut_yubi_mother, tut_yubi_kyouka,
        tut_yubi_badge, tut_bg_mother, tut_bg_kyouka, tut_bg_badge, main_text_speedup, main_fukidashi_nexegg,
        main_skill_button_reset, main_skill_button_reset_off, main_skill_button_all, main_footer_2, niwatori_summon,
        main_fukidashi_nexegg_anime;
    std::shared_ptr<rt::TextField> next_egg_money_text;
    std::array<std::shared_ptr<SkillButtonMC>, 6> skillButtonVec{};
    std::shared_ptr<CutinMC> cutin;
    std::shared_ptr<FeverStartMC> fever_start;
    std::shared_ptr<FeverFinishMC> fever_finish;

    // ---- owned objects
    std::shared_ptr<BattleField> fieldMC;
    // The battle field itself (null when a test gave the scene another field) and its drag scroll.
    std::shared_ptr<FieldMC> battleField() const;
    std::shared_ptr<GroupMCScroll> groupMCScroll;
    std::shared_ptr<DaiyaMC> daiyaMC;
    // The running skill cut-ins, forgotten once they have ended.
    std::shared_ptr<SkillCutinMC> skillCutin;
    std::shared_ptr<SkillCutinAllMC> skillCutinAll;
    // The pickups on the field (money chest, diamond chest, rich man), created by the once-a-second tick.
    std::shared_ptr<TakaraMC> takara, subTakara;
    std::shared_ptr<KanemochiMC> kanemochi;
    std::shared_ptr<CurtainMC> curtain() const;

    // ---- scene state
    int buttonFlg = 0;
    int keikaFrame = 0;
    int slowAtackCnt = 0;
    int slow_attack_cnt_max = SLOW_ATACK_CNT_MAX;
    bool isLongTapCheck = false;
    int backLongTapTime = 0;
    bool skillHiyokoFlg = false;
    int skillHiyokoCount = 0;
    bool niwatoriAutoFlg = false;
    bool footerVisibleFlg = false;
    bool nexeggFlg = false;
    int passedCnt = 0, passedTime = 0, passedTime2_ = 0;
    int onSkillNo = 0;
    int hiyokoCoinAnimeStat = 0;
    bool stockRewardViewFlg = false;
    bool sokuhouFlg = false;

    int tutoMotherStat = 0, tutoKyoukaStat = 0, tutoCameraEggStat = 0, tutoCameraBossStat = 0,
        tutoCameraNiwatoriStat = 0, tutoCameraEnemyStat = 0, tutoBadgeStat = 0, tutoEnemyStat = 0,
        tutoGachaStat = 0, tutoSkillStat = 0, tutoCameraHiyokoStat = 0;

private:
    friend class SceneRoutes;
    static constexpr int index(PopField f) { return static_cast<int>(f); }

    void construct();
    void resumeFeverFromState();
    void lookUpParts();
    void insertBelow(SceneLayer layer, const std::shared_ptr<rt::DisplayObject>& object);
    void logPop(const char* operation, const PopSlot& slot) const;
    void registerInput();
    void adjustUI();

    // frame steps
    void daiyaStep();
    // The fever banners, held with the fever clock while the help popup is open.
    void feverBannerStep();
    void feverDisplayStep();
    void uiPlayLoop();
    void gaugeDisplayStep();
    void noticeDotsStep();
    void nextEggStep();
    void townBannerStep();
    void approachStep();
    void dispatchButton();
    void summonTap();
    void bringCameraBack();
    bool footerPanelOpen() const;
    void popPlayLoop();
    // Removes a popup at once, without waiting for its close.
    void tearDown(const PopSlot& slot);
    void footerUpdate() {}
    void badgeNoticeStep();
    void headerUpdate();
    // A sum of money in its field, formatted again only when the sum or the field changed: the header's
    // sums are set every frame.
    struct ShownMoney {
        std::weak_ptr<const rt::TextField> field;  // by owner: a new field at a freed one's address is another
        double value = 0;
    };
    static void showMoney(const std::shared_ptr<rt::TextField>& field, double value, ShownMoney& shown,
                          const std::string& prefix = "");
    ShownMoney shownMoney_, shownAddedMoney_, shownEggPrice_;
    void timeUpdate();
    void reviewStep();
    void skillHiyokoStep();
    bool eggSkillFill();
    void gaugeStep();
    void hudVisibilityStep();
    // The fever's curtain and banners.
    void feverStep();
    // A rewarded video whose result comes back to this scene, if it still exists.
    void playVideo(const char* placement, std::function<void(MainScene&, const std::string&)> onResult);
    bool anyOpen(unsigned list) const;
    bool tutorialStop() const;
    void openNews(const std::string& html);

    Pro* pro() const;

    std::array<std::shared_ptr<BasePop>, kPopFieldCount> popups_{};
    std::unique_ptr<UpgradeRoutes> upgrade_;
    std::unique_ptr<RewardRoutes> rewards_;
    std::unique_ptr<NavigationRoutes> navigation_;
    std::unique_ptr<StoryRoutes> story_;
    std::unique_ptr<SkillRoutes> skills_;
};

}  // namespace mofu
