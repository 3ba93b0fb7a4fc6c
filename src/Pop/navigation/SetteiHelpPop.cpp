/*
 * Runs the help pages, where a counter step (pageNo) and the clip on show (shown_) are kept
 * separately. startPop wires the arrows and picks the mode, the arrow handlers move the step and
 * open the matching page, and play_loop then brings the arrows and counter text in line with the
 * step.
 */
#include "Pop/navigation/SetteiHelpPop.h"

#include <algorithm>
#include <string>

#include "Pop/PopParts.h"
#include "shell/ButtonManager.h"

namespace mofu {
namespace {

constexpr const char* kClose = "_mc/closeBtn";
constexpr const char* kMigi = "_mc/migi";
constexpr const char* kHidari = "_mc/hidari";

}  // namespace

SetteiHelpPop::SetteiHelpPop(GameContextPtr context) : BasePop(std::move(context), "SetteiHelpPop", {{kClose, BTN_FLG_CLOSE, "SE_button_ng"}}) { writeCounter(); }

void SetteiHelpPop::writeCounter() {
    popparts::setText(*this, "_mc/page_text", std::to_string(pageNo) + "/" + std::to_string(pageMaxNo));
}

void SetteiHelpPop::startPop(int start, bool tuto, bool batuFlg, std::function<void()> endFunction) {
    endFunction_ = std::move(endFunction);
    BasePop::startPop();
    playSE("SE_button_ok");
    if (ctx().buttons) {
        // The listeners hold a weak pointer, so they don't keep the popup alive, and taps after
        // its end or during closing do nothing.
        std::weak_ptr<SetteiHelpPop> weak = self<SetteiHelpPop>();
        const std::pair<const char*, void (SetteiHelpPop::*)()> arrows[] = {{kMigi, &SetteiHelpPop::onMigiBtn},
                                                                             {kHidari, &SetteiHelpPop::onHidariBtn}};
        for (const auto& [path, handler] : arrows) {
            auto b = part(path);
            if (!b) continue;
            // A plain copy is captured because C++17 lambdas can't capture a structured binding.
            auto h = handler;
            ctx().buttons->addEventListenerDownUp(b, [weak, h](rt::MouseEvent&) {
                if (auto s = weak.lock(); s && !s->closing()) ((*s).*h)();
            }, BUTTON_SCALE);
            ctx().buttons->changeSoundEfect(b, "SE_button_ok");
        }
    }
    tutoFlg = tuto;
    start = std::clamp(start, 1, PAGES);
    pageNo = 1;
    pageMaxNo = PAGES;
    // Start 1 covers pages 1 and 2, start 3 covers pages 3 and 4, and other starts give a single
    // page. batuFlg decides about the close button only for the pairs.
    if (tutoFlg) {
        if (start == 1 || start == 3) {
            pageMaxNo = 2;
            popparts::show(*this, kClose, batuFlg);
        } else {
            pageMaxNo = 1;
        }
    }
    writeCounter();
    pageNoStart = start;
    pageOpen(start);
}

void SetteiHelpPop::pageOpen(int n) {
    shown_ = std::clamp(n, 1, PAGES);
    for (int i = 1; i <= PAGES; ++i) popparts::show(*this, "_mc/settei_help_pop_" + std::to_string(i), i == shown_);
}

// In tutorial mode the page shown is the start page plus the step; in normal mode the counter itself.
void SetteiHelpPop::onMigiBtn() {
    pageNo = std::min(pageNo + 1, pageMaxNo);
    // Brings back a close button that startPop hid, so a tutorial pair can be closed after the
    // first step.
    popparts::show(*this, kClose, true);
    // Started at 3, step 2 opens page 3 + 2 - 1 = 4.
    pageOpen(tutoFlg ? pageNoStart + pageNo - 1 : pageNo);
}

void SetteiHelpPop::onHidariBtn() {
    pageNo = std::max(pageNo - 1, 1);
    pageOpen(tutoFlg ? pageNoStart + pageNo - 1 : pageNo);
}

void SetteiHelpPop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    popparts::show(*this, kMigi, pageNo < pageMaxNo);
    popparts::show(*this, kHidari, pageNo > 1);
    writeCounter();
}

void SetteiHelpPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    if (auto f = std::move(endFunction_)) {
        // A moved-from std::function has an unspecified value, so it is emptied explicitly before
        // the callback runs.
        endFunction_ = nullptr;
        f();
    }
}

}  // namespace mofu
