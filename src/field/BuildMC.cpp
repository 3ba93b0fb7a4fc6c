/*
 * Runs the building at the end of an area from its picture to its capture. SetBuild chooses the
 * picture key and flags, and play_loop then acts on buildStatus, which EnemyMC sets to BREAK when
 * the guard falls. The first BREAK step starts a capture clip; later ones count frames until
 * loseDeleteFlg reports the building done. Building and enemies also meet in the shared Pro state,
 * where cageOpenFlg lengthens an ordinary capture.
 */
#include "field/BuildMC.h"

#include "common/Tutility.h"
#include "field/BuildMapMC.h"
#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/Random.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/TextField.h"
#include "shell/BitmapDataMaster.h"
#include "state/Tables.h"

namespace mofu {

BuildMC::BuildMC(FieldContext context) : rt::MovieClip(SYMBOL), ctx_(std::move(context)) {
    if (auto h = part("_hitArea")) {
        // The contact size is measured once, from the symbol as authored, so pictures shown later
        // do not change hitBox.
        hitW_ = h->width();
        hitH_ = h->height();
    }
    for (const char* n : {"light_1", "light_2", "circleLight", "tamago_mc_bitmap", "tamago_mc_bitmap_tuto", "houchi_hiyoko"})
        if (auto c = part(n)) {
            c->setVisible(false);
            overlays_.push_back(std::move(c));
        }
    // The idle chick's coin animation waits for its first payout.
    chick_ = partAs<rt::MovieClip>("houchi_hiyoko");
    if (chick_) chick_->stop();
}

HitBox BuildMC::hitBox() const { return {x(), y(), hitW_, hitH_}; }

// The first call replaces the holder's authored children with one bitmap, which later calls reuse.
// A topOffset of -200 puts the picture at y 260 - 200 = 60, and -850 puts it at -590, 650 higher.
void BuildMC::showPicture(int town, int key, double topOffset) {
    auto holder = partAs<rt::DisplayObjectContainer>("buildAnime");
    BitmapDataMaster* bitmaps = ctx_.bitmaps();
    if (!holder || !bitmaps) return;
    auto data = bitmaps->getBuildElement(town, key);
    if (!picture_) {
        picture_ = std::make_shared<rt::Bitmap>();
        holder->removeChildren();
        holder->addChild(picture_);
    }
    picture_->setBitmapData(data);
    // Every picture is drawn to the building's size, whatever size the asset comes in.
    const double w = data ? data->width() : 0, h = data ? data->height() : 0;
    picture_->setScaleX(w > 0 ? PICTURE_WIDTH / w : 1);
    picture_->setScaleY(h > 0 ? PICTURE_HEIGHT / h : 1);
    picture_->setPosition(0, PICTURE_HEIGHT / 2 + topOffset);
}

void BuildMC::showEgg(int kind) {
    auto holder = partAs<rt::DisplayObjectContainer>("eggAnime");
    BitmapDataMaster* bitmaps = ctx_.bitmaps();
    if (!holder || !bitmaps) return;
    auto data = bitmaps->getNiwatoriBornElement(kind);
    // Without picture data for the kind, the holder stays as it was.
    if (!data) return;
    if (!egg_) {
        egg_ = std::make_shared<rt::Bitmap>();
        holder->removeChildren();
        holder->addChild(egg_);
    }
    egg_->setBitmapData(data);
    constexpr double EGG = 160;
    const double w = data->width(), h = data->height();
    egg_->setScaleX(w > 0 ? EGG / w : 1);
    egg_->setScaleY(h > 0 ? EGG / h : 1);
    egg_->setPosition(-EGG / 2, -EGG / 2);
}

void BuildMC::SetBuild(int fieldNo, int areaNo, bool lastFlgTemp, bool bossFlgTemp, bool cageFlgTemp) {
    town_ = fieldNo;
    buildIndex = areaNo;
    int key = Random::range(1, 3);
    auto* pro = ctx_.pro();
    showPicture(fieldNo, key, -200);
    if (const auto& chick = chick_) {
        // These shifts add to the chick's present position, so a second SetBuild on the same
        // building would move it again.
        const bool normal = !lastFlgTemp && !bossFlgTemp && !cageFlgTemp;
        if (normal && fieldNo == 3) chick->setY(chick->y() - 50);
        if (bossFlgTemp) chick->setY(chick->y() - 90);
        if (cageFlgTemp) chick->setPosition(chick->x() - 170, chick->y() + 90);
        if (lastFlgTemp) chick->setY(chick->y() - 350);
    }
    if (lastFlgTemp) {
        key = 201;
        showPicture(fieldNo, key, -850);
        lastBossFlg = true;
    }
    if (bossFlgTemp) {
        // Boss pictures rotate every ten areas: area 10 gives 101, area 20 gives 102, area 30
        // gives 103 and area 40 gives 101 again.
        key = 101 + ((areaNo / 10) - 1) % 3;
        if (pro) pro->buildBossNo = key;
        showPicture(fieldNo, key, -200);
        bossFlg = true;
    }
    gazouNo = key;
    if (cageFlgTemp) {
        const bool tutoCage = fieldNo == 1 && areaNo == Pro::TUTO_BUILD_INDEX;
        showPicture(tutoCage ? 998 : 999, tutoCage ? 998 : 999, -200);
        const bool tutoOverlay = areaNo == Pro::TUTO_BUILD_INDEX;
        if (auto c = part(tutoOverlay ? "tamago_mc_bitmap_tuto" : "tamago_mc_bitmap")) {
            c->setVisible(true);
            // The cage picture has just been put at y 60, so the sum leaves the overlay at its own
            // height.
            if (picture_) c->setY(picture_->y() + c->y() - 60);
        }
        if (pro && pro->dataTables) {
            // Finds the next kind above fieldEggCount that is marked for cages and has a stat of
            // 0. With the count at 4, kind 5 at stat 1 and kind 6 at 0, it becomes 6. When none is
            // left, the count stays and the cage shows that kind again.
            for (int k = pro->fieldEggCount + 1; k <= Pro::NIWATORI_GET_MAX; ++k)
                if (pro->dataTables->getNiwatoriDataCageFlg(k) == 1 &&
                    k < static_cast<int>(pro->getNiwatoriStats.size()) && pro->getNiwatoriStats[static_cast<size_t>(k)] == 0) {
                    pro->fieldEggCount = k;
                    break;
                }
            eggNo = pro->fieldEggCount;
        }
        showEgg(eggNo);
        for (const char* n : {"light_1", "light_2", "circleLight"})
            if (auto c = part(n)) c->setVisible(true);
        cageFlg = true;
    } else {
        // The predicate also detaches the clip, so an overlay leaves the display list and
        // overlays_ together.
        std::erase_if(overlays_, [this](const std::shared_ptr<rt::DisplayObject>& c) {
            if (!c->name().starts_with("tamago_mc_bitmap")) return false;
            removeChild(c);
            return true;
        });
    }
    buildGazouKey = key;
}

void BuildMC::timeUpdate() {
    auto* pro = ctx_.pro();
    if (!pro || !pro->dataTables) return;
    if (chick_) chick_->gotoAndPlay(2);
    const int townForRatio = pro->ed == 1 ? Pro::FIELD_MAX : pro->selectFieldKey;
    const double amount = pro->getEnemyMoneyStatus(pro->selectFieldKey, pro->selectAreaKey) *
                          pro->dataTables->getMapHiyokoHouchiMoneyStatusUp(townForRatio);
    if (auto text = partAs<rt::TextField>("houchi_hiyoko/houchi_coin/houchi_coin_text"))
        text->setHtmlText(Tutility::convertMoneyMarkup(amount, "×"));
    pro->addMoney(amount);
    pro->addHeaderMoney = amount;
    pro->addHeaderMoneyCount = 0;
    if (houchi_coin_tut_flg) ctx_.playSE("SE_coin");
}

void BuildMC::insertBelowPicture(const std::shared_ptr<rt::DisplayObject>& clip) {
    auto holder = part("buildAnime");
    // Adding at the holder's own index pushes the holder one up, which leaves the clip right
    // behind it.
    const int at = holder ? getChildIndex(holder) : -1;
    if (at >= 0) addChildAt(clip, at);
    else addChild(clip);
}

// The first step of the capture: the picture goes, the capture clip comes, and the diamond flies in.
void BuildMC::startCapture() {
    auto* pro = ctx_.pro();
    for (const char* n : {"buildAnime", "eggAnime"})
        if (auto c = part(n)) c->setVisible(false);
    if (cageFlg) {
        // The egg is won first because the clip shows wonEggNo, and play_loop later decides on the
        // popup by it.
        if (pro) wonEggNo = pro->addEgg();
        if (buildIndex == Pro::TUTO_BUILD_INDEX) cageAnimation = std::make_shared<BuildMapCageTutoMC>(ctx_);
        else cageAnimation = std::make_shared<BuildMapCageMC>(ctx_);
        insertBelowPicture(cageAnimation);
        cageAnimation->setPosition(320, 156);
        cageAnimation->setGetAnimation(wonEggNo);
        cageAnimation->gotoAndPlay(2);
        if (pro) {
            pro->cageOpenFlg = true;
            pro->cageStopFlg = true;
        }
    } else {
        occupationAnimation = std::make_shared<BuildMapMC>(ctx_);
        insertBelowPicture(occupationAnimation);
        occupationAnimation->setPosition(325, lastBossFlg ? 217 : 156);
        // The last building's picture stands 650 px higher; its capture shows where it stood.
        if (lastBossFlg)
            for (int i = 0; i < occupationAnimation->numChildren(); ++i) {
                // This clip stands 217 - 156 = 61 lower than usual, so 61 comes off too: a child
                // at 0 ends at 217 - 711 = -494, which is 650 above 156.
                auto c = occupationAnimation->getChildAt(i);
                c->setY(c->y() - 650 - 61);
            }
        occupationAnimation->setGetAnimation(town_, buildGazouKey);
        // With cageOpenFlg set, as after a boss, the clip plays from its start and play_loop
        // grants it two seconds; otherwise it enters at frame 20 and gets one.
        occupationAnimation->gotoAndPlay(pro && pro->cageOpenFlg ? 1 : 20);
    }
    if (pro) pro->daiyaAnimeFlg = true;
}

void BuildMC::play_loop() {
    auto* pro = ctx_.pro();
    if (houchiFlg && ++keikaFrame >= ctx_.fps()) {
        keikaFrame = 0;
        timeUpdate();
    }
    if (flash.damageFlg) {
        const int n = flash.step(*this);
        // The shifts cancel in pairs and the ending step sets x to 0, so the building is expected
        // to stand at x 0.
        if (n >= 0) setX(x() + shakeVec[static_cast<size_t>(n)]);
        else setX(0);
    }
    if (buildStatus == TAIKI) {
        if (chick_) chick_->setVisible(houchiFlg && pro && !pro->kanemochiFlg);
        return;
    }
    if (buildStatus != BREAK) return;
    houchiFlg = false;
    for (const auto& c : overlays_) c->setVisible(false);
    if (!breakStarted_) {
        breakStarted_ = true;
        startCapture();
    }
    if (occupationAnimation) occupationAnimation->play_loop();
    if (cageAnimation) cageAnimation->play_loop();
    ++occupationCount;
    ++popCount;
    const bool long_ = pro && pro->cageOpenFlg;
    if (cageFlg) {
        // At 30 fps the popup is asked for on step 106 and loseDeleteFlg follows on step 112.
        // Resetting popCount keeps the request from being repeated in between.
        if (popCount > ctx_.fps() * 3.5 && pro) {
            // With no kind left to win there is no egg popup, and so nothing else ends the hold.
            if (wonEggNo != 0) {
                pro->eggGetFlg = true;
            } else {
                pro->cageOpenFlg = false;
                pro->cageStopFlg = false;
            }
            if (cageAnimation) cageAnimation->setVisible(false);
            popCount = 0;
        }
        if (occupationCount > ctx_.fps() * 3.7) loseDeleteFlg = true;
    } else if (occupationCount > ctx_.fps() * (long_ ? 2 : 1)) {
        loseDeleteFlg = true;
    }
}

void BuildMC::_delete() {
    setVisible(false);
    McUtil::stopAllClips(*this);
    // Each capture clip is released through its own _delete before its pointer goes, which also
    // drops its callback and context.
    if (occupationAnimation) occupationAnimation->_delete();
    if (cageAnimation) cageAnimation->_delete();
    occupationAnimation.reset();
    cageAnimation.reset();
    removeChildren();
    picture_.reset();
    egg_.reset();
    chick_.reset();
    overlays_.clear();
    ctx_ = {};
}

}  // namespace mofu
