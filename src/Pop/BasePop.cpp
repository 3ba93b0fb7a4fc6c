/*
 * Runs a popup as a small state machine over its movie clip. A start sets `stat` to 1, presses
 * store a number in `buttonFlg`, closing locks out further presses, and the step function ends the
 * popup once the clip reaches its last frame. PanelPop has no timeline to wait for, so its close
 * ends it directly. Finishing only hides the clip; registrations and children stay until
 * `_delete`.
 */
#include "Pop/BasePop.h"

#include "ads/AdManager.h"

#include "kilnkit/utility/McUtil.h"
#include "runtime/Event.h"
#include "shell/ButtonManager.h"
#include "shell/MyClickManager.h"

namespace mofu {

// A null context is replaced by an empty one, so `ctx()` can always be dereferenced; its members
// still need their own null checks.
BasePop::BasePop(GameContextPtr context, std::string_view symbol, std::vector<PopButton> buttons)
    : rt::MovieClip(symbol),
      context_(context ? std::move(context) : std::make_shared<GameContext>()),
      buttons_(std::move(buttons)) {
    setName(std::string(symbol));
    // The common layout's control holder; a panel without one holds its controls itself.
    _mc = std::dynamic_pointer_cast<rt::MovieClip>(timelineChild("_mc"));
}

BasePop::~BasePop() = default;

void BasePop::registerButtons() {
    if (registered_) return;
    registered_ = true;
    ButtonManager* bm = ctx().buttons.get();
    if (!bm) return;
    // Handlers hold the popup weakly: a registration does not keep it alive, and a press after it
    // is gone does nothing.
    std::weak_ptr<BasePop> weak = self<BasePop>();
    for (const auto& b : buttons_) {
        auto button = part(b.path);
        if (!button) continue;
        const int flag = b.flag;
        bm->addEventListenerDownUp(button, [weak, flag](rt::MouseEvent&) {
            if (auto p = weak.lock()) p->press(flag);
        }, BUTTON_SCALE);
        if (!b.sound.empty()) bm->changeSoundEfect(button, b.sound);
    }
}

void BasePop::setTapsOn(bool on) {
    rt::DisplayObjectContainer* target = _mc ? static_cast<rt::DisplayObjectContainer*>(_mc.get()) : this;
    if (on) McUtil::enableTap(target);
    else McUtil::disableTap(target);
}

// There is one slot, so of two presses before the owner reads it, the later wins.
void BasePop::press(int flag) {
    if (closing_ || stat == 0) return;
    buttonFlg = flag;
}

// `enterOpen` must come after the position is reset, because PanelPop overrides it to move to its
// own start point. Clearing `closing_` lets a finished popup be started again.
void BasePop::startPop() {
    registerButtons();
    setPosition(0, 0);
    setVisible(true);
    closing_ = false;
    buttonFlg = 0;
    stat = 1;
    lastSoundFrame_ = 0;
    enterOpen();
    setTapsOn(true);
}

void BasePop::enterOpen() { gotoAndPlay("open"); }

void BasePop::closePop() {
    if (closing_) return;
    closing_ = true;
    buttonFlg = 0;
    setTapsOn(false);
    gotoAndPlay("close");
}

void BasePop::finish() {
    setVisible(false);
    stat = 0;
}

void BasePop::play_loop() {
    if (stat == 0) return;
    // Compares with the frame last seen, so a clip standing on a labelled frame for many steps
    // plays its sound once.
    if (currentFrame() != lastSoundFrame_) {
        lastSoundFrame_ = currentFrame();
        for (const auto& l : currentLabels())
            if (l.frame == currentFrame() && l.name.rfind("SE_", 0) == 0) playSE(l.name);
    }
    // `closing_` is not consulted: reaching the last frame ends the popup however it got there. A
    // one-frame clip would end on its first step, which PanelPop avoids with an empty `play_loop`.
    if (currentFrame() >= totalFrames()) finish();
}

void BasePop::playSE(const std::string& name) const { ctx().playSE(name); }

void BasePop::playBGM(const std::string& name) const { ctx().playBGM(name); }

void BasePop::closeRectanAndShowFooter() const {
    if (!ctx().ads) return;
    ctx().ads->showFooter();
    ctx().ads->closeRectan();
}

void BasePop::_delete() {
    McUtil::stopAllClips(*this);
    if (auto me = self()) {
        if (ctx().buttons) ctx().buttons->removeEventListenerAll(me);
        if (ctx().clicks) ctx().clicks->removeEventListenerAll(me);
    }
    // Resetting `_mc` lets a second call skip this block.
    if (_mc) {
        _mc->removeChildren();
        _mc.reset();
    }
    removeChildren();
}

PanelPop::PanelPop(GameContextPtr context, std::string_view symbol, std::vector<PopButton> buttons, double x, double y)
    : BasePop(std::move(context), symbol, std::move(buttons)), startX_(x), startY_(y) {}

void PanelPop::enterOpen() { setPosition(startX_, startY_); }

void PanelPop::closePop() {
    if (closing_) return;
    closing_ = true;
    buttonFlg = 0;
    setTapsOn(false);
    // Ends here because PanelPop's empty `play_loop` never would; `stat` is already 0 on return.
    finish();
}

}  // namespace mofu
