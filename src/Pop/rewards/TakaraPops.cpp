/*
 * Runs a reward chest from the HUD to its confirmation popup, for coins and diamonds alike. Both
 * classes hold a TakaraKind, which picks the matching Pro fields by its type, so the countdown,
 * first-free flag, contents and hint follow one path. The chest redraws itself from Pro in
 * play_loop and records an accepted tap in buttonFlg. The popup fixes the amount and chooses the
 * free or the video button in startPop; neither class pays by itself, as that is left to a call of
 * TakaraKind::pay.
 */
#include "Pop/rewards/TakaraPops.h"

#include <cmath>
#include <string>

#include "Pop/PopParts.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/TextField.h"
#include "shell/MyClickManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

constexpr const char* kButton = "main_button_takara";

// Drops the fraction instead of rounding, so 12.9 reads "12".
std::string digits(double v) { return std::to_string(static_cast<long long>(std::floor(v))); }

// Shows the hint clip and starts it when it is not playing; hides and stops it otherwise.
void hint(const std::shared_ptr<rt::MovieClip>& clip, bool on) {
    if (!clip) return;
    if (on) {
        clip->setVisible(true);
        // This runs on every loop, so a clip already playing must be left alone; restarting it
        // each time would hold it at frame 2.
        if (!clip->isPlaying()) clip->gotoAndPlay(2);
    } else {
        clip->setVisible(false);
        clip->stop();
    }
}

}  // namespace

const TakaraKind& TakaraKind::money() {
    // A static object, because TakaraMC and TakaraKakuninPop keep a reference to the kind and not
    // a copy; it has to outlive them.
    static const TakaraKind k{1, "TakaraMC", "TakaraKakuninPop", Pro::TAKARA_INTERVAL_MAX, 640, 490,
                              "coin_reward", "TakaraPop", "お金"};
    return k;
}

const TakaraKind& TakaraKind::diamond() {
    static const TakaraKind k{2, "SubTakaraMC", "SubTakaraKakuninPop", Pro::SUB_TAKARA_INTERVAL_MAX, 640, 610,
                              "subcoin_reward", "SubTakaraPop", "ダイヤ"};
    return k;
}

int TakaraKind::interval(const Pro& p) const { return type == 1 ? p.takaraInterval : p.subTakaraInterval; }

void TakaraKind::restart(Pro& p) const {
    if (type == 1) p.addTakaraInterval(intervalMax, true);
    else p.addSubTakaraInterval(intervalMax, true);
}

// Returns a reference into Pro, so a caller can set the flag through it as well as read it. The
// Pro must outlive that reference.
int& TakaraKind::firstFlg(Pro& p) const { return type == 1 ? p.takaraFirstFlg : p.subTakaraFirstFlg; }
int& TakaraKind::firstFreeFlg(Pro& p) const { return type == 1 ? p.takaraFirstFreeFlg : p.subTakaraFirstFreeFlg; }

double TakaraKind::contents(Pro& p) const {
    // Coins depend on the selected field and area, so the result can change between two calls; a
    // caller that shows an amount and pays it later should keep the number.
    if (type == 1) return p.getEnemyMoneyStatus(p.selectFieldKey, p.selectAreaKey, true) * p.TAKARA_BAIRITU();
    return p.subTakaraRewardGet();
}

void TakaraKind::pay(Pro& p, double amount) const {
    if (type == 1) p.addMoney(amount);
    else p.addRankUpItem(amount);
    // Saved with the next frame, as a purchase is: a kill before the periodic save must not lose it.
    p.onFlush("takara");
}

bool TakaraKind::unlockHint(Pro& p) const {
    // The hint is held back while the countdown runs, since the contents cannot be collected then.
    if (!p.dataTables || interval(p) != 0) return false;
    double price = 0, held = 0;
    if (type == 1) {
        if (p.takaraFirstFreeFlg != 1) return false;
        held = p.money;
        for (int i = 1; i <= Pro::NIWATORI_GET_MAX && i < static_cast<int>(p.getNiwatoriStats.size()); ++i)
            if (p.getNiwatoriStats[static_cast<size_t>(i)] == 1) {
                // The loop stops at the lowest kind with status 1, so a cheaper egg further up the
                // list is not considered.
                price = p.dataTables->getNiwatoriDataPrice(i);
                break;
            }
    } else {
        held = p.rankUpItem;
        for (int i = 1; i <= Pro::BADGE_MAX_2 && i < static_cast<int>(p.getBadgeStats2.size()); ++i)
            if (p.getBadgeStats2[static_cast<size_t>(i)] != 1) {
                price = p.dataTables->getBadgeData2Price(i);
                break;
            }
    }
    // A price of 0 means no target was found. Holding 80 with contents of 30 and a price of 100
    // gives true; holding 100 already gives false, as the chest is not needed for it.
    return price > 0 && held < price && held + contents(p) >= price;
}

