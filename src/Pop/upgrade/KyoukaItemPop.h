#pragma once

#include "Pop/PopPiece.h"
#include "Pop/PopHost.h"
#include "Pop/upgrade/FooterListPanel.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/MovieClip.h"

namespace mofu {

// One item slot of the item list: picture, name, count, and a use button only while the count is above 0.
class ItemKyoukaListMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "ItemKyoukaListMC";
    static constexpr rt::PartRef PARTS[] = {
        {"mofuKyouka_frame_element/gacha_item"}, {"mofuKyouka_frame_element/item_name_text"},
        {"mofuKyouka_frame_element/item_num_text"}, {"mofuKyouka_frame_element/explanation_text"},
        {"mofuKyouka_frame_element/item_use_button"}, {"mofuKyouka_frame_element/item_no_use_button"}};
    static constexpr int BUTTON_FLG_USE = 1;

    explicit ItemKyoukaListMC(GameContextPtr context = nullptr);
    void setData(int itemNo);
    int buttonFlg = 0;

private:
    void registerButton();
    bool registered_ = false;
};

// The item list over the footer; a use takes one of the item, closes the list and plays the animation.
class KyoukaItemPop : public FooterListPanel {
public:
    static constexpr const char* SYMBOL = "KyoukaItemPop";
    static constexpr rt::PartRef PARTS[] = {{"listMask"}, {"listContainer"}, {"pop_background"},
                                            {"pop_button_up"}, {"pop_button_down"}};
    static constexpr int ROW_LIMIT = 99;

    explicit KyoukaItemPop(GameContextPtr context, int listMax = 5, std::weak_ptr<PopHost> host = {});
    void play_loop() override;
    int rowCount() const { return static_cast<int>(rows_.size()) - 1; }
    std::shared_ptr<ItemKyoukaListMC> row(int i) const;

private:
    void fillRows() override;
    std::weak_ptr<PopHost> host_;
};

// The short animation after an item was used; it ends itself on its last frame.
class ItemUsedPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "ItemUsedPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/gacha_item"}};
    explicit ItemUsedPop(GameContextPtr context);
    void startPop(int itemNo);
    void closePop() override {}
    int itemNo = 0;

protected:
    void enterOpen() override { gotoAndPlay(2); }
};

}  // namespace mofu
