/*
 * Draws the list of level badges and sells them: a badge not yet owned gets a buy button, an owned
 * one a level-up button that also repeats while held. The panel's loop has its rows redraw
 * themselves from the game state on each pass, so prices, levels and affordability follow any
 * purchase. A row buys its own levels, but the first purchase of a badge travels as a flag on the
 * row that the panel's loop picks up. Rows and badges share the same numbers, starting at 1.
 */
#include "Pop/upgrade/KyoukaSkillPop.h"

#include <string>

#include "Pop/PopParts.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/utility/Str.h"
#include "shell/ButtonManager.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {

using namespace popparts;

namespace {
// Level badges are the records of the level-badge table that the game state also holds.
bool hasBadge(Pro& p, int no) {
    // Both state vectors and the table must cover the number, because setData indexes the vectors
    // without a further check.
    return no >= 1 && no < static_cast<int>(p.getBadgeStats.size()) && no < static_cast<int>(p.getBadgeLevels.size()) &&
           p.dataTables->hasCell(Tables::BADGE, no, 8);
}

}  // namespace

BadgeKyoukaListMC::BadgeKyoukaListMC(GameContextPtr context) : PopPiece(SYMBOL, std::move(context)) { show(part("mofuKyouka_lvup"), false); }

// Runs at the start of each setData and gives up until both the button manager and self() are
// available; registered_ then keeps the listeners from being added twice. The lambdas hold weak
// pointers, so a listener does not keep its row alive.
void BadgeKyoukaListMC::registerButtons() {
    if (registered_ || !ctx().buttons || !self()) return;
    registered_ = true;
    std::weak_ptr<BadgeKyoukaListMC> weak = self<BadgeKyoukaListMC>();
    ctx().buttons->addEventListenerDownUp(part("mofuKyouka_button_umidasu"), [weak](rt::MouseEvent&) {
        auto row = weak.lock();
        Pro* p = row ? row->ctx().pro.get() : nullptr;
        if (!p) return;
        // Only raises the flag; KyoukaSkillPop::play_loop does the unlocking. If the badge cannot
        // be unlocked after all, the redraw brings the button up to date.
        if (p->canUnlockLevelBadge(row->badgeNo)) row->buttonFlg = BUTTON_FLG_UMIDASU;
        else row->setData(row->badgeNo);
    }, BasePop::BUTTON_SCALE);
    ctx().buttons->addEventListenerDownUp(
        part("mofuKyouka_button"),
        [weak](rt::MouseEvent&) {
            if (auto row = weak.lock()) {
                // Ends a running repeat before buying, so the loop adds no further level after
                // this one.
                row->longPress_.stop();
                row->skillLvup();
            }
        },
        BasePop::BUTTON_SCALE, [weak](rt::MouseEvent&) {
            if (auto row = weak.lock()) row->longPress_.start(row->mouseX(), row->mouseY(), row->ctx().getTimer());
        });
}

void BadgeKyoukaListMC::play_loop() {
    if (longPress_.due(mouseX(), mouseY(), ctx().getTimer())) skillLvup();
}

void BadgeKyoukaListMC::skillLvup() {
    Pro* p = ctx().pro.get();
    // No level is sold while tutoStat is 4 or lower. Past this test, a refused purchase skips the
    // effect and the sound but still reaches the redraw.
    if (!p || p->tutoStat <= 4) return;
    if (p->buyBadgeLevel(badgeNo)) {
        if (auto fx = partAs<rt::MovieClip>("mofuKyouka_lvup")) {
            fx->setVisible(true);
            fx->gotoAndPlay(2);
        }
        if (ctx().sound) ctx().sound->playSE("SE_button_lvup");
    }
    setData(badgeNo);
}

