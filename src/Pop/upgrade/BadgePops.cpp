/*
 * Fills and runs two badge pop-ups, the purchase confirmation and the reveal of a new badge. Both
 * take their texts from the tables by badge number and centre the badge picture in its holder. The
 * confirmation is refilled at each startPop(), and the visibility of its buy button holds the
 * decision that buyOffered() reads. The reveal is filled once, in its constructor; startPop() then
 * hides its buttons until play_loop() finds the clip at the rest frame.
 */
#include "Pop/upgrade/BadgePops.h"

#include "Pop/PopParts.h"
#include "ads/AdManager.h"
#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/NumberText.h"
#include "kilnkit/utility/Str.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MyClickManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// Null without a game state or tables; callers then return early and leave the texts untouched.
// Pro keeps ownership of the tables.
Tables* tables(const GameContext& c) { return c.pro ? c.pro->dataTables.get() : nullptr; }

void picture(const GameContext& c, const std::shared_ptr<rt::DisplayObject>& holder, int no) {
    if (!c.bitmaps || !holder) return;
    popparts::putCentred(holder, c.bitmaps->getBadgeElement(no));
}

}  // namespace

BadgeKaihatsuKakuninPop::BadgeKaihatsuKakuninPop(GameContextPtr context)
    : BasePop(std::move(context), "BadgeKaihatsuKakuninPop", {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"},
                                          {"_mc/pop_button_umidasu", BTN_FLG_UMIDASU, ""}}) {
    for (const char* path : {"_mc/tut_yubi", "_mc/tut_bg"}) {
        if (auto o = part(path)) {
            o->setVisible(false);
            if (auto c = o->asContainer()) McUtil::disableTap(c);
        }
    }
}

void BadgeKaihatsuKakuninPop::startPop(int no) {
    badgeNo_ = no;
    BasePop::startPop();
    setKyoukaKakuninData(no);
}

void BadgeKaihatsuKakuninPop::setKyoukaKakuninData(int no) {
    Tables* t = tables(ctx());
    if (!t || !ctx().pro) return;
    if (auto f = partAs<rt::TextField>("_mc/niwatori_name_text")) f->setHtmlText(t->getBadgeData2Name(no));
    if (auto f = partAs<rt::TextField>("_mc/setumei_text")) f->setHtmlText(t->getBadgeData2Setumei2(no));
    const double price = t->getBadgeData2Price(no);
    if (auto f = partAs<rt::TextField>("_mc/umidasu_money_text")) f->setText(numberToString(price));
    picture(ctx(), part("_mc/skillAnime"), no);
    // This visibility is also the answer buyOffered() gives, so a later change of rankUpItem
    // counts only after this method runs again.
    if (auto b = part("_mc/pop_button_umidasu")) b->setVisible(ctx().pro->rankUpItem >= price);
}

bool BadgeKaihatsuKakuninPop::buyOffered() const {
    auto b = part("_mc/pop_button_umidasu");
    return b && b->visible();
}

BadgePop::BadgePop(GameContextPtr context, int no) : BasePop(std::move(context), "BadgePop", {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}}), badgeNo_(no) {
    Tables* t = tables(ctx());
    if (!t) return;
    if (auto f = partAs<rt::TextField>("_mc/badgeName/badge_name_text")) f->setHtmlText(t->getBadgeData2Name(no));
    std::string text = t->getBadgeData2Setumei2(no);
    // The first "num" in the description gives way to okikaeText: with "5", "num eggs" becomes "5
    // eggs". When okikaeText is empty the description is shown as it stands.
    if (ctx().pro && !ctx().pro->okikaeText.empty())
        text = Str::replaceFirst(text, "num", ctx().pro->okikaeText);
    if (auto f = partAs<rt::TextField>("_mc/text_setumei/text_setumei_text")) f->setHtmlText(text);
    if (auto ad = part("_mc/adDummy")) ad->setVisible(false);
    picture(ctx(), part("_mc/skillAnime"), no);
}

void BadgePop::setButtonsOn(bool on) {
    buttonsOn_ = on;
    for (const char* path : {"_mc/closeBtn", "_mc/share_button"}) {
        auto b = part(path);
        // A button that shows works: they appear only once the opening has come to rest.
        if (b) b->setVisible(on);
        // Taps can be switched only on a container; another kind of part is still shown or hidden
        // above.
        if (auto c = b ? b->asContainer() : nullptr) {
            if (on) McUtil::enableTap(c);
            else McUtil::disableTap(c);
        }
    }
}

void BadgePop::startPop() {
    BasePop::startPop();
    if (ctx().clicks) {
        if (auto share = part("_mc/share_button")) {
            // A weak reference, so the listener does not keep the pop-up alive.
            std::weak_ptr<BadgePop> weak = self<BadgePop>();
            ctx().clicks->addEventListener(share, [weak](rt::MouseEvent&) {
                if (auto p = weak.lock()) p->press(BTN_FLG_SHARE);
            });
        }
    }
    if (ctx().ads) {
        ctx().ads->showRectan(part("_mc/adDummy").get());
        ctx().ads->closeFooter();
    }
    // Also resets buttonsOn_, which lets play_loop() switch the buttons on for this opening.
    setButtonsOn(false);
}

void BadgePop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    // buttonsOn_ limits the switch to once per opening. The frame test is exact, so it takes a
    // step that finds the clip at REST_FRAME.
    if (!closing() && !buttonsOn_ && currentFrame() == REST_FRAME) setButtonsOn(true);
}

void BadgePop::closePop() {
    // A second call while closing must not bring the footer back again.
    if (closing()) return;
    BasePop::closePop();
    closeRectanAndShowFooter();
}

}  // namespace mofu
