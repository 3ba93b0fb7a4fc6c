#pragma once

#include <memory>

#include "shell/GameContext.h"

namespace mofu {

class BitmapDataMaster;
class FieldHost;
class Pro;
class UnitPowers;

// What every piece of the battle field works with: the game's services, the scene that owns the field
// (held weakly) and the per-kind powers. The main scene builds one from its own context; the field hands
// it to each piece it makes. The scene's overlays (banners, cut-ins, skill bar, town header) hold one with
// the game only. Every part may be empty in a test that builds a piece alone.
struct FieldContext {
    GameContextPtr game;
    std::weak_ptr<FieldHost> host;
    std::shared_ptr<UnitPowers> powers;

    Pro* pro() const { return game ? game->pro.get() : nullptr; }
    BitmapDataMaster* bitmaps() const { return game ? game->bitmaps.get() : nullptr; }
    int fps() const { return game && game->fps > 0 ? game->fps : 24; }
    void playSE(const char* name) const {
        if (game) game->playSE(name);
    }
    void playBGM(const char* name) const {
        if (game) game->playBGM(name);
    }
};

}  // namespace mofu
