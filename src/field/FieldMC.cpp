/*
 * Runs the battle field of one town: setStage lays out the scenery from the current area onward,
 * and play_loop then advances scroll, waves, buildings, units and fade in a fixed order. The steps
 * talk to each other mostly through shared flags in Pro, while popups, buttons and the fade's
 * black go through a weakly held host. Units live in fixed slot vectors where null marks a free
 * slot, and a unit leaves once its step sees the unit's own delete flag. Taking a building moves
 * the area number on, which shifts the scroll's aim and opens the next wave.
 */
#include "field/FieldMC.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "common/MyUtil.h"
#include "field/BuildMC.h"
#include "field/EnemyMC.h"
#include "field/FieldHost.h"
#include "field/HpGageEnemyMC.h"
#include "field/KanbanMC.h"
#include "field/MapBase.h"
#include "field/MotherMC.h"
#include "field/NiwatoriMC.h"
#include "field/SkillHiyoko.h"
#include "field/UnitPowers.h"
#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/Random.h"
#include "services/SysUtil.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {

// Slot offsets from enemyMainIndex, in the order followers leave as the group's HP falls. The
// highest offset goes first, so the ones left are the same offsets 1 to n that startWave would
// create at that HP.
const std::vector<int> FieldMC::mobDeleteEnemy1{1};
const std::vector<int> FieldMC::mobDeleteEnemy3{2, 1};
const std::vector<int> FieldMC::mobDeleteEnemy5{4, 3, 2, 1};
const std::vector<int> FieldMC::mobDeleteEnemy7{6, 5, 4, 3, 2, 1};

