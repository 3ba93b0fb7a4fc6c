/*
 * Runs one chicken's row in the upgrade list, together with its ten-pip gauge. The game state
 * decides between four looks: nothing, an egg to buy, a chicken to level up, or a rank-up due.
 * setData fills in the figures and the next cost, and buttonCheck then picks the look and compares
 * that cost with the money, so setData has to come first. Level-ups are bought here by tap or
 * hold, while the egg and rank-up buttons only leave a flag in buttonFlg. play_loop advances the
 * flash for every tenth level and the repeat of a held button.
 */
#include "Pop/upgrade/NiwatoriKyoukaListMC.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Pop/PopParts.h"
#include "Pop/upgrade/KyoukaNiwatoriPop.h"
#include "common/MyUtil.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Event.h"
#include "runtime/Stage.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

using popparts::setTappable;
using popparts::show;

constexpr double kPressedScale = 0.9;
constexpr std::uint32_t kTitleDark = 0x27292B, kWhite = 0xFFFFFF, kGrey = 0xCCCCCC;
constexpr double kEggDarkness = -0.88;

// Reading outside the vector gives 0, so a chicken without an entry counts as level 0, rank 0 and
// status 0, which state() turns into None.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }

int rankupLevel(int rank) {
    // A rank beyond the table uses its last level and a negative one its first. The table must
    // hold at least one entry, or the upper bound of the clamp would fall below the lower.
    const int r = std::clamp(rank, 0, static_cast<int>(Pro::niwatoriRankupLevelVec.size()) - 1);
    return Pro::niwatoriRankupLevelVec[static_cast<std::size_t>(r)];
}

void setHtml(const std::shared_ptr<rt::TextField>& t, const std::string& html) {
    if (t) t->setHtmlText(html);
}

void setColour(const std::shared_ptr<rt::TextField>& t, std::uint32_t rgb) {
    if (t) t->setTextColor(rgb);
}

}  // namespace

// ---- RankGageMC

RankGageMC::RankGageMC() : rt::MovieClip(SYMBOL) {
    // The index equals the pip number, so slot 0 is not filled.
    for (int i = 1; i <= 10; ++i) kyouka_rankgage_ranks[i] = partAs<rt::MovieClip>("rank_" + std::to_string(i));
}

void RankGageMC::setReset() {
    for (int i = 1; i <= 10; ++i)
        if (auto& pip = kyouka_rankgage_ranks[i]) pip->gotoAndStop(1);
}

// Lights one pip per level since the last multiple of ten: level 37 lights 7, level 40 lights
// none. The reset comes first because the loop touches only the pips to be lit. The second modulo
// keeps a negative level within 0 to 9 as well, so -3 gives 7.
void RankGageMC::setRank(int level) {
    setReset();
    const int lit = ((level % 10) + 10) % 10;
    for (int i = 1; i <= lit; ++i)
        if (auto& pip = kyouka_rankgage_ranks[i]) pip->gotoAndStop(2);
}

// ---- NiwatoriKyoukaListMC

std::shared_ptr<NiwatoriKyoukaListMC> NiwatoriKyoukaListMC::create(GameContextPtr context,
                                                                   const std::shared_ptr<KyoukaNiwatoriPop>& panel, int no) {
    // The listeners are added once make_shared has returned, since registerButtons takes its weak
    // pointer from self(), and no shared_ptr owns the row during construction.
    auto row = std::make_shared<NiwatoriKyoukaListMC>(std::move(context), panel, no);
    row->registerButtons();
    return row;
}

