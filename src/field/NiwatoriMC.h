/*
 * Declares the chicken as a movie clip that takes the field anew with each play_loop call, while
 * its context and pictures stay with the object. Progress is recorded in public fields, the phase
 * in niwatoriStatus beside separate flags and counters, so other code can read or set them
 * directly. The enemy and the building are held weakly, so the chicken does not keep either one
 * alive.
 */
#pragma once

#include <array>
#include <memory>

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
class EnemyMC;
class FieldMC;

// One chicken: flies in from the mother anchor, hatches, marches up the path, hits the first enemy or
// building it touches, recoils and marches on, until a hit or its area lifetime ends it.
class NiwatoriMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "NiwatoriMC";
    static constexpr rt::PartRef PARTS[] = {{"niwatoriAnime"}, {"mofu_lose"}, {"newMofuYubi"}};
    // These numbers belong to this class alone: TAIKI is 2 here but 6 in SkillHiyoko, where 5 is
    // HAKERU. niwatoriStatus starts at 0, which is none of them.
    static constexpr int TOUJYOU = 1;
    static constexpr int TAIKI = 2;
    static constexpr int MOVE = 3;
    static constexpr int ATTACK = 4;
    static constexpr int LOSE = 5;
    static constexpr int REMOVE = 6;

    explicit NiwatoriMC(FieldContext context = {});

    void SetNiwatori(int kind, int spawnMode = 0, bool newKind = false);
    void setBackLightOn() { isBackLight = true; }
    void setBackLightOff();
    void SetAnimeToujyou(const std::shared_ptr<rt::DisplayObject>& start, rt::Point target, double shift = 0,
                         bool far = false);
    void play_loop(FieldMC& field);
    void addDamage(double damage, const EnemyMC* enemy);
    void SetAnimme(int koma = 1);
    void SetBornAnimme(int koma);
    void SetAttackAnimme();
    void SetLoseAnimme();
    // Only raises a flag and leaves niwatoriStatus alone, unlike the method of the same name in
    // SkillHiyoko, which changes the status itself.
    void EndCoolBackToujyou() { wareruFlg = true; }
    void endCoolbacMove();
    static int niwatoriLoseArea(int town);
    void _delete();

    // Built from the current position on each call, with zero extent, so a kept copy goes stale
    // once the chicken moves.
    HitBox hitBox() const { return {x(), y(), 0, 0}; }

    int niwatoriStatus = 0;
    int niwatoriNo = 0;
    double hp = 0;
    double playerSpeed = 0;
    int spawnFlg = 0;
    bool newFlg = false;
    int setAreakey = 0;
    bool loseAreaFlg = false;
    bool isBackLight = false;
    bool isDamaged = false;
    double gradeUp = 1;
    MoveAnimHelper moveAnimeHelper;
    bool attackFlg = false;
    bool wareruFlg = false;
    bool loseFlg = false, loseEndFlg = false, loseDeleteFlg = false;
    int loseCount = 0, animeCount = 0, animeKomaNo = 1, lightCount = 0, lightAnimeCount = 0;
    DamageFlash flash;

private:
    void stepEntry();
    void stepMarch(FieldMC& field);
    void stepAttack();
    void stepLose();
    void showPicture(const std::shared_ptr<rt::BitmapData>& data);
    void startArc(double recoil);
    void showYubi(bool on);

    FieldContext ctx_;
    // Either target can vanish between frames: lock it and test for null before use.
    std::weak_ptr<EnemyMC> enemyMC;
    std::weak_ptr<BuildMC> buildMC;
    std::array<std::shared_ptr<rt::BitmapData>, Pro::NIWATORI_MOVE> move_;
    std::array<std::shared_ptr<rt::BitmapData>, Pro::NIWATORI_BORN> born_;
    std::array<std::shared_ptr<rt::BitmapData>, Pro::NIWATORI_ATTACK> attack_;
    std::array<std::shared_ptr<rt::BitmapData>, 3> glow_;
    std::shared_ptr<rt::Bitmap> picture_;
    std::shared_ptr<rt::Bitmap> light_;
    std::shared_ptr<rt::DisplayObject> anime_, lose_, yubi_;
    bool loseStarted_ = false;
};

}  // namespace mofu
