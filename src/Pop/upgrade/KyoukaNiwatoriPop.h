#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Pop/BasePop.h"
#include "Pop/PopHost.h"

namespace rt {
class Bitmap;
class BitmapData;
}

namespace mofu {

class MyScroll;
class NiwatoriKyoukaListMC;

// The chicken upgrade panel at the bottom of the screen: one row per owned kind or won egg (the newest
// on top), the total attack in bitmap digits, fold and unfold, and the picture-book button. Rows buy
// levels themselves; hatch and rank-up flags are handed to the scene's confirmations.
class KyoukaNiwatoriPop : public PanelPop {
public:
    static constexpr const char* SYMBOL = "KyoukaNiwatoriPop";
    static constexpr int BTN_FLG_ZUKAN = 1;

    static constexpr double PANEL_X = 320;
    static constexpr double UNFOLDED_Y = 1370;
    static constexpr double FOLDED_Y = 1742;
    static constexpr double UNFOLDED_MASK_SCALE = 1.3582025146484376;
    static constexpr double FOLDED_MASK_SCALE = 0.683515625;
    static constexpr int posBaseX = 0, posBaseY = 50, posIntervalY = 135;

    KyoukaNiwatoriPop(GameContextPtr context, std::weak_ptr<PopHost> host);
    // Builds the rows and the scroller; the panel must be owned by a shared_ptr.
    static std::shared_ptr<KyoukaNiwatoriPop> create(GameContextPtr context, std::weak_ptr<PopHost> host);
    ~KyoukaNiwatoriPop() override;

    void startPop();
    void play_loop() override;
    void closePop() override;
    void _delete() override;

    // Redraws the row of `no` after a hatch or rank-up made elsewhere.
    void refreshRow(int no);
    // A row bought a level: the header follows a higher total.
    void levelBought();
    // The header's digits and unit from the big-number texts.
    void setNumbers(const std::string& integer, const std::string& fraction, const std::string& unit);

    // Unfold and fold; the buttons also remember the choice for the next panel.
    void onUpButton(), onDownButton();

    int listMax = 0;
    double average = 0;
    int delayCount = 0;
    std::shared_ptr<NiwatoriKyoukaListMC> row(int no) const;
    int rowCount() const { return listMax - 1; }

    // The header slots in order keta10000, keta1000, keta100, dot, keta10, keta1, text10, text1.
    static constexpr std::array<const char*, 8> SLOT_NAMES = {"keta10000", "keta1000", "keta100", "dot",
                                                              "keta10",    "keta1",    "text10",  "text1"};
    // What a slot shows: the picture's asset name, "" when empty.
    std::string slotPicture(int slot) const;

private:
    void build();
    void place(bool unfolded, bool writeFlag);
    void pointLessonFingers();
    void actOnRow(PopHost& host, int no, NiwatoriKyoukaListMC& row);
    bool listMoving() const;
    int stage() const;

    std::weak_ptr<PopHost> host_;
    std::vector<std::shared_ptr<NiwatoriKyoukaListMC>> listSlects;
    std::shared_ptr<MyScroll> listScroll_;
    std::shared_ptr<rt::Sprite> listContainer;
    std::shared_ptr<rt::DisplayObject> listMask, pop_background, pop_button_up, pop_button_down, main_button_zukan;
    std::shared_ptr<rt::MovieClip> arrowLeft_, arrowRight_;
    std::array<std::shared_ptr<rt::Bitmap>, 8> slots_{};
    std::array<std::string, 8> slotNames_{};
};

}  // namespace mofu