// The panel is held weakly: the row reports purchases to it but must not keep it alive.
NiwatoriKyoukaListMC::NiwatoriKyoukaListMC(GameContextPtr context, std::weak_ptr<KyoukaNiwatoriPop> panel, int no)
    : PopPiece(SYMBOL, std::move(context)), niwatoriNo(no), panel_(std::move(panel)) {
    setName("list_" + std::to_string(no));
    auto find = [this](const char* path) { return part(path); };
    auto text = [this](const char* path) { return partAs<rt::TextField>(path); };
    niwatoriAnime = find("niwatoriAnime");
    eggAnime = find("eggAnime");
    mofuKyouka_frame_rank = find("mofuKyouka_frame_rank");
    mofuKyouka_button = find("mofuKyouka_button");
    mofuKyouka_button_umidasu = find("mofuKyouka_button_umidasu");
    mofuKyouka_button_rank = find("mofuKyouka_button_rank");
    pop_button_gray = find("pop_button_gray");
    pop_button_blue_lvup = find("mofuKyouka_button/pop_button_blue_lvup");
    pop_button_rainbow_umidasu = find("mofuKyouka_button_umidasu/pop_button_rainbow_umidasu");
    pop_button_rainbow_rankup = find("mofuKyouka_button_rank/pop_button_rainbow_rankup");
    mofukyouka_frame_box_2 = find("mofukyouka_frame_box_2");
    mofuKyouka_lvup = partAs<rt::MovieClip>("mofuKyouka_lvup");
    mofuKyouka_frame_levelup = partAs<rt::MovieClip>("mofuKyouka_frame_levelup");
    mofuKyouka_lvgage_all = partAs<RankGageMC>("mofuKyouka_lvgage_all");
    niwatori_name_text = text("niwatori_name_text");
    niwatori_lv_text = text("niwatori_lv_text");
    niwatori_attack_text = text("niwatori_attack_text");
    niwatori_rank_text = text("mofuKyouka_frame_rank/niwatori_rank_text");
    niwatori_kyouka_money_text = text("mofuKyouka_button/niwatori_kyouka_money_text");
    niwatori_kyouka_money_title_text = text("mofuKyouka_button/niwatori_kyouka_money_title_text");
    niwatori_umidasu_money_text = text("mofuKyouka_button_umidasu/niwatori_umidasu_money_text");
    niwatori_umidasu_money_title_text = text("mofuKyouka_button_umidasu/niwatori_umidasu_money_title_text");
    niwatori_rank_up_text = text("mofuKyouka_button_rank/niwatori_rank_up_text");
    niwatori_rankup_money_title_text = text("mofuKyouka_button_rank/niwatori_rankup_money_title_text");
    rankup_level_text = text("mofuKyouka_frame_levelup/rankup_level_text");
    // The resting height is kept so that showEnd can place its MAX text relative to it; repeated
    // calls then leave the text in the same place instead of moving it up by 12 each time.
    if (niwatori_rank_text) rankTextY_ = niwatori_rank_text->y();

    // 1. The rank-up button, the flash and the effect start hidden.
    show(mofuKyouka_button_rank, false);
    show(niwatori_rank_up_text, false);
    if (mofuKyouka_frame_levelup) {
        // Starts transparent so that stepFlash can fade it in, and untappable so that it does not
        // take presses meant for the row.
        mofuKyouka_frame_levelup->setVisible(false);
        mofuKyouka_frame_levelup->setAlpha(0);
        setTappable(mofuKyouka_frame_levelup, false);
    }
    show(mofuKyouka_lvup, false);

    // 3-4. Name and pictures.
    if (ctx().pro && ctx().pro->dataTables && niwatori_name_text)
        niwatori_name_text->setText(ctx().pro->dataTables->getNiwatoriDataName(no));
    // The pictures, like the name, follow the number given at construction. setData and
    // buttonCheck accept another number but change only the figures and buttons.
    if (ctx().bitmaps) {
        popparts::putCentred(niwatoriAnime, ctx().bitmaps->getNiwatoriElement(no));
        popparts::putCentred(eggAnime, ctx().bitmaps->getNiwatoriBornElement(no, 1));
    }
}

