/*
 * Plays an open dialogue to its end by tapping what a player would tap. Each frame `act()` makes
 * at most one move, trying the popups first, then the dialogue box, then the tutorial fingers, and
 * `playToEnd()` steps the game after it.
 */
#include "support/DialoguePlayer.h"

#include "Pop/navigation/SetteiHelpPop.h"
#include "Pop/upgrade/KyoukaNewMofuPop.h"
#include "Scene/MainScene.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"
#include "story/EndCallbackPops.h"
#include "story/KaiwaBoxMC.h"
#include "story/KaiwaBoxPop.h"
#include "support/GameHarness.h"

namespace mofu::test {

// One hidden or fully transparent ancestor is enough to hide the object, even when its own alpha
// is 1.
bool DialoguePlayer::shown(const std::shared_ptr<rt::DisplayObject>& o) {
    if (!o || !o->stage()) return false;
    for (std::shared_ptr<rt::DisplayObject> p = o; p; p = p->parent())
        if (!p->visible() || p->alpha() <= 0) return false;
    return true;
}

void DialoguePlayer::tapOn(const std::shared_ptr<rt::DisplayObject>& o) { tapAt(o->getBounds(nullptr).center()); }

void DialoguePlayer::tapAt(rt::Point p) {
    auto& r = h_.runtime();
    r.pointerMove(p);
    r.pointerDown(p);
    r.pointerUp(p);
    r.advance(1);
}

// False means only that no dialogue is open. A frame in which nothing could be tapped still
// returns true, so the caller keeps stepping.
bool DialoguePlayer::act() {
    auto box = scene_.popupAs<KaiwaBoxPop>(PopField::kaiwaBoxPop);
    if (!box) return false;
    ++frame_;
    if (box->closing()) return true;
    if (actOnPopups()) return true;
    const bool waitsForTap = box->storyStat == KaiwaBoxPop::STAT_TAIKI || box->storyStat == KaiwaBoxPop::STAT_CHOICES_MAE;
    if (waitsForTap && box->textWriteAnimationFlg == 0 && shown(box)) {
        tapOn(box->kaiwaBoxMC ? std::static_pointer_cast<rt::DisplayObject>(box->kaiwaBoxMC) : box);
        return true;
    }
    actOnFingers();
    return true;
}

// The popups a dialogue opens and waits for.
bool DialoguePlayer::actOnPopups() {
    // Each call takes one step of the naming: open the keyboard, type a name, accept it, confirm
    // it. The confirm button is tested first, since otherwise a closed keyboard would send the
    // taps back to the field.
    if (auto naming = scene_.popupAs<OpNamePop>(PopField::opNamePop); naming && !naming->closing()) {
        auto& field = naming->name_input_text;
        if (shown(naming->nameOkBtn)) tapOn(naming->nameOkBtn);
        else if (field && !field->softKeyboardOpen()) tapOn(field);
        else if (field && field->text().empty()) field->typeText("ピヨ");
        else if (shown(naming->okBtn)) tapOn(naming->okBtn);
        return true;
    }
    if (auto help = scene_.popupAs<SetteiHelpPop>(PopField::setteiHelpPop); help && !help->closing()) {
        // One tap every few frames, as the pages turn.
        if (frame_ % 6 != 0) return true;
        // Close is preferred to the next page, so the pages turn only until the close button
        // shows. Taps fall on frames 6, 12, 18 and so on, and the frames between still return true
        // to keep taps off the dialogue behind.
        if (auto close = help->part("_mc/closeBtn"); shown(close)) tapOn(close);
        else if (auto next = help->part("_mc/migi"); shown(next)) tapOn(next);
        return true;
    }
    // The hatch the upgrade lesson points at: confirm it, and close the new chicken once it can be.
    if (auto confirm = scene_.popup(PopField::kyoukaKaihatusKakuninPop); confirm && !confirm->closing()) {
        if (auto yes = confirm->part("_mc/pop_button_umidasu"); shown(yes) && frame_ % 6 == 0) tapOn(yes);
        return true;
    }
    if (auto reveal = scene_.popup(PopField::kyoukaNewMofuPop); reveal && !reveal->closing()) {
        if (auto close = reveal->part("closeBtn"); reveal->currentFrame() > KyoukaNewMofuPop::BUTTONS_LIVE_FRAME && frame_ % 6 == 0)
            tapOn(close);
        return true;
    }
    if (auto ed = scene_.popupAs<EdPop>(PopField::edPop); ed && !ed->closing()) {
        if (ed->_mc && ed->_mc->currentFrame() >= EdPop::BUTTONS_ON_FRAME && shown(ed->closeBtn)) tapOn(ed->closeBtn);
        return true;
    }
    return false;
}

// A tutorial finger points at the control to use: the footer's fingers at their buttons, the upgrade
// panel's fingers at the button under them.
bool DialoguePlayer::actOnFingers() {
    const std::pair<std::shared_ptr<rt::DisplayObject>, std::shared_ptr<rt::DisplayObject>> footer[] = {
        {scene_.tut_yubi_kyouka, scene_.main_button_mother},
        {scene_.tut_yubi_badge, scene_.main_button_badge},
    };
    // The button is tapped, not the finger, and only while the upgrade panel is closed.
    for (const auto& [finger, button] : footer)
        if (shown(finger) && shown(button) && !scene_.isKyoukaPanelOpen()) {
            tapOn(button);
            return true;
        }
    // Only the panel's fingers are slowed to every third frame; the footer's are followed at once.
    if (frame_ % 3 != 0) return false;
    for (const auto& finger : {scene_.tut_yubi, scene_.tut_yubi_2, scene_.tut_yubi_2_badge}) {
        if (!shown(finger)) continue;
        // Taps the finger's own origin, not the centre of its bounds. The first finger showing
        // wins.
        tapAt(finger->localToGlobal({0, 0}));
        return true;
    }
    return false;
}

bool DialoguePlayer::playToEnd(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!act()) return true;
        h_.step();
    }
    // The last step may have closed the dialogue after the last `act()`, so it is looked up once
    // more. False means it was still open after `maxFrames` steps.
    return !scene_.isOpen(PopField::kaiwaBoxPop);
}

}  // namespace mofu::test
