/*
 * Shows the mission lists and turns presses into claims without paying anything. Rows are built
 * once in the constructor, and startPop attaches the buttons and fills the rows from Pro. After
 * that each play_loop refreshes both lists, collects the flags the rows' buttons have set and
 * appends a Claim for each accepted press. The claims and bonusClaimed stay until clearFlags, so
 * whoever pays must read them before that call. Pro and its dataTables are needed for all of the
 * filling; without them the popup opens with its rows unfilled.
 */
#include "Pop/rewards/ZissekiPop.h"

#include <algorithm>

#include "Pop/PopParts.h"
#include "Pop/rewards/RewardRules.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/MyScroll.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

constexpr const char* kDailyPanel = "_mc/zisseki_daily_pop";
constexpr const char* kGoalPanel = "_mc/zisseki_mokuhyo_pop";
constexpr const char* kBonusButton = "_mc/zisseki_mokuhyo_pop/zisseki_button_uketoru";
// The bar's horizontal scale when a mission is complete; setProgress takes a share of it.
constexpr double kFullBar = 0.86;
constexpr double kRowSpacing = 112;
// Rows count from 1, so the first stands at 112 - 342 = -230 and the fifth at 560 - 342 = 218.
constexpr double kRowTop = -342;

// Reads p.dataTables without a test, so callers check it first. A type other than the two known
// ones counts as no progress.
int current(Pro& p, int missionNo) {
    const std::string& type = p.dataTables->getMissionDataTypeCode(missionNo);
    const std::string& code = p.dataTables->getMissionDataNaiyouCode(missionNo);
    if (type == "daily") return p.dailyCurrent(code);
    if (type == "achievement") return p.mokuhyouCurrent(code);
    return 0;
}

// Compares the raw count, not the capped one that a row displays, so 12 of 10 is earned as well.
bool earned(Pro& p, int missionNo) { return current(p, missionNo) >= p.dataTables->getMissionDataProgress(missionNo); }

// Chains are numbered from 1, and c indexes both arrays directly; a value outside them is not
// caught.
bool chainDone(const Pro& p, int c) {
    return p.mokuhyouNos[static_cast<size_t>(c)] >= Pro::mokuhyouProgressMaxCountList[static_cast<size_t>(c)];
}

