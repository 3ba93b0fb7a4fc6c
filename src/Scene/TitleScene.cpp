/*
 * Runs the title screen from its animation to the move into the main scene. titleFlg is the gate:
 * the animation's last frame or a tap on the scene sets it, and from then on play_loop enables the
 * four title buttons. Each popup has one field, null while it is closed. An opener fills the
 * field, and popSteps steps the popup each frame, acts on its flag and empties the field once its
 * stat is no longer above zero.
 */
#include "Scene/TitleScene.h"

#include "Pop/navigation/DeviceNoticePop.h"
#include "Pop/navigation/ReviewPop.h"
#include "Pop/navigation/SharePop.h"
#include "Scene/MainScene.h"
#include "ads/AdManager.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Event.h"
#include "services/SysUtil.h"
#include "shell/ButtonManager.h"
#include "shell/MainShori.h"
#include "shell/MyClickManager.h"
#include "shell/SceneController.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"

namespace mofu {

AnimeTitle8::AnimeTitle8() : rt::MovieClip(SYMBOL) {
    // The frame script holds the earth weakly, so the script does not keep the clip alive and does
    // nothing once it is gone.
    std::weak_ptr<rt::MovieClip> earth = partAs<rt::MovieClip>("anime_title_bg_earth");
    addFrameScript(EARTH_FRAME, [earth] {
        if (auto e = earth.lock()) e->play();
    });
}

TitleScene::TitleScene(GameContextPtr context) : BaseScene(std::move(context), SYMBOL) {
    setName(CLASS_NAME);
    anime_title = partAs<rt::MovieClip>("anime_title");
    startButton = partAs<rt::MovieClip>("anime_title/startButton");
    privacyPolicyButton = partAs<rt::MovieClip>("anime_title/privacyPolicyButton");
    lineButton = partAs<rt::MovieClip>("anime_title/lineButton");
    shareButton = partAs<rt::MovieClip>("anime_title/shareButton");
    anime_title_bg_earth = partAs<rt::MovieClip>("anime_title/anime_title_bg_earth");
    anime_title_enemy = partAs<rt::MovieClip>("anime_title/anime_title_enemy");
    versionText = partAs<rt::TextField>("versionText");
    sinsaModeText = partAs<rt::TextField>("sinsaModeText");
    popDummy = part("popDummy");
    // An entry can be null, so the loops over the panel test each button before using it.
    for (std::size_t i = 0; i < PANEL_BUTTONS; ++i) panel[i] = partAs<rt::MovieClip>(PANEL_NAMES[i]);
    moveField_text = partAs<rt::TextField>("moveFieldButton/moveField_text");
    // Until the animation ends a tap on a button reaches the scene, which skips the animation.
    for (auto* b : titleButtons()) McUtil::disableTap(b);
    setMoveFieldLabel();
}

// Raw pointers into the fields, good only while the scene holds those clips; callers use them at
// once and do not store them.
std::array<rt::MovieClip*, 4> TitleScene::titleButtons() const {
    return {startButton.get(), privacyPolicyButton.get(), lineButton.get(), shareButton.get()};
}

void TitleScene::_start() {
    BaseScene::_start();
    const GameContext& c = ctx();
    const auto me = self<TitleScene>();
    if (c.clicks) {
        c.clicks->addEventListener(me, rt::bindWeak(me, [](TitleScene& s, rt::MouseEvent&) { s.onField(); }));
        c.clicks->addEventListener(privacyPolicyButton,
                                   rt::bindWeak(me, [](TitleScene& s, rt::MouseEvent&) { s.onPrivacyPolicyButton(); }));
    }
    if (c.buttons) {
        c.buttons->addEventListenerDownUp(startButton, rt::bindWeak(me, [](TitleScene& s, rt::MouseEvent&) { s.onStartButton(); }), 0.9);
        c.buttons->changeSoundEfect(startButton, "SE_button_ok");
        c.buttons->addEventListenerDownUp(lineButton, rt::bindWeak(me, [](TitleScene& s, rt::MouseEvent&) { s.onLineButton(); }), 0.9);
        c.buttons->addEventListenerDownUp(shareButton, rt::bindWeak(me, [](TitleScene& s, rt::MouseEvent&) { s.onShareButton(); }), 0.9);
    }
    registerPanel();
    adjustUI();
    // A flag that is neither SOUND_ON nor SOUND_OFF leaves that volume as it was.
    if (c.pro && c.sound) {
        if (c.pro->soundBgmFlg == Pro::SOUND_ON) c.sound->volOnBGM();
        else if (c.pro->soundBgmFlg == Pro::SOUND_OFF) c.sound->volOffBGM();
        if (c.pro->soundSeFlg == Pro::SOUND_ON) c.sound->volOnSE();
        else if (c.pro->soundSeFlg == Pro::SOUND_OFF) c.sound->volOffSE();
    }
    if (versionText) versionText->setText("Ver. " + MainShori::vNo);
    if (c.ads) {
        if (sinsaModeText) sinsaModeText->setVisible(c.ads->isSinsaMode());
        c.ads->setHouchiOn(false);
        c.ads->setChudanFukkiOn(false);
        if (c.ads->jishaZengamenCount() == 0) c.ads->openJishaZengamen();
    } else if (sinsaModeText) {
        sinsaModeText->setVisible(false);
    }
    placePanel();
    c.playBGM("BGM_title");
}

// The shift is relative to each label's current y: with an adjustTop of 30, a label at 50 goes to
// 20. A second call on the same scene would move the labels again, so it belongs to the one-time
// setup.
void TitleScene::adjustUI() {
    const double up = Device::display().adjustTop();
    for (rt::DisplayObject* label : {static_cast<rt::DisplayObject*>(versionText.get()),
                                     static_cast<rt::DisplayObject*>(sinsaModeText.get())})
        if (label) label->setY(label->y() - up);
}

void TitleScene::play_loop() {
    if (anime_title) {
        // The cue's frame label is also the name of the sound, so the two must stay equal.
        if (anime_title->frameHasLabel(AnimeTitle8::SE_CUE)) ctx().playSE(AnimeTitle8::SE_CUE);
        // The timeline loops back after its last frame, but titleFlg is not cleared again, so the
        // buttons stay enabled.
        if (anime_title->currentFrame() == anime_title->totalFrames()) titleFlg = true;
    }
    if (titleFlg)
        for (auto* b : titleButtons()) McUtil::enableTap(b);
    popSteps();
}

// Stops the popup's clips and hides it before stepPop deletes and removes it.
void TitleScene::releasePop(const std::shared_ptr<rt::MovieClip>& pop) {
    McUtil::stopAllClips(*pop);
    pop->setVisible(false);
}

// One frame of one popup. The flag is handed to act and then cleared, so a press is acted on once
// and not again in the next frame.
template <class P, class Act>
void TitleScene::stepPop(std::shared_ptr<P>& field, Act act) {
    if (!field) return;
    if (field->stat > 0) {
        field->play_loop();
        act(*field, field->pendingFlag());
        field->clearFlags();
    }
    // stat is read again because play_loop or act may have ended the popup; it is then torn down
    // in this same frame.
    if (field->stat > 0) return;
    // Moved out first: the field is already null during the teardown, and the local pointer keeps
    // the popup alive until it has been removed.
    auto pop = std::move(field);
    releasePop(pop);
    pop->_delete();
    removeChild(pop);
}

// The notice is stepped last, so one opened by the invitation or share step above gets its first
// step in the same frame.
void TitleScene::popSteps() {
    stepPop(linePop, [this](LinePop& pop, int flag) {
        if (flag == BasePop::BTN_FLG_CLOSE) {
            ctx().playSE("SE_button_ng");
            pop.closePop();
        } else if (flag == LinePop::BTN_FLG_LINE && !SysUtil::openLineFriend()) {
            openDeviceNotice(DeviceNoticePop::LINE);
        }
    });
    stepPop(sharePop, [this](SharePop& pop, int flag) {
        if (flag == BasePop::BTN_FLG_CLOSE) {
            ctx().playSE(ButtonManager::DEFAULT_SE);
            pop.closePop();
        } else if (flag == SharePopBase::BTN_FLG_SHARE) {
            ctx().playSE(ButtonManager::DEFAULT_SE);
            if (!pop.shareStart()) openDeviceNotice(DeviceNoticePop::SHARE);
        }
    });
    stepPop(noticePop, [this](DeviceNoticePop& pop, int flag) {
        if (flag != BasePop::BTN_FLG_CLOSE) return;
        ctx().playSE("SE_button_ng");
        pop.closePop();
    });
}

void TitleScene::openDeviceNotice(const char* message) {
    // A notice already on screen keeps its message; the new one is dropped.
    if (noticePop) return;
    noticePop = std::make_shared<DeviceNoticePop>(contextPtr());
    insertPop(noticePop);
    noticePop->startPop(message);
}

void TitleScene::onField() {
    // Once the title is ready, a tap on the scene has nothing left to skip.
    if (titleFlg) return;
    // Jumps to the last frame, from which the timeline enters its closing loop as it does after
    // playing through.
    if (anime_title) anime_title->gotoAndPlay(anime_title->totalFrames());
    if (anime_title_bg_earth) anime_title_bg_earth->gotoAndPlay(2);
    if (anime_title_enemy) anime_title_enemy->gotoAndPlay(anime_title_enemy->totalFrames());
    titleFlg = true;
}

void TitleScene::onStartButton() {
    // The main scene pays the time away on an entry from here.
    if (ctx().pro) ctx().pro->setTitleSceneToMainScene(1);
    if (ctx().scenes) ctx().scenes->toScene(SceneClass::of<MainScene>());
}

void TitleScene::onPrivacyPolicyButton() {
    if (!SysUtil::openPrivacyPolicy()) openDeviceNotice(DeviceNoticePop::PRIVACY);
}

void TitleScene::onLineButton() { openLinePop(); }

void TitleScene::onShareButton() { openSharePop(SharePop::SHARE_TAG_MENU, false); }

void TitleScene::insertPop(const std::shared_ptr<rt::DisplayObject>& pop) {
    // The popup takes popDummy's place and pushes it one up. With popDummy at 7, the first popup
    // goes to 7 and the next to 8, so a later popup lies above an earlier one and both stay below
    // popDummy. Without popDummy the popup goes on top.
    const int at = popDummy ? getChildIndex(popDummy.get()) : -1;
    if (at >= 0) addChildAt(pop, at);
    else addChild(pop);
}

void TitleScene::openLinePop() {
    if (linePop) return;
    linePop = std::make_shared<LinePop>(contextPtr());
    insertPop(linePop);
    linePop->startPop();
    if (!ctx().debug) return;
    // Reached only when a new popup was opened. The flag starts false, so the first opening moves
    // the panel to 5000 and the second brings it back to 520.
    debugViewFlg = !debugViewFlg;
    setPanelX(debugViewFlg ? PANEL_X_AWAY : PANEL_X_SHOWN);
}

void TitleScene::openSharePop(int SHARE_TAG, bool rectanVisibleTemp, int noTemp) {
    if (sharePop) return;
    sharePop = std::make_shared<SharePop>(contextPtr());
    insertPop(sharePop);
    sharePop->startPop(SHARE_TAG, rectanVisibleTemp, noTemp);
}

void TitleScene::_remove() {
    BaseScene::_remove();
    if (ctx().clicks) ctx().clicks->removeEventListenerAll(self());
}

void TitleScene::_delete() {
    // Popups still open when the scene goes are no longer stepped, so their _delete is called
    // here; for closed ones the field is null.
    if (linePop) linePop->_delete();
    if (sharePop) sharePop->_delete();
    if (noticePop) noticePop->_delete();
}

}  // namespace mofu
