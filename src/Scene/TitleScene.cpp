#include "Scene/TitleScene.h"

#include "Scene/MainScene.h"
#include "ads/AdManager.h"
#include "runtime/Event.h"
#include "shell/ButtonManager.h"
#include "shell/MainShori.h"
#include "shell/MyClickManager.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "shell/SceneController.h"

namespace mofu {

TitleScene::TitleScene(GameContextPtr context) : BaseScene(std::move(context), SYMBOL) {
    setName(CLASS_NAME);
    startBtn = partAs<rt::Sprite>("start_btn");
    versionText = partAs<rt::TextField>("ver_text");
    sinsaLabel = partAs<rt::TextField>("sinsa_text");
}

void TitleScene::_start() {
    BaseScene::_start();
    const GameContext& c = ctx();
    if (c.buttons && startBtn) {
        std::weak_ptr<TitleScene> weak = self<TitleScene>();
        c.buttons->addEventListenerDownUp(startBtn, [weak](rt::MouseEvent&) {
            if (auto s = weak.lock()) s->onStartButton();
        }, 0.9);
    }
    if (c.pro && c.sound) {
        if (c.pro->soundBgmFlg == Pro::SOUND_ON) c.sound->volOnBGM();
        else c.sound->volOffBGM();
        if (c.pro->soundSeFlg == Pro::SOUND_ON) c.sound->volOnSE();
        else c.sound->volOffSE();
    }
    if (versionText) versionText->setText("Ver. " + MainShori::vNo);
    if (const auto& ads = c.ads) {
        if (sinsaLabel) sinsaLabel->setVisible(ads->isSinsaMode());
        ads->setHouchiOn(false);
        ads->setChudanFukkiOn(false);
        if (ads->jishaZengamenCount() == 0) ads->openJishaZengamen();
    }
    c.playBGM("BGM_title");
}

void TitleScene::onStartButton() {
    // The main scene pays the time away on an entry from here.
    if (ctx().pro) ctx().pro->setTitleSceneToMainScene(1);
    if (ctx().scenes) ctx().scenes->toScene(SceneClass::of<MainScene>());
}

void TitleScene::_remove() {
    BaseScene::_remove();
    if (ctx().clicks) ctx().clicks->removeEventListenerAll(self());
}

}  // namespace mofu
