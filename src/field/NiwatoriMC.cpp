/*
 * Runs one chicken from its entry to its defeat as a state machine on niwatoriStatus. SetNiwatori
 * loads its pictures and hit points, and SetAnimeToujyou sends it in. Hatching then leads to MOVE,
 * where stepMarch walks it up the field until it touches an enemy or building. stepAttack
 * exchanges one blow and throws it back in an arc, whose end returns it to MOVE. addDamage can
 * switch it to LOSE instead, and stepLose then fades it out and raises loseDeleteFlg. Targets are
 * held weakly and dropped after each blow.
 */
#include "field/NiwatoriMC.h"

#include "field/BuildMC.h"
#include "field/EnemyMC.h"
#include "field/FieldHost.h"
#include "field/FieldMC.h"
#include "field/UnitPowers.h"
#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/Random.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "shell/BitmapDataMaster.h"

namespace mofu {

namespace {
// Indexed by town, with entry 0 only filling the gap: town 3 gives 8 areas. niwatoriLoseArea
// answers 0 for towns outside 1 to 10.
constexpr std::array<int, 11> kLoseArea{0, 10, 13, 8, 6, 5, 4, 4, 4, 4, 4};
}  // namespace

int NiwatoriMC::niwatoriLoseArea(int town) {
    return town >= 1 && town <= 10 ? kLoseArea[static_cast<size_t>(town)] : 0;
}

NiwatoriMC::NiwatoriMC(FieldContext context) : rt::MovieClip(SYMBOL), ctx_(std::move(context)) {
    moveAnimeHelper = MoveAnimHelper(ctx_.fps());
    anime_ = part("niwatoriAnime");
    if (auto* holder = anime_ ? anime_->asContainer() : nullptr) {
        // The drawn children give way to a single bitmap, whose data showPicture swaps for each
        // frame.
        holder->removeChildren();
        picture_ = std::make_shared<rt::Bitmap>();
        holder->addChild(picture_);
    }
    lose_ = part("mofu_lose");
    if (lose_) {
        lose_->setVisible(false);
        lose_->setPosition(lose_->x() - 5, lose_->y() + 15);
        if (auto* mc = lose_->asMovieClip()) mc->stop();
    }
    yubi_ = part("newMofuYubi");
    showYubi(false);
    light_ = std::make_shared<rt::Bitmap>();
    // Index 0 puts the glow behind the chicken.
    addChildAt(light_, 0);
    if (BitmapDataMaster* b = ctx_.bitmaps())
        for (int i = 0; i < 3; ++i) glow_[static_cast<size_t>(i)] = b->getBackLightElement(i);
}

void NiwatoriMC::SetNiwatori(int kind, int spawnMode, bool newKind) {
    niwatoriNo = kind;
    if (BitmapDataMaster* b = ctx_.bitmaps()) {
        // Pictures are numbered from 1 and the arrays from 0, hence i + 1 here and koma - 1 when
        // they are shown.
        for (int i = 0; i < Pro::NIWATORI_MOVE; ++i) move_[static_cast<size_t>(i)] = b->getNiwatoriElement(kind, i + 1, false);
        for (int i = 0; i < Pro::NIWATORI_BORN; ++i) born_[static_cast<size_t>(i)] = b->getNiwatoriBornElement(kind, i + 1, false);
        for (int i = 0; i < Pro::NIWATORI_ATTACK; ++i) attack_[static_cast<size_t>(i)] = b->getNiwatoriAttackElement(kind, i + 1, false);
    }
    hp = ctx_.powers ? ctx_.powers->hp(kind) : 0;
    spawnFlg = spawnMode;
    newFlg = newKind;
    showYubi(newFlg);
    const Pro* pro = ctx_.pro();
    // Remembers the area at spawning; addDamage measures from it how far the chicken has come.
    setAreakey = pro ? pro->selectAreaKey : 0;
}

void NiwatoriMC::showYubi(bool on) {
    // Returning when nothing changes keeps repeated calls from restarting the pointer's animation.
    if (!yubi_ || yubi_->visible() == on) return;
    yubi_->setVisible(on);
    // A hidden pointer stands still, so the frame tick passes it by.
    if (auto* mc = yubi_->asMovieClip()) on ? mc->play() : mc->stop();
}

void NiwatoriMC::setBackLightOff() {
    isBackLight = false;
    light_->setBitmapData(nullptr);
}

void NiwatoriMC::SetAnimeToujyou(const std::shared_ptr<rt::DisplayObject>& start, rt::Point target, double shift,
                                 bool far) {
    const rt::Point from = start ? rt::Point{start->x(), start->y()} : rt::Point{x(), y()};
    const double scatter = Random::range(-40, 40);
    // y grows downwards, so a far entry ends 250 px below the target and a near one 80 px above
    // it, before shift is added.
    const double offset = far ? 250 : -80;
    // The helper is a member and stores this callback, so a strong pointer would make the chicken
    // keep itself alive.
    std::weak_ptr<NiwatoriMC> self = std::static_pointer_cast<NiwatoriMC>(weak_from_this().lock());
    moveAnimeHelper = MoveAnimHelper(ctx_.fps());
    moveAnimeHelper.setAnimTojoKai(self.lock(), from, {target.x + scatter, target.y + shift + offset}, 1, 0.6, [self] {
        if (auto n = self.lock()) n->EndCoolBackToujyou();
    });
    niwatoriStatus = TOUJYOU;
    SetBornAnimme(1);
}

void NiwatoriMC::showPicture(const std::shared_ptr<rt::BitmapData>& data) {
    // The same picture needs no new placement, so calling this every frame costs little.
    if (!picture_ || picture_->bitmapData() == data) return;
    picture_->setBitmapData(data);
    const double w = data ? data->width() : 0, h = data ? data->height() : 0;
    // Centres the picture on the holder's origin: 60 by 80 goes to -30, -40.
    picture_->setPosition(-w / 2, -h / 2);
}

void NiwatoriMC::SetAnimme(int koma) {
    animeCount = 0;
    animeKomaNo = koma;
    // A number out of range keeps the old picture, though the counter and frame number have
    // already changed.
    if (koma >= 1 && koma <= Pro::NIWATORI_MOVE) showPicture(move_[static_cast<size_t>(koma - 1)]);
}

void NiwatoriMC::SetBornAnimme(int koma) {
    animeCount = 0;
    animeKomaNo = koma;
    if (koma >= 1 && koma <= Pro::NIWATORI_BORN) showPicture(born_[static_cast<size_t>(koma - 1)]);
}

void NiwatoriMC::SetAttackAnimme() { showPicture(attack_[0]); }

void NiwatoriMC::SetLoseAnimme() { light_->setBitmapData(nullptr); }

void NiwatoriMC::endCoolbacMove() {
    niwatoriStatus = MOVE;
    SetAnimme(1);
}

void NiwatoriMC::play_loop(FieldMC& field) {
    auto* pro = ctx_.pro();
    if (!pro) return;
    playerSpeed = ctx_.powers ? ctx_.powers->speed(niwatoriNo) : 0;

    // The glow changes on every third call and cycles through its three pictures.
    if (isBackLight && ++lightAnimeCount > 2) {
        lightAnimeCount = 0;
        const auto& g = glow_[static_cast<size_t>(lightCount)];
        light_->setBitmapData(g);
        light_->setScale(0.7);
        light_->setAlpha(0.7);
        const double w = g ? g->width() * 0.7 : 0, h = g ? g->height() * 0.7 : 0;
        light_->setPosition(-w / 2 + 5, -h / 2 + 20);
        lightCount = (lightCount + 1) % 3;
    }

    const bool big = pro->skillIntervalStat[Pro::SKILL_BIG] == 1 && !pro->kanemochiFlg;
    setScale(big ? 1.5 : 1);

    if (auto host = ctx_.host.lock(); host && !host->checkGameSinkou()) {
        // Dropping the targets while the game is not advancing means a pending attack lands no
        // blow; it only plays an arc with no recoil.
        enemyMC.reset();
        buildMC.reset();
    }
    flash.step(*this);

    switch (niwatoriStatus) {
        case TOUJYOU:
            stepEntry();
            break;
        case TAIKI:
            if (++animeCount > ctx_.fps() * 0.5) SetAnimme(1);
            break;
        case MOVE:
            stepMarch(field);
            break;
        case ATTACK:
            stepAttack();
            break;
        case LOSE:
            stepLose();
            break;
        default:
            break;
    }
}

void NiwatoriMC::stepEntry() {
    moveAnimeHelper.play_loop();
    if (!wareruFlg) {
        // Also zeroes animeCount, so the hatching frames are timed from the moment wareruFlg goes
        // up.
        SetBornAnimme(1);
        return;
    }
    // At 24 fps the limit is 1.2, so the frame advances on every second call.
    if (++animeCount <= ctx_.fps() * 0.05) return;
    const int next = animeKomaNo + 1;
    SetBornAnimme(next);
    if (next == 4 && Random::range(1, 5) == 1) ctx_.playSE(Random::range(1, 2) == 1 ? "SE_niwatori_1" : "SE_niwatori_2");
    if (next >= Pro::NIWATORI_BORN) {
        SetAnimme(1);
        niwatoriStatus = MOVE;
    }
}

void NiwatoriMC::stepMarch(FieldMC& field) {
    auto* pro = ctx_.pro();
    // Rearms stepAttack, which raises the flag after its blow.
    attackFlg = false;
    const HitBox me = hitBox();
    // The loop does not stop at the first contact: each enemy touched is set to ATTACK, while
    // enemyMC keeps the last one.
    for (int i = FieldMC::ENEMY_SLOT_FIRST; i <= FieldMC::ENEMY_SLOT_LAST; ++i) {
        const auto& e = field.enemyVec[static_cast<size_t>(i)];
        if (!e) continue;
        const int s = e->enemyStatus;
        if (s != EnemyMC::ATTACK && s != EnemyMC::TAIKI && s != EnemyMC::MOVE) continue;
        const HitBox eb = e->hitBox();
        if (!pro->checkCollisionEnemy(&me, &eb)) continue;
        enemyMC = e;
        e->SubjectSelect(std::static_pointer_cast<NiwatoriMC>(shared_from_this()));
        // A fresh helper is required, because setAnimYamanari does not clear endFlg and the entry
        // motion may have left it set.
        moveAnimeHelper = MoveAnimHelper(ctx_.fps());
        niwatoriStatus = ATTACK;
        e->enemyStatus = EnemyMC::ATTACK;
        // A follower of the wave plays its attack too (never a nurse); the slot stays inside the wave.
        if (field.mobCount > 1) {
            // With the main enemy in slot 10 and mobCount 4, the offset 1 to 3 picks slots 11 to
            // 13.
            const int slot = field.enemyMainIndex + Random::range(1, field.mobCount - 1);
            if (slot >= FieldMC::ENEMY_SLOT_FIRST && slot <= FieldMC::ENEMY_SLOT_LAST) {
                const auto& f = field.enemyVec[static_cast<size_t>(slot)];
                if (f && f->mobFlg && !f->nurseFlg && f->enemyStatus == EnemyMC::MOB) f->enemyStatus = EnemyMC::MOBATTACK;
            }
        }
    }
    const auto [first, last] = field.buildRange(y(), field.buildReach());
    for (int a = first; a <= last; ++a) {
        const auto& b = field.buildVec[static_cast<size_t>(a)];
        if (!b || b->buildStatus != BuildMC::TAIKI) continue;
        const HitBox bb = b->hitBox();
        if (!pro->checkCollisionBuild(&me, &bb)) continue;
        buildMC = b;
        // A building touched in the same frame is kept beside the enemy, and stepAttack then deals
        // with both.
        moveAnimeHelper = MoveAnimHelper(ctx_.fps());
        niwatoriStatus = ATTACK;
    }
    // Walking up the field lowers y. The step is taken even in the frame of contact.
    setY(y() - playerSpeed);
    if (anime_) anime_->setVisible(true);
    if (lose_) lose_->setVisible(false);
    // At 24 fps the two walking pictures alternate every 8 calls.
    if (++animeCount > ctx_.fps() * 0.3) SetAnimme(animeKomaNo == 1 ? 2 : 1);
}

// A positive recoil pushes the chicken back down the field. The arc lasts 15 steps and stops just
// short of its end, about 0.4 px for a recoil of 80.
void NiwatoriMC::startArc(double recoil) {
    std::weak_ptr<NiwatoriMC> self = std::static_pointer_cast<NiwatoriMC>(weak_from_this().lock());
    moveAnimeHelper.setAnimYamanari(self.lock(), 15, {x(), y()}, {x() - 0.45, y() + recoil},
                                    static_cast<int>(scaleX()), [self] {
                                        if (auto n = self.lock()) n->endCoolbacMove();
                                    });
}

void NiwatoriMC::stepAttack() {
    auto* pro = ctx_.pro();
    // On the first call after contact the helper is still empty, so this does nothing and the blow
    // follows below. Later calls step the arc and stop at attackFlg.
    moveAnimeHelper.play_loop();
    // endCoolbacMove has already put the walking picture back; going on would cover it with the
    // attack picture.
    if (niwatoriStatus != ATTACK) return;  // the arc ended this frame
    if (anime_) anime_->setVisible(true);
    if (lose_) lose_->setVisible(false);
    SetAttackAnimme();
    if (attackFlg) return;

    double recoil = 0;
    if (auto e = enemyMC.lock(); e && e->enemyStatus != EnemyMC::LOSE) {
        const auto& s = pro->skillIntervalStat;
        double taken;
        if (e->richFlg || (s[Pro::SKILL_TAMAGO] == 1 && s[Pro::SKILL_ENADORI] == 1))
            taken = Pro::MONEY_MAX;
        else
            taken = ctx_.powers ? ctx_.powers->enemyStatus(pro->selectFieldKey, pro->selectAreaKey) : 0;
        // Must come before dealt is worked out, as addDamage may set loseAreaFlg, and a chicken
        // that has gone too far deals 0.
        addDamage(taken, e.get());
        const double dealt = loseAreaFlg ? 0 : (ctx_.powers ? ctx_.powers->attack(niwatoriNo) : 0) * gradeUp;
        e->addDamage(dealt, gradeUp);
        if (niwatoriNo != 1) e->setDamageFlg(true);
        ctx_.playSE("SE_battle_attack_niwatori");
        recoil = 80;
    }
    enemyMC.reset();
    if (auto b = buildMC.lock()) {
        b->damageFlg = true;
        ctx_.playSE("SE_battle_attack_niwatori");
        // Replaces the enemy's 80 when both were hit in this frame.
        recoil = 200;
    }
    buildMC.reset();
    // If the blow left the chicken in LOSE the arc is never played, because stepLose does not step
    // the helper.
    startArc(recoil);
    attackFlg = true;
}

void NiwatoriMC::addDamage(double damage, const EnemyMC* enemy) {
    auto* pro = ctx_.pro();
    if (!pro) return;
    if (damage <= 0) damage = 1;
    hp -= damage;
    const int next = niwatoriNo + 1;
    // A glowing chicken survives its first hit if it comes from a boss and the next kind is not
    // yet owned: 50 points less 80 becomes 1 instead of -30. The area limit below can still defeat
    // it.
    if (isBackLight && !isDamaged && enemy && (enemy->bossFlg == 1 || enemy->bossFlg == 2) &&
        next <= Pro::NIWATORI_GET_MAX && pro->getNiwatoriStats[static_cast<size_t>(next)] == 0 && hp <= 0)
        hp = 1;
    const bool storyTown = pro->ed == 0 && pro->selectFieldKey < 5;
    // In town 5 the limit is 5 areas, so a chicken spawned in area 3 falls to a hit taken in area
    // 8 or later. Towns below 5 have no limit while ed is 0.
    if (!storyTown && pro->selectAreaKey - setAreakey >= niwatoriLoseArea(pro->selectFieldKey)) {
        hp = 0;
        loseAreaFlg = true;
    }
    isDamaged = true;
    if (hp <= 0) {
        hp = 0;
        niwatoriStatus = LOSE;
    }
    showYubi(false);
}

void NiwatoriMC::stepLose() {
    if (anime_) anime_->setVisible(false);
    if (lose_) lose_->setVisible(true);
    showYubi(false);
    if (!loseStarted_) {
        // The defeat clip is started only once; repeating the jump on each call would hold it at
        // its beginning.
        loseStarted_ = true;
        if (auto* mc = lose_ ? lose_->asMovieClip() : nullptr) mc->gotoAndPlay(2);
        loseFlg = true;
    }
    ++loseCount;
    if (loseCount > ctx_.fps() * 1.7) loseDeleteFlg = true;
    // At 24 fps the fade starts on call 25 and takes 5 calls, well before loseDeleteFlg goes up on
    // call 41.
    if (loseCount > ctx_.fps() && alpha() > 0) setAlpha(std::max(0.0, alpha() - 1.0 / (ctx_.fps() * 0.2)));
    SetLoseAnimme();
}

void NiwatoriMC::_delete() {
    setVisible(false);
    McUtil::stopAllClips(*this);
    moveAnimeHelper._remove();
    move_ = {};
    born_ = {};
    attack_ = {};
    glow_ = {};
    picture_.reset();
    light_->setBitmapData(nullptr);
    anime_.reset();
    lose_.reset();
    yubi_.reset();
    enemyMC.reset();
    buildMC.reset();
    removeChildren();
    // Cleared last; play_loop returns at its first test once there is no game to read.
    ctx_ = {};
}

}  // namespace mofu
