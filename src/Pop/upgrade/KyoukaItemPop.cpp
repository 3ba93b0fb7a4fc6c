/*
 * Lists the player's items in rows with a use button, and shows a notice once one is used. A row
 * only raises its flag; KyoukaItemPop::play_loop() redraws the rows, takes up a flag and spends
 * the item through Pro. After a successful use it asks the host to close the list and open the
 * notice for that item.
 */
#include "Pop/upgrade/KyoukaItemPop.h"

#include <algorithm>
#include <string>

#include "Pop/PopParts.h"
#include "shell/ButtonManager.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"

namespace mofu {

using namespace popparts;

namespace {

struct ItemText {
    int code;
    const char* name;
    const char* explanation;
};
// Searched by code, so the order of the entries does not matter. An item without an entry keeps
// the texts its row already shows.
constexpr ItemText kItemTexts[] = {
    {Pro::ITEM_HIYOKO, Pro::ITEM_NIWATORI_NAME, Pro::ITEM_NIWATORI_SETUMEI},
    {Pro::ITEM_MOFU, Pro::ITEM_TOKEI_NAME, Pro::ITEM_TOKEI_SETUMEI},
    {Pro::ITEM_TAMAGO, Pro::ITEM_DACHOU_NAME, Pro::ITEM_DACHOU_SETUMEI},
    {Pro::ITEM_ENADORI, Pro::ITEM_UZURA_NAME, Pro::ITEM_UZURA_SETUMEI},
};

}  // namespace

ItemKyoukaListMC::ItemKyoukaListMC(GameContextPtr context) : PopPiece(SYMBOL, std::move(context)) {}

void ItemKyoukaListMC::registerButton() {
    // setData() calls this every time, so the flag keeps the listener single. It is set only once
    // the button manager, the button and a shared_ptr to the row are there; until then each call
    // tries again.
    if (registered_) return;
    auto button = part("mofuKyouka_frame_element/item_use_button");
    if (!ctx().buttons || !button || !self()) return;
    registered_ = true;
    std::weak_ptr<ItemKyoukaListMC> weak = self<ItemKyoukaListMC>();
    ctx().buttons->addEventListenerDownUp(button, [weak](rt::MouseEvent&) {
        if (auto row = weak.lock()) row->buttonFlg = BUTTON_FLG_USE;
    }, BasePop::BUTTON_SCALE);
    ctx().buttons->changeSoundEfect(button, "SE_button_ok");
}

void ItemKyoukaListMC::setData(int itemNo) {
    registerButton();
    Pro* p = ctx().pro.get();
    if (!p) return;
    // An item number outside itemList counts as zero items, which shows the unusable button.
    const int count = itemNo >= 0 && itemNo < static_cast<int>(p->itemList.size()) ? p->itemList[itemNo] : 0;
    for (const auto& t : kItemTexts) {
        if (t.code != itemNo) continue;
        setText(partAs<rt::TextField>("mofuKyouka_frame_element/item_name_text"), t.name);
        setText(partAs<rt::TextField>("mofuKyouka_frame_element/explanation_text"), t.explanation);
        break;
    }
    setText(partAs<rt::TextField>("mofuKyouka_frame_element/item_num_text"), "×" + std::to_string(count));
    // The inner max keeps the upper bound at 1 or more, as clamp needs. In a clip of 5 frames,
    // item 7 shows frame 5.
    if (auto pic = partAs<rt::MovieClip>("mofuKyouka_frame_element/gacha_item"))
        pic->gotoAndStop(std::clamp(itemNo, 1, std::max(1, pic->totalFrames())));
    show(part("mofuKyouka_frame_element/item_use_button"), count > 0);
    show(part("mofuKyouka_frame_element/item_no_use_button"), count <= 0);
}

KyoukaItemPop::KyoukaItemPop(GameContextPtr context, int listMax, std::weak_ptr<PopHost> host)
    : FooterListPanel(std::move(context), SYMBOL), host_(std::move(host)) {
    for (int i = 1; i <= std::min(listMax, ROW_LIMIT); ++i) addRow(std::make_shared<ItemKyoukaListMC>(contextPtr()));
}

std::shared_ptr<ItemKyoukaListMC> KyoukaItemPop::row(int i) const {
    if (i < 1 || i >= static_cast<int>(rows_.size())) return nullptr;
    // The cast holds because the constructor fills rows_ with ItemKyoukaListMC objects only.
    return std::static_pointer_cast<ItemKyoukaListMC>(rows_[i]);
}

void KyoukaItemPop::fillRows() {
    for (int i = 1; i <= rowCount(); ++i) row(i)->setData(i);
}

void KyoukaItemPop::play_loop() {
    if (stat == 0 || closing()) return;
    Pro* p = ctx().pro.get();
    for (int i = 1; i <= rowCount(); ++i) {
        auto r = row(i);
        r->setData(i);
        if (r->buttonFlg != ItemKyoukaListMC::BUTTON_FLG_USE) continue;
        // Cleared before the attempt, so a use that fails is not tried again in the next step.
        r->buttonFlg = 0;
        // A count at 0 (the button hid since the press) is not used.
        if (!p || !p->addItem(i, true)) continue;
        playSE("SE_button_ok");
        if (auto host = host_.lock()) {
            host->closeItemNiwatoriPop();
            host->openItemUsedPop(i);
        }
        // One use per step: the host has just been asked to close this panel, so the rows after
        // this one are not served.
        return;
    }
}

ItemUsedPop::ItemUsedPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {}) {}

// The picture is chosen anew at each opening and kept within the clip's frames, so number 0 shows
// frame 1.
void ItemUsedPop::startPop(int no) {
    itemNo = no;
    BasePop::startPop();
    if (auto pic = partAs<rt::MovieClip>("_mc/gacha_item")) pic->gotoAndStop(std::clamp(no, 1, std::max(1, pic->totalFrames())));
}

}  // namespace mofu
