#pragma once

#include "Pop/PopPiece.h"
#include "Pop/BasePop.h"
#include "runtime/MovieClip.h"

namespace mofu {

class Pro;

// What differs between the money chest and the diamond chest.
struct TakaraKind {
    int type;                  // 1 money, 2 diamonds (the notice's takaraType)
    const char* symbol;        // the chest clip
    const char* popSymbol;     // its confirmation
    int intervalMax;
    double x, y;               // y before the bottom adjustment
    const char* challenge;
    const char* placement;
    const char* word;          // in the free offer

    static const TakaraKind& money();
    static const TakaraKind& diamond();

    int interval(const Pro& p) const;
    void restart(Pro& p) const;
    int& firstFlg(Pro& p) const;
    int& firstFreeFlg(Pro& p) const;
    // The contents now: coins, or diamonds.
    double contents(Pro& p) const;
    // Pays the contents.
    void pay(Pro& p, double amount) const;
    // Whether the unlock hint shows (the next egg's hatch, or the next shop badge, comes within reach).
    bool unlockHint(Pro& p) const;
};

// A chest on the HUD: closed and tappable when its countdown is 0, else open with the time left.
class TakaraMC : public PopPiece {
public:
    static constexpr int BUTTON_FLG_TAKARA = 1;
    static constexpr int ENTRY_FRAME = 2;
    static constexpr int PLACED_AGAIN_FRAME = 54;

    TakaraMC(GameContextPtr context, const TakaraKind& kind);
    void play_loop();
    void onTakaraButton();
    void _delete();

    const TakaraKind& kind;
    int buttonFlg = 0;

private:
    void registerButton();
    bool registered_ = false;
};

// The chest's confirmation: free the first time, by video afterwards. The contents are fixed when it opens.
class TakaraKakuninPop : public BasePop {
public:
    static constexpr int BTN_FLG_REWARD = 2;
    static constexpr int BTN_FLG_FREE = 3;

    TakaraKakuninPop(GameContextPtr context, const TakaraKind& kind);
    void startPop();
    void play_loop() override;
    // Taps of the popup and its video button, off while a video plays.
    void setVideoTaps(bool on);

    const TakaraKind& kind;
    double takaraMoney = 0;
};

}  // namespace mofu
