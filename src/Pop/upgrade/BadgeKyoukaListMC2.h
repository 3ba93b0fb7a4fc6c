#pragma once

#include "Pop/PopPiece.h"
#include <memory>
#include <string>

#include "runtime/MovieClip.h"

namespace rt {
class TextField;
}

namespace mofu {

class Pro;

// One cell of the badge shop: shows a shop badge in one of four states and reports a tap on its
// buyable frame in `buttonFlg`. It holds no game logic beyond choosing its state; the panel reads and
// clears the flag.
class BadgeKyoukaListMC2 : public PopPiece {
public:
    static constexpr const char* SYMBOL = "BadgeKyoukaListMC2";
    static constexpr int BUTTON_FLG_UMIDASU = 1;

    enum class State { NotInStock, Buyable, NotAffordable, Owned };
    // The state of shop badge `no` for the game state as it stands.
    static State stateOf(Pro& pro, int no);
    // "×" + the attack factor + "倍" ("×3倍"; a rise of 150 gives "×2.5倍").
    static std::string costText(double attackRise);

    explicit BadgeKyoukaListMC2(GameContextPtr context);

    // Registers the tap of the buyable frame (once the cell is held by a shared_ptr).
    void start();
    // Draws shop badge `no` from the game state.
    void setData(int no);
    void _delete();

    int badgeNo = 0;
    int buttonFlg = 0;
    State state() const { return state_; }

private:
    std::shared_ptr<rt::MovieClip> skillAnime, badge_frame_nyuuka, badge_frame_dekiru, badge_frame_dekinai,
        badge_frame_base;
    std::shared_ptr<rt::TextField> badge_name_text, cost_text, setumei_text, badge_money_dekiru_text,
        badge_money_dekinai_text;
    State state_ = State::NotInStock;
    int pictureOf_ = 0;
};

}  // namespace mofu
