#pragma once

#include <memory>

namespace mofu {

class BitmapDataMaster;
class FieldHost;
class Pro;
class UnitPowers;

// What every piece of the battle field works with: the game state, the scene that owns the field (held
// weakly), the shared picture cache, the frame rate and the per-kind powers. The field hands one to each
// piece it makes.
struct FieldContext {
    std::shared_ptr<Pro> pro;
    std::weak_ptr<FieldHost> host;
    std::shared_ptr<BitmapDataMaster> bitmaps;
    std::shared_ptr<UnitPowers> powers;
    int fps = 24;

    // The context of the running game (Main's services); empty parts where Main has none.
    static FieldContext fromMain(std::weak_ptr<FieldHost> host);
};

// Plays an effect or music through Main's sound registry (nothing when there is none).
void playFieldSE(const char* name);
void playFieldBGM(const char* name);

}  // namespace mofu