// ---------------------------------------------------------------------------------------------------

TakaraMC::TakaraMC(GameContextPtr context, const TakaraKind& k) : PopPiece(k.symbol, std::move(context)), kind(k) {
    setName(k.symbol);
    for (const char* path : {"main_button_takara/takara_open", "main_button_takara/takara_yubi",
                             "main_button_takara/kaihouDekisouKokuchi"})
        popparts::show(*this, path, false);
    // The hint lies inside the chest button, so it is made untappable to keep it from taking the
    // button's taps.
    if (auto h = part("main_button_takara/kaihouDekisouKokuchi")) popparts::setTappable(h, false);
}

void TakaraMC::registerButton() {
    auto button = part(kButton);
    // Called on each loop until the click manager and the button are both there; registered_ then
    // prevents a second listener, which would handle each tap twice.
    if (registered_ || !ctx().clicks || !button) return;
    registered_ = true;
    // The listener holds a weak pointer, so it neither keeps the chest alive nor runs on one that
    // is gone.
    std::weak_ptr<TakaraMC> weak = self<TakaraMC>();
    ctx().clicks->addEventListener(button, [weak](rt::MouseEvent&) {
        if (auto t = weak.lock()) t->onTakaraButton();
    });
}

void TakaraMC::onTakaraButton() {
    // The same test as in play_loop decides here, so a tap counts just when the closed chest is
    // the one shown.
    if (ctx().pro && kind.interval(*ctx().pro) == 0) buttonFlg = BUTTON_FLG_TAKARA;
}

void TakaraMC::play_loop() {
    registerButton();
    if (!ctx().pro) return;
    Pro& p = *ctx().pro;
    if (auto o = part("main_button_takara/takara_yubi")) o->setVisible(kind.firstFreeFlg(p) == 0);
    const int left = kind.interval(p);
    auto closed = part("main_button_takara/takara_normal");
    auto open = part("main_button_takara/takara_open");
    if (closed) closed->setVisible(left == 0);
    if (open) open->setVisible(left != 0);
    if (left != 0)
        if (auto t = partAs<rt::TextField>("main_button_takara/takara_open/main_button_gacha_fukidashi/time_text"))
            t->setText(popparts::minutesSeconds(left));
    hint(partAs<rt::MovieClip>("main_button_takara/kaihouDekisouKokuchi"), kind.unlockHint(p));
}

void TakaraMC::_delete() {
    McUtil::stopAllClips(*this);
    // Listeners go before the children are removed, while the button is still part of this clip.
    if (ctx().clicks)
        if (auto me = self()) ctx().clicks->removeEventListenerAll(me);
    removeChildren();
}

// ---------------------------------------------------------------------------------------------------

TakaraKakuninPop::TakaraKakuninPop(GameContextPtr context, const TakaraKind& k)
    : BasePop(std::move(context), k.popSymbol, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"},
                            {"_mc/reward_button", BTN_FLG_REWARD, ""},
                            {"_mc/free_button", BTN_FLG_FREE, ""}}),
      kind(k) {}

void TakaraKakuninPop::startPop() {
    BasePop::startPop();
    if (!ctx().pro) return;
    Pro& p = *ctx().pro;
    // Taken once per opening: takaraMoney stays the amount shown even if the selected area changes
    // while the popup is up.
    takaraMoney = kind.contents(p);
    popparts::setHtml(*this, "_mc/money_text", kind.type == 1 ? popparts::bigNumberHtml(takaraMoney) : digits(takaraMoney));
    // The two buttons exclude each other: a first-free flag of 0 offers the free one, any other
    // value the video one.
    const bool free = kind.firstFreeFlg(p) == 0;
    popparts::show(*this, "_mc/free_button", free);
    popparts::show(*this, "_mc/reward_button", !free);
    popparts::setHtml(*this, "_mc/kakunin_text",
                     free ? "初回限定<br>無料で" + popparts::colored(kind.word, "#E53229") + "プレゼント！"
                          : std::string("広告動画をみて<br>宝箱を開けますか？"));
}

void TakaraKakuninPop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    // Tested again because the base loop comes in between and may have moved stat on.
    if (stat > 0 && ctx().pro)
        hint(partAs<rt::MovieClip>("_mc/kaihouDekisouKokuchi"), kind.unlockHint(*ctx().pro));
}

void TakaraKakuninPop::setVideoTaps(bool on) {
    // A video may end after the popup has begun to close; turning taps back on then would let a
    // closing popup be pressed.
    if (closing()) return;
    setTapsOn(on);
    popparts::setTappable(*this, "_mc/reward_button", on);
}

}  // namespace mofu
