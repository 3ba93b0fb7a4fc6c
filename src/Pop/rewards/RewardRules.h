#pragma once

#include <string>

namespace mofu {

class Pro;

// The reward arithmetic the popups show and pay, kept apart from their drawing.
namespace rewardrules {

// ---- idle bonus
inline constexpr int HOUCHI_BONUS_MAX_TIME = 7200;
inline constexpr int HOUCHI_BAIRITU = 90;
// "45分 / 120分" for 45 minutes away; the seconds are capped at two hours.
std::string houchiTimeText(double secondsAway);
// The diamond extra: one step every 24 minutes, five at most, doubled in the first run below town 5;
// none before the first diamond chest.
int houchiDaiya(int rankUpItemValue, double secondsAway, bool diamondChestSeen, bool endless, int town);
// The gauge's fill: idle money over its cap; 0 when the cap is 0.
double houchiGauge(double houchiMoney, double coinValue);

// ---- missions
// "n/10" of the goal total bonus and whether its button shows.
struct TotalBonus {
    std::string text;
    bool button = false;
};
TotalBonus mokuhyouTotal(int totalCount, int uketoriCount);

// ---- rich-man fever
inline constexpr int FEVER_BAIRITU = 25;
int feverBubbleFrame(int knockOuts);
double feverShare(int knockOuts, bool hatchable);
// The pay-out; in town 1 below area 40 it is at least the hatch price of kind 5 x 1.05.
double feverPayout(double coinValue, int knockOuts, bool hatchable, int town, int area, double kind5Price);
// The next walker's wait after a fever's start.
int feverInterval(bool endless, int town);
// Whether the doubled extra of the video would pay for the hatch (money is after the pay-out).
bool feverUnlockHint(double money, double payout, double price);

// The lowest kind with an egg won and not hatched (status 1), 0 when none.
int hatchableKind(const Pro& p);

}  // namespace rewardrules
}  // namespace mofu