void NiwatoriKyoukaListMC::registerButtons() {
    if (!ctx().buttons) return;
    std::weak_ptr<NiwatoriKyoukaListMC> weak = self<NiwatoriKyoukaListMC>();
    // Wraps a member function as a listener that does nothing once the row is gone.
    auto call = [weak](void (NiwatoriKyoukaListMC::*f)()) {
        return [weak, f](rt::MouseEvent&) {
            if (auto r = weak.lock()) ((*r).*f)();
        };
    };
    auto& bm = *ctx().buttons;
    bm.addEventListenerDownUp(mofuKyouka_button_umidasu, call(&NiwatoriKyoukaListMC::onUmidasuButton), kPressedScale);
    bm.addEventListenerDownUp(mofuKyouka_button_rank, call(&NiwatoriKyoukaListMC::onRankButton), kPressedScale);
    // Only the level button gets a hold handler, so eggs and rank-ups are not bought by repeating.
    bm.addEventListenerDownUp(mofuKyouka_button, call(&NiwatoriKyoukaListMC::onKyoukaButton), kPressedScale,
                              call(&NiwatoriKyoukaListMC::mouseHold));
}

NiwatoriKyoukaListMC::State NiwatoriKyoukaListMC::state() const {
    if (!ctx().pro) return State::None;
    const Pro& p = *ctx().pro;
    const int level = at(p.getNiwatoriLevels, niwatoriNo);
    // Tested before the status, so a chicken at the level set for its rank gets the rank-up button
    // in place of the level button. Level 0 is excluded, so a chicken without levels falls through
    // to its status.
    if (level != 0 && level == rankupLevel(at(p.getNiwatoriRanks, niwatoriNo))) return State::RankUpDue;
    switch (at(p.getNiwatoriStats, niwatoriNo)) {
        case 1: return State::Egg;
        case 2: return State::Owned;
        default: return State::None;
    }
}

void NiwatoriKyoukaListMC::setData(int no, bool rankupFlg) {
    if (!ctx().pro) return;
    Pro& p = *ctx().pro;
    niwatoriNo = no;
    const int level = at(p.getNiwatoriLevels, no);
    if (mofuKyouka_lvgage_all) mofuKyouka_lvgage_all->setRank(level);
    if (niwatori_lv_text) niwatori_lv_text->setText("Lv." + std::to_string(level));
    setHtml(niwatori_attack_text, popparts::bigNumberHtml(p.getNiwatoriAttack(no)));
    if (niwatori_rank_text) niwatori_rank_text->setText(std::to_string(at(p.getNiwatoriRanks, no)));
    // Here rankupFlg says that a level was just bought. Without that condition, each refresh at
    // level 20 would start the flash and its sound again.
    if (rankupFlg && level != 0 && level % 10 == 0) startFlash(level);
    // Both showOwned and showRankUp compare the money with this value, and niwatoriLvup tests it
    // before buying, so it has to be refreshed after each level.
    needMoney = p.getNiwatoriCost(no);
}

void NiwatoriKyoukaListMC::buttonCheck(int no) {
    if (!ctx().pro) return;
    Pro& p = *ctx().pro;
    niwatoriNo = no;
    switch (state()) {
        case State::Egg: showEgg(p, no); break;
        case State::Owned: showOwned(p); break;
        case State::RankUpDue: showRankUp(p); break;
        case State::None:
            for (const auto& o : {niwatoriAnime, eggAnime, mofuKyouka_frame_rank, mofuKyouka_button,
                                  mofuKyouka_button_umidasu, mofuKyouka_button_rank})
                show(o, false);
            show(niwatori_lv_text, false);
            show(mofuKyouka_lvgage_all, false);
            setTappable(mofuKyouka_button_umidasu, false);
            setTappable(mofuKyouka_button_rank, false);
            break;
    }
    // These two tests override what the chosen look has drawn, so they must follow the switch.
    // showEnd comes last because it replaces the buttons as well as the level text.
    if (at(p.getNiwatoriLevels, no) >= Pro::NIWATORI_LEVEL_MAX && niwatori_lv_text) niwatori_lv_text->setText("Lv.MAX");
    if (at(p.getNiwatoriRanks, no) >= Pro::NIWATORI_RANK_MAX) showEnd();
}

