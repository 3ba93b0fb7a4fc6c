#pragma once

#include "Pop/PopPiece.h"
#include <array>
#include <memory>

#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

// One cell of the picture book: a chicken or human by number, in full when owned (met), else as a
// silhouette that takes no taps.
class ZukanContainerMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "ZukanContainerMC";
    static constexpr rt::PartRef PARTS[] = {{"niwatori_no_text"}, {"elementAnime"}, {"tap_button"}, {"zukan_frame"}};
    static constexpr int BOOK_NIWATORI = 1;
    static constexpr int BOOK_HUMAN = 2;

    ZukanContainerMC();
    void setElement(int elementNo, int zukanStat);
    void shadowStart();

    int elementNo = 0;
    bool shadowed() const { return shadowed_; }
    std::shared_ptr<rt::DisplayObject> tap_button, zukan_frame;

private:
    bool shadowed_ = false;
};

// The row of page dots: the current page's dot marked, dots past the page count hidden, the row moved
// so the shown dots stay centred.
class ZukanPageMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "ZukanPageMC";
    static constexpr rt::PartRef PARTS[] = {{"page_1"}, {"page_2"}, {"page_3"}, {"page_4"},  {"page_5"},  {"page_6"},
                                            {"page_7"}, {"page_8"}, {"page_9"}, {"page_10"}, {"page_11"}, {"page_12"}};
    static constexpr int PAGE_MAX = 12;
    static constexpr double defultPosX = -143;
    static constexpr double posIntervalX = 13;

    ZukanPageMC();
    void setPage(int page, int pageMax);
    void setReset();
    // The frame of dot `page` (1 plain, 2 current; 0 when hidden).
    int dotFrame(int page) const;

private:
    std::array<std::shared_ptr<rt::MovieClip>, PAGE_MAX + 1> zukan_pages{};
};

}  // namespace mofu
