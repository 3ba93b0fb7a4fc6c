#pragma once

#include "Pop/PopPiece.h"
#include <array>
#include <memory>
#include <vector>

#include "Pop/BasePop.h"
#include "runtime/MovieClip.h"

namespace mofu {

class MyScroll;
class Pro;

// One mission row: title, icon, reward, progress and the receive button; a press only sets the flag.
class ZissekiListMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "ZissekiListMC";
    static constexpr int BUTTON_FLG_UKETORU = 1;

    explicit ZissekiListMC(GameContextPtr context);
    // Fills the row for a record; a goal row passes its chain.
    void setData(Pro& p, int missionNo, int chain = 0);
    void setProgress(Pro& p, int missionNo);
    void registerButton();
    void _delete();

    int buttonFlg = 0;
    int progress = 0;
    int progressMax = 0;
    int missionNo = 0;

private:
    void show(const char* name, bool visible);
    bool emptyHolder(const char* name) const;
    bool registered_ = false;
};

// The missions popup: five dailies and the current step of each of nine goal chains, with the goal
// total bonus. A receive press leaves a claim (`claims`, `bonusClaimed`) that the scene's route pays,
// which opens the reward notice.
class ZissekiPop : public BasePop {
public:
    // A receive press: the mission's record, and its goal chain (0 for a daily).
    struct Claim {
        int missionNo = 0;
        int chain = 0;
    };

    explicit ZissekiPop(GameContextPtr context);
    ~ZissekiPop() override;
    void startPop();
    void play_loop() override;
    void _delete() override;

    void onZissekiMokuhyoBtn();
    void onZissekiDailyBtn();
    void onUketoruBtn();
    void clearFlags() override;

    std::vector<Claim> claims;
    bool bonusClaimed = false;

    std::shared_ptr<ZissekiListMC> dailyRow(int d) const { return daily_[static_cast<size_t>(d)]; }
    std::shared_ptr<ZissekiListMC> goalRow(int c) const { return goals_[static_cast<size_t>(c)]; }

private:
    void fillRows(Pro& p);
    void registerTabs();

    std::array<std::shared_ptr<ZissekiListMC>, 6> daily_{};
    std::array<std::shared_ptr<ZissekiListMC>, 10> goals_{};
    std::shared_ptr<MyScroll> dailyScroll_, goalScroll_;
    bool tabsRegistered_ = false;
};

}  // namespace mofu
