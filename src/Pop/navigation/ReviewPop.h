#pragma once

#include "Pop/BasePop.h"

namespace mofu {

// The review prompt: three pages, exactly one shown. Opened on page 1 it vanishes at once when
// closed; opened elsewhere it plays its closing and counts as closed from frame 20.
class ReviewPop : public BasePop {
public:
    static constexpr int BTN_FLG_OMO = 2;
    static constexpr int BTN_FLG_MAA = 3;
    static constexpr int BTN_FLG_TUMA = 4;
    static constexpr int BTN_FLG_IIYO = 5;
    static constexpr int BTN_FLG_YAMETOKU = 6;
    static constexpr int CLOSED_FRAME = 20;
    static constexpr int PAGE_COUNT = 3;

    explicit ReviewPop(GameContextPtr context);
    void startPop(int pageNo);
    void changePage(int pageNo);
    void closePop() override;
    void play_loop() override;

    // The page the popup was opened on.
    int pageNo = 1;
    // The page on show (0 while none is).
    int shownPage() const;
};

// The LINE friend invitation; its button leaves the popup open.
class LinePop : public BasePop {
public:
    static constexpr int BTN_FLG_LINE = 3;

    explicit LinePop(GameContextPtr context);
    void startPop();
};

}  // namespace mofu
