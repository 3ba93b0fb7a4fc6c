/*
 * Opens the story popups, answers their buttons and applies the game state that goes with them. An
 * open request does nothing while its popup is already open, and an end callback passed with it is
 * dropped. The ending's dialogue shares the kaiwaBoxPop slot with the ordinary ones, so the two
 * cannot be open together.
 */
#include "Scene/StoryRoutes.h"

#include "Pop/navigation/SharePop.h"
#include "Scene/NavigationRoutes.h"
#include "field/FieldMC.h"
#include "state/Pro.h"
#include "story/EndCallbackPops.h"
#include "story/KaiwaBoxPop.h"

namespace mofu {

void StoryRoutes::openKaiwaBoxPop(int scenarioKey, std::function<void()> kaiwaEndFunction) {
    if (isOpen(PopField::kaiwaBoxPop)) return;
    scene().isLongTapCheck = false;
    openBuilt(PopField::kaiwaBoxPop, std::make_shared<KaiwaBoxPop>(contextPtr()), scenarioKey,
              std::weak_ptr<StoryHost>(scene().self<MainScene>()), std::weak_ptr<FieldMC>(scene().battleField()),
              std::move(kaiwaEndFunction));
    Pro* p = pro();
    if (p && p->tutoStat >= 2 && scene().fieldMC) scene().fieldMC->summonButtonOn = true;
}

void StoryRoutes::openEDKaiwaBoxPop() {
    if (isOpen(PopField::kaiwaBoxPop)) return;
    Pro* p = pro();
    // Clears the field still selected, so it must run before the key is reset: with key 10, field
    // 10 is cleared and only then does the key become 1.
    p->fieldClear(p->selectFieldKey);
    p->ed = 1;
    p->selectFieldKey = 1;
    p->selectAreaKey = 1;
    p->niwatoriSortieCount = 0;
    // A list too short to hold this badge is left as it is.
    if (static_cast<int>(p->getBadgeLevels.size()) > Pro::BADGE_MOTHER_MOVE_NO)
        p->getBadgeLevels[Pro::BADGE_MOTHER_MOVE_NO] = 0;
    // The ending story plays in the ordinary layer.
    auto box = std::make_shared<KaiwaBoxPop>(contextPtr());
    insertBelow(SceneLayer::pop_dummy, box);
    setPopup(PopField::kaiwaBoxPop, box);
    logPop("openPop", PopField::kaiwaBoxPop);
    // The ending plays without the battle field.
    box->startPop(Pro::STORY_KEY_ED, scene().self<MainScene>(), std::weak_ptr<FieldMC>());
}

void StoryRoutes::routeKaiwaBox(BasePop& pop, int flag) {
    auto& box = static_cast<KaiwaBoxPop&>(pop);
    // The advance is read from the box's own nextButtonFlg, the test skip from the routed flag, so
    // one call can act on both.
    if (box.nextButtonFlg == KaiwaBoxPop::BTN_FLG_NEXT) box.tapSyori();
    if (flag == KaiwaBoxPop::BTN_FLG_TEST_SKIP) box.testSkip();
}

void StoryRoutes::teardownKaiwaBox(BasePop&) {
    Pro* p = pro();
    // The tests below read tutoStat after this update. A dialogue that ends at 1 moves on to 2 and
    // raises tutoStopFlg; one that ends at 4 moves on to 5 and clears both stop flags. At 3 and 4
    // the flags stay as they are.
    p->tutoUpdate(p->tutoStat + 1);
    if (p->tutoStat == 1) popparts::show(scene().gaugeMask, true);
    if (p->tutoStat == 2) p->tutoStopFlg = true;
    if (p->tutoStat >= 5) {
        p->tutoStopFlg = false;
        p->tutoStopKyoukaFlg = false;
    }
}

void StoryRoutes::openOpNamePop(std::function<void()> endFunction) {
    if (!isOpen(PopField::opNamePop))
        openBuilt(PopField::opNamePop, std::make_shared<OpNamePop>(contextPtr()), std::move(endFunction));
}

void StoryRoutes::openEdPop(std::function<void()> endFunction) {
    if (!isOpen(PopField::edPop)) openBuilt(PopField::edPop, std::make_shared<EdPop>(contextPtr()), std::move(endFunction));
}

// The certificate is seen once its close is pressed; the close resumes the ending story.
void StoryRoutes::routeEd(BasePop& pop, int flag) {
    Pro* p = pro();
    if (!p) return;
    if (flag == BasePop::BTN_FLG_CLOSE) {
        p->edViewFlg = 1;
        pop.closePop();
    } else if (flag == EdPop::BTN_FLG_SHARE) {
        scene().navigation().openShare2Pop(SharePop::SHARE_TAG_COMPLETE, true, p->getNiwatoriNo);
    }
}

}  // namespace mofu
