// The main scene's popups of the story actions (name entry, ending certificate), of the town list (boss
// entry, facility purchase, new facility, town detail), the chick-stock refill and the skill roulette,
// with their driver steps.
#include "Pop/navigation/SharePop.h"
#include "Pop/navigation/TownListPops.h"
#include "Pop/rewards/GachaPops.h"
#include "kilnkit/utility/Device.h"
#include "Scene/MainScene.h"
#include "field/SkillButtonMC.h"
#include "kilnkit/utility/MathF.h"
#include "kilnkit/utility/McUtil.h"
#include "shell/Main.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "story/EndCallbackPops.h"

namespace mofu {

void MainScene::openOpNamePop(std::function<void()> endFunction) {
    if (!isOpen(PopField::opNamePop))
        openBuilt(PopField::opNamePop, std::make_shared<OpNamePop>(contextPtr()), std::move(endFunction));
}

void MainScene::openEdPop(std::function<void()> endFunction) {
    if (!isOpen(PopField::edPop)) openBuilt(PopField::edPop, std::make_shared<EdPop>(contextPtr()), std::move(endFunction));
}

// The certificate is seen once its close is pressed; the close resumes the ending story.
void MainScene::routeEd(BasePop& pop, int flag) {
    Pro* p = pro();
    if (!p) return;
    if (flag == BasePop::BTN_FLG_CLOSE) {
        p->edViewFlg = 1;
        pop.closePop();
    } else if (flag == EdPop::BTN_FLG_SHARE) {
        openShare2Pop(SharePop::SHARE_TAG_COMPLETE, true, p->getNiwatoriNo);
    }
}

// ---------------------------------------------------------------------------------------------------
// The skill and item panels, the item notice, the level-up and the conquered building

// ---------------------------------------------------------------------------------------------------
// The chick-stock refill and the skill roulette

}  // namespace mofu
