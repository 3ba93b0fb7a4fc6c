/*
 * Plays the hatching of one chicken kind, from the cracking egg to the flapping chicken. The
 * constructor places the first pictures, and play_loop then follows the timeline frame to swap egg
 * pictures, flap the chicken and wake the buttons. The rectangle ad and the footer banner trade
 * places in startPop and trade back in closePop.
 */
#include "Pop/upgrade/KyoukaNewMofuPop.h"

#include "Pop/PopParts.h"
#include "ads/AdManager.h"
#include "runtime/Bitmap.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MyClickManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

using popparts::setTappable;
using popparts::show;

// The egg's hatching pictures by frame.
constexpr std::array<std::pair<int, int>, 5> kCracks = {{{77, 2}, {79, 3}, {90, 4}, {91, 5}, {92, 6}}};

}  // namespace

KyoukaNewMofuPop::KyoukaNewMofuPop(GameContextPtr context, int no) : BasePop(std::move(context), SYMBOL, {{"closeBtn", BTN_FLG_CLOSE, ""}}), niwatoriNo(no) {
    if (ctx().pro && ctx().pro->dataTables)
        if (auto t = partAs<rt::TextField>("niwatoriName/badge_name_text"))
            t->setHtmlText(ctx().pro->dataTables->getNiwatoriDataName(no));
    show(part("adDummy"), false);
    if (ctx().bitmaps) {
        auto& bmp = *ctx().bitmaps;
        chicken_ = popparts::putCentred(part("niwatoriAnime"), bmp.getNiwatoriElement(no));
        egg_ = popparts::putCentred(part("eggAnime"), bmp.getNiwatoriBornElement(no, 1));
        niwatoriHabatakuBitmapData[1] = bmp.getNiwatoriElement(no);
        niwatoriHabatakuBitmapData[2] = bmp.getNiwatoriAttackElement(no, 1);
    }
    // Flapping sets a new position for each picture, so the x of the first one is kept and reused.
    if (chicken_) chickenX_ = chicken_->x();
}

void KyoukaNewMofuPop::registerShare() {
    auto share = part("share_button");
    if (!ctx().clicks || !share) return;
    // The listener holds a weak pointer, so it does not keep the popup alive and a late tap does
    // nothing.
    std::weak_ptr<KyoukaNewMofuPop> weak = self<KyoukaNewMofuPop>();
    ctx().clicks->addEventListener(share, [weak](rt::MouseEvent&) {
        if (auto p = weak.lock()) p->press(BTN_FLG_SHARE);
    });
}

void KyoukaNewMofuPop::setButtonsLive(bool on) {
    setTappable(part("closeBtn"), on);
    setTappable(part("share_button"), on);
}

void KyoukaNewMofuPop::startPop() {
    registerShare();
    BasePop::startPop();
    if (AdManager* a = ctx().ads.get()) {
        a->showRectan(part("adDummy").get());
        a->closeFooter();
    }
    setButtonsLive(false);
}

void KyoukaNewMofuPop::closePop() {
    // A second close must not switch the ads again.
    if (closing()) return;
    BasePop::closePop();
    if (AdManager* a = ctx().ads.get()) {
        a->showFooter();
        a->closeRectan();
    }
}

std::shared_ptr<rt::BitmapData> KyoukaNewMofuPop::shownChicken() const {
    return chicken_ ? chicken_->bitmapData() : nullptr;
}

std::shared_ptr<rt::BitmapData> KyoukaNewMofuPop::shownEgg() const { return egg_ ? egg_->bitmapData() : nullptr; }

void KyoukaNewMofuPop::play_loop() {
    if (stat == 0) return;
    const int frame = currentFrame();
    // The picture changes on every second call from FLAP_FROM_FRAME on. animeKomaNo goes 0, 1, 2,
    // 1, 2, so slot 0 of the picture array is never shown.
    if (frame >= FLAP_FROM_FRAME && chicken_ && ++animeCount > 1) {
        animeKomaNo = animeKomaNo + 1 >= 3 ? 1 : animeKomaNo + 1;
        auto picture = niwatoriHabatakuBitmapData[static_cast<std::size_t>(animeKomaNo)];
        chicken_->setBitmapData(picture);
        if (picture)
            chicken_->setPosition(chickenX_, -picture->height() / 2.0 + (animeKomaNo == 2 ? BATTLE_PICTURE_DROP : 0));
        animeCount = 0;
    }
    // Several calls can fall on one frame; the egg picture is replaced once for it.
    if (frame != lastStepFrame_) {
        lastStepFrame_ = frame;
        for (const auto& [at, crack] : kCracks)
            if (frame == at && ctx().bitmaps)
                egg_ = popparts::putCentred(part("eggAnime"), ctx().bitmaps->getNiwatoriBornElement(niwatoriNo, crack));
    }
    // buttonsLive_ makes this happen once, and a popup that is already closing keeps its buttons
    // dead.
    if (frame >= BUTTONS_LIVE_FRAME && !buttonsLive_ && !closing()) {
        buttonsLive_ = true;
        setButtonsLive(true);
    }
    BasePop::play_loop();
}

}  // namespace mofu
