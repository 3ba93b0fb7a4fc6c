// The main scene's rewarded videos: the request from a popup's video button and the callbacks that
// act on the result once the ad manager hands it back (from the loop, after the video).
#include <string>

#include "Scene/MainScene.h"
#include "ads/AdManager.h"
#include "ads/VideoAdResult.h"
#include "Pop/rewards/GachaPops.h"
#include "field/SkillPops.h"
#include "kilnkit/utility/McUtil.h"
#include "shell/Main.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"

namespace mofu {

void MainScene::requestRewardedVideo(const char* placement, void (MainScene::*callback)(const std::string&)) {
    Main* m = main();
    if (!m || !m->adManager) return;
    std::weak_ptr<MainScene> weak = self<MainScene>();
    m->adManager->playRewardedAd(placement, [weak, callback](const std::string& result) {
        if (auto s = weak.lock()) ((*s).*callback)(result);
    });
}

void MainScene::routeSkillReset(BasePop& pop, int flag) {
    if (flag == BasePop::BTN_FLG_CLOSE) {
        pop.closePop();
    } else if (flag == SkillResetPop::BTN_FLG_REWARD) {
        if (Main* m = main(); m && m->soundMaster) m->soundMaster->playSE("SE_button_ok");
        static_cast<SkillResetPop&>(pop).setTaps(false);
        requestRewardedVideo("SkillResetPop", &MainScene::adCallbackSkillReset);
    }
}

// The offer takes taps again whatever the result; only a finished video resets.
void MainScene::adCallbackSkillReset(const std::string& result) {
    auto offer = popupAs<SkillResetPop>(PopField::skillResetPop);
    if (offer && !offer->closing()) offer->setTaps(true);
    switch (videoOutcome(result)) {
        case VideoOutcome::Canceled: break;
        case VideoOutcome::Failed: openNoAdPop(); break;
        case VideoOutcome::Granted: adCallbackSyoriSkillReset(); break;
    }
}

// Every cooling skill is ready at once; a running skill keeps its time.
void MainScene::adCallbackSyoriSkillReset() {
    auto offer = popupAs<SkillResetPop>(PopField::skillResetPop);
    Pro* p = pro();
    if (!offer || offer->closing() || !p) return;
    offer->closePop();
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) {
        if (i >= static_cast<int>(p->skillIntervalStat.size()) || p->skillIntervalStat[i] != 2) continue;
        if (i < static_cast<int>(p->skillInterval.size())) p->skillInterval[i] = 0;
        p->skillIntervalStat[i] = 0;
        setSkillButtonOn(i);
    }
}

}  // namespace mofu
