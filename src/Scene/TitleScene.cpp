#include "Scene/TitleScene.h"

#include "Scene/MainScene.h"
#include "ads/AdManager.h"
#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "shell/Main.h"
#include "shell/ButtonManager.h"
#include "shell/MainShori.h"
#include "shell/MyClickManager.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "shell/SceneController.h"

namespace mofu {

TitleScene::TitleScene(GameContextPtr context) : BaseScene(std::move(context), SYMBOL) {
    setName(CLASS_NAME);
    main_ = Main::getInstancePtr();
    startBtn = partAs<rt::Sprite>("start_btn");
    versionText = partAs<rt::TextField>("ver_text");
    sinsaLabel = partAs<rt::TextField>("sinsa_text");
}

void TitleScene::_start() {
    BaseScene::_start();
    auto m = main_.lock();
    if (m && m->buttonManager && startBtn) {
        std::weak_ptr<TitleScene> weak = self<TitleScene>();
        m->buttonManager->addEventListenerDownUp(startBtn, [weak](rt::MouseEvent&) {
            if (auto s = weak.lock()) s->onStartButton();
        }, 0.9);
    }
    if (m && m->pro && m->soundMaster) {
        if (m->pro->soundBgmFlg == Pro::SOUND_ON) m->soundMaster->volOnBGM();
        else m->soundMaster->volOffBGM();
        if (m->pro->soundSeFlg == Pro::SOUND_ON) m->soundMaster->volOnSE();
        else m->soundMaster->volOffSE();
    }
    if (versionText) versionText->setText("Ver. " + MainShori::vNo);
    if (m && m->adManager) {
        if (sinsaLabel) sinsaLabel->setVisible(m->adManager->isSinsaMode());
        m->adManager->setHouchiOn(false);
        m->adManager->setChudanFukkiOn(false);
        if (m->adManager->jishaZengamenCount() == 0) m->adManager->openJishaZengamen();
    }
    if (m && m->soundMaster) m->soundMaster->playBGM("BGM_title");
}

void TitleScene::onStartButton() {
    auto m = main_.lock();
    // The main scene pays the time away on an entry from here.
    if (m && m->pro) m->pro->setTitleSceneToMainScene(1);
    if (m && m->sceneController) m->sceneController->toScene(SceneClass::of<MainScene>());
}

void TitleScene::_remove() {
    BaseScene::_remove();
    auto m = main_.lock();
    if (m && m->myClickManager) m->myClickManager->removeEventListenerAll(self());
}

void TitleScene::_delete() {
    main_.reset();
}

}  // namespace mofu
