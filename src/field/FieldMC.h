#pragma once

#include <memory>
#include <vector>

#include "field/FieldContext.h"
#include "field/BattleField.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

class BuildMC;
class CloudMC;
class EnemyMC;
class FieldHost;
class KanbanMC;
class MapBase;
class MapGreenBase;
class MotherMC;
class NiwatoriMC;
class Pro;
class SkillHiyoko;

// The battle field of the current town: one tall clip holding the path of tiles, a building per area
// with its signboard, the clouds ahead, the hidden mother anchor and the slot lists of the units. Its y
// is the camera. Built once per main scene; play_loop is one frame of battle. The scene sees it as a
// BattleField.
class FieldMC : public BattleField {
public:
    static constexpr const char* SYMBOL = "FieldMC";
    static constexpr rt::PartRef PARTS[] = {
        {"mapLayerDummy"}, {"buildDummy"}, {"kanbanDummy"}, {"motherDummy"}, {"enemyDummy"}, {"enemyLastDummy"},
        {"niwatoriDummy"}, {"niwatoriMaxDummy"}, {"hiyokoDummy"}, {"cloudDummy"}
    };
    static constexpr double TILE = 355;
    static constexpr int ENEMY_SLOTS = 30;
    static constexpr int ENEMY_SLOT_FIRST = 1;
    static constexpr int ENEMY_SLOT_LAST = 29;
    static constexpr double MOTHER_X = 320;
    static constexpr double MOTHER_Y = 30000;

    // The follower vanish orders by group size.
    static const std::vector<int> mobDeleteEnemy1, mobDeleteEnemy3, mobDeleteEnemy5, mobDeleteEnemy7;

    explicit FieldMC(FieldContext context = {});

    // The scene, for a field built while its scene was still building itself (the pieces made from
    // then on reach it).
    void setHost(std::weak_ptr<FieldHost> host);

    void play_loop() override;
    // Releases every piece; the field is not stepped again.
    void _delete() override;

    void niwatoriCreate() override;
    void skillHiyokoCreate() override;
    // The stage x of the building of an area (its centre), or of the path when it has none.
    double buildingX(int area) const override;
    int buildingGazouNo(int area) const override;
    void niwatoriNormalCreate() {}

    // One camera step: the speed of the camera mode, whether the current building has only just sent its
    // first wave, whether the last boss's opening dialogue is due, whether the next-town view runs.
    void moveField(int speed, bool buildFirstFlg, bool bossKaiwaFlg, bool nextAreaFlg);
    // End calls of the odd and the even greening clip.
    void maptest1();
    void maptest2();

    // One release per list: the piece's _delete, then its slot is emptied.
    void deleteNiwatori(int slot);
    void deleteSkillHiyoko(int slot);
    void deleteEnemy(int slot);
    void deleteBuild(int area);
    void deleteKanban(int area);
    void deleteMap(int tile);

    // Geometry of the town in field coordinates.
    double tileY(int tile) const { return (mapNum_ + 4 - tile) * TILE; }
    double buildY(int area) const { return area >= mapNum_ ? TILE : (mapNum_ + 2 - area) * TILE; }
    int mapNum() const { return mapNum_; }
    // The areas whose buildings may stand within `reach` px of y, as [first, last] (empty when first > last):
    // the contact scans look only there.
    std::pair<int, int> buildRange(double y, double reach) const;
    // How far from a building its contact test reaches, in y.
    double buildReach() const { return buildReach_; }
    // The scroll's lower bound when the field is shown first.
    double initialMinY() const { return -(mapNum_ * TILE) - TILE - 150; }

    const FieldContext& context() const { return ctx_; }

    std::vector<std::shared_ptr<MapBase>> maps;
    std::vector<std::shared_ptr<BuildMC>> buildVec;
    std::vector<std::shared_ptr<KanbanMC>> kanbanVec;
    std::vector<std::shared_ptr<CloudMC>> cloudVec;
    std::vector<std::shared_ptr<EnemyMC>> enemyVec;
    std::vector<std::shared_ptr<NiwatoriMC>> niwatoriVec;
    std::vector<std::shared_ptr<SkillHiyoko>> skillHiyokoVec;
    std::vector<int> enemyMobVec, enemyBossVec, enemyLastBossVec, enemyChefMobVec;
    std::shared_ptr<MotherMC> mother;
    std::shared_ptr<MapBase> homeRoad;   // the completed road below the home tile
    std::vector<std::shared_ptr<MapBase>> farRoads;
    bool sceneFirstFlg = false;
    int enemyMainIndex = 0;
    int mobCount = 0;
    bool tutoFieldStopFlg = false;
    bool lastBossFlg = false;
    int selectMapIndex = 0;
    std::shared_ptr<MapGreenBase> mapGreenMC, mapGreenMC2;
    int fadeStat = 0;
    int delayCnt = 0;
    int tutCount = 0;
    int niwatoriLotteryCount = 0;

private:
    void setStage();
    void buildCandidates(int town);
    void insertBelow(const char* placeholder, const std::shared_ptr<rt::DisplayObject>& piece);
    void stepFeverEnd();
    void stepTutorial();
    void stepGreening();
    void stepFade();
    void captured(int area, BuildMC& b);
    void sendBanchiEvent(int area);
    void arrive(int area, bool bossKaiwaFlg);
    void stepWave();
    void startWave();
    void stepBuildings();
    bool stepEnemies();
    void stepChickens();
    void stepChicks();
    void stepClouds();
    void milestones(int town, int area);
    void skillUnlocks(int town, int area);
    void defeatAllChickens();
    std::vector<int> groupList(int town, int area) const;
    // Followers standing at this HP share of the main enemy's gauge.
    static int aliveFollowers(double hp, double max, int mobCount);
    const std::vector<int>& vanishOrder() const;
    bool isBossArea(int town, int area) const;
    void greenTile(int area);
    double fadeAlpha_ = 0;

    FieldContext ctx_;
    std::shared_ptr<Pro> pro_;
    int mapNum_ = 0;
    double buildReach_ = 0;
};

}  // namespace mofu
