#pragma once

#include <memory>

#include "field/FieldContext.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

// One path tile. Its layers are clips of the drawing (empty where a kind of tile lacks one); the display
// states show and hide them. A state that needs the lit-road layer does nothing on a tile without it.
class MapBase : public rt::MovieClip {
public:
    static constexpr int MAP_GREEN_1 = 1;
    static constexpr int MAP_GREEN_2 = 2;
    static constexpr double HEIGHT = 355;

    void _start(const std::weak_ptr<void>& mainScene, int, int) { scene_ = mainScene; }
    void play_loop() {}

    void mapOn1();
    void mapOn2();
    void mapNow();
    void mapGreen1();
    void mapGreen2();
    void mapComplete();
    void mapHome2();
    void mapHome();
    void mapSpawn();
    void mapMotherGreen1();
    void mapMotherGreen2();
    // Empties every layer; the tile itself stays where it is.
    void _delete();

    int mapStat = 0;
    std::shared_ptr<rt::DisplayObject> mapRoadOff, mapRoadOn, mapRoadNow, mapRoadSpawn, mapRoadComplete,
        mapRoadGreen_1, mapRoadGreen_2, mapEdge, mapEdgeNow;

protected:
    explicit MapBase(const char* symbol);
    std::shared_ptr<rt::DisplayObject> layer(const char* name, bool visible);

private:
    // Each entry: on, spawn, now, green 1, green 2, complete, edge, highlighted edge; -1 leaves it.
    void apply(std::initializer_list<int> states);
    std::weak_ptr<void> scene_;
};

// The bottom tile, where the mother hen sits.
class MapHome : public MapBase {
public:
    static constexpr const char* SYMBOL = "MapHome";
    static constexpr rt::PartRef PARTS[] = {
        {"_mapRoadSpawn"}, {"_mapRoadGreen_1"}, {"_mapRoadGreen_2"}, {"tenantLeft"}
    };
    MapHome();
};

// Every other tile, with the town's base and edge pictures.
class MapRoad : public MapBase {
public:
    static constexpr const char* SYMBOL = "MapRoad";
    static constexpr rt::PartRef PARTS[] = {
        {"_mapRoadOn"}, {"_mapRoadSpawn"}, {"_mapRoadNow"}, {"_mapRoadComplete"}, {"_mapRoadGreen_1"},
        {"_mapRoadGreen_2"}, {"_mapEdge"}, {"_mapEdgeNow"}, {"_mapRoadOff"}, {"_mapRoadOff/mapBaseAnime"},
        {"_mapEdge/mapEdgeAnime"}, {"_mapEdgeNow/mapEdgeNowAnime"}
    };
    explicit MapRoad(FieldContext context = {});
};

// The greening of a captured tile (even areas MapGreenMC, odd MapGreenMC2): 30 frames, then the end call.
class MapGreenBase : public rt::MovieClip {
public:
    void endCoolBack(std::function<void()> fn = {}) { endFunction = std::move(fn); }
    void play_loop();
    void setGetAnimation(int) {}
    void _delete();
    bool emptied() const { return emptied_; }

protected:
    explicit MapGreenBase(const char* symbol);

private:
    std::function<void()> endFunction;
    bool emptied_ = false;
};

class MapGreenMC : public MapGreenBase {
public:
    static constexpr const char* SYMBOL = "MapGreenMC";
    MapGreenMC() : MapGreenBase(SYMBOL) {}
};

class MapGreenMC2 : public MapGreenBase {
public:
    static constexpr const char* SYMBOL = "MapGreenMC2";
    MapGreenMC2() : MapGreenBase(SYMBOL) {}
};

// The cloud over an area not yet reached; once set moving it drifts left and empties itself.
class CloudMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "CloudMC";
    CloudMC();
    void setMove() { moveFlg = true; }
    void play_loop();
    void _delete();
    bool emptied() const { return emptied_; }

    bool moveFlg = false;

private:
    bool emptied_ = false;
};

}  // namespace mofu
