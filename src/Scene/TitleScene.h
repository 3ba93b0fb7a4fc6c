#pragma once

#include <array>
#include <memory>
#include <string>

#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"
#include "shell/BaseScene.h"

namespace mofu {

class LinePop;
class SharePop;
class DeviceNoticePop;

// The title timeline: frame 1 goes on to 2, frame 61 starts the earth, frame 100 (the last) goes back to
// "LOOP_POINT", so the closing part repeats while the title is shown.
class AnimeTitle8 : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "Anime_title_8";
    static constexpr rt::PartRef PARTS[] = {{"anime_title_bg_earth"}, {"anime_title_enemy"}};
    static constexpr int EARTH_FRAME = 61;
    static constexpr const char* LOOP_POINT = "LOOP_POINT";
    static constexpr const char* SE_CUE = "SE_battle_attack_human";

    AnimeTitle8();
};

// The first screen: the animated title, then start, privacy policy, friend invitation and share; the
// version, the store-review label, and in debug builds the developer panel's column of twelve buttons.
class TitleScene : public BaseScene {
public:
    static constexpr const char* CLASS_NAME = "TitleScene";
    static constexpr const char* SYMBOL = "TitleScene";
    static constexpr int PANEL_BUTTONS = 12;
    // The panel's x: shown (debug builds), out of reach (release builds, also invisible), and moved out
    // of view by the friend-invitation button (debug builds).
    static constexpr double PANEL_X_SHOWN = 520;
    static constexpr double PANEL_X_RELEASE = 3000;
    static constexpr double PANEL_X_AWAY = 5000;
    static constexpr const char* MOVE_FIELD_LABEL = "ステージ移動";
    // The panel's buttons in the order `_start` registers them.
    static constexpr std::array<const char*, PANEL_BUTTONS> PANEL_NAMES = {
        "resetButton", "moneyMaxButton", "niwatoriAllButton", "enemyAllButton", "tutSkipButton", "houchiResetButton",
        "edKakuninButton", "skillAllButton", "itemAllButton", "moveFieldButton", "cmButton", "autoPlayButton"};
    static constexpr rt::PartRef PARTS[] = {
        {"anime_title"}, {"anime_title/startButton"}, {"anime_title/privacyPolicyButton"}, {"anime_title/lineButton"},
        {"anime_title/shareButton"}, {"anime_title/anime_title_bg_earth"}, {"anime_title/anime_title_enemy"},
        {"versionText"}, {"sinsaModeText"}, {"popDummy"}, {"resetButton"}, {"moneyMaxButton"},
        {"niwatoriAllButton"}, {"enemyAllButton"}, {"tutSkipButton"}, {"houchiResetButton"}, {"edKakuninButton"},
        {"skillAllButton"}, {"itemAllButton"}, {"moveFieldButton"}, {"moveFieldButton/moveField_text"},
        {"cmButton"}, {"autoPlayButton"}};

    explicit TitleScene(GameContextPtr context = nullptr);

    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override;

    void onField();
    void onStartButton();
    void onPrivacyPolicyButton();
    void onLineButton();
    void onShareButton();
    void openLinePop();
    void openSharePop(int SHARE_TAG, bool rectanVisibleTemp, int noTemp = 0);

    // The developer panel's stored save of a town (2 to 10) with the values that make it start fresh;
    // "" for any other town, outside debug builds and when the file is missing or damaged.
    std::string getStageData(int stageNo) const;
    // The ending-check save, made the same way ("" when it cannot be read).
    std::string getEdKakuninData() const;

    std::shared_ptr<rt::MovieClip> anime_title;
    std::shared_ptr<rt::MovieClip> startButton, privacyPolicyButton, lineButton, shareButton;
    std::shared_ptr<rt::MovieClip> anime_title_bg_earth, anime_title_enemy;
    std::shared_ptr<rt::TextField> versionText;
    std::shared_ptr<rt::TextField> sinsaModeText;
    std::shared_ptr<rt::DisplayObject> popDummy;
    std::shared_ptr<LinePop> linePop;
    std::shared_ptr<SharePop> sharePop;
    std::shared_ptr<DeviceNoticePop> noticePop;
    bool titleFlg = false;
    bool debugViewFlg = false;

    // The developer panel, in PANEL_NAMES order.
    std::array<std::shared_ptr<rt::MovieClip>, PANEL_BUTTONS> panel{};
    std::shared_ptr<rt::MovieClip> panelButton(std::string_view name) const;
    std::shared_ptr<rt::TextField> moveField_text;

private:
    std::array<rt::MovieClip*, 4> titleButtons() const;
    void adjustUI();
    // Each frame: the popups step, their flags are acted on, and a closed one is removed.
    void popSteps();
    template <class P, class Act>
    void stepPop(std::shared_ptr<P>& field, Act act);
    // The notice that this device cannot do what was asked (DeviceNoticePop's messages).
    void openDeviceNotice(const char* message);
    void insertPop(const std::shared_ptr<rt::DisplayObject>& pop);
    void releasePop(const std::shared_ptr<rt::MovieClip>& pop);

    // The developer panel (TitleScenePanel.cpp).
    void registerPanel();
    void placePanel();
    void setPanelX(double x);
    void updateCmButton();
    void setMoveFieldLabel();
    // Replaces the save with a snapshot, rebuilds the game state and the title.
    void loadSnapshot(const std::string& json);
    void onResetButton();
    void onMoneyMaxButton();
    void onNiwatoriAllButton();
    void onEnemyAllButton();
    void onTutSkipButton();
    void onHouchiResetButton();
    void onEdKakuninButton();
    void onSkillAllButton();
    void onItemAllButton();
    void onMoveFieldButton();
    void onCmButton();
    void onAutoPlayDay1Button();
};

}  // namespace mofu
