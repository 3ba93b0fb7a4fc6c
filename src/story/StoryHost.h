#pragma once

#include <functional>

namespace mofu {

// The tutorial step counters of the main scene that the dialogue's events step.
enum class StoryCounter {
    Mother, Kyouka, Badge, Gacha, Skill, Enemy,
    CameraEgg, CameraBoss, CameraHiyoko, CameraNiwatori, CameraEnemy,
};

// The main scene's controls that the dialogue's events show and hide.
enum class StoryControl {
    TutYubiMother, TutBgMother, TutYubiKyouka, TutBgKyouka, TutYubiBadge, TutBgBadge,
    MainButtonMother, MainButtonBadge, MainFooterBg,
    // The skill bar: its button and the bar itself.
    SkillBar,
};

// What a dialogue needs of the scene that plays it: its tutorial counters and controls, and the popups a
// dialogue opens. The dialogue holds it weakly. End functions handed over are called once, when the
// opened popup starts to close.
class StoryHost {
public:
    virtual ~StoryHost() = default;

    virtual int& storyCounter(StoryCounter which) = 0;
    virtual void showStoryControl(StoryControl which, bool visible) = 0;
    // A full summon gauge hatches a chicken by itself.
    virtual void setAutoSummon(bool on) = 0;
    // 1 while the chick camera event shows the idle-chick coin demonstration.
    virtual void setHiyokoCoinAnime(int stat) = 0;
    // Closes the chicken-upgrade panel when it is open.
    virtual void closeUpgradePanel() = 0;
    virtual void openNaming(std::function<void()> endFunction) = 0;
    // A help page in tutorial mode.
    virtual void openTutorialHelp(int pageNo, std::function<void()> endFunction) = 0;
    virtual void openCertificate(std::function<void()> endFunction) = 0;
    virtual void changeToTitle() = 0;
};

}  // namespace mofu
