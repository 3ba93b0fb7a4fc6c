#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Pop/BasePop.h"

namespace mofu {

// A press held on a buying button: the first repeat is due `firstMs` after the press, then one every
// `spanMs`; the pointer leaving the press point by more than `slopPx` on either axis ends it.
class LongPressRepeat {
public:
    LongPressRepeat(int firstMs, int spanMs, int slopPx) : first_(firstMs), span_(spanMs), slop_(slopPx) {}
    void start(double x, double y, std::int64_t now);
    void stop() { on_ = false; }
    bool active() const { return on_; }
    // Whether a repeat is due now with the pointer at (x, y); a pointer too far away stops the press.
    bool due(double x, double y, std::int64_t now);

private:
    int first_, span_, slop_;
    bool on_ = false;
    double x_ = 0, y_ = 0;
    std::int64_t next_ = 0;
};

// The bottom panels that list rows over the footer (items, skill badges): placed and shown at once,
// expanded or folded by the shared `kyoukaFullFlg`, rows 135 px apart in `listContainer` under `listMask`.
class FooterListPanel : public PanelPop {
public:
    static constexpr double POS_X = 320, FOLDED_Y = 1142, EXPANDED_Y = 900;
    static constexpr double POS_BASE_Y = 30, POS_INTERVAL_Y = 135;
    static constexpr int BTN_FLG_UP = 101, BTN_FLG_DOWN = 102;

    FooterListPanel(GameContextPtr context, const char* symbol);
    void startPop();
    // The buttons: they move by the safe-area offset and keep the choice.
    void onUpButton();
    void onDownButton();

protected:
    // Rows, from 1; slot 0 stays empty.
    void addRow(const std::shared_ptr<rt::DisplayObject>& row);
    virtual void fillRows() = 0;
    void press(int flag) override;

    std::vector<std::shared_ptr<rt::DisplayObject>> rows_{nullptr};

private:
    void onUp();
    void onDown();

    std::shared_ptr<rt::DisplayObject> listMask_, listContainer_, upButton_, downButton_;
    double maskY_ = 0;
};

}  // namespace mofu
