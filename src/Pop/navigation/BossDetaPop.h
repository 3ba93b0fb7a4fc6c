#pragma once

#include <memory>
#include <vector>

#include "Pop/BasePop.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/Bitmap.h"

namespace mofu {

// A boss announced with its name and one run of its attack pictures; it ends by itself and then lets
// the next boss be announced.
class BossDetaPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "BossDetaPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/enemy_boss"}, {"_mc/battle_boss_frame_bossname/enemy_name_text"}};
    static constexpr int ATTACK_FROM_FRAME = 20;
    explicit BossDetaPop(GameContextPtr context);
    void startPop();
    void play_loop() override;
    // Attack pictures 1 to 20; below 2 the first stands in for the second.
    static int clampedKoma(int koma);

    int attackKoma = 1;
    int animeKomaNo = 0;
    // The picture shown now (1 to attackKoma).
    int shownPicture = 0;

protected:
    void enterOpen() override { gotoAndPlay(2); }

private:
    void showPicture(int no);
    std::vector<std::shared_ptr<rt::BitmapData>> pictures_;
    std::shared_ptr<rt::Bitmap> picture_;
};

// The second half of a building's capture with the income figure and twice it.
class BuildingSeiatsuPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "BuildingSeiatsuPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/pop_button_ok"}, {"_mc/share_button_1"}, {"_mc/building_map"},
                                            {"_mc/building_frame_coin/spec_text"}, {"_mc/building_frame_coin/spec_double_text"}};
    static constexpr int BTN_FLG_SHARE = 2;
    static constexpr int OK_AFTER_FRAME = 111;
    explicit BuildingSeiatsuPop(GameContextPtr context);
    void startPop();
    void play_loop() override;
    void closePop() override;
};

}  // namespace mofu
