/*
 * Draws the roulette prizes and runs the popups around them. GachaPop only mirrors the turns and
 * refill seconds held in Pro, while GachaResultPop spends turns, then picks, shows and pays three
 * capsules in one pass of startPop, before its animation has played. GachaPrize holds the rules
 * and touches no display. Its pick goes by the count left after the capsule's turn is taken, so
 * the spending has to come first.
 */
#include "Pop/rewards/GachaPops.h"

#include <algorithm>

#include "Pop/PopParts.h"
#include "ads/AdManager.h"
#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/Str.h"
#include "state/Pro.h"

namespace mofu {

using namespace popparts;

namespace {
// Item codes serve as frame numbers here. The inner max keeps the upper bound at 1 or more, since
// std::clamp is undefined when its bounds cross.
void stopAt(const std::shared_ptr<rt::MovieClip>& clip, int frame) {
    if (clip) clip->gotoAndStop(std::clamp(frame, 1, std::max(1, clip->totalFrames())));
}

}  // namespace

// While firstDraw holds, r is ignored and turnsLeft fixes the prize: rainbow capsules that leave
// 2, 1 and 0 turns give ITEM_HIYOKO, ITEM_TAMAGO and ITEM_MOFU. Afterwards the limits are
// cumulative, so a normal draw gives ITEM_TAMAGO for 4 to 9, six chances in a hundred, and
// ITEM_DACHOU for 23 to 100.
int GachaPrize::pick(int type, bool firstDraw, int turnsLeft, int r) {
    if (type == RAINBOW) {
        if (firstDraw) return turnsLeft >= 2 ? Pro::ITEM_HIYOKO : turnsLeft == 1 ? Pro::ITEM_TAMAGO : Pro::ITEM_MOFU;
        return r <= 3 ? Pro::ITEM_HIYOKO : r <= 45 ? Pro::ITEM_TAMAGO : Pro::ITEM_MOFU;
    }
    if (firstDraw) return turnsLeft >= 2 ? Pro::ITEM_TAMAGO : turnsLeft == 1 ? Pro::ITEM_MOFU : Pro::ITEM_ENADORI;
    if (r <= 3) return Pro::ITEM_HIYOKO;
    if (r <= 9) return Pro::ITEM_TAMAGO;
    if (r <= 14) return Pro::ITEM_MOFU;
    if (r <= 22) return Pro::ITEM_ENADORI;
    return Pro::ITEM_DACHOU;
}

// Codes and name constants do not pair up by word: ITEM_DACHOU_NAME labels ITEM_TAMAGO, while
// ITEM_DACHOU itself falls to the default and reads as diamonds.
std::string GachaPrize::name(int code, int town) {
    switch (code) {
        case Pro::ITEM_HIYOKO: return std::string(Pro::ITEM_NIWATORI_NAME) + " ×1";
        case Pro::ITEM_MOFU: return std::string(Pro::ITEM_TOKEI_NAME) + " ×1";
        case Pro::ITEM_TAMAGO: return std::string(Pro::ITEM_DACHOU_NAME) + " ×1";
        case Pro::ITEM_ENADORI: return std::string(Pro::ITEM_UZURA_NAME) + " ×1";
        default: return "ダイヤ ×" + std::to_string(town);
    }
}

void GachaPrize::grant(Pro& p, int code) {
    if (code == Pro::ITEM_DACHOU) p.addRankUpItem(p.selectFieldKey);
    else p.addItem(code);
}

GageGachaMC::GageGachaMC() : rt::MovieClip(SYMBOL) {}

// Half of GACHA_INTERVAL gives a scale of 0.5. The clamp holds the bar between empty and full, and
// the cast avoids integer division.
void GageGachaMC::setInterval(int seconds) {
    if (auto fill = part("gage"))
        fill->setScaleX(std::clamp(seconds, 0, Pro::GACHA_INTERVAL) / double(Pro::GACHA_INTERVAL));
}

GachaPop::GachaPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"},
                       {"_mc/pop_button_normal", BTN_FLG_NORMAL, "SE_button_ok"},
                       {"_mc/pop_button_rainbow_cm", BTN_FLG_RAINBOW, "SE_button_ok"}}) {
    for (const char* path : {"_mc/tut_yubi_gacha_2", "_mc/tut_bg_gacha_2"}) {
        show(part(path), false);
        setTappable(part(path), false);
    }
}

void GachaPop::startPop() {
    BasePop::startPop();
    Pro* p = ctx().pro.get();
    if (p && p->gachaTutoStat == 1) {
        show(part("_mc/tut_yubi_gacha_2"), true);
        show(part("_mc/tut_bg_gacha_2"), true);
        // setData leaves closeBtn out of its button list, so the refresh on each frame does not
        // undo this.
        setTappable(part("_mc/closeBtn"), false);
    }
    setData();
}

// Reading Pro again on each frame keeps the countdown moving and turns the buttons on once turns
// return.
void GachaPop::play_loop() {
    BasePop::play_loop();
    if (stat > 0) setData();
}

