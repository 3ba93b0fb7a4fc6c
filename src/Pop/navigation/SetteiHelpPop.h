#pragma once

#include <functional>

#include "Pop/BasePop.h"

namespace mofu {

// Six help pages with arrows and a counter. In normal mode all six; in tutorial mode a pair (started at
// page 1 or 3) or a single page. The end function runs once, when the closing starts.
class SetteiHelpPop : public BasePop {
public:
    static constexpr int PAGES = 6;

    explicit SetteiHelpPop(GameContextPtr context);
    void startPop(int pageNo = 1, bool tutoFlg = false, bool batuFlg = false, std::function<void()> endFunction = nullptr);
    void closePop() override;
    void play_loop() override;
    void pageOpen(int pageNo);
    void onMigiBtn();
    void onHidariBtn();

    int pageNo = 1;
    int pageMaxNo = PAGES;
    int pageNoStart = 1;
    bool tutoFlg = false;
    // The page clip shown now (1 to 6).
    int shownPage() const { return shown_; }

private:
    void writeCounter();

    std::function<void()> endFunction_;
    int shown_ = 1;
};

}  // namespace mofu
