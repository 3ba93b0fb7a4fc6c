#pragma once

#include <array>
#include <memory>
#include <vector>

#include "field/DamageFlash.h"
#include "field/FieldContext.h"
#include "field/MoveAnimHelper.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"
#include "state/Pro.h"

namespace rt {
class Bitmap;
class BitmapData;
}

namespace mofu {

class BuildMC;
class HpGageEnemyMC;
class MotherMC;
class NiwatoriMC;

// One human on the battle field: the main enemy of a wave (the only one hit; its HP is the group's,
// mirrored in selectEnemyHP), a follower, a nurse or the fever's rich man.
class EnemyMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "EnemyMC";
    static constexpr rt::PartRef PARTS[] = {
        {"_hitArea"}, {"enemyAnime"}, {"battle_enemy_lose"}, {"light"}, {"circle_light"}, {"recover_front"},
        {"recover_back"}, {"recover_front_always"}, {"recover_back_always"}, {"gageDummy"}
    };

    static constexpr int ATTACK = 1;
    static constexpr int LOSE = 2;
    static constexpr int TAIKI = 3;
    static constexpr int MOVE = 4;
    static constexpr int TOUJYOU = 5;
    static constexpr int HOLE = 6;
    static constexpr int MOB = 7;
    static constexpr int MOBATTACK = 8;

    static constexpr std::array<double, 10> meidoScaleVec{0.05, 0.05, -0.05, -0.05, 0.05, 0.05, 0.05, -0.05, -0.05, 0.05};
    static constexpr std::array<int, 6> enemyLoseHoukouXVec{100, 110, 120, -100, -110, -120};
    static constexpr std::array<int, 3> enemyLoseHoukouYVec{-120, -130, -140};

    explicit EnemyMC(FieldContext context = {});

    void SetEnemy(int fieldNo, int areaNo, int enemyNoTemp, bool lastFlg = false, bool mobFlgTemp = false,
                  const std::shared_ptr<BuildMC>& build = nullptr);
    void SetAnimeToujyou(const std::shared_ptr<EnemyMC>& startUnit, const std::shared_ptr<EnemyMC>& endUnit,
                         bool mobFlgTemp = false, int formationIndex = 0);
    void EndCoolBackToujyou();
    void play_loop(const std::shared_ptr<MotherMC>& mother, const std::shared_ptr<BuildMC>& build);
    void SetAnimme(int koma);
    void SetAttackAnimme(int koma);
    void addDamage(double damage, double gradeUp = 1);
    void addRecovery(double amount);
    void EndCoolBackLose();
    // The main enemy of this follower's wave.
    void SubjectSelect(const std::shared_ptr<NiwatoriMC>& niwatori) { niwatoriMC = niwatori; }
    void _delete();

    HitBox hitBox() const;
    const std::shared_ptr<HpGageEnemyMC>& hpGageEnemyMC() const { return hpGage_; }
    // How many frames the regeneration waits, and the share of HPMAX it gives.
    int recoveryPeriod() const;
    double recoveryShare() const;

    int enemyStatus = TOUJYOU;
    int enemyNo = 0;
    int bossFlg = 0;
    bool richFlg = false, mobFlg = false, nurseFlg = false;
    bool needsRecovery = false;
    double HP = 0, HPMAX = 0;
    int attackKoma = 1;
    int bossLastFlg = 0;
    MoveAnimHelper moveAnimeHelper;
    int animeCount = 0, animeKomaNo = 1;
    int recoveryCount = 0;
    DamageFlash flash;
    int loseCount = 0;
    bool loseFlg = false, loseAnimeFlg = false, loseCoinFlg = false, loseDeleteFlg = false;
    bool noMoneyFlg = false;
    bool holeFlg = false;
    int enemyX = 0, enemyY = 0;
    double enemyPosX = 0, enemyPosY = 0;
    int rich_money_bairitu = 20;

    bool damageFlg() const { return flash.damageFlg; }
    void setDamageFlg(bool v) { flash.damageFlg = v; }

private:
    void showPicture(const std::shared_ptr<rt::BitmapData>& data);
    void stepFall();
    void show(const char* name, bool on);
    void playFrom2(const char* name);
    // The panel exception: with an upgrade panel open at full height only an ordinary unit away from a
    // cage falls.
    bool heldUp() const;

    FieldContext ctx_;
    int town_ = 1, area_ = 1;
    std::weak_ptr<NiwatoriMC> niwatoriMC;
    std::weak_ptr<BuildMC> buildMC;
    std::shared_ptr<HpGageEnemyMC> hpGage_;
    std::vector<std::shared_ptr<rt::BitmapData>> walk_, attack_;
    std::shared_ptr<rt::Bitmap> picture_;
    std::shared_ptr<rt::DisplayObject> anime_, lose_;
    double hitW_ = 0, hitH_ = 0;
    bool flyOutStarted_ = false;
};

}  // namespace mofu
