#pragma once

#include <functional>

#include "runtime/MovieClip.h"

namespace mofu {

// The banner over the field that announces a boss, an egg cage or a news report. One clip serves all
// three; a request made later replaces the one before. The egg and news banners play once per stay
// (their markers), and the news banner's end opens the news report.
class CutinMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "CutinMC";

    CutinMC();

    void startShutugenCutin();
    void startEggCutin();
    // `openNews` is called once, when the banner has played to its end.
    void startNewsCutin(std::function<void()> openNews);
    void play_loop();

    int stat = 0;
    bool eggEnsyutuFlg = false;
    bool newsEnsyutuFlg = false;

private:
    void start(const char* text);
    std::function<void()> openNews_;
};

}  // namespace mofu
