#pragma once

#include <memory>
#include <vector>

#include "field/DamageFlash.h"
#include "field/FieldContext.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"
#include "state/Pro.h"

namespace rt {
class Bitmap;
}

namespace mofu {

class BuildMapCageBase;
class BuildMapMC;

// The building at the end of an area: it stands (TAIKI) until the enemy that guards it falls, then
// plays its capture (BREAK) and raises loseDeleteFlg for the field. The idle chick pays while houchiFlg
// is set. An egg cage wins its egg when it breaks and asks for the new-egg popup.
class BuildMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "BuildMC";
    static constexpr rt::PartRef PARTS[] = {
        {"_hitArea"}, {"light_1"}, {"light_2"}, {"circleLight"}, {"tamago_mc_bitmap"}, {"tamago_mc_bitmap_tuto"},
        {"houchi_hiyoko"}, {"houchi_hiyoko/houchi_coin/houchi_coin_text"}, {"buildAnime"}, {"eggAnime"}
    };
    static constexpr int TAIKI = 1;
    static constexpr int SPAWN = 2;
    static constexpr int BREAK = 3;
    static constexpr int OCCUPATION = 4;
    // The drawn size of a building picture: the picture's top stands at height / 2 - 200 below the
    // building's origin (850 for the last building, which stands 650 px higher).
    static constexpr double PICTURE_WIDTH = 640;
    static constexpr double PICTURE_HEIGHT = 520;
    static constexpr std::array<int, 10> shakeVec{-5, 5, -5, 5, -5, 5, -5, 5, -5, 5};

    explicit BuildMC(FieldContext context = {});

    void SetBuild(int fieldNo, int areaNo, bool lastFlgTemp = false, bool bossFlgTemp = false, bool cageFlgTemp = false);
    void play_loop();
    void _delete();

    // Origin in field coordinates and the size of _hitArea (the contact tests).
    HitBox hitBox() const;

    int buildStatus = TAIKI;
    bool bossFlg = false, lastBossFlg = false, cageFlg = false;
    int buildIndex = 0;
    int gazouNo = 0, buildGazouKey = 0;
    bool houchiFlg = false;
    bool houchi_coin_tut_flg = false;
    int occupationCount = 0, popCount = 0;
    bool loseDeleteFlg = false;
    int spawnCount = 0;
    bool eggEnsyutuFlg = false;
    // The kind the cage showed, and the kind addEgg won when it broke (0: none left to win).
    int eggNo = 0;
    int wonEggNo = 0;
    std::shared_ptr<BuildMapMC> occupationAnimation;
    std::shared_ptr<BuildMapCageBase> cageAnimation;
    DamageFlash flash;
    bool& damageFlg = flash.damageFlg;

private:
    void timeUpdate();
    void showPicture(int town, int key, double topOffset);
    void showEgg(int kind);
    void startCapture();
    void insertBelowPicture(const std::shared_ptr<rt::DisplayObject>& clip);

    FieldContext ctx_;
    int town_ = 1;
    int keikaFrame = 0;
    bool breakStarted_ = false;
    double hitW_ = 0, hitH_ = 0;
    std::shared_ptr<rt::Bitmap> picture_, egg_;
    // The idle chick, shown or hidden on every step.
    std::shared_ptr<rt::MovieClip> chick_;
    // The lights, the egg overlays and the chick: hidden once the building breaks. A building without a
    // cage removes its egg overlays, so they are found once and forgotten when removed.
    std::vector<std::shared_ptr<rt::DisplayObject>> overlays_;
};

}  // namespace mofu
