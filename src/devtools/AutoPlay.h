#pragma once

#include <memory>

#include "shell/GameContext.h"

namespace mofu {

class BalanceDebugger;
class Pro;

// The automatic balance play: plays the live game state forward without the battle field, one simulated
// play at a time (idle catch-up, chests, a skill phase and a main phase of fight steps, spending and badge
// buying the way a diligent player would), and writes an automatic row of the play log after each play.
class AutoPlay {
public:
    static constexpr int MAIN_STEPS = 600;
    static constexpr int SKILL_STEPS_EARLY = 200;
    static constexpr int SKILL_STEPS = 1000;
    static constexpr int CHEST_STEP = 300;
    static constexpr int SPEND_EVERY = 60;
    static constexpr int USE_SKILL_COUNT = 5;
    static constexpr int LOTTERY_EVERY = 10;
    static constexpr int LAST_TOWN = 10;

    AutoPlay(BalanceDebugger& debugger, std::weak_ptr<GameContext> context);

    // That many plays; stops early once the game has gone past the last town.
    void autoPlay(int days = 1);
    void doOnePlay();
    // One fight step against the current area's enemy.
    void stageProgress();
    // One chicken draw: the drawn chicken's attack (statusType 1) or hit points (2); 0 without one.
    double niwatoriCreate(int statusType);
    // Hatching, rank-ups and level-ups with the money held; then the shop badges the diamonds buy.
    void allCoinGradeUp();
    void allBadgeLvup();
    // The fight steps of the skill phase for where the game stands.
    int skillPhaseSteps() const;

    double niwatoriAttack = 0;
    double niwatoriHP = 0;
    double enemyAttack = 0;
    double enemyHP = 0;
    int niwatoriLotteryCount = 0;

private:
    void setTutorialDone(Pro& p);
    void areaClear(Pro& p);
    void allTamagoUnlock(Pro& p);
    void allRankUp(Pro& p);
    void allLvup(Pro& p);
    void subtakaraGet(Pro& p);
    void takaraGet(Pro& p);
    void addRewardedView();
    Pro* pro() const;

    BalanceDebugger& debugger_;
    std::weak_ptr<GameContext> context_;
};

}  // namespace mofu
