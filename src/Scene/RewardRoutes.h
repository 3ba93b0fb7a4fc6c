#pragma once

#include <deque>
#include <memory>
#include <string>

#include "Pop/rewards/ZissekiHoushuPop.h"
#include "Scene/SceneRoutes.h"

namespace mofu {

class TakaraKakuninPop;
class TakaraMC;
struct TakaraKind;

// The rewards' screens: the chests and the rich man on the field with their confirmations and the fever
// result, the reward notices, the missions, the idle bonus, the boss win, the chick-stock refill and the
// skill roulette.
class RewardRoutes : public SceneRoutes {
public:
    using SceneRoutes::SceneRoutes;

    // Tells what was received; a notice asked for while one is open waits for it (it is already paid).
    void openZissekiHoushuPop(const RewardNotice& notice);
    int waitingRewardNotices() const { return static_cast<int>(rewardNotices_.size()); }
    void teardownZissekiHoushu(BasePop& gone);
    // The rewards the missions popup hands on (paid at once, then told by the reward notice).
    bool receiveMission(int missionNo, int chain);
    bool receiveMokuhyouTotalBonus();
    void routeZisseki(BasePop& pop, int flag);

    // The once-a-second placing of the chests and the rich man, and their taps each frame.
    void placePickups();
    void pickupStep();

    void openTakaraKakuninPop();
    void openSubTakaraKakuninPop();
    void openKanemochiPop();
    void openKanemochiKekkaPop();
    void openBossWinPop(int gazouNo, int buildGazouNo);
    void openZissekiPop();
    void openNoAdPop();
    void openHouchiBonusPop();
    void openHouchiBaiPop(double reward);
    void openHojuPop();
    void openGachaPop();
    void openGachaResultPop(int type);
    void openGachaRainbowPop();
    void adCallbackRestock(const std::string& result);
    void adCallbackGachaReward(const std::string& result);

    void routeTakaraKakunin(BasePop& pop, int flag);
    void routeKanemochi(BasePop& pop, int flag);
    void routeKanemochiKekka(BasePop& pop, int flag);
    void routeBossWin(BasePop& pop, int flag);
    void routeHouchiBonus(BasePop& pop, int flag);
    void routeHoju(BasePop& pop, int flag);
    void routeGacha(BasePop& pop, int flag);
    void routeGachaRainbow(BasePop& pop, int flag);
    void routeGachaResult(BasePop& pop, int flag);
    void stepHouchiBonus();

private:
    void placeTakara(std::shared_ptr<TakaraMC>& slot, const TakaraKind& kind, bool firstPlace);
    void grantTakara(TakaraKakuninPop& pop);
    // The roulette's spins: skill s (1 to 3) or, with 0, skills 1 to 3 together; the turns are used.
    void gachaSpin(int skillNo);

    std::deque<RewardNotice> rewardNotices_;
};

}  // namespace mofu
