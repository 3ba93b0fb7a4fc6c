/*
 * Shows the three-page review prompt and the LINE invitation on top of BasePop. The pages are
 * sibling clips that all start hidden, and opening the prompt or changing page makes one of them
 * visible. The page it was opened on is kept apart from the page on show, because that decides how
 * closing ends: at once, or once the timeline reaches CLOSED_FRAME.
 */
#include "Pop/navigation/ReviewPop.h"

#include <string>

namespace mofu {
namespace {

std::string pagePath(int page) { return "_mc/review_pop_" + std::to_string(page); }

}  // namespace

ReviewPop::ReviewPop(GameContextPtr context)
    : BasePop(std::move(context), "ReviewPop", {{"_mc/review_pop_1/review_omo", BTN_FLG_OMO, "SE_button_ok"},
                            {"_mc/review_pop_1/review_maa", BTN_FLG_MAA, "SE_button_ok"},
                            {"_mc/review_pop_1/review_tuma", BTN_FLG_TUMA, "SE_button_ok"},
                            {"_mc/review_pop_2/review_iiyo", BTN_FLG_IIYO, "SE_button_ok"},
                            {"_mc/review_pop_2/review_yamatoku", BTN_FLG_YAMETOKU, "SE_button_ok"},
                            {"_mc/review_pop_3/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}}) {
    for (int p = 1; p <= PAGE_COUNT; ++p)
        if (auto page = part(pagePath(p))) page->setVisible(false);
}

void ReviewPop::startPop(int page) {
    pageNo = page;
    BasePop::startPop();
    playSE("SE_button_ok");
    changePage(page);
}

void ReviewPop::changePage(int page) {
    for (int p = 1; p <= PAGE_COUNT; ++p)
        if (auto clip = part(pagePath(p))) clip->setVisible(p == page);
}

int ReviewPop::shownPage() const {
    // Reads the answer from the clips' visibility instead of a stored number, so it gives 0 before
    // startPop.
    for (int p = 1; p <= PAGE_COUNT; ++p)
        if (auto clip = part(pagePath(p)); clip && clip->visible()) return p;
    return 0;
}

void ReviewPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    // changePage leaves pageNo alone, so a prompt opened on page 1 and turned to page 3 still ends
    // here.
    if (pageNo == 1) finish();  // no closing animation; the scene removes it next frame
}

void ReviewPop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    // stat is tested again because the base step has run since the first test.
    if (stat != 0 && currentFrame() >= CLOSED_FRAME) finish();
}

LinePop::LinePop(GameContextPtr context)
    : BasePop(std::move(context), "LinePop", {{"_mc/closeBtn", BTN_FLG_CLOSE, "SE_button_ng"}, {"_mc/lineBtn", BTN_FLG_LINE, "SE_button_ok"}}) {}

void LinePop::startPop() {
    BasePop::startPop();
    playSE("SE_button_ok");
}

}  // namespace mofu
