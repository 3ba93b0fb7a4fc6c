/*
 * Shows skill banners that end themselves when polled. The scene calls play_loop repeatedly; on
 * the last frame it runs the end callback, then the virtual _delete, which sets deleteFlg so that
 * later polls do nothing. The two banner types differ in how setGetAnimation fills the holders.
 */
#include "field/SkillCutinMC.h"

#include <string>

#include "kilnkit/utility/McUtil.h"
#include "runtime/Bitmap.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"

namespace mofu {
namespace {

// Empties a holder and gives it one empty bitmap.
void oneBitmap(rt::MovieClip& cutin, const char* holder) {
    if (auto h = cutin.partAs<rt::MovieClip>(holder)) {
        h->removeChildren();
        h->addChild(std::make_shared<rt::Bitmap>());
    }
}

std::shared_ptr<rt::Bitmap> bitmapOf(rt::MovieClip& cutin, const char* holder) {
    auto h = cutin.partAs<rt::MovieClip>(holder);
    // Null when the holder is absent, empty, or starts with something other than a bitmap.
    return h && h->numChildren() > 0 ? std::dynamic_pointer_cast<rt::Bitmap>(h->getChildAt(0)) : nullptr;
}

}  // namespace

SkillCutinBase::SkillCutinBase(const char* symbol) : rt::MovieClip(symbol) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void SkillCutinBase::play_loop() {
    if (deleteFlg) return;
    if (currentFrame() == totalFrames()) {
        // The callback is taken out and cleared before it runs, so it fires once and may itself
        // set a new endFunction. It runs before _delete, while the banner still has its children.
        if (auto fn = std::move(endFunction)) {
            endFunction = nullptr;
            fn();
        }
        _delete();
        return;
    }
    if (frameHasLabel("SE_shakiiiin")) ctx_.playSE("SE_shakiiiin");
}

void SkillCutinBase::_delete() {
    McUtil::stopAllClips(*this);
    deleteFlg = true;
    removeChildren();
}

SkillCutinMC::SkillCutinMC() : SkillCutinBase(SYMBOL) {
    for (const char* h : {TITLE, IRUST, BG}) oneBitmap(*this, h);
}

void SkillCutinMC::setGetAnimation(int no) {
    skillNo = no;
    // Needs setContext first: without bitmaps only the number is stored.
    BitmapDataMaster* bitmaps = ctx_.bitmaps();
    if (!bitmaps) return;
    struct Layer {
        const char* holder;
        int variant;
        double lift;
    };
    for (const Layer& l : {Layer{TITLE, 1, 117}, Layer{IRUST, 3, 0}, Layer{BG, 2, 0}}) {
        auto b = bitmapOf(*this, l.holder);
        if (!b) continue;
        b->setBitmapData(bitmaps->getSkillCutinElement(no, l.variant));
        // Centred, then raised by lift: a 400 by 100 title goes to (-200, -167).
        if (const auto& d = b->bitmapData()) b->setPosition(-d->width() / 2.0, -d->height() / 2.0 - l.lift);
    }
}

SkillCutinAllMC::SkillCutinAllMC() : SkillCutinBase(SYMBOL) {}

void SkillCutinAllMC::setGetAnimation(int count) {
    for (int i = 1; i <= Pro::SKILL_MAX; ++i)
        if (auto c = part(std::string(IRUST) + "/skill_" + std::to_string(i))) c->setVisible(i <= count);
}

void SkillCutinAllMC::_delete() {
    // The base detaches only the banner's own children, so the holders are emptied here first.
    for (const char* h : {TITLE, IRUST, BG})
        if (auto c = partAs<rt::MovieClip>(h)) c->removeChildren();
    SkillCutinBase::_delete();
}

}  // namespace mofu
