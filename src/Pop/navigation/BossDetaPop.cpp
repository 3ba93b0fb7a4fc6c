/*
 * Drives two popups by their timelines. One loads a boss's name and attack pictures at its start,
 * steps through them from a set frame on, and raises flags in the game state when it reaches its
 * last frame. The other keeps its OK button from taking taps until late in its animation and
 * rewrites two figures on every step.
 */
#include "Pop/navigation/BossDetaPop.h"

#include <algorithm>

#include "Pop/PopParts.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {

using namespace popparts;

BossDetaPop::BossDetaPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {}) {}

int BossDetaPop::clampedKoma(int koma) { return std::clamp(koma, 1, Pro::ENEMY_ATTACK_MAX); }

void BossDetaPop::startPop() {
    BasePop::startPop();
    Pro* p = ctx().pro.get();
    if (!p) return;
    setText(partAs<rt::TextField>("_mc/battle_boss_frame_bossname/enemy_name_text"), p->dataTables->getEnemyDataName(p->bossNo));
    attackKoma = clampedKoma(p->dataTables->getEnemyDataAttackKoma(p->bossNo));
    // Slot 0 is a null filler, so picture numbers from 1 index the vector directly; an attackKoma
    // of 3 gives four entries.
    pictures_.assign(1, nullptr);
    for (int i = 1; i <= attackKoma; ++i)
        pictures_.push_back(ctx().bitmaps ? ctx().bitmaps->getEnemyAttackElement(p->bossNo, i) : nullptr);
    if (auto holder = partAs<rt::MovieClip>("_mc/enemy_boss")) {
        holder->removeChildren();
        picture_ = std::make_shared<rt::Bitmap>();
        holder->addChild(picture_);
    }
    showPicture(std::min(2, attackKoma));
}

// shownPicture takes the number even when there is no bitmap to change or the number is out of
// range.
void BossDetaPop::showPicture(int no) {
    shownPicture = no;
    if (!picture_ || no < 1 || no >= static_cast<int>(pictures_.size())) return;
    const auto& data = pictures_[static_cast<size_t>(no)];
    picture_->setBitmapData(data);
    // The first picture's centre lies on the holder's origin; the later ones keep that offset.
    if (data && no == std::min(2, attackKoma)) picture_->setPosition(-data->width() / 2.0, -data->height() / 2.0);
}

void BossDetaPop::play_loop() {
    if (stat == 0) return;
    // Checked before the base step, which is skipped once the popup has finished itself.
    if (currentFrame() >= totalFrames()) {
        finish();
        if (Pro* p = ctx().pro.get()) p->bossSortieFlg = p->bossSortieEndFlg = p->kaiwaFlg = true;
        return;
    }
    if (currentFrame() >= ATTACK_FROM_FRAME) {
        // animeKomaNo starts at 0 and is raised before use: with attackKoma 3 the steps show 1, 2,
        // 3 and then stay on 1.
        if (animeKomaNo < attackKoma) showPicture(++animeKomaNo);
        else showPicture(1);
    }
    BasePop::play_loop();
}

BuildingSeiatsuPop::BuildingSeiatsuPop(GameContextPtr context)
    : BasePop(std::move(context), SYMBOL, {{"_mc/pop_button_ok", BTN_FLG_CLOSE, ""}, {"_mc/share_button_1", BTN_FLG_SHARE, ""}}) {}

void BuildingSeiatsuPop::startPop() {
    BasePop::startPop();
    // The start frame is capped at the clip's length for clips shorter than 38 frames.
    if (auto building = partAs<rt::MovieClip>("_mc/building_map")) building->gotoAndPlay(std::min(38, building->totalFrames()));
    setTappable(part("_mc/pop_button_ok"), false);
}

void BuildingSeiatsuPop::play_loop() {
    BasePop::play_loop();
    if (stat == 0) return;
    // This runs on every step past the frame, so without the closing() test it would undo the tap
    // lock set by closePop().
    if (currentFrame() > OK_AFTER_FRAME && !closing()) setTappable(part("_mc/pop_button_ok"), true);
    if (Pro* p = ctx().pro.get()) {
        // Written on each step, so the texts follow `spec` if it changes while the popup is open.
        setText(partAs<rt::TextField>("_mc/building_frame_coin/spec_text"), bigNumber(p->spec));
        setText(partAs<rt::TextField>("_mc/building_frame_coin/spec_double_text"), bigNumber(p->spec * 2));
    }
}

void BuildingSeiatsuPop::closePop() {
    BasePop::closePop();
    setTappable(part("_mc/pop_button_ok"), false);
}

}  // namespace mofu
