/*
 * Pays out mission rewards after checking that the mission is open, unclaimed and fulfilled. A
 * refused claim returns before any balance or mark changes, and ok is set only at the very end.
 */
#include "kilnkit/core/Log.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {

Pro::MissionClaim Pro::claimMission(int missionNo, int chain) {
    MissionClaim claim;
    if (!dataTables || missionNo < 1 || missionNo > mokuhyouCountList[MOKUHYOU_MAX]) return claim;
    const std::string& type = dataTables->getMissionDataTypeCode(missionNo);
    const std::string& code = dataTables->getMissionDataNaiyouCode(missionNo);
    const int target = dataTables->getMissionDataProgress(missionNo);
    if (type == "daily") {
        // A daily claim must come with chain 0 and can be received once until updateDaily() clears
        // the mark.
        if (chain != 0 || missionNo > DAILY_MAX || todayDailyNos[static_cast<size_t>(missionNo)] != 0) return claim;
        if (dailyCurrent(code) < target) return claim;
    } else if (type == "achievement") {
        // Only the row the chain currently shows can be claimed, so a chain's rewards are taken in
        // order.
        if (chain < 1 || chain > MOKUHYOU_MAX || missionNo != mokuhyouCurrentRow(chain)) return claim;
        if (mokuhyouNos[static_cast<size_t>(chain)] >= mokuhyouProgressMaxCountList[static_cast<size_t>(chain)]) return claim;
        if (mokuhyouCurrent(code) < target) return claim;
    } else {
        return claim;
    }
    claim.kind = dataTables->getMissionDataRewardCode(missionNo);
    if (claim.kind == "coin") {
        claim.amount = getEnemyMoneyStatus(selectFieldKey, selectAreaKey, true);
        addMoney(claim.amount);
    } else {
        claim.amount = missionRewardNum(type, missionNo);
        if (claim.kind == "subcoin") addRankUpItem(claim.amount);
        // No item slot holds this reward's item; it is shown and the mission counts as received.
        else Log::logWarning("Pro", "アイテム報酬の枠がありません: " + std::to_string(missionNo));
    }
    // Marking comes after paying, so the flush inside these calls already sees the new balance.
    if (type == "daily") dailyRewardGet(missionNo);
    else mokuhyouRewardGet(chain);
    claim.ok = true;
    return claim;
}

bool Pro::claimMokuhyouTotalBonus() {
    if (!mokuhyouTotalBonusDue()) return false;
    // Raising the count moves the next threshold up by ten. At a total of 45 and a count of 3, two
    // calls pay, for 30 and 40, and the third is refused.
    ++mokuhyouUketoriCount;
    addRankUpItem(MOKUHYOU_TOTAL_REWARD);
    return true;
}

}  // namespace mofu