void addButton(ButtonManager* buttons, const std::shared_ptr<rt::DisplayObject>& button, std::function<void()> action) {
    // A button missing from the artwork is passed over, so the rest of the popup still works.
    if (!buttons || !button) return;
    buttons->addEventListenerDownUp(button, [action](rt::MouseEvent&) { action(); }, BasePop::BUTTON_SCALE);
    buttons->changeSoundEfect(button, "SE_button_ok");
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Row

ZissekiListMC::ZissekiListMC(GameContextPtr context) : PopPiece(SYMBOL, std::move(context)) {
    // A new row looks unfinished until setData gives it a mission.
    show("zisseki_button_gray", true);
    show("zisseki_button_blue", false);
    show("zisseki_button_blue_2", false);
    show("zisseki_complete_frame", false);
}

void ZissekiListMC::show(const char* name, bool visible) {
    if (auto o = part(name)) o->setVisible(visible);
}

bool ZissekiListMC::emptyHolder(const char* name) const {
    auto holder = part(name);
    // A missing holder, or one that cannot have children, counts as not empty, so setData does not
    // try to put a picture there.
    auto box = holder ? holder->asContainer() : nullptr;
    return box && box->numChildren() == 0;
}

void ZissekiListMC::registerButton() {
    // Returns without setting registered_ when the manager or the button is missing, so a later
    // call can still succeed; after that, repeated calls add no second listener.
    if (registered_ || !ctx().buttons) return;
    auto button = part("zisseki_button_blue");
    if (!button) return;
    registered_ = true;
    std::weak_ptr<ZissekiListMC> weak = self<ZissekiListMC>();
    ctx().buttons->addEventListenerDownUp(button, [weak](rt::MouseEvent&) {
        // The press is only noted. The popup's play_loop picks it up, where it can check for
        // closing and knows whether the row is a daily or a goal.
        if (auto r = weak.lock()) r->buttonFlg = BUTTON_FLG_UKETORU;
    }, BasePop::BUTTON_SCALE);
    ctx().buttons->changeSoundEfect(button, "");
}

void ZissekiListMC::setData(Pro& p, int no, int chain) {
    missionNo = no;
    Tables& t = *p.dataTables;
    if (auto title = partAs<rt::TextField>("zisseki_title_text"))
        title->setHtmlText(t.getMissionDataNaiyou(no));
    // setData runs on every loop, so a picture is added only to an empty holder; otherwise the
    // pictures would pile up.
    if (ctx().bitmaps && emptyHolder("zisseki_icon")) {
        // Daily icons are looked up by mission number, but a goal's by its chain, so all steps of
        // a chain share one icon.
        auto icon = chain == 0 ? ctx().bitmaps->getZissekiIconElement(BitmapDataMaster::ZISSEKI_ICON_DAIRY_NUM_TAG, no)
                               : ctx().bitmaps->getZissekiIconElement(BitmapDataMaster::ZISSEKI_ICON_NUM_TAG, chain);
        popparts::putCentred(part("zisseki_icon"), icon);
    }
    const std::string& kind = t.getMissionDataRewardCode(no);
    const std::string& type = t.getMissionDataTypeCode(no);
    auto reward = partAs<rt::TextField>("reward_text");
    if (reward) {
        // A coin reward has no fixed number: it follows the enemy money of the selected field and
        // area, so the text is worked out afresh each time.
        if (kind == "coin") reward->setHtmlText(popparts::bigNumberHtml(p.getEnemyMoneyStatus(p.selectFieldKey, p.selectAreaKey, true)));
        else reward->setHtmlText(std::to_string(p.missionRewardNum(type, no)));
    }
    if (ctx().bitmaps && emptyHolder("itemAnime")) {
        auto& b = *ctx().bitmaps;
        if (kind == "subcoin") popparts::putCentred(part("itemAnime"), b.getSubCoinElement());
        else if (kind == "coin") popparts::putCentred(part("itemAnime"), b.getCoinElement());
        else popparts::putCentred(part("itemAnime"), b.getItemElement(), 0, 0, 0.7);
    }
    const int now = current(p, no);
    progressMax = t.getMissionDataProgress(no);
    // Capped for the text and the bar: a count of 12 for a goal of 10 reads "10/10".
    progress = std::min(now, progressMax);
    if (auto text = partAs<rt::TextField>("progress_text"))
        text->setText(std::to_string(progress) + "/" + std::to_string(progressMax));
    // Sets the plain ready or not-ready look first; the branches below then override it, so their
    // order after these calls matters.
    const bool ready = now >= progressMax;
    show("zisseki_button_gray", !ready);
    show("zisseki_button_blue", ready);
    show("zisseki_button_blue_2", ready);
    if (chain == 0) {
        // A status of 1 marks a daily as finished, which must hide the receive button although the
        // count still meets the goal. The range test guards the array index.
        if (no >= 1 && no <= Pro::DAILY_MAX && p.todayDailyNos[static_cast<size_t>(no)] == 1) {
            show("zisseki_button_gray", true);
            show("zisseki_complete_frame", true);
            show("zisseki_button_blue", false);
            show("zisseki_button_blue_2", false);
        }
    } else if (chainDone(p, chain)) {
        show("zisseki_button_gray", true);
        show("zisseki_complete_frame", true);
        show("zisseki_button_blue", false);
        show("zisseki_button_blue_2", false);
    } else {
        // In an unfinished chain just the blue pair, set from ready above, can show.
        show("zisseki_button_gray", false);
        show("zisseki_complete_frame", false);
    }
}

// Uses the progress and progressMax left by setData, so it has to run after it; the arguments are
// not read.
void ZissekiListMC::setProgress(Pro&, int) {
    setVisible(true);
    // Multiplying by the double first avoids integer division: 3 of 10 gives 0.86 * 3 / 10 =
    // 0.258. A goal of 0 gives an empty bar instead of a division by zero.
    if (auto bar = part("zisseki_gage/zissekiBar"))
        bar->setScaleX(progressMax > 0 ? kFullBar * progress / progressMax : 0);
}

void ZissekiListMC::_delete() {
    McUtil::stopAllClips(*this);
    // The listeners are dropped while the button is still a child of this row.
    if (ctx().buttons)
        if (auto me = self()) ctx().buttons->removeEventListenerAll(me);
    removeChildren();
}

// ---------------------------------------------------------------------------------------------------
// Popup

ZissekiPop::ZissekiPop(GameContextPtr context) : BasePop(std::move(context), "ZissekiPop", {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}}) {
    // Opens on the dailies. The bonus button and both tab marks stay hidden until play_loop has
    // looked at Pro.
    popparts::show(*this, kDailyPanel, true);
    popparts::show(*this, kGoalPanel, false);
    popparts::show(*this, kBonusButton, false);
    popparts::show(*this, "_mc/tuchi_daily", false);
    popparts::show(*this, "_mc/tuchi_mokuhyou", false);
    auto dailyBox = partAs<rt::Sprite>(std::string(kDailyPanel) + "/listContainer");
    auto goalBox = partAs<rt::Sprite>(std::string(kGoalPanel) + "/listMokuhyoContainer");
    // Slot 0 of daily_ and goals_ is never filled, so that mission and chain numbers can serve as
    // indexes. Loops over a whole array therefore have to skip null.
    for (int i = 1; i <= Pro::DAILY_MAX; ++i) {
        auto row = std::make_shared<ZissekiListMC>(contextPtr());
        row->setY(kRowSpacing * i + kRowTop);
        // The row is kept in daily_ even when the container is missing, so fillRows can use each
        // slot without a null test.
        if (dailyBox) dailyBox->addChild(row);
        daily_[static_cast<size_t>(i)] = row;
    }
    for (int c = 1; c <= Pro::MOKUHYOU_MAX; ++c) {
        auto row = std::make_shared<ZissekiListMC>(contextPtr());
        row->setY(kRowSpacing * c + kRowTop);
        if (goalBox) goalBox->addChild(row);
        goals_[static_cast<size_t>(c)] = row;
    }
    auto maskWith = [this](const std::shared_ptr<rt::Sprite>& box, const std::string& maskPath) {
        auto mask = part(maskPath);
        // Gives a null scroller when the list or its mask is missing; play_loop and _delete test
        // for that.
        if (!box || !mask) return std::shared_ptr<MyScroll>();
        box->setMask(mask);
        auto scroll = MyScroll::make<MyScroll>(box);
        scroll->_start();
        return scroll;
    };
    dailyScroll_ = maskWith(dailyBox, std::string(kDailyPanel) + "/listMask");
    goalScroll_ = maskWith(goalBox, std::string(kGoalPanel) + "/listMokuhyoMask");
}

