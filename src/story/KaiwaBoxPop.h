#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Pop/BasePop.h"
#include "runtime/SymbolLibrary.h"
#include "story/StoryHost.h"

namespace mofu {

class FieldMC;
class KaiwaBoxMC;
class StoryStillMC;
class TextWrite;

// Plays one scripted dialogue: the rows of one story key of the scenario table, each with a speaker, a
// body, portraits, a sound, a music cue, a background and an action. Tutorial events step aside while a
// finger points at a control of the scene or the camera pans over the field, and come back when the
// player has acted or the pan is over. It closes itself at the end of its dialogue.
//
// Taps anywhere leave BTN_FLG_NEXT in `nextButtonFlg`, the skip control of the opening leaves
// BTN_FLG_TEST_SKIP in `buttonFlg`; the owner reads both once a frame and calls tapSyori / testSkip.
class KaiwaBoxPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "KaiwaBoxPop";
    static constexpr rt::PartRef PARTS[] = {
        {"_mc/kaiwaBoxMC"}, {"_mc/stillMC"}, {"_mc/kaiwa_chara_left"}, {"_mc/kaiwa_chara_right"},
        {"_mc/kaiwa_chara_left_gray"}, {"_mc/kaiwa_chara_right_gray"}, {"_mc/black_out"},
        {"_mc/haikeiMC/normal_backgroud"}, {"_mc/haikeiMC/tut_background"}, {"_mc/haikeiMC/ed_background"},
        {"test_skip_button"}};

    static constexpr int BTN_FLG_NEXT = 1;
    static constexpr int BTN_FLG_SELECT_1 = 2;
    static constexpr int BTN_FLG_SELECT_2 = 3;
    static constexpr int BTN_FLG_TEST_SKIP = 100;

    static constexpr int STAT_START = 1;
    static constexpr int STAT_TAIKI = 2;
    static constexpr int STAT_DELAY = 3;
    static constexpr int STAT_CHOICES_MAE = 4;
    static constexpr int STAT_CHOICES = 5;
    static constexpr int STAT_CHOICES_ATO = 6;
    static constexpr int STAT_BLACK = 7;
    static constexpr int STAT_ED_HAIKEI = 8;
    static constexpr int STAT_EVENT_OPEN_NAME = 100;
    static constexpr int STAT_EVENT_MOTHER = 102;
    static constexpr int STAT_EVENT_HURAIPAN_MACHI = 103;
    static constexpr int STAT_EVENT_OPEN_ENDING = 104;
    static constexpr int STAT_EVENT_NIWATORI_KYOUKA = 105;
    static constexpr int STAT_EVENT_CAMERA_EGG = 106;
    static constexpr int STAT_EVENT_CAMERA_BOSS = 107;
    static constexpr int STAT_EVENT_CAMERA_NIWATORI = 108;
    static constexpr int STAT_EVENT_CAMERA_ENEMY = 109;
    static constexpr int STAT_EVENT_OPEN_HELP = 110;
    static constexpr int STAT_EVENT_GACHA = 111;
    static constexpr int STAT_EVENT_SKILL = 112;
    static constexpr int STAT_EVENT_CAMERA_HIYOKO = 113;
    static constexpr int STAT_EVENT_NIWATORI_BADGE = 114;
    static constexpr int STAT_EVENT_ENEMY = 115;
    static constexpr int STAT_END = 999;

    // The ending's rows after this record stand on the ending picture (a fact of the shipped table).
    static constexpr int ED_PICTURE_AFTER_RECORD = 215;
    static constexpr double GRAY_LIGHTNESS = -0.64;

    explicit KaiwaBoxPop(GameContextPtr context = nullptr);
    ~KaiwaBoxPop() override;

    void startPop(int scenarioKey, std::weak_ptr<StoryHost> mainScene, std::weak_ptr<FieldMC> fieldMC,
                  std::function<void()> endFunction = nullptr);
    // The scene, for a dialogue started while its scene was still being built.
    void setMainScene(std::weak_ptr<StoryHost> mainScene) { mainScene_ = std::move(mainScene); }
    void play_loop() override;
    void tapSyori();
    void testSkip();
    void nextText(int jumpIdx = -1);
    void endHelpCallBack();
    void closePop() override;
    void _delete() override;
    void clearFlags() override;
    // The summon lesson (tutorial stage 2) runs behind its dialogue.
    bool blocksBattle() const override;
    // A choice goes on with the next row (nothing offers two ways yet).
    void pushChoices(int select);
    void pushChoices2() {}

    // Background modes: 1 the tutorial picture (ending picture transparent on top), 2 the ending picture
    // transparent, 3 the ending picture fully shown.
    void setTutoHaikei(int mode);
    void resetHaikei();

    void setDelayStart(double seconds, bool clearFlg = false);
    void setDelayBlackStart(double seconds, bool clearFlg = false);

    int nextButtonFlg = 0;
    int scenarioKey = 0;
    int startScenarioNo = 1;
    int currentScenarioIdx = 0;
    int storyStat = STAT_START;
    int delayCnt = 0;
    double delaySec = 0;
    int subStat = 0;
    int textWriteAnimationFlg = 0;
    std::string colorTemp = "#1986d8";

    std::shared_ptr<KaiwaBoxMC> kaiwaBoxMC;
    std::shared_ptr<StoryStillMC> stillMC;
    std::shared_ptr<rt::DisplayObject> kaiwa_chara_left, kaiwa_chara_right, test_skip_button;
    std::shared_ptr<rt::MovieClip> black_out;
    std::shared_ptr<rt::DisplayObject> normal_backgroud, tut_background, ed_background;
    std::unique_ptr<TextWrite> textWrite;

protected:
    void press(int flag) override;

    // One camera event's pan out, hold and pan back.
    struct CameraPan;

private:

    void registerInput();
    void endStory();
    void actionTagSyori();
    void basicAction();
    void applySound();
    void applyRow();
    void checkTatie();
    void setKeyHaikei();
    void setHaikeiForRow();
    bool screenBlack() const;
    void textWriteStart();
    void openEventPopup(int state, const std::function<void(StoryHost&, std::function<void()>)>& open);
    void hidePlayer(bool alphaZero);
    void hideBox();
    void comeBack();
    bool hold(double frames);
    void holdThenHideBox(int& step, double frames, int next);
    void stateStep();
    void eventStep();
    void cameraStep(const CameraPan& pan);
    int& counter(StoryCounter which);
    void showControl(StoryControl which, bool visible);
    std::shared_ptr<FieldMC> field() const { return fieldMC_.lock(); }

    std::function<void()> endCallBack;
    std::weak_ptr<StoryHost> mainScene_;
    std::weak_ptr<FieldMC> fieldMC_;
    // Raised whenever a popup is opened for a row, so a late end call of an earlier one does nothing.
    int popupGeneration_ = 0;
    // Counters that stand in when the scene is gone.
    int spareCounter_ = 5;
    bool inputRegistered_ = false;
};

}  // namespace mofu
