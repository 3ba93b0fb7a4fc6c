/*
 * Builds the path tiles and switches their look by showing and hiding layers, and runs the two
 * effects laid over them, greening and clouds. The constructors look up the layers by name, and
 * each map state is then one row of flags handed to apply. MapHome has no lit-road layer, so apply
 * passes it by and mapHome and mapHome2 serve it instead. The effects empty themselves when done
 * and report it through emptied().
 */
#include "field/MapBase.h"

#include <string>

#include "kilnkit/utility/McUtil.h"
#include "runtime/Bitmap.h"
#include "shell/BitmapDataMaster.h"
#include "state/Pro.h"

namespace mofu {

MapBase::MapBase(const char* symbol) : rt::MovieClip(symbol) {}

std::shared_ptr<rt::DisplayObject> MapBase::layer(const char* name, bool visible) {
    auto c = part(name);
    if (c) c->setVisible(visible);
    return c;
}

// Entries are matched to layers by position, so a row must hold at most the eight listed here, in
// this order. Missing layers are skipped.
void MapBase::apply(std::initializer_list<int> states) {
    if (!mapRoadOn) return;
    const std::shared_ptr<rt::DisplayObject>* layers[] = {&mapRoadOn, &mapRoadSpawn, &mapRoadNow, &mapRoadGreen_1,
                                                          &mapRoadGreen_2, &mapRoadComplete, &mapEdge, &mapEdgeNow};
    int i = 0;
    for (int s : states) {
        const auto& l = *layers[i++];
        if (s >= 0 && l) l->setVisible(s == 1);
    }
}

void MapBase::mapOn1() { apply({1, 0, 0, 1, 0, 0, 0, 0}); }
void MapBase::mapOn2() { apply({1, 0, 0, 0, 1, 0, 0, 0}); }
void MapBase::mapNow() { apply({0, 0, 1, 0, 0, 0, 0, 1}); }
void MapBase::mapGreen1() {
    // Tested here as well as in apply, so that mapStat does not change on a tile that cannot show
    // the state.
    if (!mapRoadOn) return;
    mapStat = MAP_GREEN_1;
    apply({0, 0, 0, 1, 0, 1, 0, 0});
}
void MapBase::mapGreen2() {
    if (!mapRoadOn) return;
    mapStat = MAP_GREEN_2;
    apply({0, 0, 0, 0, 1, 1, 0, 0});
}
void MapBase::mapComplete() { apply({0, 0, 0, 0, 0, 1, 0, 0}); }
// Only the first three layers change; green, complete and edge layers keep what the previous state
// left.
void MapBase::mapSpawn() { apply({0, 1, 0, -1, -1, -1, -1, -1}); }
void MapBase::mapMotherGreen1() { apply({0, 1, 0, 1, 0, 0, 0, 0}); }
void MapBase::mapMotherGreen2() { apply({0, 1, 0, 0, 1, 0, 0, 0}); }

void MapBase::mapHome2() {
    // The guard is the spawn layer, because a MapHome tile never sets mapRoadOn.
    if (!mapRoadSpawn) return;
    mapRoadSpawn->setVisible(true);
    if (mapRoadGreen_1) mapRoadGreen_1->setVisible(false);
    if (mapRoadGreen_2) mapRoadGreen_2->setVisible(true);
}

void MapBase::mapHome() {
    if (!mapRoadSpawn) return;
    mapRoadSpawn->setVisible(false);
    if (mapRoadGreen_1) mapRoadGreen_1->setVisible(false);
    if (mapRoadGreen_2) mapRoadGreen_2->setVisible(true);
}

void MapBase::_delete() {
    McUtil::stopAllClips(*this);
    scene_.reset();
    for (auto* l : {&mapRoadOff, &mapRoadOn, &mapRoadNow, &mapRoadSpawn, &mapRoadComplete, &mapRoadGreen_1,
                    &mapRoadGreen_2, &mapEdge, &mapEdgeNow}) {
        if (*l)
            if (auto* c = (*l)->asContainer()) c->removeChildren();
        // With the handles gone, later state calls find no layer and do nothing.
        l->reset();
    }
}

MapHome::MapHome() : MapBase(SYMBOL) {
    mapRoadSpawn = layer("_mapRoadSpawn", false);
    mapRoadGreen_1 = layer("_mapRoadGreen_1", false);
    mapRoadGreen_2 = layer("_mapRoadGreen_2", false);
    if (auto t = partAs<rt::DisplayObjectContainer>("tenantLeft")) McUtil::disableTap(t.get());
}

namespace {

void fill(const std::shared_ptr<rt::DisplayObjectContainer>& holder, const std::shared_ptr<rt::BitmapData>& data) {
    if (!holder) return;
    // Clearing first means the holder ends up with exactly one picture.
    holder->removeChildren();
    holder->addChild(std::make_shared<rt::Bitmap>(data));
}

}  // namespace

MapRoad::MapRoad(FieldContext context) : MapBase(SYMBOL) {
    mapRoadOn = layer("_mapRoadOn", false);
    mapRoadSpawn = layer("_mapRoadSpawn", false);
    mapRoadNow = layer("_mapRoadNow", false);
    mapRoadComplete = layer("_mapRoadComplete", false);
    mapRoadGreen_1 = layer("_mapRoadGreen_1", false);
    mapRoadGreen_2 = layer("_mapRoadGreen_2", false);
    mapEdge = layer("_mapEdge", true);
    mapEdgeNow = layer("_mapEdgeNow", false);
    mapRoadOff = part("_mapRoadOff");
    if (BitmapDataMaster* bitmaps = context.bitmaps()) {
        const int town = context.pro() ? context.pro()->selectFieldKey : 1;
        fill(partAs<rt::DisplayObjectContainer>("_mapRoadOff/mapBaseAnime"), bitmaps->getMapBaseElement(town));
        fill(partAs<rt::DisplayObjectContainer>("_mapEdge/mapEdgeAnime"), bitmaps->getMapEdgeElement(town));
        fill(partAs<rt::DisplayObjectContainer>("_mapEdgeNow/mapEdgeNowAnime"), bitmaps->getMapEdgeNowElement(town));
    }
}

MapGreenBase::MapGreenBase(const char* symbol) : rt::MovieClip(symbol) {}

void MapGreenBase::play_loop() {
    if (emptied_ || currentFrame() != totalFrames() || !endFunction) return;
    // Taken out of the member before the call, so the end function runs once even if it leads back
    // into play_loop. Without an end function the clip is not emptied here.
    auto fn = std::move(endFunction);
    endFunction = nullptr;
    fn();
    _delete();
}

void MapGreenBase::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
    emptied_ = true;
}

CloudMC::CloudMC() : rt::MovieClip(SYMBOL) {}

void CloudMC::play_loop() {
    if (emptied_) return;
    setX(x() - 25);
    // A cloud starting at x 0 reaches -600 on the 24th call and is emptied on the 25th, at -625.
    if (x() < -600) _delete();
}

void CloudMC::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
    emptied_ = true;
}

}  // namespace mofu
