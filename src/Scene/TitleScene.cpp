#include "Scene/TitleScene.h"

#include "Scene/MainScene.h"
#include "Scene/SceneParts.h"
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

TitleScene::TitleScene() {
    setName(CLASS_NAME);
    main_ = Main::getInstancePtr();
    auto bg = std::make_shared<rt::Shape>();
    bg->graphics().beginFill(0xCFEFA8);
    bg->graphics().drawRect(-100, -200, 840, 1520);
    bg->graphics().endFill();
    addChild(bg);
    // The hero of the title: a round chick.
    auto chick = std::make_shared<rt::Shape>();
    auto& g = chick->graphics();
    g.lineStyle(6, 0x7A4A1E);
    g.beginFill(0xFFF3B0);
    g.drawCircle(320, 580, 160);
    g.endFill();
    g.lineStyleNone();
    g.beginFill(0x3B2A1A);
    g.drawCircle(262, 540, 16);
    g.drawCircle(378, 540, 16);
    g.endFill();
    g.beginFill(0xF08A24);
    g.moveTo(296, 590);
    g.lineTo(344, 590);
    g.lineTo(320, 626);
    g.lineTo(296, 590);
    g.endFill();
    g.beginFill(0xF7B8A0, 0.8);
    g.drawEllipse(214, 586, 44, 24);
    g.drawEllipse(382, 586, 44, 24);
    g.endFill();
    addChild(chick);
    addChild(sceneparts::label(Main::appName, 80, 0x7A4A1E, 200));
    addChild(sceneparts::label("ニワトリたちの逆襲", 32, 0x7A4A1E, 310));
    startBtn = sceneparts::button("start_btn", "スタート", 320, 860, 0xF08A24);
    addChild(startBtn);
    versionText = sceneparts::label("", 24, 0x7A4A1E, 1060);
    versionText->setName("ver_text");
    addChild(versionText);
    sinsaLabel = sceneparts::label("審査中", 24, 0xAA3333, 1020);
    sinsaLabel->setVisible(false);
    addChild(sinsaLabel);
}

void TitleScene::_start() {
    BaseScene::_start();
    auto m = main_.lock();
    if (m && m->buttonManager) {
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
    versionText->setText("Ver. " + MainShori::vNo);
    if (m && m->adManager) {
        sinsaLabel->setVisible(m->adManager->isSinsaMode());
        m->adManager->setHouchiOn(false);
        m->adManager->setChudanFukkiOn(false);
        if (m->adManager->jishaZengamenCount() == 0) m->adManager->openJishaZengamen();
    }
    if (m && m->soundMaster) m->soundMaster->playBGM("BGM_title");
}

void TitleScene::onStartButton() {
    auto m = main_.lock();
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