ZissekiPop::~ZissekiPop() = default;

void ZissekiPop::registerTabs() {
    // startPop may run again on the same popup, and the buttons must not get a second set of
    // listeners.
    if (tabsRegistered_) return;
    tabsRegistered_ = true;
    std::weak_ptr<ZissekiPop> weak = self<ZissekiPop>();
    auto act = [weak](void (ZissekiPop::*f)()) {
        return [weak, f] {
            // A tab or bonus press is dropped once the popup is gone, is closing or has a stat of
            // 0 or less, so the handlers need no such test themselves.
            if (auto s = weak.lock(); s && !s->closing() && s->stat > 0) ((*s).*f)();
        };
    };
    ButtonManager* buttons = ctx().buttons.get();
    addButton(buttons, part(std::string(kDailyPanel) + "/zisseki_mokuhyo_button"), act(&ZissekiPop::onZissekiMokuhyoBtn));
    addButton(buttons, part(std::string(kGoalPanel) + "/zisseki_daily_button"), act(&ZissekiPop::onZissekiDailyBtn));
    addButton(buttons, part(kBonusButton), act(&ZissekiPop::onUketoruBtn));
    for (auto& r : daily_)
        if (r) r->registerButton();
    for (auto& r : goals_)
        if (r) r->registerButton();
}

void ZissekiPop::fillRows(Pro& p) {
    // setData comes before setProgress for each row, because the bar is drawn from the numbers
    // setData stores.
    for (int d = 1; d <= Pro::DAILY_MAX; ++d) {
        daily_[static_cast<size_t>(d)]->setData(p, d);
        daily_[static_cast<size_t>(d)]->setProgress(p, d);
    }
    for (int c = 1; c <= Pro::MOKUHYOU_MAX; ++c) {
        // The record shown by a goal row changes as its chain advances, so it is asked for each
        // time; c is passed along to choose the icon and the finished test.
        const int row = p.mokuhyouCurrentRow(c);
        goals_[static_cast<size_t>(c)]->setData(p, row, c);
        goals_[static_cast<size_t>(c)]->setProgress(p, row);
    }
}