void BadgeKyoukaListMC::setData(int no) {
    registerButtons();
    badgeNo = no;
    Pro* p = ctx().pro.get();
    if (!p) return;
    if (!hasBadge(*p, no)) {
        Log::logWarning(SYMBOL, "レベルバッジがありません: " + std::to_string(no));
        setVisible(false);
        // Without this, a hold begun earlier would go on calling skillLvup for a badge that does
        // not exist.
        longPress_.stop();
        return;
    }
    setVisible(true);
    auto& t = *p->dataTables;
    const int genre = t.getBadgeDataGenre(no);
    // Both cases hide the three genre parts, but the skill frame below depends on genre 1 alone.
    const bool plain = genre == 1 || no == Pro::BADGE_MOTHER_MOVE_NO;
    for (const char* path : {"mofuKyouka_frame_element/genre_text", "mofuKyouka_frame_element/mofuKyouka_emoji_skill",
                             "mofuKyouka_frame_element/mofuKyouka_frame_kind"})
        show(part(path), !plain);
    show(part("mofuKyouka_frame_element/mofuKyouka_frame_skill"), genre == 1);

    const int level = p->getBadgeLevels[no];
    const bool owned = p->getBadgeStats[no] == 1;
    setText(partAs<rt::TextField>("niwatori_name_text"), t.getBadgeDataName(no));
    setText(partAs<rt::TextField>("niwatori_lv_text"), "Lv." + std::to_string(level == 0 ? 1 : level));
    // Levels 0 and 1 both give 110, in step with the "Lv.1" shown for level 0; level 3 gives 130.
    // okikaeText keeps the number without its percent sign, and the panel copies it to the game
    // state on a purchase.
    const int percent = percentOf(level);
    okikaeText = std::to_string(percent);
    setText(partAs<rt::TextField>("status_old_text"), okikaeText + "％");
    setText(partAs<rt::TextField>("status_new_text"), okikaeText + "％");
    const std::string explanation = Str::replaceFirst(t.getBadgeDataSetumei(no), "num", okikaeText);
    setHtml(partAs<rt::TextField>("explanation_text"), explanation);

    auto buy = part("mofuKyouka_button_umidasu");
    auto lvup = part("mofuKyouka_button");
    auto gray = part("pop_button_gray");
    auto rainbow = part("mofuKyouka_button_umidasu/pop_button_rainbow_umidasu");
    auto blue = part("mofuKyouka_button/pop_button_blue_lvup");
    auto buyTitle = partAs<rt::TextField>("mofuKyouka_button_umidasu/niwatori_umidasu_money_title_text");
    auto lvupTitle = partAs<rt::TextField>("mofuKyouka_button/niwatori_kyouka_money_title_text");
    auto lvupCost = partAs<rt::TextField>("mofuKyouka_button/niwatori_kyouka_money_text");

    if (!owned) {
        const bool affordable = p->canUnlockLevelBadge(no);
        setText(partAs<rt::TextField>("mofuKyouka_button_umidasu/niwatori_money_text"),
                std::to_string(static_cast<long long>(t.getBadgeDataPrice(no))));
        show(buy, true);
        show(lvup, false);
        setTappable(buy, affordable);
        show(rainbow, affordable);
        show(gray, !affordable);
        if (buyTitle) buyTitle->setTextColor(affordable ? 0x27292B : 0xCCCCCC);
        return;
    }
    show(buy, false);
    setTappable(buy, false);
    show(lvup, true);
    // Badge 4 goes on offering levels at and above BADGE_LEVEL_MAX, so it does not reach the MAX
    // display below.
    const bool rising = level < Pro::BADGE_LEVEL_MAX || no == 4;
    if (rising) {
        const bool affordable = p->canBuyBadgeLevel(no);
        // A held button stops repeating as soon as the next level cannot be bought.
        if (!affordable) longPress_.stop();
        setText(lvupCost, std::to_string(static_cast<long long>(p->getBadgeCost(no))));
        setText(lvupTitle, "レベルアップ");
        setTappable(lvup, affordable);
        show(blue, affordable);
        show(gray, !affordable);
        if (lvupTitle) lvupTitle->setTextColor(affordable ? 0xFFFFFF : 0xCCCCCC);
        return;
    }
    longPress_.stop();
    setText(lvupTitle, "MAX");
    setText(lvupCost, "----");
    setText(partAs<rt::TextField>("status_new_text"), "----");
    for (const auto& f : {lvupTitle, lvupCost, partAs<rt::TextField>("status_new_text")})
        if (f) f->setTextColor(0xCCCCCC);
    setTappable(lvup, false);
    show(blue, false);
    show(gray, true);
}

KyoukaSkillPop::KyoukaSkillPop(GameContextPtr context, int listMax) : FooterListPanel(std::move(context), SYMBOL) {
    Pro* p = ctx().pro.get();
    // Lists the owned badges in order plus the first one still to buy: with 1 and 2 owned and 3
    // not, rows 1 to 3 are made and 4 is left out.
    for (int i = 1; i <= listMax && p && hasBadge(*p, i); ++i) {
        addRow(std::make_shared<BadgeKyoukaListMC>(contextPtr()));
        if (p->getBadgeStats[i] != 1) break;
    }
}

std::shared_ptr<BadgeKyoukaListMC> KyoukaSkillPop::row(int i) const {
    // Index 0 of rows_ is not a badge row, which is why rowCount is one less than the size.
    if (i < 1 || i >= static_cast<int>(rows_.size())) return nullptr;
    return std::static_pointer_cast<BadgeKyoukaListMC>(rows_[i]);
}

void KyoukaSkillPop::fillRows() {
    for (int i = 1; i <= rowCount(); ++i) row(i)->setData(i);
}

void KyoukaSkillPop::play_loop() {
    if (stat == 0 || closing()) return;
    for (int i = 1; i <= rowCount(); ++i) {
        auto r = row(i);
        r->play_loop();
        r->setData(i);
        // A row's flag stays raised while the panel has a buttonFlg of its own pending, and is
        // served on a later pass.
        if (r->buttonFlg != BadgeKyoukaListMC::BUTTON_FLG_UMIDASU || buttonFlg != 0) continue;
        // Cleared before the attempt, so one tap leads to one attempt even if the unlock is
        // refused.
        r->buttonFlg = 0;
        playSE("SE_button_ok");
        skill_index = i;
        if (Pro* p = ctx().pro.get()) {
            p->getBadgeNo = i;
            p->okikaeText = r->okikaeText;
            if (p->unlockLevelBadge(i)) skillAdd(i);
        }
    }
}

void KyoukaSkillPop::skillAdd(int no) {
    Pro* p = ctx().pro.get();
    if (!p) return;
    if (auto r = row(skill_index)) r->setData(skill_index);
    // Stays set until clearFlags, so the number can be read after this pass has ended.
    if (p->dataTables->getBadgeDataGenre(no) == 2) skillButtonOn = no;
}

void KyoukaSkillPop::clearFlags() {
    FooterListPanel::clearFlags();
    skillButtonOn = 0;
}

}  // namespace mofu
