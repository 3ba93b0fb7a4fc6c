/*
 * Holds the expected values of ten stored stage snapshots and builds the list of keys each one
 * should contain. Writer and checker both read the same row, so a changed figure here needs the
 * stored files to be made again. The rows run from the start of town 2 to the start of town 10,
 * and the last one is the ending.
 */
#pragma once

#include <string>
#include <vector>

namespace mofu::test {

// What distinguishes each stored stage snapshot (after the overwrites of a load): the generator sets these
// values and the snapshot test checks each file against its row.
struct SnapshotRow {
    // The rows below are filled by position, so a field added or moved here shifts the values
    // after it in every row.
    int town, area;
    double money;
    int diamonds;
    int chickens;  // chickens 1 to this owned
    int level1, rank1;
    int shopBadges;  // shop badges 1 to this owned
    int badge3Level;
    int skills;  // skills 1 to this owned
    // Given for each row and not to be worked out from the town: it is often town - 1, but the
    // town 7 row has 5.
    int townsDone;
    int tutoStat;
    // A value of 1, as in the town 2 row, therefore means a log with a header and no entries.
    int logRows;  // the header included
    // This and enemyHP have defaults, so only the last row spells them out.
    bool ending = false;
    double enemyHP = 0;
};

// The table is built once, on the first call, and the reference stays valid until the program
// ends.
inline const std::vector<SnapshotRow>& snapshotRows() {
    static const std::vector<SnapshotRow> rows = {
        {2, 1, 6844141.5365827, 21, 6, 50, 2, 4, 4, 3, 1, 1003, 1},
        {3, 1, 2.39487377216339e+15, 44, 10, 150, 4, 8, 8, 5, 2, 1000, 5},
        {4, 1, 5.85618660967468e+23, 100, 14, 292, 6, 12, 12, 5, 3, 1001, 4},
        {5, 1, 5.69521920931825e+31, 362, 18, 309, 7, 16, 16, 5, 4, 1001, 5},
        {6, 1, 3.52291140255661e+40, 1636, 22, 522, 11, 20, 16, 5, 5, 1001, 3},
        {7, 1, 3.38200612450252e+49, 3684, 26, 616, 13, 24, 16, 5, 5, 1001, 5},
        {8, 1, 5.31822851341171e+57, 2900, 30, 753, 16, 28, 16, 5, 7, 1000, 7},
        {9, 1, 4.11170020840644e+65, 7292, 34, 753, 16, 32, 16, 5, 8, 1000, 3},
        {10, 1, 1.74927106887639e+67, 15192, 34, 753, 16, 32, 16, 5, 9, 1000, 4},
        {10, 79, 0, 71255, 42, 753, 16, 40, 16, 5, 9, 999, 14, true, 5.15860230936197e+94},
    };
    return rows;
}

// The keys of a snapshot, in the order written: the game state's 77, 15 service keys, the play log's 4 and
// 12 others; the town-2 snapshot lacks the sent first-stage events.
inline std::vector<std::string> snapshotKeys(const SnapshotRow& row) {
    // The full list has 108 keys, and 107 remain for town 2. The names are matched as text, so
    // their spelling and order must stay as stored.
    std::vector<std::string> keys = {
        "getNiwatoriStats", "getNiwatoriLevels", "getNiwatoriRanks", "knockDownEnemyNum", "facilityStats",
        "facilityLevels", "skillInterval", "skillIntervalStat", "getSkillStats", "getBadgeStats", "getBadgeLevels",
        "todayDailyNos", "itemList", "getBadgeStats2", "mokuhyouNos", "fieldStatus", "fieldLevels", "buildStat",
        "niwatoriBuyMaxLevel", "niwatoriSpawnCount", "niwatoriLevel", "niwatoriRank", "stockKaihukuInterval",
        "takaraInterval", "subTakaraInterval", "kanemochiInterval", "houchiMoney", "money", "rankUpItem",
        "houchiPopOpenFlg", "spec", "skillHiyokoGradUp", "tutoStat", "dailyAt", "todayTotalCount",
        "todayNiwatoriLvupCount", "todayLoginCount", "todaySkillCount", "todayCoinRewardCount", "mokuhyouHiyokoCout",
        "mokuhyouMapClearCount", "mokuhyouGetNiwatoriCount", "mokuhyouRankUpCount", "mokuhyouNiwatoriLvupCount",
        "mokuhyouLastBossCount", "mokuhyouCoinRewardCount", "mokuhyouSubCoinRewardCount", "mokuhyouSkillCount",
        "mokuhyouTotalCount", "mokuhyouUketoriCount", "reviewFlg", "tutoRichFlg", "tutoHoleFlg", "kyoukaFullFlg", "ed",
        "edLoopCount", "edViewFlg", "gachaType", "gachaInterval", "gachaFirstFlg", "gachaCount", "gachaRewardFirstFlg",
        "selectEnemyHP", "badgeTutoStat", "takaraFirstFlg", "gachaTutoStat", "subTakaraFirstFlg", "takaraFirstFreeFlg",
        "subTakaraFirstFreeFlg", "loadOK", "soundBgmFlg", "bgmNo", "playTime", "soundSeFlg", "playerName",
        "selectFieldKey", "selectAreaKey",
        "System.BKUserId", "System.MigrationNo", "System.RefundCount", "System.LastLaunch", "System.EventUserKubun",
        "System.ZrPushFlg", "System.SendWaitingEvents", "System.NoAds", "System.ISCount", "System.RVCount",
        "System.SentUniqueStageEvents", "System.AppVer", "System.PlayTimeSec", "System.BackupVer", "System.BackupDate",
        "DEBUG.logs", "DEBUG.totalPlayCount", "DEBUG.currentDays", "DEBUG.currentDaysPlayCount",
        "install_date_label", "active_label", "install", "ini", "op", "review", "soundNg", "bgmVol", "seVol",
        "masterVolIni", "chudanTimeMoney", "chudanTimeOther"};
    // Works on this call's own vector, so other rows keep the key; the order of the remaining keys
    // does not change.
    if (row.town == 2 && !row.ending) std::erase(keys, std::string("System.SentUniqueStageEvents"));
    return keys;
}

}  // namespace mofu::test
