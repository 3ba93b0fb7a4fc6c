/*
 * Draws one cell of the badge shop from the game state and turns a tap on its buyable frame into a
 * flag. The constructor looks up the parts of the clip, start() attaches the tap listener, and
 * setData() fills the texts, picks a state through stateOf() and shows the one frame that belongs
 * to it. The listener does no more than raise buttonFlg; setData() drops the flag again when the
 * badge is no longer buyable.
 */
#include "Pop/upgrade/BadgeKyoukaListMC2.h"

#include "Pop/PopParts.h"
#include "common/MyUtil.h"
#include "kilnkit/utility/NumberText.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MyClickManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// The table is indexed by badge number. A number below 1 or past its end counts as not owned, and
// so does any entry other than 1.
bool owned(const Pro& p, int no) {
    return no >= 1 && no < static_cast<int>(p.getBadgeStats2.size()) && p.getBadgeStats2[no] == 1;
}

}  // namespace

BadgeKyoukaListMC2::State BadgeKyoukaListMC2::stateOf(Pro& p, int no) {
    // Badges open in order: badge 5 stays NotInStock until badge 4 is owned, whatever its price.
    // Badge 1 has none before it.
    if (no != 1 && !owned(p, no - 1)) return State::NotInStock;
    if (owned(p, no)) return State::Owned;
    const double price = p.dataTables ? p.dataTables->getBadgeData2Price(no) : 0;
    // An exact match is enough: a price of 30 with a rankUpItem of 30 is Buyable.
    return p.rankUpItem >= price ? State::Buyable : State::NotAffordable;
}

std::string BadgeKyoukaListMC2::costText(double attackRise) {
    // The rise is a percentage on top of 100, so 50 gives (50 + 100) / 100 = 1.5 and 0 gives a
    // factor of 1.
    return "×" + numberToString((attackRise + 100) / 100) + "倍";
}

BadgeKyoukaListMC2::BadgeKyoukaListMC2(GameContextPtr context) : PopPiece(SYMBOL, std::move(context)) {
    skillAnime = partAs<rt::MovieClip>("skillAnime");
    badge_frame_nyuuka = partAs<rt::MovieClip>("badge_frame_nyuuka");
    badge_frame_dekiru = partAs<rt::MovieClip>("badge_frame_dekiru");
    badge_frame_dekinai = partAs<rt::MovieClip>("badge_frame_dekinai");
    badge_frame_base = partAs<rt::MovieClip>("badge_frame_base");
    badge_name_text = partAs<rt::TextField>("badge_name_text");
    cost_text = partAs<rt::TextField>("cost_text");
    setumei_text = partAs<rt::TextField>("setumei_text");
    badge_money_dekiru_text = partAs<rt::TextField>("badge_frame_dekiru/badge_money_dekiru_text");
    badge_money_dekinai_text = partAs<rt::TextField>("badge_frame_dekinai/badge_money_dekinai_text");
}

void BadgeKyoukaListMC2::start() {
    if (!ctx().clicks || !badge_frame_dekiru) return;
    // The listener holds the cell weakly, so it does not keep the cell alive, and a tap after the
    // cell is gone does nothing.
    std::weak_ptr<BadgeKyoukaListMC2> weak = self<BadgeKyoukaListMC2>();
    ctx().clicks->addEventListener(badge_frame_dekiru, [weak](rt::MouseEvent&) {
        if (auto cell = weak.lock()) cell->buttonFlg = BUTTON_FLG_UMIDASU;
    });
}

void BadgeKyoukaListMC2::setData(int no) {
    if (!ctx().pro || !ctx().pro->dataTables) return;
    Pro& p = *ctx().pro;
    Tables& t = *p.dataTables;
    badgeNo = no;
    // The panel calls setData() every frame, so the picture is placed only when the badge number
    // changes. Without bitmaps pictureOf_ stays as it was and a later call tries again.
    if (pictureOf_ != no && ctx().bitmaps) {
        popparts::putCentred(skillAnime, ctx().bitmaps->getBadgeElement(no));
        pictureOf_ = no;
    }
    if (cost_text) cost_text->setHtmlText(costText(t.getBadgeData2CostUp(no)));
    if (setumei_text) setumei_text->setHtmlText(t.getBadgeData2Setumei(no));
    // Placeholder for a badge not owned yet; the Owned case below puts the real name over it.
    if (badge_name_text) badge_name_text->setHtmlText("?????");
    const std::string price = numberToString(t.getBadgeData2Price(no));
    if (badge_money_dekiru_text) badge_money_dekiru_text->setText(price);
    if (badge_money_dekinai_text) badge_money_dekinai_text->setText(price);

    state_ = stateOf(p, no);
    // Shows one frame and hides the other three, so two states can't overlap. Frames the clip
    // lacks are skipped.
    auto only = [this](const std::shared_ptr<rt::MovieClip>& shown) {
        for (const auto& f : {badge_frame_nyuuka, badge_frame_dekiru, badge_frame_dekinai, badge_frame_base})
            if (f) f->setVisible(f == shown);
    };
    switch (state_) {
        case State::NotInStock: only(badge_frame_nyuuka); break;
        case State::Buyable: only(badge_frame_dekiru); break;
        case State::NotAffordable: only(badge_frame_dekinai); break;
        case State::Owned:
            only(badge_frame_base);
            if (badge_name_text) badge_name_text->setHtmlText(t.getBadgeData2Name(no));
            if (skillAnime) MyUtil::meidoChange(*skillAnime, 0);
            break;
    }
    // Not owned yet: the badge shows dimmed.
    if (state_ != State::Owned && skillAnime) MyUtil::meidoChange(*skillAnime, -0.5);
    if (setumei_text) setumei_text->setVisible(state_ == State::Owned);
    // The buyable frame alone takes taps; a flag left from another state is stale.
    if (state_ != State::Buyable) buttonFlg = 0;
}

void BadgeKyoukaListMC2::_delete() {
    if (ctx().clicks)
        if (auto me = self()) ctx().clicks->removeEventListenerAll(me);
    removeChildren();
}

}  // namespace mofu
