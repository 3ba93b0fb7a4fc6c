// What a dialogue asks of the main scene: its tutorial counters and controls and the popups it opens.
#include "Scene/MainScene.h"
#include "shell/Main.h"
#include "shell/SceneController.h"

namespace mofu {

// Returns a reference to the scene's own field, so the dialogue reads and advances the counter in
// place. The reference must not outlive the scene.
int& MainScene::storyCounter(StoryCounter which) {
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
    // Reached only by a value that matches none of the cases; the function must still return a
    // reference, and a write through it would land in the enemy counter.
    return tutoEnemyStat;
}

// A control that the scene does not hold is skipped. SkillBar is the one case that switches two
// objects, so the bar and its button stay in step.
void MainScene::showStoryControl(StoryControl which, bool visible) {
    auto set = [visible](const std::shared_ptr<rt::DisplayObject>& o) {
        if (o) o->setVisible(visible);
    };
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
        case StoryControl::SkillBar:
            set(main_skill_ui_button);
            set(main_skill_ui);
            break;
    }
}

// Does nothing unless the panel is open, so a dialogue may ask without checking first.
void MainScene::closeUpgradePanel() {
    if (isOpen(PopField::kyoukaNiwatoriPop)) closeKyoukaNiwatoriPop();
}

// The page opens in tutorial mode with batuFlg off, and endFunction is handed on by move.
void MainScene::openTutorialHelp(int pageNo, std::function<void()> endFunction) {
    openSetteiHelpPop(pageNo, true, false, std::move(endFunction));
}

void MainScene::changeToTitle() {
    Main* m = main();
    if (m && m->sceneController) m->sceneController->toScene(m->titleSceneClass);
}

}  // namespace mofu
