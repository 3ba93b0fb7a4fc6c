#pragma once

#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

// A short burst played once from frame 2 that stops on its last frame and stays there until its owner
// discards it.
class BurstMC : public rt::MovieClip {
public:
    static constexpr int COIN_COUNT = 5;

    explicit BurstMC(const char* symbol);
    // Would remove the burst on its last frame; the owners discard it themselves.
    void play_loop();
    void _delete();

protected:
    // Shows the icons "coin_" first .. last and hides the others.
    void showCoins(int first, int last);
};

// The coins over a defeated enemy that pays out.
class CoinMC : public BurstMC {
public:
    static constexpr const char* SYMBOL = "CoinMC";
    static constexpr rt::PartRef PARTS[] = {{"coin_1"}, {"coin_2"}, {"coin_3"}, {"coin_4"}, {"coin_5"}};
    CoinMC();
    void hiddenAllCoin() { showCoins(1, COIN_COUNT); }
    void hiddenCoin(int coinIndex) { showCoins(coinIndex, coinIndex); }
};

// The shower of coins over a defeated rich man; its inner shower starts at frame 11.
class CoinKanemchiMC : public BurstMC {
public:
    static constexpr const char* SYMBOL = "CoinKanemchiMC";
    static constexpr rt::PartRef PARTS[] = {{"main_kanemochi_coin"}};
    static constexpr int SHOWER_FRAME = 11;
    CoinKanemchiMC();
};

// The diamond that flies from a captured building to the header's diamond counter.
class DaiyaMC : public BurstMC {
public:
    static constexpr const char* SYMBOL = "DaiyaMC";
    static constexpr rt::PartRef PARTS[] = {{"coin_1"}, {"coin_2"}, {"coin_3"}, {"coin_4"}, {"coin_5"}};
    DaiyaMC();
    // Shows the icons coinIndex to 5.
    void hiddenCoin(int coinIndex) { showCoins(coinIndex, COIN_COUNT); }
    void hiddenAllCoin() { showCoins(1, COIN_COUNT); }
};

}  // namespace mofu