void NiwatoriKyoukaListMC::showEgg(Pro& p, int no) {
    const double price = p.dataTables ? p.dataTables->getNiwatoriDataPrice(no) : 0;
    const bool affordable = p.money >= price;
    if (affordable) needMoney = price;
    // The chicken is shown along with its egg, but darkened; showOwned and showRankUp set the
    // value back to 0.
    if (niwatoriAnime) MyUtil::meidoChange(*niwatoriAnime, kEggDarkness);
    show(niwatoriAnime, true);
    show(eggAnime, true);
    show(mofuKyouka_frame_rank, false);
    show(niwatori_lv_text, false);
    show(mofuKyouka_lvgage_all, false);
    show(mofuKyouka_button_umidasu, true);
    show(niwatori_umidasu_money_text, true);
    setTappable(mofuKyouka_button_umidasu, affordable);
    show(mofuKyouka_button, false);
    show(niwatori_kyouka_money_text, false);
    show(mofuKyouka_button_rank, false);
    show(niwatori_rank_up_text, false);
    setTappable(mofuKyouka_button_rank, false);
    setHtml(niwatori_umidasu_money_text, popparts::bigNumberHtml(price, affordable ? popparts::WHITE : popparts::GREY));
    show(pop_button_rainbow_umidasu, affordable);
    show(pop_button_gray, !affordable);
    setColour(niwatori_umidasu_money_title_text, affordable ? kTitleDark : kGrey);
    show(mofukyouka_frame_box_2, false);
}

void NiwatoriKyoukaListMC::showOwned(Pro& p) {
    // Relies on the cost left by the last setData, unlike showEgg, which reads its price from the
    // table.
    const bool affordable = p.money >= needMoney;
    if (niwatoriAnime) MyUtil::meidoChange(*niwatoriAnime, 0);
    show(niwatoriAnime, true);
    show(eggAnime, false);
    show(mofuKyouka_frame_rank, true);
    show(niwatori_lv_text, true);
    show(mofuKyouka_lvgage_all, true);
    show(mofuKyouka_button_umidasu, false);
    show(niwatori_umidasu_money_text, false);
    show(mofuKyouka_button, true);
    show(niwatori_kyouka_money_text, true);
    setTappable(mofuKyouka_button, affordable);
    show(mofuKyouka_button_rank, false);
    show(niwatori_rank_up_text, false);
    setTappable(mofuKyouka_button_rank, false);
    setHtml(niwatori_kyouka_money_text, popparts::bigNumberHtml(needMoney, affordable ? popparts::WHITE : popparts::GREY));
    show(pop_button_blue_lvup, affordable);
    show(pop_button_gray, !affordable);
    setColour(niwatori_kyouka_money_title_text, affordable ? kWhite : kGrey);
    // Ends the hold when the money runs out, so buying does not resume by itself if money comes in
    // while the finger stays down.
    if (!affordable) isLongTapCheck = false;
    show(mofukyouka_frame_box_2, false);
}

void NiwatoriKyoukaListMC::showRankUp(Pro& p) {
    const bool affordable = p.money >= needMoney;
    if (niwatoriAnime) MyUtil::meidoChange(*niwatoriAnime, 0);
    show(niwatoriAnime, true);
    show(eggAnime, false);
    show(mofuKyouka_frame_rank, true);
    show(mofuKyouka_button_umidasu, false);
    show(niwatori_umidasu_money_text, false);
    setTappable(mofuKyouka_button_umidasu, false);
    show(mofuKyouka_button, false);
    show(niwatori_kyouka_money_text, false);
    setTappable(mofuKyouka_button, false);
    // Tappable without the money: the confirmation shows the shortage.
    show(mofuKyouka_button_rank, true);
    show(niwatori_rank_up_text, true);
    setTappable(mofuKyouka_button_rank, true);
    setHtml(niwatori_rank_up_text, affordable ? popparts::bigNumberHtml(needMoney)
                                              : popparts::bigNumberHtml(needMoney, popparts::UNIT_COLOUR, popparts::UNIT_COLOUR));
    show(pop_button_rainbow_rankup, true);
    show(pop_button_gray, false);
    setColour(niwatori_rankup_money_title_text, kTitleDark);
    // A hold that has just brought the chicken to its rank-up level ends here, because the next
    // step needs a tap on the other button.
    isLongTapCheck = false;
    show(mofukyouka_frame_box_2, false);
}

