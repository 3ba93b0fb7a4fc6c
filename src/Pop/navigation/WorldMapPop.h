#pragma once

#include "Pop/BasePop.h"
#include "Pop/PopHost.h"

namespace mofu {

class Pro;

// The ten towns on two pages: names of the cleared towns, their clear icons and a marker on the current
// town. Browsing shows the route walked so far; the travel mode plays the walk into the current town
// and its close reloads the main scene there.
class WorldMapPop : public BasePop {
public:
    static constexpr int TOWNS = 10;
    static constexpr int PAGE_1_FRAME = 8;
    static constexpr int PAGE_2_FRAME = 16;
    static constexpr int TO_PAGE_2_FRAME = 9;
    static constexpr int TO_PAGE_1_FRAME = 17;
    // Where the walk from town 5 goes on, drawn for page 2.
    static constexpr int WALK_PAGE_2_FRAME = 123;
    static constexpr const char* UNKNOWN_NAME = "？？？";
    static constexpr const char* UNKNOWN_COLOR = "#929292";

    WorldMapPop(GameContextPtr context, std::weak_ptr<PopHost> host);
    void startPop(bool moveFlg = false);
    void closePop() override;
    void play_loop() override;

    void onMigiBtn();
    void onHidariBtn();

    bool moveFlg = false;
    int moveCount = 0;
    int moveNiwatoriCount = 0;
    // 1 or 2.
    int page() const { return page_; }

private:
    void build(Pro& p);
    void showPage(int page);
    std::shared_ptr<rt::MovieClip> travel() const;

    std::weak_ptr<PopHost> host_;
    int page_ = 1;
    int town_ = 1;
    bool endless_ = false;
};

// Town completed: the name and the last boss's building, with the rectangle ad. Its close button takes
// taps only once the opening has run; closing frees the capture hold and brings the main music back.
class NextAreaPop : public BasePop {
public:
    static constexpr int CLOSE_ENABLED_FRAME = 143;
    static constexpr int LAST_BOSS_PICTURE = 201;

    explicit NextAreaPop(GameContextPtr context);
    void startPop();
    void closePop() override;
    void play_loop() override;
};

}  // namespace mofu
