/*
 * Fills and steps the popups about skills: using one, being told where one unlocks, the unlock
 * animation, the newly gained skill and the offer with a reward button. Each constructor hands
 * BasePop a symbol and its buttons, given as path, flag and sound name. Names, descriptions and
 * icons come from the tables and bitmaps of the shared game context, and either may be absent. The
 * start methods run BasePop::startPop() before they touch parts, while NewSkillPop fills its texts
 * and icon on construction. The two animated popups pass their clip to LabelSounds on each running
 * step.
 */
#include "field/SkillPops.h"

#include <string>

#include "Pop/PopParts.h"
#include "runtime/Bitmap.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// Null when the context has no Pro, so callers test the result before filling texts.
Tables* tables(const GameContext& game) { return game.pro ? game.pro->dataTables.get() : nullptr; }

using popparts::setHtml;
using popparts::setText;
using popparts::show;

// The skill's icon, centred in the holder (whatever the holder held before goes).
void putIcon(const GameContext& game, const std::shared_ptr<rt::DisplayObject>& holder, int skillNo) {
    auto* c = holder ? holder->asContainer() : nullptr;
    if (!c || !game.bitmaps) return;
    // Emptied before the lookup, so a skill without an icon leaves an empty holder and not the
    // previous icon.
    c->removeChildren();
    auto data = game.bitmaps->getItemIconElement(skillNo);
    if (!data) return;
    auto icon = std::make_shared<rt::Bitmap>();
    // The holder's origin becomes the icon's centre: a 60 by 40 bitmap goes to (-30, -20).
    icon->setBitmapData(data);
    icon->setPosition(-data->width() / 2.0, -data->height() / 2.0);
    c->addChild(icon);
}

}  // namespace

// Remembers the frame of the last call, so a clip standing still on a label sounds once. Only the
// frame current at the call is examined; a label passed between two calls stays silent.
void LabelSounds::step(const rt::MovieClip* clip, const GameContext& game) {
    if (!clip || clip->currentFrame() == lastFrame_) return;
    lastFrame_ = clip->currentFrame();
    // The whole label, prefix included, is the name of the sound.
    for (const auto& l : clip->currentLabels())
        if (l.frame == lastFrame_ && l.name.rfind("SE_", 0) == 0) game.playSE(l.name);
}

// ---------------------------------------------------------------------------------------------------

SkillUsePop::SkillUsePop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}, {"_mc/useBtn", BTN_FLG_USE, ""}}) {}

void SkillUsePop::startPop(int no, int m) {
    skillNo = no;
    mode = m;
    BasePop::startPop();
    if (Tables* t = tables(ctx())) {
        setText(*this, "_mc/item_name_text", t->getSkillDataName(no));
        setHtml(*this, "_mc/item_setumei_text", t->getSkillDataSetumei2(no));
    }
    putIcon(ctx(), part("_mc/skillAnime"), no);
    // Any mode but MODE_READY gets the grey button, and of those any but MODE_ACTIVE gets the
    // cooling text.
    const bool ready = mode == MODE_READY;
    show(part("_mc/useBtn"), ready);
    show(part("_mc/pop_button_gray_tukau"), !ready);
    show(part("_mc/pop_button_gray_tukau_text"), !ready);
    if (!ready) setText(*this, "_mc/pop_button_gray_tukau_text", mode == MODE_ACTIVE ? "使用中" : "休憩中");
}

// ---------------------------------------------------------------------------------------------------

SkillUngetPop::SkillUngetPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}}) {}

void SkillUngetPop::startPop(int no) {
    skillNo = no;
    BasePop::startPop();
    Tables* t = tables(ctx());
    // Without tables the popup still opens, with its texts untouched.
    if (!t) return;
    setText(*this, "_mc/item_name_text", t->getSkillDataName(no));
    // Two lines: the town's name, then the area, so area 12 reads "12番地到達で解放".
    setText(*this, "_mc/setumei_text",
            t->getMapDataName(t->getSkillDataFieldKey(no)) + "\n" + std::to_string(t->getSkillDataAreaKey(no)) +
                "番地到達で解放");
}

// ---------------------------------------------------------------------------------------------------

SkillOpenPop::SkillOpenPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {}) {}

void SkillOpenPop::startPop(int no) {
    skillNo = no;
    count_ = 0;
    BasePop::startPop();
    // Of the numbered locks only the one for this skill stays visible; it gets the icon, restarts
    // at frame 1 and is kept for the label sounds.
    for (int i = 1; i <= Pro::SKILL_MAX; ++i) {
        auto lock = partAs<rt::MovieClip>("lock_button_" + std::to_string(i));
        show(lock, i == no);
        if (i != no || !lock) continue;
        lock_ = lock;
        putIcon(ctx(), lock->part("skill_icon"), no);
        lock->gotoAndPlay(1);
    }
}

void SkillOpenPop::play_loop() {
    if (stat == 0) return;
    // At 30 fps the limit is 90, so the 91st counted step closes the popup.
    if (++count_ > ctx().fps * 3) {
        closePop();
        // Back to zero, so the following step does not call closePop() again.
        count_ = 0;
    }
    BasePop::play_loop();
    sounds_.step(lock_.get(), ctx());
}

// ---------------------------------------------------------------------------------------------------

NewSkillPop::NewSkillPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}, {"_mc/share_button", BTN_FLG_SHARE, ""}}) {
    Tables* t = tables(ctx());
    if (t) {
        // A non-null table pointer implies that pro is set, so it needs no test of its own.
        const int found = t->getSkillDataToFieldArea(ctx().pro->selectFieldKey, ctx().pro->selectAreaKey);
        // A result outside 1 to SKILL_MAX falls back to skill 1, which keeps the lookups below in
        // range.
        skillNo = found >= 1 && found <= Pro::SKILL_MAX ? found : 1;
        setHtml(*this, "_mc/niwatoriName/badge_name_text", t->getSkillDataName(skillNo));
        setHtml(*this, "_mc/text_setumei/text_setumei_text", t->getSkillDataSetumei(skillNo));
    }
    putIcon(ctx(), part("_mc/skill_icon"), skillNo);
}

// Records the state even when the button part is missing, so play_loop() does not try again on
// each step.
void NewSkillPop::setCloseTaps(bool on) {
    closeOn_ = on;
    if (auto b = part("_mc/closeBtn")) {
        // Shown only once it works, so a tap on what the player sees is never dropped.
        b->setVisible(on);
        b->setMouseEnabled(on);
        if (auto* c = b->asContainer()) c->setMouseChildren(on);
    }
}

void NewSkillPop::startPop() {
    BasePop::startPop();
    if (_mc) _mc->gotoAndPlay(1);
    // Off at every start, since an earlier showing may have left the button on.
    setCloseTaps(false);
}

void NewSkillPop::play_loop() {
    BasePop::play_loop();
    if (stat == 0) return;
    // Tested with >= so that a step landing past the frame still counts. closeOn_ makes it happen
    // once per showing, and a popup already closing is left alone.
    if (!closeOn_ && !closing() && _mc && _mc->currentFrame() >= CLOSE_FROM_FRAME) setCloseTaps(true);
    sounds_.step(_mc.get(), ctx());
}

// ---------------------------------------------------------------------------------------------------

SkillResetPop::SkillResetPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}, {"_mc/reward_button", BTN_FLG_REWARD, ""}}) {}

}  // namespace mofu
