/*
 * Runs the settings popup with its sound switches and two draggable volume bars. The pointer
 * listeners just record what happened: buttonFlg for a pressed bar, buttonMoveFlg for a move or
 * release, onScrollBarX for the pointer. A knob moves only while barTapFlg names its bar, and this
 * class only clears that field, so the popup's user must set it. From then on play_loop() moves
 * the knob and passes the volume to the sound object until letGo().
 */
#include "Pop/navigation/MenuPop.h"

#include <algorithm>
#include <cmath>

#include "runtime/Event.h"
#include "shell/MyClickManager.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"

namespace mofu {
namespace {

void showFrame(const std::shared_ptr<rt::DisplayObject>& o, int frame) {
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(o)) clip->gotoAndStop(frame);
}

}  // namespace

// A position beyond the track counts as its end: 200 gives 1, and 94 gives 0.5.
double MenuPop::volumeAt(double knobX) {
    const double x = std::clamp(knobX, SCROLL_POSITION_X_MIN, SCROLL_POSITION_X_MAX);
    return std::trunc(x / SCROLL_POSITION_X_MAX * 100) / 100;
}

MenuPop::MenuPop(GameContextPtr context)
    : BasePop(std::move(context), "MenuPop", {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"},
                          {"_mc/reviewBtn", BTN_FLG_REVIEW, "SE_button_ok"},
                          {"_mc/switchBGMBtn", BTN_FLG_SWITCH_BGM, "SE_button_ok"},
                          {"_mc/switchSEBtn", BTN_FLG_SWITCH_SE, "SE_button_ok"},
                          {"_mc/shareBtn", BTN_FLG_SHARE, ""},
                          {"_mc/lineBtn", BTN_FLG_LINE, ""},
                          {"_mc/helpBtn", BTN_FLG_HELP, ""}}) {
    if (!ctx().pro || !ctx().sound) return;
    // Frame 1 of a switch stands for on and frame 2 for off, here and in the change methods.
    showFrame(part("_mc/switchBGMBtn"), ctx().pro->soundBgmFlg == Pro::SOUND_ON ? 1 : 2);
    showFrame(part("_mc/switchSEBtn"), ctx().pro->soundSeFlg == Pro::SOUND_ON ? 1 : 2);
    showVolume(BAR_BGM, ctx().sound->bgmVol());
    showVolume(BAR_SE, ctx().sound->seVol());
}

namespace {
// Any number but BAR_BGM gives the effects bar, so callers must pass one of the two constants.
std::string barPath(int bar) { return bar == MenuPop::BAR_BGM ? "_mc/BGMVolBar" : "_mc/SEVolBar"; }
}  // namespace

std::shared_ptr<rt::DisplayObject> MenuPop::barOf(int bar) const { return part(barPath(bar)); }

// `x` is in the bar's own coordinates, while `volume` stretches the gauge from 0 to its full width
// at 1.
void MenuPop::placeKnob(int bar, double x, double volume) {
    if (auto knob = part(barPath(bar) + "/handler")) knob->setX(x);
    if (auto gage = part(barPath(bar) + "/gage")) gage->setScaleX(volume);
}

void MenuPop::showVolume(int bar, double volume) { placeKnob(bar, volume * SCROLL_POSITION_X_MAX, volume); }

double MenuPop::knobX(int bar) const {
    auto knob = part(barPath(bar) + "/handler");
    return knob ? knob->x() : 0;
}

