/*
 * Drives one enemy from its entrance through waiting, attacks and healing to its fall. SetEnemy
 * must come first, as it loads the pictures, HP and gauge; SetAnimeToujyou then starts the
 * entrance, and play_loop acts on enemyStatus at each step. Damage and healing change both the
 * enemy's own HP and the group's HP saved in Pro, with exceptions for the rich man and for
 * followers. A knock-out also breaks the building handed to the last play_loop, and loseDeleteFlg
 * reports that the enemy is finished.
 */
#include "field/EnemyMC.h"

#include <algorithm>

#include "field/BuildMC.h"
#include "field/BurstMC.h"
#include "field/FieldHost.h"
#include "field/HpGageEnemyMC.h"
#include "field/MotherMC.h"
#include "field/NiwatoriMC.h"
#include "field/UnitPowers.h"
#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/Random.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "shell/BitmapDataMaster.h"
#include "state/Tables.h"

namespace mofu {

EnemyMC::EnemyMC(FieldContext context) : rt::MovieClip(SYMBOL), ctx_(std::move(context)) {
    moveAnimeHelper = MoveAnimHelper(ctx_.fps());
    // Both are indexes into the direction tables of the fall, so each enemy's flight is settled
    // when it is made.
    enemyX = Random::range(0, 5);
    enemyY = Random::range(0, 2);
    if (auto h = part("_hitArea")) {
        hitW_ = h->width();
        hitH_ = h->height();
    }
    anime_ = part("enemyAnime");
    lose_ = part("battle_enemy_lose");
    if (auto* holder = anime_ ? anime_->asContainer() : nullptr) {
        holder->removeChildren();
        picture_ = std::make_shared<rt::Bitmap>();
        holder->addChild(picture_);
    }
    for (const char* n : {"battle_enemy_lose", "light", "circle_light", "recover_front", "recover_back",
                          "recover_front_always", "recover_back_always"})
        show(n, false);
}

void EnemyMC::show(const char* name, bool on) {
    if (auto c = part(name)) {
        c->setVisible(on);
        // A hidden clip is stopped as well, so it does not keep running unseen; playFrom2 starts
        // it again.
        if (!on)
            if (auto* mc = c->asMovieClip()) mc->stop();
    }
}

void EnemyMC::playFrom2(const char* name) {
    if (auto c = partAs<rt::MovieClip>(name)) {
        c->setVisible(true);
        c->gotoAndPlay(2);
    }
}

HitBox EnemyMC::hitBox() const { return {x(), y(), hitW_, hitH_}; }

// One less than the period because play_loop tests with >: for 90 frames this is 89, and the heal
// comes on the 90th step.
int EnemyMC::recoveryPeriod() const { return Pro::recoveryPeriodFrames(town_, ctx_.fps()) - 1; }

double EnemyMC::recoveryShare() const { return Pro::recoveryShare(bossFlg); }

void EnemyMC::SetEnemy(int fieldNo, int areaNo, int kind, bool lastFlg, bool mobFlgTemp,
                       const std::shared_ptr<BuildMC>&) {
    auto* pro = ctx_.pro();
    if (!pro || !pro->dataTables) return;
    Tables& t = *pro->dataTables;
    town_ = fieldNo;
    area_ = areaNo;
    // The nurse and boss flags are read from the requested kind, before the rich man may take its
    // place below.
    nurseFlg = kind == Pro::NURSE_ENEMY_NO;
    bossFlg = t.getEnemyDataBoss(kind);
    if (bossFlg == 0) {
        ++pro->rich_count;
        if (pro->tutoStat > 4 && pro->kanemochiFlg) {
            richFlg = true;
            kind = Pro::RICH_ENEMY_NO;
            pro->rich_count = 0;
        }
    }
    // Enemies heal only in areas 5, 10, 15 and so on.
    needsRecovery = areaNo % 5 == 0;
    // At least one attack picture is kept, so attack_ is not empty once bitmaps are there.
    attackKoma = std::clamp(t.getEnemyDataAttackKoma(kind), 1, Pro::ENEMY_ATTACK_MAX);
    walk_.clear();
    attack_.clear();
    if (BitmapDataMaster* b = ctx_.bitmaps()) {
        // The walk alternates two steps with the first attack picture, so picture 2 of the cycle
        // doubles as the standing pose.
        walk_ = {b->getEnemyElement(kind, 1), b->getEnemyAttackElement(kind, 1), b->getEnemyElement(kind, 2),
                 b->getEnemyAttackElement(kind, 1)};
        for (int i = 1; i <= attackKoma; ++i) attack_.push_back(b->getEnemyAttackElement(kind, i));
    }
    moveAnimeHelper = MoveAnimHelper(ctx_.fps());
    enemyNo = kind;

    const double full = ctx_.powers ? ctx_.powers->enemyStatus(fieldNo, areaNo) : pro->getEnemyStatus(fieldNo, areaNo);
    // The saved HP is refilled only when it has run out; otherwise a new enemy carries on with
    // what the group has left. The rich man leaves it alone.
    if (!richFlg && pro->selectEnemyHP <= 0) pro->selectEnemyHP = pro->selectEnemyInitialHP = full;

    hpGage_ = std::make_shared<HpGageEnemyMC>(ctx_);
    // Taking the marker's index puts the gauge just beneath gageDummy.
    if (auto marker = part("gageDummy")) addChildAt(hpGage_, getChildIndex(marker));
    else addChild(hpGage_);
    hpGage_->setHp(fieldNo, areaNo, kind, bossFlg, richFlg);
    // The gauge ends at (-70, -80) in full size for bossFlg 2, at (-55, -70) for bossFlg 1 and at
    // (-55, -60) for others, both at 0.8 scale.
    double gx = -70, gy = -40;
    if (bossFlg == 2) {
        gy -= 40;
    } else {
        hpGage_->setScale(0.8);
        gx += 15;
        gy -= bossFlg == 1 ? 30 : 20;
    }
    hpGage_->setPosition(gx, gy);

    // The enemy starts invisible and play_loop fades it in over 0.2 seconds, which is six steps at
    // 30 fps.
    setAlpha(0);
    HP = richFlg ? pro->getAllAttackAverage() : pro->selectEnemyHP;
    HPMAX = full;
    if (lastFlg) {
        bossLastFlg = 1;
        pro->bossNo = kind;
    }
    show("light", richFlg);
    show("circle_light", richFlg);
    mobFlg = mobFlgTemp;
    if (mobFlg) hpGage_->setVisible(false);
    if (nurseFlg) {
        playFrom2("recover_front_always");
        playFrom2("recover_back_always");
    }
    SetAnimme(1);
}

void EnemyMC::SetAnimeToujyou(const std::shared_ptr<EnemyMC>& startUnit, const std::shared_ptr<EnemyMC>& endUnit,
                              bool mobFlgTemp, int formationIndex) {
    const rt::Point start = startUnit ? rt::Point{startUnit->x(), startUnit->y()} : rt::Point{x(), y()};
    // Without an end unit the offsets count from the start point. The default goal lies 140 below
    // the base, and followers with a valid formation index, counted from 1, take their place from
    // the tables instead.
    const rt::Point base = endUnit ? rt::Point{endUnit->x(), endUnit->y()} : start;
    double dx = 0, dy = 140;
    if (mobFlgTemp && formationIndex >= 1 && formationIndex <= static_cast<int>(Pro::mobXPosVec.size())) {
        dx = Pro::mobXPosVec[static_cast<size_t>(formationIndex - 1)];
        dy = Pro::mobYPosVec[static_cast<size_t>(formationIndex - 1)];
    }
    // The callback holds the enemy weakly, so it does not keep it alive and does nothing once it
    // is gone.
    std::weak_ptr<EnemyMC> self = std::static_pointer_cast<EnemyMC>(weak_from_this().lock());
    moveAnimeHelper = MoveAnimHelper(ctx_.fps());
    moveAnimeHelper.setAnimTojoKai(self.lock(), start, {base.x + dx, base.y + dy}, 1, 0.6, [self] {
        if (auto e = self.lock()) e->EndCoolBackToujyou();
    });
    enemyStatus = TOUJYOU;
}

void EnemyMC::EndCoolBackToujyou() { enemyStatus = mobFlg ? MOB : MOVE; }

void EnemyMC::showPicture(const std::shared_ptr<rt::BitmapData>& data) {
    if (!picture_) return;
    picture_->setBitmapData(data);
    const double w = data ? data->width() : 0, h = data ? data->height() : 0;
    // The picture is centred on the holder's origin, so pictures of different sizes do not make
    // the enemy jump.
    picture_->setPosition(-w / 2, -h / 2);
}

void EnemyMC::SetAnimme(int koma) {
    animeCount = 0;
    animeKomaNo = koma;
    if (koma >= 1 && koma <= static_cast<int>(walk_.size())) showPicture(walk_[static_cast<size_t>(koma - 1)]);
}

void EnemyMC::SetAttackAnimme(int koma) {
    animeCount = 0;
    animeKomaNo = koma;
    if (koma >= 1 && koma <= static_cast<int>(attack_.size())) showPicture(attack_[static_cast<size_t>(koma - 1)]);
    // The last attack picture ends the swing and returns the enemy to rest; another blow needs the
    // attack state set again.
    if (koma >= attackKoma) enemyStatus = mobFlg ? MOB : MOVE;
}

// While the panel is open and kyoukaFullFlg is set, a boss or the guard of a cage does not fall.
// addDamage then leaves it at 0 HP without LOSE, so a hit after the panel closes can still fell
// it. A plain enemy without a cage is not held.
bool EnemyMC::heldUp() const {
    auto* pro = ctx_.pro();
    auto host = ctx_.host.lock();
    if (!pro || !host || pro->kyoukaFullFlg == 0 || !host->isKyoukaPanelOpen()) return false;
    auto build = buildMC.lock();
    const bool cage = build && build->cageFlg;
    return !(bossFlg == 0 && !cage);
}

void EnemyMC::addDamage(double damage, double) {
    auto* pro = ctx_.pro();
    if (!pro) return;
    // Every hit takes at least 1 HP, so a fight cannot stall on zero damage.
    if (damage <= 0) damage = 1;
    HP -= damage;
    if (!richFlg) pro->selectEnemyHP -= damage;
    if (HP <= 0) {
        HP = 0;
        if (!heldUp()) {
            // The rich man's knock-out counts once, when he falls.
            if (richFlg) {
                if (enemyStatus != LOSE) ++pro->kanemochiKnockOutCount;
            } else {
                // Zeroing both values makes the next SetEnemy fill the group's HP afresh.
                pro->selectEnemyHP = 0;
                pro->selectEnemyInitialHP = 0;
                pro->addRankUpItem(pro->getEnemyRankUpItemValue(true));
                if (pro->ed == 0 && (bossFlg == 1 || bossFlg == 2)) {
                    // Set before the building steps its capture, which reads cageOpenFlg to choose
                    // the long form.
                    pro->cageOpenFlg = true;
                    pro->cageStopFlg = true;
                }
                if (auto b = buildMC.lock()) b->buildStatus = BuildMC::BREAK;
            }
            // Set last, because the rich man's count above depends on the state before this hit.
            enemyStatus = LOSE;
        }
    }
    if (hpGage_) hpGage_->addDamage(damage);
}

void EnemyMC::addRecovery(double amount) {
    auto* pro = ctx_.pro();
    if (amount <= 0) amount = 1;
    HP += amount;
    // Only the main enemy carries the group's saved HP; followers heal through it.
    const bool writesShared = pro && !mobFlg && !richFlg;
    if (writesShared) pro->selectEnemyHP += amount;
    // Healing stops at HPMAX: 980 of 1000 plus 50 gives 1000, and the group's saved HP is set to
    // the same limit.
    if (HP >= HPMAX) {
        HP = HPMAX;
        if (writesShared) pro->selectEnemyHP = HPMAX;
    }
    if (enemyStatus != MOB && enemyStatus != MOBATTACK) {
        playFrom2("recover_front");
        playFrom2("recover_back");
    }
    if (hpGage_) hpGage_->addRecovery(amount);
}

void EnemyMC::play_loop(const std::shared_ptr<MotherMC>& mother, const std::shared_ptr<BuildMC>& build) {
    // Kept weakly for addDamage and heldUp, which need the building between steps.
    buildMC = build;
    // A fallen chicken is dropped as the target.
    if (auto n = niwatoriMC.lock(); n && n->niwatoriStatus == NiwatoriMC::LOSE) niwatoriMC.reset();
    if (alpha() < 1) setAlpha(std::min(1.0, alpha() + 1.0 / (ctx_.fps() * 0.2)));

    if (flash.damageFlg) {
        const int n = flash.step(*this);
        if (anime_) {
            // The scale changes add up over the flash, so its ending step puts the scale back to
            // exactly 1.
            if (n >= 0) anime_->setScaleX(anime_->scaleX() + meidoScaleVec[static_cast<size_t>(n)]);
            else anime_->setScaleX(1);
        }
    }

    if (Pro* pro = ctx_.pro(); mother && pro) {
        // The enemy counts as a point here, and only the mother's box has a size. Contact
        // overrides the current state and marks the enemy as paying nothing.
        const HitBox me{x(), y(), 0, 0};
        const HitBox m{mother->x(), mother->y(), mother->anchorWidth(), mother->anchorHeight()};
        if (pro->checkCollisionMotherEnemy(&me, &m)) {
            enemyStatus = HOLE;
            noMoneyFlg = true;
        }
    }

    // A unit that vanishes no longer heals (a nurse's gesture would otherwise pull it out of HOLE).
    if (enemyStatus != LOSE && enemyStatus != HOLE && needsRecovery) {
        ++recoveryCount;
        if (!richFlg && hpGage_) hpGage_->addTime(1);
        if (recoveryCount > recoveryPeriod()) {
            recoveryCount = 0;
            if (hpGage_) hpGage_->timeReset();
            if (nurseFlg && (enemyStatus == MOB || enemyStatus == MOBATTACK)) enemyStatus = MOBATTACK;
            // The group regains the leader's share once per period; a follower (a nurse too) heals only
            // its own HP, so six nurses do not multiply the group's heal.
            if (!richFlg) addRecovery(recoveryShare() * HPMAX);
        }
    }

    switch (enemyStatus) {
        case TOUJYOU:
            moveAnimeHelper.play_loop();
            // At 30 fps the limit is 1.5, so the picture changes on every second step. The
            // remainder plus 1 keeps the number counted from 1.
            if (++animeCount > ctx_.fps() * 0.05) SetAnimme(animeKomaNo % Pro::ENEMY_MOVE + 1);
            break;
        case MOVE:
        case MOB:
            // The standing picture is set only when it is not already in place, which spares a
            // bitmap change on each step.
            if (animeKomaNo != 2 || animeCount != 0) SetAnimme(2);
            break;
        case ATTACK:
        case MOBATTACK: {
            moveAnimeHelper.play_loop();
            // The count goes on from the picture last shown. With attackKoma 2 and the standing
            // picture 2, k becomes 3 and wraps to 1, which sounds the blow.
            int k = animeKomaNo + 1;
            if (k > attackKoma) {
                k = 1;
                ctx_.playSE("SE_battle_attack_human");
            }
            SetAttackAnimme(k);
            break;
        }
        case LOSE:
            stepFall();
            break;
        case HOLE:
            // The enemy vanishes at once but is reported finished only after a second. This path
            // pays no coins and does not call knockDownEnemy.
            if (hpGage_) hpGage_->setVisible(false);
            if (anime_) anime_->setVisible(false);
            show("light", false);
            show("circle_light", false);
            holeFlg = true;
            if (++loseCount > ctx_.fps()) {
                loseDeleteFlg = true;
                setVisible(false);
            }
            break;
        case TAIKI:
            if (lose_) lose_->setVisible(false);
            if (anime_) anime_->setVisible(true);
            break;
        default:
            break;
    }
}

void EnemyMC::stepFall() {
    moveAnimeHelper.play_loop();
    if (hpGage_) hpGage_->setVisible(false);
    show("recover_front_always", false);
    show("recover_back_always", false);
    show("light", false);
    show("circle_light", false);
    // The turn grows with loseCount, giving angles of 0, 8, 24 and 48 over the first steps from
    // upright. After the flight it is held at 0, so the closing clip and coins stand straight.
    setRotation(loseAnimeFlg ? 0 : rotation() + loseCount * 8);
    if (!flyOutStarted_) {
        flyOutStarted_ = true;
        loseFlg = true;
        // The flight moves the enemy, so the place of its fall is kept and restored when it is
        // done.
        enemyPosX = x();
        enemyPosY = y();
        std::weak_ptr<EnemyMC> self = std::static_pointer_cast<EnemyMC>(weak_from_this().lock());
        // A fresh helper drops an entrance still under way, whose end would otherwise set the
        // state back to MOVE or MOB.
        moveAnimeHelper = MoveAnimHelper(ctx_.fps());
        moveAnimeHelper.setAnimTojoKai(self.lock(), {x(), y()},
                                       {x() + enemyLoseHoukouXVec[static_cast<size_t>(enemyX)],
                                        y() + enemyLoseHoukouYVec[static_cast<size_t>(enemyY)]},
                                       1, 0.6, [self] {
                                           if (auto e = self.lock()) e->EndCoolBackLose();
                                       });
    }
    ++loseCount;
    if (loseCount > ctx_.fps() * 0.8) loseCoinFlg = true;
    // At 30 fps loseCoinFlg comes on step 25 and this on step 61. Testing loseDeleteFlg keeps the
    // knock-down from being counted twice if stepping goes on.
    if (loseCount > ctx_.fps() * 2 && !loseDeleteFlg) {
        loseDeleteFlg = true;
        if (Pro* pro = ctx_.pro()) pro->knockDownEnemy(enemyNo);
        setVisible(false);
        setPosition(enemyPosX, enemyPosY);
    }
}

void EnemyMC::EndCoolBackLose() {
    playFrom2("battle_enemy_lose");
    if (anime_) anime_->setVisible(false);
    // Stops the spin in stepFall, even for an enemy that pays nothing.
    loseAnimeFlg = true;
    if (noMoneyFlg) return;
    ctx_.playSE("SE_coin");
    std::shared_ptr<BurstMC> burst;
    if (richFlg) {
        burst = std::make_shared<CoinKanemchiMC>();
    } else {
        auto coins = std::make_shared<CoinMC>();
        coins->hiddenAllCoin();
        burst = coins;
    }
    if (auto marker = part("gageDummy")) addChildAt(burst, getChildIndex(marker));
    else addChild(burst);
    burst->gotoAndPlay(2);
}

void EnemyMC::_delete() {
    setVisible(false);
    McUtil::stopAllClips(*this);
    if (hpGage_) hpGage_->_delete();
    hpGage_.reset();
    // The helper is ended before the pictures and references go, so no movement is left running on
    // a released enemy.
    moveAnimeHelper._remove();
    walk_.clear();
    attack_.clear();
    picture_.reset();
    anime_.reset();
    lose_.reset();
    niwatoriMC.reset();
    buildMC.reset();
    removeChildren();
    ctx_ = {};
}

}  // namespace mofu