void ZissekiPop::startPop() {
    BasePop::startPop();
    registerTabs();
    // Filled at once, so the popup does not show blank rows until its first loop.
    if (ctx().pro && ctx().pro->dataTables) fillRows(*ctx().pro);
}

void ZissekiPop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    // Checked again after the base loop, so nothing below touches the rows once stat has become 0.
    if (stat == 0 || !ctx().pro || !ctx().pro->dataTables) return;
    Pro& p = *ctx().pro;
    bool dailyDue = false;
    // A daily is due when its status is still 0 and its count is reached. The mark is worked out
    // for both tabs, whichever panel is open.
    for (int d = 1; d <= Pro::DAILY_MAX; ++d) dailyDue = dailyDue || (p.todayDailyNos[static_cast<size_t>(d)] == 0 && earned(p, d));
    popparts::show(*this, "_mc/tuchi_daily", dailyDue);
    bool goalDue = false;
    // A finished chain is ruled out first; its last record could otherwise keep the mark lit for
    // good.
    for (int c = 1; c <= Pro::MOKUHYOU_MAX; ++c) goalDue = goalDue || (!chainDone(p, c) && earned(p, p.mokuhyouCurrentRow(c)));
    popparts::show(*this, "_mc/tuchi_mokuhyou", goalDue);
    if (dailyScroll_) dailyScroll_->play_loop();
    if (goalScroll_) goalScroll_->play_loop();
    // Comes before the claims are gathered, so a goal claim carries the record its chain stands at
    // now.
    fillRows(p);
    for (int d = 1; d <= Pro::DAILY_MAX; ++d) {
        auto& row = daily_[static_cast<size_t>(d)];
        if (row->buttonFlg != ZissekiListMC::BUTTON_FLG_UKETORU) continue;
        // Cleared before the closing test, so a press made too late is thrown away and not kept
        // for the next loop.
        row->buttonFlg = 0;
        if (closing()) continue;
        playSE("SE_button_ok");
        // A press on the second daily leaves {2, 0}; the chain of 0 is what tells it from a goal.
        claims.push_back({d, 0});
    }
    for (int c = 1; c <= Pro::MOKUHYOU_MAX; ++c) {
        auto& row = goals_[static_cast<size_t>(c)];
        if (row->buttonFlg != ZissekiListMC::BUTTON_FLG_UKETORU) continue;
        row->buttonFlg = 0;
        if (closing()) continue;
        playSE("SE_button_ok");
        // The record number comes from the row, since c names just the chain: chain 3 standing at
        // record 14 leaves {14, 3}.
        claims.push_back({row->missionNo, c});
    }
    popparts::setText(*this, "_mc/zisseki_mokuhyo_pop/reward_num_text", std::to_string(Pro::MOKUHYOU_TOTAL_REWARD));
    const auto total = rewardrules::mokuhyouTotal(p.mokuhyouTotalCount, p.mokuhyouUketoriCount);
    popparts::setText(*this, "_mc/zisseki_mokuhyo_pop/zisseki_mokuhyou_total_text", total.text);
    // Decided again on each loop from the two counts in Pro, so the button follows them once the
    // bonus has been paid.
    popparts::show(*this, kBonusButton, total.button);
}

void ZissekiPop::onZissekiMokuhyoBtn() {
    popparts::show(*this, kGoalPanel, true);
    popparts::show(*this, kDailyPanel, false);
}

void ZissekiPop::onZissekiDailyBtn() {
    popparts::show(*this, kDailyPanel, true);
    popparts::show(*this, kGoalPanel, false);
}

void ZissekiPop::onUketoruBtn() {
    // Hides the button right away, then leaves the payment to whoever reads bonusClaimed.
    popparts::show(*this, kBonusButton, false);
    bonusClaimed = true;
}

void ZissekiPop::clearFlags() {
    BasePop::clearFlags();
    // Drops unread claims as well, so this must come after they have been paid.
    claims.clear();
    bonusClaimed = false;
}

void ZissekiPop::_delete() {
    // The scrollers go first, while the lists they move still have their rows; then the rows
    // release their listeners, and the base clean-up comes last.
    for (auto* s : {&dailyScroll_, &goalScroll_})
        if (*s) {
            (*s)->_remove();
            s->reset();
        }
    for (auto& r : daily_)
        if (r) r->_delete();
    for (auto& r : goals_)
        if (r) r->_delete();
    BasePop::_delete();
}

}  // namespace mofu
