#pragma once

namespace mofu {

// What the battle field and its units ask of the scene that owns them (the main scene). The field holds
// its host weakly: a call made after the scene is gone is skipped.
class FieldHost {
public:
    virtual ~FieldHost() = default;

    // ---- gates
    // The battle pause gate: no blocking popup open (and no dialogue, except at tutorial stage 2).
    virtual bool checkGameSinkou() const = 0;
    // The chicken-upgrade panel or the badge panel is open.
    virtual bool isKyoukaPanelOpen() const = 0;
    // The fever result popup is open.
    virtual bool isKanemochiKekkaPopOpen() const = 0;

    // ---- dialogues and popups the wave step opens or closes
    virtual void openKaiwaBoxPop(int storyKey) = 0;
    virtual void openSkillOpenPop(int skillNo) = 0;
    virtual void closeKyoukaNiwatoriPop() = 0;
    virtual void closeBadgeNiwatoriPop() = 0;
    // closePop of the rank-up and hatch confirmations, each only when it is open.
    virtual void closeRankupKakuninPop() = 0;
    virtual void closeKyoukaKaihatusKakuninPop() = 0;

    // ---- HUD pieces the wave step reveals
    // setOn of skillButtonVec[skillNo].
    virtual void setSkillButtonOn(int skillNo) = 0;
    // Shows main_skill_ui and main_skill_ui_button.
    virtual void showSkillUi() = 0;
    virtual void showHelpButton() = 0;      // main_button_help
    virtual void showJissekiButton() = 0;   // main_button_jisseki

    // ---- the fever's end
    // The fever seconds counted by the scene (passedTime2).
    virtual int passedTime2() const = 0;
    virtual void resetPassedTime2() = 0;
    // Shows fever_finish and plays it from frame 2.
    virtual void startFeverFinish() = 0;

    // ---- what the building pass and the camera ask of the scene
    // closeNews: the ticker's close.
    virtual void closeNews() {}
    virtual void openBossWinPop(int gazouNo, int buildGazouKey) {}
    // subEnemyNum of the town header: the progress after a capture.
    virtual void subEnemyNum(int num) {}
    // setMIN_Y of the field scroll: its lower bound for an area.
    virtual void setMIN_Y(int area) {}
    // The full-screen black of the fade between towns.
    virtual void setFadeBlack(bool visible, double alpha) {}

    // ---- analytics the set-up raises when it finishes a town left behind
    virtual void sendStageClearEvent(int town, bool alreadyCleared) = 0;
    virtual void sendStageStartEvent(int town, bool alreadyCleared) = 0;
};

}  // namespace mofu
