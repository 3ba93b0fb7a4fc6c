#pragma once

#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Pop/BasePop.h"
#include "Pop/PopHost.h"
#include "Pop/rewards/ZissekiHoushuPop.h"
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
class TakaraKakuninPop;
struct TakaraKind;
class TakaraMC;
class Main;
class Pro;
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
// it finish.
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

    void openKaiwaBoxPop(int scenarioKey, std::function<void()> kaiwaEndFunction);
    void openSkillOpenPop(int skillNo) override;
    void closeRankupKakuninPop() override;
    void closeKyoukaKaihatusKakuninPop() override;
    void openEDKaiwaBoxPop();
    void openKyoukaNiwatoriPop();
    void openKyoukaBadgePop();
    void closeKyoukaNiwatoriPop() override;
    void closeBadgeNiwatoriPop() override;
    void openNewEggPop(int niwatoriNo);
    // The badge purchase confirmation for the badge the shop handed over (`getBadgeNo`), and the
    // new-badge reveal for the badge bought.
    void openSkillKaihatsuKakuninPop() override;
    void openBadgePop(int badgeNo);
    // The upgrade road's confirmations and reveals, each for the chicken kind it is given.
    void openKyoukaKaihatsuKakuninPop(int niwatoriNo) override;
    void openKyoukaRewardKaihatsuKakuninPop(int niwatoriNo) override;
    void openRankupKakuninPop(int niwatoriNo, std::function<void()> endCallback = nullptr) override;
    void openKyoukaNewMofuPop(int niwatoriNo);
    void openRankUpPop(int niwatoriNo);
    void openSharePop(int tag, bool rectanVisible, int no = 0);
    void openShare2Pop(int tag, bool rectanVisible, int no = 0);
    void adCallbackNiwatoriReward(const std::string& result);
    void openZukanPop();
    void openNextAreaPop();
    void openNewsPop() override;
    void openZissekiPop();
    void openNoAdPop();
    void openHouchiBonusPop();
    void openHouchiBaiPop(double reward);
    void openKanemochiKekkaPop() override;
    void openWorldMapPop(bool moveFlg = false);
    void openMenuPop();
    void openLinePop();
    void openSkillResetPop();
    void openNewSkillPop();
    void openReviewPop(int pageNo);
    void openSetteiHelpPop(int pageNo = 1, bool tutoFlg = false, bool batuFlg = false,
                           std::function<void()> endFunction = nullptr);
    void openBossWinPop(int gazouNo, int buildGazouNo) override;
    void openKanemochiPop();
    void openTakaraKakuninPop();
    void openSubTakaraKakuninPop();
    // Tells what was received; a notice asked for while one is open waits for it (it is already paid).
    void openZissekiHoushuPop(const RewardNotice& notice);
    int waitingRewardNotices() const { return static_cast<int>(rewardNotices_.size()); }

    // ---- rewards the missions popup hands on (paid at once, then told by the reward notice)
    bool receiveMission(int missionNo, int chain);
    bool receiveMokuhyouTotalBonus();
    // Screens no control of the game opens (the mother level-up, the item and skill-badge lists, the
    // stock refill, the roulette, the town list and the boss entrance).
    void openKyoukaLvupKakuninPop();
    void openKyoukaLvupPop();
    void openItemPop();
    void closeItemNiwatoriPop() override;
    void openItemUsedPop(int itemNo) override;
    void openKyoukaSkillPop();
    void closeSkillNiwatoriPop();
    void openHojuPop();
    void openGachaPop();
    void openGachaResultPop(int type);
    void openGachaRainbowPop();
    void openTownListPop();
    void openTownListDetailPop();
    void openTownListKounyuKakuninPop();
    void openTownListNewSetsubiPop();
    void openBossDetaPop();
    void openBuildingSeiatsuPop();
    void adCallbackRestock(const std::string& result);
    void adCallbackGachaReward(const std::string& result);

    // ---- what the battle field asks of its scene
    bool isKyoukaPanelOpen() const override;
    bool isKanemochiKekkaPopOpen() const override { return isOpen(PopField::kanemochiKekkaPop); }
    void openKaiwaBoxPop(int storyKey) override { openKaiwaBoxPop(storyKey, nullptr); }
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

    // ---- what the popups ask of their scene
    LessonPointer lessonPointer(Lesson lesson) const override;
    void endLevelUpLesson() override;
    bool isSkillKaihatsuKakuninPopOpen() const override { return isOpen(PopField::skillKaihatusKakuninPop); }
    void reloadScene() override;
    // ---- what a dialogue asks of its scene (MainSceneStoryHost.cpp)
    int& storyCounter(StoryCounter which) override;
    void showStoryControl(StoryControl which, bool visible) override;
    void setAutoSummon(bool on) override { niwatoriAutoFlg = on; }
    void setHiyokoCoinAnime(int stat) override { hiyokoCoinAnimeStat = stat; }
    void closeUpgradePanel() override;
    void openNaming(std::function<void()> endFunction) override { openOpNamePop(std::move(endFunction)); }
    void openTutorialHelp(int pageNo, std::function<void()> endFunction) override;
    void openCertificate(std::function<void()> endFunction) override { openEdPop(std::move(endFunction)); }
    void changeToTitle() override;

    // ---- what the overlays and skill buttons ask of their scene
    void showFeverFinger() override;
    bool isBossWinPopOpen() const override { return isOpen(PopField::bossWinPop); }

    // ---- the skill bar (MainSceneSkills.cpp)
    void onSkillButton(int skillNo);
    void onSkillAllButton();
    // The use path of a skill confirmed in its popup: its cut-in, its active phase, its item and, for the
    // chick squad, the launch a second later.
    void useSkill(int skillNo);
    void routeSkillUse(BasePop& pop, int flag);

    // ---- the popup driver's routes and steps (named in the slot table)
    void routeClose(BasePop& pop, int flag);
    void routeKaiwaBox(BasePop& pop, int flag);
    void routeNewEgg(BasePop& pop, int flag);
    void routeNextArea(BasePop& pop, int flag);
    void routeKanemochiKekka(BasePop& pop, int flag);
    void routeMenu(BasePop& pop, int flag);
    void routeReview(BasePop& pop, int flag);
    void routeSetteiHelp(BasePop& pop, int flag);
    void routeHouchiBonus(BasePop& pop, int flag);
    void routeBadgeKakunin(BasePop& pop, int flag);
    void routeBadgeReveal(BasePop& pop, int flag);
    void routeZukan(BasePop& pop, int flag);
    void routeBossWin(BasePop& pop, int flag);
    void routeKanemochi(BasePop& pop, int flag);
    void routeTakaraKakunin(BasePop& pop, int flag);
    void teardownZissekiHoushu(BasePop& gone);
    void routeNewSkill(BasePop& pop, int flag);
    void routeLine(BasePop& pop, int flag);
    void routeKyoukaNiwatori(BasePop& pop, int flag);
    void routeKyoukaSkill(BasePop& pop, int flag);
    void routeZisseki(BasePop& pop, int flag);
    void routeKaihatsuKakunin(BasePop& pop, int flag);
    void routeRewardKaihatsuKakunin(BasePop& pop, int flag);
    void routeRankupKakunin(BasePop& pop, int flag);
    void routeNewMofu(BasePop& pop, int flag);
    void routeShare(BasePop& pop, int flag);
    void routeSkillReset(BasePop& pop, int flag);
    void routeKyoukaLvupKakunin(BasePop& pop, int flag);
    void routeKyoukaLvup(BasePop& pop, int flag);
    void routeHoju(BasePop& pop, int flag);
    void routeGacha(BasePop& pop, int flag);
    void routeGachaRainbow(BasePop& pop, int flag);
    void routeGachaResult(BasePop& pop, int flag);
    void routeTownList(BasePop& pop, int flag);
    void routeTownListKounyuKakunin(BasePop& pop, int flag);
    void stepBossEntry();
    void stepFacility();
    void stepTownSelectField();
    void teardownKaiwaBox(BasePop& gone);
    void teardownNewEgg(BasePop& gone);
    void teardownSkillOpen(BasePop& gone);
    void stepNextArea();
    void stepEgg();
    void stepHouchiBonus();

    // ---- the story actions' popups and the town-list popups (MainSceneCatalogue.cpp)
    void openOpNamePop(std::function<void()> endFunction = nullptr);
    void openEdPop(std::function<void()> endFunction = nullptr);
    void routeEd(BasePop& pop, int flag);
    // The popups nothing in the game opens yet: the skill and item panels, the item notice, the mother
    // hen's level-up, the town list and the conquered building.
    // The chick-stock refill and the skill roulette.

    // ---- rewarded videos (MainSceneVideos.cpp): the callback of a placement takes the result; its grant
    // acts only while the asking popup is still there.
    void adCallbackSkillReset(const std::string& result);
    void adCallbackSyoriSkillReset();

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
        main_skill_button_reset, main_skill_button_reset_off, main_skill_button_all, main_footer_2, niwatori_summon;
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
    static constexpr int index(PopField f) { return static_cast<int>(f); }

    void construct();
    void lookUpParts();
    std::shared_ptr<rt::DisplayObject> part(const char* path) const;
    template <class T>
    std::shared_ptr<T> partAs(const char* path) const {
        return std::dynamic_pointer_cast<T>(part(path));
    }
    void insertBelow(SceneLayer layer, const std::shared_ptr<rt::DisplayObject>& object);
    void logPop(const char* operation, const PopSlot& slot) const;
    void registerInput();
    void adjustUI();

    // frame steps
    void daiyaStep();
    // The fever banners, held with the fever clock while the help popup is open.
    void feverBannerStep();
    void feverDisplayStep();
    void skillCutinStep();
    void skillButtonStep();
    void registerSkillInput();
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
    void tearDown(const PopSlot& slot);
    void footerUpdate() {}
    void badgeNoticeStep();
    void headerUpdate();
    void timeUpdate();
    void reviewStep();
    void skillHiyokoStep();
    bool eggSkillFill();
    void gaugeStep();
    void hudVisibilityStep();
    // The chests, the rich man and the missions button's dot, each frame; the fever's curtain and banners.
    void pickupStep();
    void feverStep();
    // The once-a-second placing of the chests and the rich man.
    void placePickups();
    void placeTakara(std::shared_ptr<TakaraMC>& slot, const TakaraKind& kind, bool firstPlace);
    void grantTakara(TakaraKakuninPop& pop);
    // A rewarded video whose result comes back to this scene, if it still exists.
    void playVideo(const char* placement, std::function<void(MainScene&, const std::string&)> onResult);
    bool anyOpen(unsigned list) const;
    bool tutorialStop() const;
    void openNews(const std::string& html);
    // The roulette's skills start: counter and timer, a free scroll snaps back, each skill's button runs.
    // Removes a popup at once, without waiting for its close.
    // Asks the ad manager for a rewarded video; the result reaches `callback` while the scene lives.
    void requestRewardedVideo(const char* placement, void (MainScene::*callback)(const std::string&));
    void bottomPanelOpened(const std::shared_ptr<rt::DisplayObject>& button,
                           const std::shared_ptr<rt::DisplayObject>& pressedTwin);
    // The roulette's spins: skill s (1 to 3) or, with 0, skills 1 to 3 together; the turns are used.
    void gachaSpin(int skillNo);
    void bottomPanelClosed(const std::shared_ptr<rt::DisplayObject>& button,
                           const std::shared_ptr<rt::DisplayObject>& pressedTwin);

    Main* main() const;
    Pro* pro() const;

    std::weak_ptr<Main> main_;

    std::array<std::shared_ptr<BasePop>, kPopFieldCount> popups_{};
    std::deque<RewardNotice> rewardNotices_;
};

}  // namespace mofu