void MenuPop::registerBars() {
    // Keeps a repeated startPop() from adding a second set of listeners.
    if (barsRegistered_) return;
    barsRegistered_ = true;
    if (!ctx().clicks) return;
    // A weak reference, so the listeners do not keep the popup alive; each one locks it and does
    // nothing once it is gone.
    std::weak_ptr<MenuPop> weak = self<MenuPop>();
    for (int bar : {BAR_BGM, BAR_SE}) {
        const int flag = bar == BAR_BGM ? BTN_FLG_VOLBAR_BGM : BTN_FLG_VOLBAR_SE;
        if (auto b = barOf(bar))
            ctx().clicks->addEventListenerDown(b, [weak, flag](rt::MouseEvent& e) {
                auto p = weak.lock();
                if (!p || p->closing()) return;
                p->buttonFlg = flag;
                p->onScrollBarX = e.stageX();
            });
    }
    // Moves, releases and roll-outs anywhere over the popup.
    auto track = [weak](int move) {
        return [weak, move](rt::MouseEvent& e) {
            if (auto p = weak.lock()) {
                p->buttonMoveFlg = move;
                p->onScrollBarX = e.stageX();
            }
        };
    };
    auto me = self();
    ctx().clicks->addEventListenerMove(me, track(BTN_FLG_MOVE));
    ctx().clicks->addEventListenerUP(me, track(BTN_FLG_UP));
    // Rolling out counts as a release, so a drag that leaves the popup can still be ended.
    ctx().clicks->addEventListenerOut(me, track(BTN_FLG_UP));
}

void MenuPop::startPop() {
    BasePop::startPop();
    registerBars();
    playSE("SE_button_ok");
}

void MenuPop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    // The base step can end the popup, so stat is read again before the knob is touched.
    if (stat == 0) return;
    moveHeldKnob();
}

void MenuPop::moveHeldKnob() {
    if (!ctx().pro || !ctx().sound) return;
    // With barTapFlg at 0 both tests fail and nothing moves.
    const bool music = barTapFlg == BAR_BGM && ctx().pro->soundBgmFlg == Pro::SOUND_ON;
    const bool effects = barTapFlg == BAR_SE && ctx().pro->soundSeFlg == Pro::SOUND_ON;
    if (!music && !effects) return;  // a bar whose sound is off does not move
    auto bar = barOf(barTapFlg);
    if (!bar) return;
    // The pointer is recorded in stage units and the knob is placed in the bar's, so the popup's
    // position and scale drop out here. The y of 0 does not matter as long as the bar is not
    // rotated.
    const double along = bar->globalToLocal(rt::Point{onScrollBarX, 0}).x;
    // The knob itself must stay on the track: a pointer 250 along leaves it at 188 with volume 1.
    const double x = std::clamp(along, SCROLL_POSITION_X_MIN, SCROLL_POSITION_X_MAX);
    const double volume = volumeAt(x);
    placeKnob(barTapFlg, x, volume);
    if (music) ctx().sound->setBgmVol(volume);
    else ctx().sound->setSeVol(volume);
}

void MenuPop::letGo() {
    // Must come before the reset, since moveHeldKnob() does nothing once barTapFlg is 0.
    moveHeldKnob();
    barTapFlg = 0;
}

// barTapFlg is left alone, so clearing the flags between steps does not interrupt a drag.
void MenuPop::clearFlags() {
    buttonFlg = 0;
    buttonMoveFlg = 0;
}

void MenuPop::changeSwitchBGM() {
    if (!ctx().pro || !ctx().sound) return;
    // `on` is the new state: any stored value other than SOUND_ON switches the music on. The knob
    // and gauge keep their place.
    const bool on = ctx().pro->soundBgmFlg != Pro::SOUND_ON;
    ctx().pro->changeSoundModeBGM(on ? Pro::SOUND_ON : Pro::SOUND_OFF, 0);
    showFrame(part("_mc/switchBGMBtn"), on ? 1 : 2);
    if (on) ctx().sound->volOnBGM();
    else ctx().sound->volOffBGM();
}

// Works like changeSwitchBGM(), on the effects flag and its own switch.
void MenuPop::changeSwitchSE() {
    if (!ctx().pro || !ctx().sound) return;
    const bool on = ctx().pro->soundSeFlg != Pro::SOUND_ON;
    ctx().pro->changeSoundModeSE(on ? Pro::SOUND_ON : Pro::SOUND_OFF, 0);
    showFrame(part("_mc/switchSEBtn"), on ? 1 : 2);
    if (on) ctx().sound->volOnSE();
    else ctx().sound->volOffSE();
}

void MenuPop::_delete() {
    // The bars are found by path, so they are emptied before the base class takes the popup down.
    for (int bar : {BAR_BGM, BAR_SE})
        if (auto c = barOf(bar) ? barOf(bar)->asContainer() : nullptr) c->removeChildren();
    BasePop::_delete();
}

}  // namespace mofu