void GachaPop::setData() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    if (auto gage = partAs<GageGachaMC>("_mc/main_gacha_gage")) gage->setInterval(p->gachaInterval);
    const bool turns = p->gachaCount > 0;
    auto name = partAs<rt::TextField>("_mc/gacha_button/gacha_name_text");
    setText(partAs<rt::TextField>("_mc/gachaCountText"),
            turns ? "" : "あと " + Str::secToTimeString(p->gachaInterval, ":", false));
    show(part("_mc/gacha_kyuukei_text"), !turns);
    show(part("_mc/gacha_mawaseru_text"), turns);
    if (!turns) setText(name, "準備中");
    show(part("_mc/gacha_button/gacha_button_red"), turns);
    show(part("_mc/gacha_button/gacha_button_no"), !turns);
    // Without this test a refresh during closing would make the buttons tappable again.
    if (!closing())
        for (const char* path : {"_mc/gacha_button", "_mc/pop_button_normal", "_mc/pop_button_rainbow_cm"}) setTappable(part(path), turns);
    if (name) name->setY(turns ? -30 : -44.05);
    show(part("_mc/gacha_frame_time"), !turns);
    show(part("_mc/main_gacha_gage"), !turns);
}

GachaRainbowPop::GachaRainbowPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/pop_button_normal", BTN_FLG_NORMAL, "SE_button_ok"},
                       {"_mc/pop_button_rainbow_cm", BTN_FLG_RAINBOW, "SE_button_ok"}}) {}

GachaResultPop::GachaResultPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"},
                       {"_mc/closeBtn2", BTN_FLG_CLOSE, "SE_button_ng"},
                       {"_mc/oneMoreBtn", BTN_FLG_ONRMORE, "SE_button_ok"}}) {
    show(part("_mc/adDummy"), false);
}

void GachaResultPop::buttonsOn(bool on) {
    for (const char* path : {"_mc/closeBtn", "_mc/closeBtn2", "_mc/oneMoreBtn"}) setTappable(part(path), on);
}

void GachaResultPop::startPop(int type) {
    gachaType = type == GachaPrize::RAINBOW ? GachaPrize::RAINBOW : GachaPrize::NORMAL;
    BasePop::startPop();
    Pro* p = ctx().pro.get();
    if (ctx().ads) ctx().ads->closeRectan();
    if (!p) return;
    // A reference into Pro, so setting it below ends the fixed first prizes for this draw type
    // alone.
    int& firstFlg = gachaType == GachaPrize::NORMAL ? p->gachaFirstFlg : p->gachaRewardFirstFlg;
    show(part("_mc/gacha_masin"), gachaType == GachaPrize::NORMAL);
    show(part("_mc/gacha_masin_rainbow"), gachaType == GachaPrize::RAINBOW);
    for (int i = 1; i <= 3; ++i) {
        const int r = Random::range(1, 100);
        if (p->gachaCount > 0) --p->gachaCount;
        if (p->gachaCount == 0) p->addGachaInterval(Pro::GACHA_INTERVAL);
        const bool first = firstFlg == 0;
        gachaItem = GachaPrize::pick(gachaType, first, p->gachaCount, r);
        // The flag is set only once the count is 0, so capsules picked at counts 2, 1 and 0 all
        // still see first as true.
        if (first && p->gachaCount == 0) firstFlg = 1;
        prizes[static_cast<size_t>(i)] = gachaItem;
        const std::string n = std::to_string(i);
        stopAt(partAs<rt::MovieClip>("_mc/gacha_item_" + n), gachaItem);
        stopAt(partAs<rt::MovieClip>("_mc/gacha_item_" + n + "/gacha_get_capsule"), gachaItem);
        // The three capsules share this one frame, so it ends up on the third prize.
        stopAt(partAs<rt::MovieClip>("_mc/gacha_get_frame"), gachaItem);
        setText(partAs<rt::TextField>("_mc/gacha_get_frame/item_name"), GachaPrize::name(gachaItem, p->selectFieldKey));
        GachaPrize::grant(*p, gachaItem);
    }
    if (ctx().ads) ctx().ads->closeFooter();
    buttonsOn(false);
    show(part("_mc/closeBtn"), false);
    show(part("_mc/closeBtn2"), true);
    setText(partAs<rt::TextField>("_mc/oneMoreBtn/gachaCountNumText"), "あと" + std::to_string(p->gachaCount) + "回");
}

void GachaResultPop::play_loop() {
    BasePop::play_loop();
    if (stat == 0) return;
    if (currentFrame() == RECTAN_FRAME)
        if (ctx().ads) ctx().ads->showRectan(part("_mc/adDummy").get());
    // startPop switched the taps off; they return here once the capsules have played, unless the
    // popup is already closing.
    if (currentFrame() == BUTTONS_FRAME && !closing()) buttonsOn(true);
    show(part("_mc/oneMoreBtn"), false);
}

void GachaResultPop::closePop() {
    // A second call stops here, so the ad and footer are not switched again.
    if (closing()) return;
    BasePop::closePop();
    closeRectanAndShowFooter();
}

}  // namespace mofu
