#include "field/BuildMC.h"

#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/Random.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "shell/BitmapDataMaster.h"
#include "state/Tables.h"

namespace mofu {

BuildMC::BuildMC(FieldContext context) : rt::MovieClip(SYMBOL), ctx_(std::move(context)) {
    if (auto h = getChildByName("_hitArea")) {
        hitW_ = h->width();
        hitH_ = h->height();
    }
    for (const char* n : {"light_1", "light_2", "circleLight", "tamago_mc_bitmap", "tamago_mc_bitmap_tuto", "houchi_hiyoko"})
        if (auto c = getChildByName(n)) c->setVisible(false);
    // The idle chick's coin animation waits for its first payout.
    if (auto c = getChild<rt::MovieClip>("houchi_hiyoko")) c->stop();
}

HitBox BuildMC::hitBox() const { return {x(), y(), hitW_, hitH_}; }

void BuildMC::showPicture(int town, int key, double topOffset) {
    auto holder = getChild<rt::DisplayObjectContainer>("buildAnime");
    if (!holder || !ctx_.bitmaps) return;
    auto data = ctx_.bitmaps->getBuildElement(town, key);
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

void BuildMC::SetBuild(int fieldNo, int areaNo, bool lastFlgTemp, bool bossFlgTemp, bool cageFlgTemp) {
    town_ = fieldNo;
    buildIndex = areaNo;
    int key = Random::range(1, 3);
    auto* pro = ctx_.pro.get();
    if (lastFlgTemp) {
        key = 201;
        lastBossFlg = true;
        showPicture(fieldNo, key, -850);
    } else if (bossFlgTemp) {
        key = 101 + ((areaNo / 10) - 1) % 3;
        if (pro) pro->buildBossNo = key;
        bossFlg = true;
        showPicture(fieldNo, key, -200);
    } else if (cageFlgTemp) {
        const bool tuto = fieldNo == 1 && areaNo == Pro::TUTO_BUILD_INDEX;
        showPicture(tuto ? 998 : 999, tuto ? 998 : 999, -200);
        if (auto c = getChildByName(areaNo == Pro::TUTO_BUILD_INDEX ? "tamago_mc_bitmap_tuto" : "tamago_mc_bitmap"))
            c->setVisible(true);
        if (pro && pro->dataTables) {
            for (int k = pro->fieldEggCount + 1; k <= Pro::NIWATORI_GET_MAX; ++k)
                if (pro->dataTables->getNiwatoriDataCageFlg(k) == 1 && pro->getNiwatoriStats[static_cast<size_t>(k)] == 0) {
                    pro->fieldEggCount = k;
                    break;
                }
        }
        for (const char* n : {"light_1", "light_2", "circleLight"})
            if (auto c = getChildByName(n)) c->setVisible(true);
        cageFlg = true;
    } else {
        showPicture(fieldNo, key, -200);
    }
    gazouNo = buildGazouKey = key;
}

void BuildMC::timeUpdate() {
    auto* pro = ctx_.pro.get();
    if (!pro || !pro->dataTables) return;
    if (auto c = getChild<rt::MovieClip>("houchi_hiyoko")) c->gotoAndPlay(2);
    const int townForRatio = pro->ed == 1 ? Pro::FIELD_MAX : pro->selectFieldKey;
    const double amount = pro->getEnemyMoneyStatus(pro->selectFieldKey, pro->selectAreaKey) *
                          pro->dataTables->getMapHiyokoHouchiMoneyStatusUp(townForRatio);
    pro->addMoney(amount);
    pro->addHeaderMoney = amount;
    pro->addHeaderMoneyCount = 0;
    if (houchi_coin_tut_flg) playFieldSE("SE_coin");
}

void BuildMC::play_loop() {
    auto* pro = ctx_.pro.get();
    if (houchiFlg && ++keikaFrame >= ctx_.fps) {
        keikaFrame = 0;
        timeUpdate();
    }
    if (flash.damageFlg) {
        const int n = flash.step(*this);
        if (n >= 0) setX(x() + shakeVec[static_cast<size_t>(n)]);
        else setX(0);
    }
    if (buildStatus == TAIKI) {
        if (auto c = getChildByName("houchi_hiyoko")) c->setVisible(houchiFlg && pro && !pro->kanemochiFlg);
        return;
    }
    if (buildStatus != BREAK) return;
    houchiFlg = false;
    for (const char* n : {"light_1", "light_2", "circleLight", "tamago_mc_bitmap", "tamago_mc_bitmap_tuto", "houchi_hiyoko"})
        if (auto c = getChildByName(n)) c->setVisible(false);
    if (!breakStarted_) {
        breakStarted_ = true;
        if (auto c = getChildByName("buildAnime")) c->setVisible(false);
        if (pro) {
            if (cageFlg) {
                pro->addEgg();
                pro->cageOpenFlg = true;
                pro->cageStopFlg = true;
            }
            pro->daiyaAnimeFlg = true;
        }
    }
    ++occupationCount;
    ++popCount;
    const bool long_ = pro && pro->cageOpenFlg;
    if (cageFlg) {
        if (popCount > ctx_.fps * 3.5 && pro) {
            pro->eggGetFlg = true;
            popCount = 0;
        }
        if (occupationCount > ctx_.fps * 3.7) loseDeleteFlg = true;
    } else if (occupationCount > ctx_.fps * (long_ ? 2 : 1)) {
        loseDeleteFlg = true;
    }
}

void BuildMC::_delete() {
    setVisible(false);
    McUtil::stopAllClips(*this);
    removeChildren();
    picture_.reset();
    ctx_ = {};
}

}  // namespace mofu