// The highest rank: nothing more to buy.
void NiwatoriKyoukaListMC::showEnd() {
    // Brings back the level button that showRankUp may have hidden, now as an untappable plate
    // reading "MAX" and "----".
    show(mofuKyouka_button, true);
    setTappable(mofuKyouka_button, false);
    show(pop_button_blue_lvup, false);
    show(pop_button_gray, true);
    for (const auto& b : {mofuKyouka_button_umidasu, mofuKyouka_button_rank}) {
        show(b, false);
        setTappable(b, false);
    }
    show(pop_button_rainbow_umidasu, false);
    show(pop_button_rainbow_rankup, false);
    isLongTapCheck = false;
    if (niwatori_lv_text) niwatori_lv_text->setText("Lv.MAX");
    show(niwatori_kyouka_money_text, true);
    if (niwatori_kyouka_money_text) {
        niwatori_kyouka_money_text->setText("----");
        niwatori_kyouka_money_text->setTextColor(kGrey);
    }
    if (niwatori_kyouka_money_title_text) {
        niwatori_kyouka_money_title_text->setText("MAX");
        niwatori_kyouka_money_title_text->setTextColor(kGrey);
    }
    if (niwatori_rank_text) {
        auto f = niwatori_rank_text->defaultTextFormat();
        f.size = 15;
        niwatori_rank_text->setDefaultTextFormat(f);
        niwatori_rank_text->setText("MAX");
        niwatori_rank_text->setY(rankTextY_ - 12);
    }
}

void NiwatoriKyoukaListMC::play_loop() {
    // The flash goes first, so one started by a repeat purchase in this pass takes its first step
    // on the next.
    stepFlash();
    stepRepeat();
}

void NiwatoriKyoukaListMC::stepRepeat() {
    if (!isLongTapCheck) return;
    // The lesson at tutoStat 3 accepts single taps but no repeats. The hold flag is left as it is.
    if (!ctx().pro || ctx().pro->tutoStat == 3) return;
    const std::int64_t now = ctx().getTimer();
    // Pointer and distance are examined only when a repeat is due, so moving away and back between
    // two repeats does not end the hold.
    if (now <= backLongTapTime) return;
    // A press released away from the button ends the repeat too.
    const double dx = std::trunc(std::fabs(mouseX() - backMousePos.x));
    // The fraction is dropped before the comparison, so a drift has to reach a full unit beyond
    // the limit to end the hold.
    const double dy = std::trunc(std::fabs(mouseY() - backMousePos.y));
    if (dx > MOUSE_LARGE_VALUE_BASE || dy > MOUSE_LARGE_VALUE_BASE || !pointerHeld()) {
        isLongTapCheck = false;
        return;
    }
    // The next deadline counts from now and not from the one just passed, so a slow frame leads to
    // one purchase and not a burst of them.
    backLongTapTime = now + LONG_TAP_LVUP_SPAN;
    niwatoriLvup();
}

bool NiwatoriKyoukaListMC::pointerHeld() const {
    // A row that is not on a stage counts as released, which ends its repeat.
    auto s = stage();
    return s && s->pointerDown();
}

void NiwatoriKyoukaListMC::onUmidasuButton() {
    // Tests the money again at the tap, since it may have changed after the button was drawn. The
    // purchase itself is left to the reader of buttonFlg.
    if (ctx().pro && ctx().pro->money >= needMoney) buttonFlg = BUTTON_FLG_UMIDASU;
}

