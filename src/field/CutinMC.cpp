/*
 * Plays the banner clip for bosses, egg restaurants and news. Each start method goes through
 * begin, which records the scene, shows one panel and sets stat; play_loop then runs until the
 * last frame, where it clears stat and, for news, calls back into the scene.
 */
#include "field/CutinMC.h"

#include "field/OverlayHost.h"
#include "kilnkit/utility/McUtil.h"

namespace mofu {
namespace {

constexpr const char* kBoss = "battle_boss_cutin_shutugen";
constexpr const char* kEgg = "battle_boss_cutin_egg";
constexpr const char* kNews = "news_cutin_shutugen";

}  // namespace

CutinMC::CutinMC() : rt::MovieClip(SYMBOL) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void CutinMC::begin(const std::shared_ptr<OverlayHost>& mainScene, const char* panel, int status) {
    mainScene_ = mainScene;
    setVisible(true);
    // A null panel, as startTodomeCutin passes, hides all three.
    for (const char* name : {kBoss, kEgg, kNews})
        if (auto c = part(name)) c->setVisible(panel && std::string_view(panel) == name);
    gotoAndPlay(2);
    stat = 1;
    cutinStatus = status;
}

void CutinMC::startShutugenCutin(const std::shared_ptr<OverlayHost>& mainScene) {
    begin(mainScene, kBoss, SHUTUGEN_CUTIN);
    // The name clips have timelines of their own, so rewinding the banner does not restart them.
    for (const char* inner : {"battle_boss_cutin_shutugen/main_header_bossname_1",
                              "battle_boss_cutin_shutugen/main_header_bossname_2"})
        if (auto c = partAs<rt::MovieClip>(inner)) c->gotoAndPlay(2);
}

void CutinMC::startEggCutin(const std::shared_ptr<OverlayHost>& mainScene) {
    // This class sets the flag but does not clear it, so another egg banner needs eggEnsyutuFlg
    // reset from outside.
    if (eggEnsyutuFlg) return;
    begin(mainScene, kEgg, SHUTUGEN_CUTIN);
    for (const char* inner : {"battle_boss_cutin_egg/main_header_bossname_egg_1",
                              "battle_boss_cutin_egg/main_header_bossname_egg_2"})
        if (auto c = partAs<rt::MovieClip>(inner)) c->gotoAndPlay(2);
    eggEnsyutuFlg = true;
}

void CutinMC::startNewsCutin(const std::shared_ptr<OverlayHost>& mainScene) {
    if (newsEnsyutuFlg) return;
    begin(mainScene, kNews, NEWS_CUTIN);
    newsEnsyutuFlg = true;
}

void CutinMC::startTodomeCutin(const std::shared_ptr<OverlayHost>& mainScene) {
    begin(mainScene, nullptr, TODOME_CUTIN);
}

void CutinMC::play_loop() {
    if (currentFrame() == totalFrames()) {
        setVisible(false);
        // Cleared before the callback, so a cut-in started from openNewsPop would keep its own
        // stat.
        stat = 0;
        if (cutinStatus == NEWS_CUTIN)
            if (auto s = mainScene_.lock()) s->openNewsPop();
    }
    if (frameHasLabel("SE_cutin")) ctx_.playSE("SE_cutin");
}

void CutinMC::_delete() {
    McUtil::stopAllClips(*this);
    mainScene_.reset();
    removeChildren();
}

}  // namespace mofu
