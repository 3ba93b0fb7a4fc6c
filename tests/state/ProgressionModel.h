#pragma once

#include <array>
#include <string>
#include <vector>


namespace mofu::test {

// How the modelled player treats the rewards on offer.
struct PlayStyle {
    bool claims = false;  // daily missions, goal chains and the goal total bonus, as soon as due
    bool videos = false;  // every rewarded-video offer taken
    // The same rhythm as the headless player's: summon taps on top of the gauge, sessions and breaks.
    double tapsPerSecond = 4;
    double sessionMinutes = 20;
    double awayHours = 2;
    // Coins go to the cheapest level-up or rank-up first, as the headless player spends them; otherwise to
    // what raises the summoned attack most per coin, saving for an egg that is near.
    bool cheapestFirst = true;
};

struct FirstRun {
    bool finished = false;
    std::string stuckAt;                // where play could not go on, when not finished
    std::array<double, 11> townHours{};  // hours of play per town, towns 1 to 10
    double totalHours = 0;
    double slowestAreaMinutes = 0;
    int slowestTown = 0, slowestArea = 0;
    double lastEggHatchedHours = -1;     // when the last kind was hatched, -1 if never
    double lastEggAffordableHours = -1;  // when the coins held at its egg's win and earned since cover it
    int topKind = 0, badges = 0, goalsClaimed = 0;
    double money = 0;
};

// Plays the first run as a player would, on the formulas, counters and purchases of the game state: the
// summon gauge, the chick squad and the timed skills fight, coins buy levels, diamonds buy shop badges,
// summon taps fill the gauge faster and tap the fever through, and the player takes an idle break after
// every session. The game stays open, so the daily missions are not renewed. Hours count play only.
// `installFolder` holds "textfile/"; empty for the shipped data.
FirstRun playFirstRun(const std::string& installFolder, PlayStyle style);

// Missions that no play can reach: a target above the counter's cap or above what the data allows at
// all, such as more rank-ups than the kinds can take.
std::vector<std::string> unreachableGoals(const std::string& installFolder);

// What the balance asks of a first run with claims and without videos in one rhythm of play (a limit of 0
// asks nothing).
struct BalanceLimits {
    double minHours = 20, maxHours = 35;
    double minTownHours = 1, maxTownHours = 5;
    double maxAreaMinutes = 20;
    bool lastEggInReach = true;  // the last egg affordable before town 10 ends
    double minTownGrowth = 0.95;  // each town after the first at least this times the one before
};
inline const BalanceLimits SESSIONS_OF_20_MINUTES{};
inline const BalanceLimits SESSIONS_OF_60_MINUTES{20, 35, 1, 5, 30, true, 0};
inline const BalanceLimits NO_BREAKS{0, 60, 0, 0, 60, false, 0};

// Empty when the run holds to the limits.
std::vector<std::string> balanceProblems(const FirstRun& run, const BalanceLimits& limits = SESSIONS_OF_20_MINUTES);

}  // namespace mofu::test