void NiwatoriKyoukaListMC::onRankButton() { buttonFlg = BUTTON_FLG_RANK; }

void NiwatoriKyoukaListMC::onKyoukaButton() {
    buttonFlg = BUTTON_FLG_KYOUKA;
    // Cleared before the purchase, so the loop adds no repeat after this one.
    isLongTapCheck = false;
    niwatoriLvup();
}

void NiwatoriKyoukaListMC::mouseHold() {
    // stepRepeat measures the drift from this point. The first repeat waits for
    // MOUSE_MAX_STAY_SECONDS on the timer, later ones for LONG_TAP_LVUP_SPAN.
    backMousePos = {mouseX(), mouseY()};
    isLongTapCheck = true;
    backLongTapTime = ctx().getTimer() + MOUSE_MAX_STAY_SECONDS;
}

void NiwatoriKyoukaListMC::niwatoriLvup() {
    if (!ctx().pro) return;
    Pro& p = *ctx().pro;
    // Lets through the lesson at tutoStat 3 and everything from 5 up; 4 is refused, as is anything
    // below 3.
    if (p.tutoStat != 3 && p.tutoStat <= 4) return;
    // Only a level actually bought shows the effect and moves the header.
    const bool rose = p.money >= needMoney && p.addNiwatoriLevels(niwatoriNo);
    if (rose) {
        if (mofuKyouka_lvup) {
            mofuKyouka_lvup->setVisible(true);
            mofuKyouka_lvup->gotoAndPlay(2);
        }
        ctx().playSE("SE_button_lvup");
    }
    // Runs after a refusal too, to refresh the cost. Passing rose on means that only a real
    // purchase can start the flash, and the panel is told once the row's own figures are current.
    setData(niwatoriNo, rose);
    if (!rose) return;
    if (auto panel = panel_.lock()) panel->levelBought();
}

void NiwatoriKyoukaListMC::startFlash(int level) {
    // Set even if the clip is missing; stepFlash then still counts up and resets itself.
    rankupLvupFlg = true;
    ctx().playSE("SE_10leup");
    if (!mofuKyouka_frame_levelup) return;
    mofuKyouka_frame_levelup->setAlpha(0);
    if (rankup_level_text) rankup_level_text->setText(std::to_string(level));
    mofuKyouka_frame_levelup->gotoAndPlay(2);
}

void NiwatoriKyoukaListMC::stepFlash() {
    const double fps = ctx().fps;
    // A fade lasts a fifth of a second: at 30 fps the step is 1/6, so the alpha goes from 0 to 1
    // in about six calls.
    const double step = 1.0 / (fps * 0.2);
    auto& flash = mofuKyouka_frame_levelup;
    if (rankupLvupFlg) {
        ++rankupCount;
        if (flash) {
            flash->setVisible(true);
            if (flash->alpha() < 1) flash->setAlpha(std::min(1.0, flash->alpha() + step));
        }
    }
    // After two seconds, at 30 fps on count 61, the flag drops and the fade-out begins. The count
    // then stands still above the limit, which keeps this branch running on later calls until the
    // alpha reaches 0 and the count is cleared.
    if (rankupCount > fps * 2) {
        rankupLvupFlg = false;
        if (flash && flash->alpha() > 0) flash->setAlpha(std::max(0.0, flash->alpha() - step));
        if (!flash || flash->alpha() <= 0) {
            show(flash, false);
            rankupCount = 0;
        }
    }
}

void NiwatoriKyoukaListMC::_delete() {
    // Cleared first, so a later play_loop would not buy levels for a row that has been taken down.
    isLongTapCheck = false;
    McUtil::stopAllClips(*this);
    if (ctx().buttons)
        if (auto me = self()) ctx().buttons->removeEventListenerAll(me);
    mofuKyouka_lvgage_all.reset();
    removeChildren();
}

}  // namespace mofu
