#include "Scene/MainScene.h"

#include "Scene/SceneParts.h"
#include "ads/AdManager.h"
#include "runtime/Runtime.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/SoundMaster.h"
#include "savedata/BaseSharedObject.h"
#include "state/Pro.h"

namespace mofu {

MainScene::MainScene() {
    setName(CLASS_NAME);
    main_ = Main::getInstancePtr();
    auto bg = std::make_shared<rt::Shape>();
    bg->graphics().beginFill(0xBFE3F2);
    bg->graphics().drawRect(-100, -200, 840, 1520);
    bg->graphics().endFill();
    bg->graphics().beginFill(0x9CCB6B);
    bg->graphics().drawRect(-100, 700, 840, 620);
    bg->graphics().endFill();
    addChild(bg);
    addChild(sceneparts::label("メイン画面", 48, 0x35506A, 200));
}

void MainScene::_start() {
    BaseScene::_start();
    auto m = main_.lock();
    if (m && m->adManager) {
        m->adManager->setHouchiOn(true);
        m->adManager->setChudanFukkiOn(true);
    }
    if (m && m->soundMaster && !(m->pro && m->pro->tutoStat == 1)) m->soundMaster->playBGM("BGM_main");
}

void MainScene::_remove() {
    BaseScene::_remove();
    auto m = main_.lock();
    if (m && m->myClickManager) m->myClickManager->removeEventListenerAll(self());
}

void MainScene::_delete() {
    main_.reset();
    removeChildren();
}

void MainScene::_chudan() {
    auto m = main_.lock();
    if (!m || !m->pro) return;
    m->pro->chudan_money();
    m->pro->chudan_other();
    m->pro->dataSave();
    if (m->so) m->so->flush();
}

void MainScene::_active() {
    auto m = main_.lock();
    if (!m || !m->pro) return;
    m->pro->houchiBonusMoney();
    m->pro->houchiBonusOther();
}

}  // namespace mofu