namespace {

// An index outside the vector reads as 0, so a stat list shorter than expected counts as "not
// obtained" instead of failing.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0; }

// Gives null both for an empty slot and for an index out of range, so callers can ask for
// neighbours such as ar + 2 near the last area without a bounds check.
template <class T>
std::shared_ptr<T> slot(const std::vector<std::shared_ptr<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

// pro_ is taken from ctx_, so ctx_ must stay declared before it: members are initialized in
// declaration order. Without a game or its tables the constructor stops before setStage, and
// play_loop and the two spawners return early on the same test.
FieldMC::FieldMC(FieldContext context)
    : BattleField(SYMBOL), ctx_(std::move(context)), pro_(ctx_.game ? ctx_.game->pro : nullptr) {
    summonButtonOn = false;
    if (!ctx_.powers) ctx_.powers = std::make_shared<UnitPowers>(pro_);
    if (!pro_ || !pro_->dataTables) return;
    setStage();
    // Makes the first moveField place the field near its target at once instead of scrolling there
    // from wherever it stands.
    sceneFirstFlg = pro_->getTitleSceneToMainScene() > 0;
    if (mother) mother->setVisible(false);
}

void FieldMC::setHost(std::weak_ptr<FieldHost> host) { ctx_.host = std::move(host); }

// The piece takes the marker's index and pushes the marker up, so it lands directly under the
// marker and over pieces put there before. Without the marker it goes on top of everything.
void FieldMC::insertBelow(const char* placeholder, const std::shared_ptr<rt::DisplayObject>& piece) {
    auto marker = part(placeholder);
    if (marker) addChildAt(piece, getChildIndex(marker));
    else addChild(piece);
}

// True for multiples of the town's interval: with 10, areas 10, 20, 30. The interval is a divisor
// and must not be 0. setStage tests for the last area first, so that area is set up as the last
// boss even when it is also a multiple.
bool FieldMC::isBossArea(int town, int area) const { return area % pro_->getBossSyutugen(town) == 0; }

// Sorts the 1-based enemy records of the town by boss kind. The lists keep table order, and
// startWave takes entry 0 of the last-boss and chef lists, so the lowest matching record wins.
// Records under field key 998 are collected whatever the town is.
void FieldMC::buildCandidates(int town) {
    Tables& t = *pro_->dataTables;
    enemyMobVec.clear();
    enemyBossVec.clear();
    enemyLastBossVec.clear();
    enemyChefMobVec.clear();
    for (int r = 1; r <= Pro::ENEMY_DATA_ROW; ++r) {
        const int field = t.getEnemyDataFieldKey(r), boss = t.getEnemyDataBoss(r);
        if (field == town) {
            if (boss == 0) enemyMobVec.push_back(r);
            else if (boss == 1) enemyBossVec.push_back(r);
            else if (boss == 2) enemyLastBossVec.push_back(r);
        } else if (field == 998 && boss == 0) {
            enemyChefMobVec.push_back(r);
        }
    }
}

void FieldMC::setStage() {
    Pro& p = *pro_;
    Tables& t = *p.dataTables;
    p.cageOpenFlg = false;
    p.cageStopFlg = false;
    p.fieldEggCount = 0;
    if (p.tutoStat == 3) {
        p.money = 0;
        if (p.getNiwatoriLevels.size() > 1) p.getNiwatoriLevels[1] = 1;
        p.rankUpItem = 0;
        p.selectEnemyHP = p.selectEnemyInitialHP = 0;
    }
    // captured leaves the area number one past the last, and this is where the town change
    // happens. It must come before town and a are read below. After the final town play returns to
    // town 1 with ed set, and neither analytics event is sent.
    if (p.selectAreaKey > t.getMapDataAreaNum(p.selectFieldKey)) {
        p.fieldClear(p.selectFieldKey);
        if (p.selectFieldKey >= Pro::FIELD_MAX) {
            p.ed = 1;
            p.selectFieldKey = 1;
        } else {
            // Through the services facade: the scene may still be building itself around the field.
            SysUtil::sendStageClearEvent(p.selectFieldKey, false);
            ++p.selectFieldKey;
            SysUtil::sendStageStartEvent(p.selectFieldKey, false);
        }
        p.selectAreaKey = 1;
        if (p.getBadgeLevels.size() > Pro::BADGE_MOTHER_MOVE_NO) p.getBadgeLevels[Pro::BADGE_MOTHER_MOVE_NO] = 0;
    }
    const int town = p.selectFieldKey, a = p.selectAreaKey;
    const int N = mapNum_ = std::max(1, t.getMapDataAreaNum(town));
    p.selectMapNum = N;
    // Index 0 stays unused in the tile and area vectors, so a tile or area number is its own
    // index. There are four more tiles than areas.
    maps.assign(static_cast<size_t>(N + 5), nullptr);
    buildVec.assign(static_cast<size_t>(N + 1), nullptr);
    kanbanVec.assign(static_cast<size_t>(N + 1), nullptr);
    cloudVec.assign(static_cast<size_t>(N + 1), nullptr);
    enemyVec.assign(ENEMY_SLOTS, nullptr);
    niwatoriVec.assign(Pro::NIWARTOEI_MAX, nullptr);
    skillHiyokoVec.assign(Pro::SKILL_HIYOKO_MAX, nullptr);

    buildCandidates(town);

    // The entries stay text and are compared as text below: "12" matches area 12, but an entry
    // with a space in it would not.
    p.niwatoriCageArr.clear();
    {
        std::stringstream ss(t.getMapDataNiwatoriAreas(town));
        std::string item;
        while (std::getline(ss, item, ',')) p.niwatoriCageArr.push_back(item);
    }

    // Tiles: each goes directly beneath the one before it, so a tile nearer home draws over the next.
    std::shared_ptr<rt::DisplayObject> above = part("mapLayerDummy");
    auto place = [&](const std::shared_ptr<MapBase>& tile, double y) {
        tile->setPosition(0, y);
        // If the placeholder is missing, the first tile goes on top and the others still chain
        // beneath it, because above then names a real child.
        const int at = above ? getChildIndex(above) : -1;
        if (at >= 0) addChildAt(tile, at);
        else addChild(tile);
        above = tile;
    };
    for (int i = 1; i <= N + 4; ++i) {
        std::shared_ptr<MapBase> tile;
        if (i == 1) {
            tile = std::make_shared<MapHome>();
            if (a > 1) tile->mapHome2();
            homeRoad = std::make_shared<MapRoad>(ctx_);
            homeRoad->mapComplete();
            homeRoad->setPosition(0, (N + 4) * TILE);
            insertBelow("buildDummy", homeRoad);
            mother = std::make_shared<MotherMC>();
            mother->setScale(0.5);
            mother->setVisible(false);
            insertBelow("motherDummy", mother);
        } else {
            tile = std::make_shared<MapRoad>(ctx_);
            if (i == a + 1) tile->mapNow();
        }
        // With a = 5, tiles 1 to 4 are green, tile 5 is green and lit, and tile 6 is marked as the
        // current one. Odd and even tiles use different variants, and greenTile with its two end
        // calls must keep the same parity, or a captured tile would look different after a
        // rebuild.
        if (i <= a) {
            if (i % 2 == 0) tile->mapGreen1();
            else tile->mapGreen2();
            if (i == a) {
                if (i % 2 == 0) tile->mapOn1();
                else tile->mapOn2();
            }
        }
        maps[static_cast<size_t>(i)] = tile;
        place(tile, tileY(i));
    }
    // These two roads lie past the far end and are kept outside maps, so deleteMap cannot reach
    // them; _delete releases them.
    farRoads.clear();
    for (double y : {-TILE, -2 * TILE}) {
        auto road = std::make_shared<MapRoad>(ctx_);
        farRoads.push_back(road);
        place(road, y);
    }

    // Cages appear only while the town has not been cleared.
    const bool cleared = at(p.fieldStatus, town) != 0;
    auto inCageList = [&](int area) {
        const std::string s = std::to_string(area);
        return std::find(p.niwatoriCageArr.begin(), p.niwatoriCageArr.end(), s) != p.niwatoriCageArr.end();
    };
    // Buildings exist from the current area onward; entries for areas already taken stay null. The
    // kinds exclude each other in this order: last boss, boss, cage, ordinary. A cage entry that
    // falls on a boss area therefore gives a boss.
    for (int ar = a; ar <= N; ++ar) {
        auto b = std::make_shared<BuildMC>(ctx_);
        if (ar == N) b->SetBuild(town, ar, true);
        else if (isBossArea(town, ar)) b->SetBuild(town, ar, false, true);
        else if (inCageList(ar) && !cleared) b->SetBuild(town, ar, false, false, true);
        else b->SetBuild(town, ar);
        b->setPosition(0, buildY(ar));
        buildReach_ = std::max(buildReach_, 0.7 * b->hitBox().height);
        buildVec[static_cast<size_t>(ar)] = b;
        insertBelow("buildDummy", b);

        const double tileTop = tileY(ar + 2);
        auto k = std::make_shared<KanbanMC>(ctx_);
        k->setBanchi(ar);
        k->setPosition(320 - 250, tileTop + 300);
        k->setVisible(p.ed != 1);
        kanbanVec[static_cast<size_t>(ar)] = k;
        insertBelow("kanbanDummy", k);

        // The current area and the one after it start without a cloud. With a = 5 the first cloud
        // covers area 7, and capturing area 5 sends that one away through ar + 2, which keeps the
        // same distance. Area 3 of town 1 has none.
        if (ar > a + 1 && !(town == 1 && ar == 3)) {
            auto c = std::make_shared<CloudMC>();
            c->setPosition(320, tileTop + 410);
            if ((ar - 1) % p.getBossSyutugen(town) == 0) MyUtil::meidoChange(*c, -0.4);
            cloudVec[static_cast<size_t>(ar)] = c;
            insertBelow("cloudDummy", c);
        }
    }

    // The top speed makes moveField take its large steps until arrive lowers it to 5.
    p.fieldSpeed = Pro::FIELD_MAX_SCROLL_SPEED;
    p.fieldScrollForcedFlg = true;
    // Keeps the tile just behind the current area and drops the older ones: with a = 5, tiles 1 to
    // 3 go and 4 stays. arrive applies the same rule after each advance.
    for (int i = 1; i <= N && i < a - 1; ++i) deleteMap(i);
}

double FieldMC::buildingX(int area) const {
    const auto b = slot(buildVec, area);
    return x() + (b ? b->x() : 0);
}

int FieldMC::buildingGazouNo(int area) const {
    const auto b = slot(buildVec, area);
    return b ? b->gazouNo : 0;
}

// Inverts buildY to find which areas can lie within reach of y, widened by one on each side for
// the last building's extra tile. With 30 areas, y = 20 tiles and a reach of 1 tile, floor(32 -
// 21) - 1 = 10 and ceil(32 - 19) + 1 = 14, while area 12 stands exactly at y. After clamping,
// first can exceed second, which means no area is in range.
std::pair<int, int> FieldMC::buildRange(double y, double reach) const {
    const int last = static_cast<int>(buildVec.size()) - 1;
    // buildY(a) = (N + 2 - a) x 355 falls with a; the last building stands one tile further.
    int first = static_cast<int>(std::floor(mapNum_ + 2 - (y + reach) / TILE)) - 1;
    int end = static_cast<int>(std::ceil(mapNum_ + 2 - (y - reach) / TILE)) + 1;
    first = std::max(first, 1);
    end = std::min(end, last);
    return {first, end};
}

// ---------------------------------------------------------------- releases

void FieldMC::deleteMap(int tile) {
    if (auto m = slot(maps, tile)) {
        m->_delete();
        maps[static_cast<size_t>(tile)] = nullptr;
    }
}

void FieldMC::deleteNiwatori(int i) {
    if (auto n = slot(niwatoriVec, i)) {
        n->_delete();
        removeChild(n);
        niwatoriVec[static_cast<size_t>(i)] = nullptr;
    }
}

void FieldMC::deleteSkillHiyoko(int i) {
    if (auto h = slot(skillHiyokoVec, i)) {
        h->_delete();
        removeChild(h);
        skillHiyokoVec[static_cast<size_t>(i)] = nullptr;
        // The last chick of the squad closes the burst: once its slot is emptied, the shared
        // attack flag goes down even if others are still running.
        if (i == Pro::SKILL_HIYOKO_MAX - 1 && pro_) pro_->skillHiyokoAttackFlg = false;
    }
}

// Units go first, while pro_ and the host are still held, because their release may need them.
// With pro_ gone at the end, later calls to play_loop and the spawners do nothing.
void FieldMC::_delete() {
    for (int i = 0; i < static_cast<int>(niwatoriVec.size()); ++i) deleteNiwatori(i);
    for (int i = 0; i < static_cast<int>(skillHiyokoVec.size()); ++i) deleteSkillHiyoko(i);
    for (int i = 0; i < static_cast<int>(enemyVec.size()); ++i) deleteEnemy(i);
    for (int a = 0; a < static_cast<int>(buildVec.size()); ++a) {
        deleteBuild(a);
        deleteKanban(a);
    }
    for (int i = 0; i < static_cast<int>(maps.size()); ++i) deleteMap(i);
    for (auto& c : cloudVec)
        if (c) c->_delete();
    cloudVec.clear();
    for (const auto& r : farRoads) r->_delete();
    farRoads.clear();
    if (homeRoad) homeRoad->_delete();
    if (mother) mother->_delete();
    for (auto& g : {mapGreenMC, mapGreenMC2})
        if (g) g->_delete();
    // The loop above walks copies of the pointers, so the members have to be reset by name.
    mapGreenMC.reset();
    mapGreenMC2.reset();
    McUtil::stopAllClips(*this);
    removeChildren();
    ctx_.host.reset();
    // The squad's burst flag must not outlive the field.
    if (pro_) pro_->skillHiyokoAttackFlg = false;
    pro_.reset();
}

// Emptying the main enemy's slot is also the signal that lets stepWave start the next wave.
void FieldMC::deleteEnemy(int i) {
    if (auto e = slot(enemyVec, i)) {
        e->_delete();
        removeChild(e);
        enemyVec[static_cast<size_t>(i)] = nullptr;
    }
}

void FieldMC::deleteBuild(int area) {
    if (auto b = slot(buildVec, area)) {
        b->_delete();
        removeChild(b);
        buildVec[static_cast<size_t>(area)] = nullptr;
    }
}

void FieldMC::deleteKanban(int area) {
    if (auto k = slot(kanbanVec, area)) {
        k->_delete();
        removeChild(k);
        kanbanVec[static_cast<size_t>(area)] = nullptr;
    }
}

// ---------------------------------------------------------------- the step

void FieldMC::play_loop() {
    if (!pro_ || !pro_->dataTables) return;
    ctx_.powers->refreshBadges();
    stepFeverEnd();
    stepTutorial();
    if (mother) mother->setPosition(MOTHER_X, MOTHER_Y);
    if (!tutoFieldStopFlg && !pro_->cageStopFlg)
        moveField(pro_->fieldSpeed, pro_->buildFirstFlg, pro_->bossKaiwaFlg, pro_->nextAreaViewFlg);
    stepWave();
    stepGreening();
    stepBuildings();
    // False means an enemy slot is still filled although the area number has passed the last one.
    // Chickens, chicks, clouds and fade then stand still for this frame.
    if (!stepEnemies()) return;
    stepChickens();
    stepChicks();
    stepClouds();
    stepFade();
}

void FieldMC::stepFeverEnd() {
    Pro& p = *pro_;
    auto host = ctx_.host.lock();
    if (host && p.kanemochiFlg && p.kanemochiOpenFlg && p.kanemochiStartFlg && host->passedTime2() >= Pro::TIME_LIMIT) {
        host->startFeverFinish();
        // The fever flags stay up until the finish banner reaches its last frame, so without this
        // reset the banner would be restarted on the next step.
        host->resetPassedTime2();
    }
}

// Both waits need more than fps() counts, so at 24 frames a second the talk opens on the 25th.
// tutoFieldStopFlg then holds the scroll, the buildings and the enemies, while chickens and chicks
// keep stepping. The second wait raises summonButtonOn itself, which keeps its talk from opening
// again.
void FieldMC::stepTutorial() {
    Pro& p = *pro_;
    auto host = ctx_.host.lock();
    if (p.tutoStat == 2) {
        if (++tutCount > ctx_.fps() && !summonButtonOn) {
            tutoFieldStopFlg = true;
            if (host) host->openKaiwaBoxPop(Pro::STORY_KEY_OP2);
        }
    } else if (at(p.getNiwatoriStats, 2) == 1) {
        if (++tutCount > ctx_.fps() && !summonButtonOn) {
            tutoFieldStopFlg = true;
            if (host) host->openKaiwaBoxPop(Pro::STORY_KEY_OP4);
            summonButtonOn = true;
        }
    } else {
        summonButtonOn = true;
    }
}

void FieldMC::moveField(int speed, bool buildFirstFlg, bool bossKaiwaFlg, bool nextAreaFlg) {
    Pro& p = *pro_;
    // The fade and a scroll in progress each own the field's position, so the automatic scroll
    // keeps out of their way.
    if (p.fadeFlg || p.fieldScrollFlg) return;
    const int a = p.selectAreaKey;
    double aim = 0;
    if (a >= 1 && a <= mapNum_) {
        auto b = slot(buildVec, a);
        auto host = ctx_.host.lock();
        const bool panel = host && host->isKyoukaPanelOpen() && !buildFirstFlg;
        const bool cage = b && b->cageFlg;
        // The offset picks which point by the building is brought into the window below. An open
        // upgrade or badge panel uses 450, except on the approach to a new building.
        aim = (b ? b->y() : buildY(a)) + (panel ? 450 : cage ? 200 : 300);
    }
    if (nextAreaFlg) {
        p.tutoStopFlg = true;
        p.tutoStopKyoukaFlg = true;
        auto last = slot(buildVec, mapNum_);
        aim = last ? last->y() : buildY(mapNum_);
    }
    // This leaves d at -350 whatever the aim is, so the view still rolls in. At top speed it goes
    // -350, -50, 50 and arrives on the following step.
    if (sceneFirstFlg) {
        setY(-aim);
        sceneFirstFlg = false;
    }
    // The field has arrived when d is between 0 and 100. With aim 1300 and y -500, d is 450; a
    // forced step of 300 gives 150, one of 100 gives 50, and the next call arrives. Forced steps
    // shrink to 100 near the window so that they do not jump across it.
    const double d = y() - (350 - aim);
    const bool forced = speed >= Pro::FIELD_MAX_SCROLL_SPEED;
    if (d > 100) {
        p.curtainFlg = true;
        if (forced) setY(y() - (d < 300 ? 100 : 300));
        else setY(y() - (d < 102 ? 3 : 4));
    } else if (d < 0) {
        p.curtainFlg = false;
        // While the fever is open, only a forced scroll may move the field this way.
        if (forced) setY(y() + (d > -300 ? 100 : 300));
        else if (!p.kanemochiOpenFlg) setY(y() + p.getNiwatoriSpeed(1));
    } else {
        // Runs on each frame the field rests inside the window, not once per area, so whatever
        // arrive does must bear repeating.
        arrive(a, bossKaiwaFlg);
        if (nextAreaFlg) {
            p.nextAreaViewFlg = false;
            p.fadeFlg = true;
        }
    }
}

void FieldMC::arrive(int a, bool bossKaiwaFlg) {
    Pro& p = *pro_;
    auto host = ctx_.host.lock();
    if (host) host->setMIN_Y(a);
    for (int i = 1; i <= mapNum_ && i < a - 1; ++i) deleteMap(i);
    p.curtainFlg = false;
    p.fieldSpeed = 5;
    p.fieldScrollForcedFlg = false;
    p.buildFirstFlg = false;
    if (!bossKaiwaFlg) return;
    // Keeps the opening story to one showing for each last boss; captured lowers the flag again
    // when that boss's building is taken.
    if (!p.bossKaiwaFirstFlg) {
        const int town = p.selectFieldKey;
        // The opening stories: 5 for town 1, then 9, 11, ... 25 for towns 2 to 10.
        const int key = town <= 1 ? Pro::STORY_KEY_STAGE1_BOSS_OP : Pro::STORY_KEY_STAGE2_BOSS_OP + 2 * (town - 2);
        if (host) host->openKaiwaBoxPop(key);
        p.bossKaiwaFirstFlg = true;
    }
    p.bossKaiwaFlg = false;
    // Releases the hold that startWave put on waves and chickens for the approach to the last
    // boss.
    p.cageOpenFlg = false;
    p.tutoStopFlg = false;
    p.tutoStopKyoukaFlg = false;
}

void FieldMC::stepWave() {
    Pro& p = *pro_;
    const int a = p.selectAreaKey;
    auto build = slot(buildVec, a);
    if (lastBossFlg || p.cageOpenFlg || p.nextAreaViewFlg || p.fadeFlg || !build || build->buildStatus == BuildMC::BREAK)
        return;
    if (p.tutoStat > 4) build->houchiFlg = true;
    auto host = ctx_.host.lock();
    // During the fever and its result popup the area's music choice is left alone. An ordinary
    // area only sets soundFlg and starts no music here.
    if (!p.kanemochiFlg && !(host && host->isKanemochiKekkaPopOpen())) {
        if (build->bossFlg) {
            p.soundFlg = 1;
            ctx_.playBGM("BGM_midboss");
        } else if (build->lastBossFlg) {
            p.soundFlg = 2;
            ctx_.playBGM("BGM_lastboss");
        } else if (build->cageFlg) {
            p.soundFlg = 3;
            ctx_.playBGM("BGM_midboss");
        } else {
            p.soundFlg = 0;
        }
    }
    auto main = slot(enemyVec, enemyMainIndex);
    // Normally the next wave waits until the main enemy's slot is empty. In the fever it starts as
    // soon as the last one has dropped its coins, while that one may still be leaving, which is
    // why startWave looks for another free slot.
    if (!main || (p.kanemochiFlg && main->loseCoinFlg)) startWave();
}

// The first entry is the main enemy and the rest are followers, and the result has at least one
// entry, so group[0] can be read without a test. Text that is empty or not a number becomes 0 and
// then enemy 1: "3,,5" gives 3, 1, 5.
std::vector<int> FieldMC::groupList(int town, int area) const {
    std::vector<int> out;
    if (pro_->kanemochiFlg) return std::vector<int>(7, 1);
    std::stringstream ss(pro_->dataTables->getMobDataMobToFieldArea(town, area));
    std::string item;
    while (std::getline(ss, item, ',')) {
        const int kind = std::atoi(item.c_str());
        // A group entry that names no enemy record stands as enemy 1.
        out.push_back(kind >= 1 && kind <= Pro::ENEMY_DATA_ROW ? kind : 1);
    }
    if (out.empty()) out.push_back(1);
    if (pro_->tutoStat == 2) std::fill(out.begin(), out.end(), 1);
    return out;
}

// Despite the name, the count includes the main enemy's share, as mobCount does. With mobCount 5
// each member stands for 20 percent: 70 of 100 HP gives floor(3.5) = 3, so offsets 1 to 3 stay and
// 4 goes. A maximum or group size of zero or less gives 0.
int FieldMC::aliveFollowers(double hp, double max, int mobCount) {
    if (max <= 0 || mobCount <= 0) return 0;
    const double percent = hp / max * 100;
    return static_cast<int>(std::floor(percent / (100.0 / mobCount)));
}

const std::vector<int>& FieldMC::vanishOrder() const {
    switch (mobCount) {
        case 7: return mobDeleteEnemy7;
        case 5: return mobDeleteEnemy5;
        case 3: return mobDeleteEnemy3;
        default: return mobDeleteEnemy1;
    }
}

// Runs at the start of each wave, not once per area, so a step that must happen only once needs a
// state check of its own, as badgeTutoStat does here.
void FieldMC::milestones(int town, int area) {
    Pro& p = *pro_;
    auto host = ctx_.host.lock();
    if (town == 1 && area == 30) p.gachaTutoStat = 3;
    if (town == 1 && area == 6 && p.badgeTutoStat == 0) {
        if (host) host->openKaiwaBoxPop(Pro::STORY_KEY_FIRST_BADGE);
        p.badgeTutoStat = 1;
    }
    if (town == 1 && area == 40 && host) host->showHelpButton();
    if (town == 2 && area == 6 && p.reviewFlg != 2) p.reviewFlg = 1;
    if (town == 2 && area == 11 && host) host->showJissekiButton();
    if (town == 10 && area == 80 && !p.kanemochiFlg && p.ed == 0) {
        for (int s = 1; s <= Pro::SKILL_MAX; ++s) {
            if (s < static_cast<int>(p.skillInterval.size())) p.skillInterval[static_cast<size_t>(s)] = 0;
            if (s < static_cast<int>(p.skillIntervalStat.size())) p.skillIntervalStat[static_cast<size_t>(s)] = 0;
        }
        defeatAllChickens();
    }
}

void FieldMC::skillUnlocks(int town, int area) {
    Pro& p = *pro_;
    Tables& t = *p.dataTables;
    auto host = ctx_.host.lock();
    for (int s = 1; s <= Pro::SKILL_MAX; ++s) {
        if (t.getSkillDataFieldKey(s) != town || t.getSkillDataAreaKey(s) != area) continue;
        if (host) host->showSkillUi();
        // The stat has to be read before addSkill below, because this popup is meant for a skill
        // not held yet, and further waves in the same area pass through here again.
        if (at(p.getSkillStats, s) == 0 && host) {
            host->closeKyoukaNiwatoriPop();
            host->closeBadgeNiwatoriPop();
            host->openSkillOpenPop(s);
            host->closeRankupKakuninPop();
            host->closeKyoukaKaihatusKakuninPop();
        }
        p.addSkill(s);
        if (host) host->setSkillButtonOn(s);
    }
}

// Changes the status only; stepChickens removes each one after its own animation raises
// loseDeleteFlg. While cageOpenFlg is up those animations do not advance.
void FieldMC::defeatAllChickens() {
    for (const auto& n : niwatoriVec)
        if (n) n->niwatoriStatus = NiwatoriMC::LOSE;
}

void FieldMC::startWave() {
    Pro& p = *pro_;
    const int town = p.selectFieldKey, a = p.selectAreaKey;
    auto build = slot(buildVec, a);
    if (!build) return;

    // A wave needs a free main slot; with none this frame starts nothing.
    int i = 0;
    for (int s = ENEMY_SLOT_FIRST; s <= ENEMY_SLOT_LAST; ++s)
        if (!enemyVec[static_cast<size_t>(s)]) {
            i = s;
            break;
        }
    // 0 doubles as "none found", which works only as long as ENEMY_SLOT_FIRST is above 0.
    if (i == 0) return;

    ++areaRenzokuCount;
    milestones(town, a);
    skillUnlocks(town, a);
    if (build->spawnCount == 0) p.buildFirstFlg = true;

    const std::vector<int> group = groupList(town, a);
    // The first group entry is the default. A cage area replaces it with the chef, and outside the
    // fever a boss area takes the record for its building's picture, if that is a valid row, or
    // the first last-boss record.
    int number = group[0];
    if (build->cageFlg && !enemyChefMobVec.empty()) number = enemyChefMobVec[0];
    if (!p.kanemochiFlg) {
        if (build->bossFlg) {
            const int boss = p.dataTables->getBuildDataBossToFieldGazou(town, build->gazouNo);
            if (boss >= 1 && boss <= Pro::ENEMY_DATA_ROW) number = boss;
        } else if (build->lastBossFlg && !enemyLastBossVec.empty()) {
            number = enemyLastBossVec[0];
            // These flags stop further waves and the chickens while the field rolls up to the last
            // boss. arrive sees bossKaiwaFlg, opens the story and lowers all four. A count of 1
            // means the field opened right at this area, and the approach is skipped.
            if (p.ed == 0 && areaRenzokuCount > 1) {
                p.bossKaiwaFlg = true;
                p.tutoStopFlg = true;
                p.tutoStopKyoukaFlg = true;
                p.cageOpenFlg = true;
            }
        }
    }

    auto main = std::make_shared<EnemyMC>(ctx_);
    enemyVec[static_cast<size_t>(i)] = main;
    main->SetEnemy(town, a, number, false, false, build);
    enemyMainIndex = i;
    main->setPosition(320, build->y() + (build->lastBossFlg ? 290 : 230));
    main->SetAnimeToujyou(main, main);
    insertBelow(main->bossFlg == 2 ? "enemyLastDummy" : "enemyDummy", main);

    mobCount = p.kanemochiFlg ? 1 : static_cast<int>(group.size());
    const auto& gauge = main->hpGageEnemyMC();
    // HP carries over, so a group met again at partial HP gets only the followers that HP still
    // supports. With no gauge the result is 0 and an ordinary wave has no followers.
    const int alive = gauge ? aliveFollowers(gauge->checkHp(), gauge->checkMax(), mobCount) : 0;
    const bool boss = main->bossFlg != 0;
    for (int j = 1; j < mobCount; ++j) {
        const int s = i + j;
        // A group that would run past the last slot is cut short.
        if (s > ENEMY_SLOT_LAST) break;
        // A boss gets its full set of companions at any HP. They are nurses, as are those of a
        // main enemy that needs recovery, though that one's number still depends on HP.
        if (!boss && j > alive) continue;
        // A follower of the previous wave may still be falling in this slot and has to give it up.
        deleteEnemy(s);
        const int kind = boss || main->needsRecovery ? Pro::NURSE_ENEMY_NO : group[static_cast<size_t>(j)];
        auto f = std::make_shared<EnemyMC>(ctx_);
        enemyVec[static_cast<size_t>(s)] = f;
        f->SetEnemy(town, a, kind, false, true, build);
        f->setPosition(main->x(), main->y());
        f->SetAnimeToujyou(f, f, true, j);
        insertBelow("enemyDummy", f);
    }
    ++build->spawnCount;
}

// The captured tile greens at once; its clip's end call lights the next tiles.
void FieldMC::greenTile(int area) {
    auto tile = slot(maps, area);
    if (!tile) return;
    if (area == 1) tile->mapHome2();
    else if (area % 2 == 0) tile->mapGreen1();
    else tile->mapGreen2();
    std::shared_ptr<MapGreenBase> clip;
    // The clip is held by the field, so its end call takes a weak reference; a strong one would
    // keep the two alive through each other.
    std::weak_ptr<FieldMC> weak = self<FieldMC>();
    if (area % 2 == 0) {
        clip = mapGreenMC = std::make_shared<MapGreenMC>();
        clip->endCoolBack([weak] {
            // The two end calls look swapped because they light the next tile, which has the
            // opposite parity. Capturing area 4 plays MapGreenMC, then lights tile 5 with mapOn2
            // and marks tile 6.
            if (auto f = weak.lock()) f->maptest2();
        });
    } else {
        clip = mapGreenMC2 = std::make_shared<MapGreenMC2>();
        clip->endCoolBack([weak] {
            if (auto f = weak.lock()) f->maptest1();
        });
    }
    clip->setPosition(tile->x() + 320, tile->y() + 356);
    const int at = getChildIndex(tile);
    if (at >= 0) addChildAt(clip, at);
    else addChild(clip);
}

void FieldMC::maptest1() {
    if (auto t = slot(maps, selectMapIndex + 1)) t->mapOn1();
    if (auto t = slot(maps, selectMapIndex + 2)) t->mapNow();
    mapGreenMC2.reset();
}

void FieldMC::maptest2() {
    if (auto t = slot(maps, selectMapIndex + 1)) t->mapOn2();
    if (auto t = slot(maps, selectMapIndex + 2)) t->mapNow();
    mapGreenMC.reset();
}

void FieldMC::stepGreening() {
    // The list holds copies of the pointers, and that matters: the end call resets the member from
    // inside play_loop, and the copy keeps the clip alive until it has been removed here.
    for (auto clip : {mapGreenMC, mapGreenMC2}) {
        if (!clip) continue;
        clip->play_loop();
        if (clip->emptied()) removeChild(clip);
    }
}

void FieldMC::sendBanchiEvent(int area) {
    const Pro& p = *pro_;
    // Town 1 reports each area, other towns each fifth one: in town 3, area 10 is sent and area 11
    // is not. Nothing is sent once ed is set.
    if (p.ed == 0 && (p.selectFieldKey == 1 || area % 5 == 0))
        SysUtil::sendEvent("banchi-" + std::to_string(p.selectFieldKey), area, 3);
}

void FieldMC::stepBuildings() {
    Pro& p = *pro_;
    for (int ar = 1; ar < static_cast<int>(buildVec.size()); ++ar) {
        // A copy of the pointer, because captured empties this slot while it still works on the
        // building by reference.
        auto b = buildVec[static_cast<size_t>(ar)];
        if (!b) continue;
        if (!tutoFieldStopFlg) b->play_loop();
        if (b->cageFlg && b->buildStatus == BuildMC::BREAK && !b->eggEnsyutuFlg) {
            // A scroll in progress would make moveField return at once, so it is ended here to let
            // the view run to the next area. eggEnsyutuFlg keeps this to one time per cage.
            if (p.fieldScrollFlg) {
                p.fieldScrollFlg = false;
                p.fieldSpeed = Pro::FIELD_MAX_SCROLL_SPEED;
                p.fieldScrollForcedFlg = true;
            }
            b->eggEnsyutuFlg = true;
        }
        if (b->loseDeleteFlg) captured(ar, *b);
    }
}

// A building whose capture has played leaves the field and the area moves on.
void FieldMC::captured(int ar, BuildMC& b) {
    Pro& p = *pro_;
    auto host = ctx_.host.lock();
    // Read now because deleteBuild runs the building's own clean-up before these values are used
    // for the last time.
    const bool last = b.lastBossFlg, cage = b.cageFlg, boss = b.bossFlg;
    const int gazouNo = b.gazouNo, buildGazouKey = b.buildGazouKey;
    // Counted for every area taken, so that the chain's texts and targets, which count areas, agree.
    p.addChallenge("map_clear");
    if (last) {
        p.nextAreaFlg = true;
        p.bossKaiwaFirstFlg = false;
        deleteBuild(ar);
        if (host) host->subEnemyNum(1);
        deleteKanban(ar);
        selectMapIndex = mapNum_;
        // Stops stepWave from here on. The area number now lies past the last one, which the next
        // setStage turns into the change of town.
        lastBossFlg = true;
        sendBanchiEvent(ar);
        ++p.selectAreaKey;
        if (p.ed == 1) ++p.edLoopCount;
        return;
    }
    // A cage advanced the area when it broke (addEgg).
    if (!cage) {
        sendBanchiEvent(ar);
        ++p.selectAreaKey;
        if (p.ed == 1) ++p.edLoopCount;
    }
    if (p.ed == 0 && host) {
        if (boss) {
            host->closeNews();
            host->openBossWinPop(gazouNo, buildGazouKey);
        } else if (cage) {
            host->closeNews();
        }
    }
    deleteBuild(ar);
    if (host) host->subEnemyNum(1);
    deleteKanban(ar);
    // The area number has already moved on, so ar + 2 is the area after the new current one.
    if (auto c = slot(cloudVec, ar + 2)) c->setMove();
    // Must be set before greenTile, since the clip's end call counts its tiles from it.
    selectMapIndex = ar;
    greenTile(ar);
}

// Moves one stage on by frame counts: wait, darken, hold, lighten, finish. At 24 frames a second
// the first four take 24 steps each and the finish one more, 97 in all. Until that last step
// fadeFlg keeps moveField and stepWave idle.
void FieldMC::stepFade() {
    Pro& p = *pro_;
    if (!p.fadeFlg) return;
    auto host = ctx_.host.lock();
    const double step = 1.0 / ctx_.fps();
    switch (fadeStat) {
        case 0:
            if (++delayCnt >= ctx_.fps()) {
                fadeStat = 1;
                delayCnt = 0;
            }
            break;
        case 1:
            fadeAlpha_ = std::min(1.0, fadeAlpha_ + step);
            // Sums of 1/24 can stop a hair below 1; snapping them spares an extra, almost black
            // step.
            if (fadeAlpha_ > 1 - 1e-9) fadeAlpha_ = 1;
            if (host) host->setFadeBlack(true, fadeAlpha_);
            if (fadeAlpha_ >= 1) fadeStat = 2;
            break;
        case 2:
            ++delayCnt;
            // Under the black the field goes home; the scroll's step clamps it to the bound of area 1.
            setY(948 - (mother ? mother->y() : MOTHER_Y));
            p.areaCloseAnimeFlg = true;
            if (delayCnt >= ctx_.fps()) {
                fadeStat = 3;
                delayCnt = 0;
            }
            break;
        case 3:
            fadeAlpha_ = std::max(0.0, fadeAlpha_ - step);
            if (fadeAlpha_ < 1e-9) fadeAlpha_ = 0;
            if (host) host->setFadeBlack(true, fadeAlpha_);
            if (fadeAlpha_ <= 0) fadeStat = 4;
            break;
        default:
            if (host) host->setFadeBlack(false, 0);
            p.nextAreaViewFlg = false;
            p.fadeFlg = false;
            fadeStat = 0;
            delayCnt = 0;
            p.tutoStopFlg = false;
            p.tutoStopKyoukaFlg = false;
            break;
    }
}

bool FieldMC::stepEnemies() {
    Pro& p = *pro_;
    const int town = p.selectFieldKey, a = p.selectAreaKey;
    auto build = slot(buildVec, a);
    for (int i = ENEMY_SLOT_FIRST; i <= ENEMY_SLOT_LAST; ++i) {
        auto e = enemyVec[static_cast<size_t>(i)];
        if (!e) continue;
        if (!tutoFieldStopFlg) {
            if (a > mapNum_) return false;
            e->play_loop(mother, build);
        }
        if (auto m = slot(enemyVec, enemyMainIndex)) {
            const auto& gauge = m->hpGageEnemyMC();
            const int alive = gauge ? aliveFollowers(gauge->checkHp(), gauge->checkMax(), mobCount) : 0;
            // vanish counts from the full group, main enemy included, hence the loop's vanish - 1.
            // With mobCount 5 and 3 alive it is 2, and only offset 4 leaves. Nurse groups do not
            // thin out with HP.
            const int vanish = m->bossFlg != 0 || m->needsRecovery ? 0 : mobCount - alive;
            const auto& order = vanishOrder();
            for (int k = 1; k <= vanish - 1 && k - 1 < static_cast<int>(order.size()); ++k) {
                auto f = slot(enemyVec, enemyMainIndex + order[static_cast<size_t>(k - 1)]);
                // A follower in the middle of an attack is left alone and is caught on a later
                // frame, when it is back to MOB. noMoneyFlg keeps its fall from paying, since the
                // reward belongs to the main enemy.
                if (f && f->enemyStatus == EnemyMC::MOB) {
                    f->enemyStatus = EnemyMC::LOSE;
                    f->noMoneyFlg = true;
                }
            }
            if (m->enemyStatus == EnemyMC::LOSE)
                for (const auto& f : enemyVec)
                    if (f && f->enemyStatus == EnemyMC::MOB) {
                        f->enemyStatus = EnemyMC::LOSE;
                        f->noMoneyFlg = true;
                    }
        }
        // Once the fever is open, ordinary enemies drop away unpaid, and chickens are cleared
        // until the countdown starts. Outside it, a rich man who is not already losing falls
        // instead.
        if (p.kanemochiFlg && p.kanemochiOpenFlg) {
            if (!e->richFlg) {
                e->enemyStatus = EnemyMC::HOLE;
                e->noMoneyFlg = true;
            }
            if (!p.kanemochiStartFlg) defeatAllChickens();
        } else if (e->richFlg && e->enemyStatus != EnemyMC::LOSE) {
            e->enemyStatus = EnemyMC::HOLE;
            defeatAllChickens();
        }
        // noMoneyFlg also serves as the "already paid" mark, since loseCoinFlg can stay up for
        // several frames. A rich man sets it too but adds no money here.
        if (e->loseCoinFlg && !e->noMoneyFlg) {
            if (!e->richFlg) {
                const double amount = p.getEnemyMoneyStatus(town, a) * p.dataTables->getMapDataMoneyStatusBurden(town);
                p.addMoney(amount);
                p.addHeaderMoney = amount;
                p.addHeaderMoneyCount = 0;
            }
            e->noMoneyFlg = true;
            if (p.tutoStat == 3) {
                p.tutoStopFlg = false;
                p.tutoStopKyoukaFlg = true;
                if (auto host = ctx_.host.lock()) host->openKaiwaBoxPop(Pro::STORY_KEY_OP3);
            }
        }
        // Comes last, so an enemy that raises its coin and delete flags in the same frame still
        // pays before its slot is emptied.
        if (e->loseDeleteFlg) deleteEnemy(i);
    }
    return true;
}

void FieldMC::stepChickens() {
    // While cageOpenFlg is up the chickens freeze in place, yet those already finished are still
    // removed.
    const bool capture = pro_->cageOpenFlg;
    for (int i = 0; i < static_cast<int>(niwatoriVec.size()); ++i) {
        auto n = niwatoriVec[static_cast<size_t>(i)];
        if (!n) continue;
        if (!capture) n->play_loop(*this);
        if (n->loseDeleteFlg) deleteNiwatori(i);
    }
}

void FieldMC::stepChicks() {
    for (int i = 0; i < static_cast<int>(skillHiyokoVec.size()); ++i) {
        auto h = skillHiyokoVec[static_cast<size_t>(i)];
        if (!h) continue;
        h->play_loop(*this);
        if (h->deleteFlg) deleteSkillHiyoko(i);
    }
}

void FieldMC::stepClouds() {
    for (const auto& c : cloudVec)
        if (c && c->moveFlg) c->play_loop();
}

// ---------------------------------------------------------------- spawning

void FieldMC::niwatoriCreate() {
    if (!pro_ || !pro_->dataTables) return;
    Pro& p = *pro_;
    std::vector<int> owned;
    bool eggPending = false;
    for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) {
        const int s = at(p.getNiwatoriStats, k);
        if (s == 2) owned.push_back(k);
        else if (s == 1) eggPending = true;
    }
    if (owned.empty()) return;
    // Owned kinds are collected in rising order, so "newest" means the highest number owned.
    const int newest = owned.back();

    double Y = 0;
    for (int i = ENEMY_SLOT_FIRST; i <= ENEMY_SLOT_LAST; ++i) {
        const auto& e = enemyVec[static_cast<size_t>(i)];
        if (!e) continue;
        const int s = e->enemyStatus;
        // Followers do not count as targets here; the chicken's run is aimed by the main enemy.
        if (s == EnemyMC::LOSE || s == EnemyMC::HOLE || s == EnemyMC::MOB || s == EnemyMC::MOBATTACK) continue;
        if (Y < e->y()) Y = e->y() + 300;
    }
    // 0 means that no enemy qualified, and the current area's building serves as the target
    // instead.
    if (Y == 0) {
        auto build = slot(buildVec, p.selectAreaKey);
        if (p.selectAreaKey > mapNum_ || !build) return;
        Y = build->y() + 600;
    }

    int free = -1;
    for (int i = 0; i < static_cast<int>(niwatoriVec.size()); ++i)
        if (!niwatoriVec[static_cast<size_t>(i)]) {
            free = i;
            break;
        }
    // A full field refuses the chicken before the draw, so the lottery count below does not move.
    if (free < 0) return;

    const bool eggSkill = at(p.skillIntervalStat, Pro::SKILL_TAMAGO) == 1;
    const bool energySkill = at(p.skillIntervalStat, Pro::SKILL_ENADORI) == 1;
    auto pick = [](const std::vector<int>& v, size_t n) { return v[static_cast<size_t>(Random::range(0, static_cast<int>(n) - 1))]; };
    int K = pick(owned, owned.size());
    // The rules from here on override one another, the last match winning. While an egg waits, in
    // town 1 or under the egg skill, the newest kind comes up 5 times in 100; otherwise the draw
    // leaves out the list's last entry, or takes the single kind there is.
    if (!p.kanemochiFlg && eggPending && (p.selectFieldKey == 1 || eggSkill)) {
        if (Random::range(1, 100) <= 5) K = newest;
        else K = owned.size() > 1 ? pick(owned, owned.size() - 1) : owned[0];
    }
    // Guarantees the newest kind on the 11th call after a reset. The test stops at eggSkill first,
    // so the count stands still while that skill runs.
    if (!eggSkill && ++niwatoriLotteryCount > 10) {
        K = newest;
        niwatoriLotteryCount = 0;
    }
    bool pointer = false;
    if (p.newNiwatoriSpawnFlg && p.newNiwatoriSpawnCount <= Pro::NEW_NIWATORI_SPAWN_COUNT) {
        K = newest;
        ++p.newNiwatoriSpawnCount;
        // Only the spawn that brings the count to 1 carries the pointer.
        pointer = p.newNiwatoriSpawnCount == 1;
    } else {
        p.newNiwatoriSpawnFlg = false;
    }
    if (energySkill && !p.kanemochiFlg) K = newest;

    auto n = std::make_shared<NiwatoriMC>(ctx_);
    niwatoriVec[static_cast<size_t>(free)] = n;
    n->SetNiwatori(K, 0, pointer);
    ctx_.playSE("SE_mother_tap");
    // Kind 1 gets no back light or front layer, even when it is the only kind owned.
    const bool front = K == newest && newest > 1;
    if (front) n->setBackLightOn();
    insertBelow(front ? "niwatoriMaxDummy" : "niwatoriDummy", n);
    n->SetAnimeToujyou(mother, {MOTHER_X, Y}, -3);
}

void FieldMC::skillHiyokoCreate() {
    if (!pro_ || !pro_->dataTables) return;
    Pro& p = *pro_;
    double Y = 0;
    for (int i = ENEMY_SLOT_FIRST; i <= ENEMY_SLOT_LAST; ++i) {
        const auto& e = enemyVec[static_cast<size_t>(i)];
        // Unlike niwatoriCreate, this accepts followers as targets too.
        if (!e || e->enemyStatus == EnemyMC::LOSE || e->enemyStatus == EnemyMC::HOLE) continue;
        if (Y < e->y()) Y = e->y() + 200;
    }
    if (Y == 0) {
        auto build = slot(buildVec, p.selectAreaKey);
        if (p.selectAreaKey > mapNum_ || !build) return;
        Y = build->y() + 400;
    }
    // A squad still running from an earlier launch gives its slots up first.
    for (int i = 0; i < Pro::SKILL_HIYOKO_MAX; ++i) deleteSkillHiyoko(i);
    p.skillHiyokoAttackFlg = false;
    for (int i = 0; i < Pro::SKILL_HIYOKO_MAX; ++i) {
        auto h = std::make_shared<SkillHiyoko>(ctx_);
        skillHiyokoVec[static_cast<size_t>(i)] = h;
        if (i == 0) ctx_.playSE("SE_skill_hiyoko_1");
        // The first and last chick run on the centre line and the others alternate sides, each
        // aimed 50 further down than the one before: chick 3 goes to MOTHER_X - 43, Y + 150.
        h->topFlg = i == 0 || i == Pro::SKILL_HIYOKO_MAX - 1;
        h->hiyokoIndex = i;
        h->SetNiwatori(1, 1);
        const double dx = h->topFlg ? 0 : i % 2 == 1 ? -43 : 30;
        insertBelow("hiyokoDummy", h);
        h->SetAnimeToujyou(mother, {MOTHER_X + dx, Y + 50.0 * i});
    }
}

}  // namespace mofu
