#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mofu {

class TextManager;

// The 14 master-data tables. Each file is split into rows of text cells at the first read of one of
// its cells; record N is row N (row 0 is the header). Every read is bounds-checked: a record or cell
// that does not exist reads as 0, 0.0 or "" (the two story reads answer BLANK_NO instead).
class Tables {
public:
    enum FileId {
        NIWATORI, ENEMY, MAP, MAP_ENEMY, BUILD, FACILITY, MOTHER, BADGE, BADGE2, NEWS, SCENARIO, MISSION, MOB, SKILL,
        FILE_COUNT
    };
    // File names in the order the game state registers them.
    static const std::array<const char*, FILE_COUNT> FILE_NAMES;
    // Most records each table can hold (the row constants of the game state).
    static const std::array<int, FILE_COUNT> ROW_CAPACITY;
    // Cells kept per row; the widest authored row has 16.
    static constexpr std::size_t MAX_CELLS = 64;
    static constexpr int BLANK_NO = -99;

    explicit Tables(std::weak_ptr<const TextManager> texts);

    // Parse operations; each file is parsed at most once for the life of these tables.
    void loadNiwatoriData() { parse(NIWATORI); }
    void loadEnemyData() { parse(ENEMY); }
    void loadBuildData() { parse(BUILD); }
    void loadMapData() { parse(MAP); }
    void loadMapEnemyData() { parse(MAP_ENEMY); }
    void loadMotherData() { parse(MOTHER); }
    void loadFacilityData() { parse(FACILITY); }
    void loadBadgeData() { parse(BADGE); }
    void loadBadgeData2() { parse(BADGE2); }
    void loadNewsData() { parse(NEWS); }
    void loadScenarioData() { parse(SCENARIO); }
    void loadMissionData() { parse(MISSION); }
    void loadMobData() { parse(MOB); }
    void loadSkillData() { parse(SKILL); }

    // Generic typed reads (parse first). Used by the accessors below and by data checks.
    int readInt(FileId file, int record, int col);
    double readNumber(FileId file, int record, int col) {
        const double v = cellNumber(file, record, col);
        return std::isnan(v) ? unreadable(file, record, col) : v;
    }
    const std::string& readString(FileId file, int record, int col);
    bool hasCell(FileId file, int record, int col);
    // Rows read from the file, header included (0 for an empty file).
    int rowCount(FileId file);
    int parsedFlg(FileId file) const { return parsed_[file]; }

    // Chicken kinds
    int getNiwatoriDataNiwatoriNo(int no) { return readInt(NIWATORI, no, 0); }
    int getNiwatoriDataNiwatoriGazouKey(int no) { return readInt(NIWATORI, no, 1); }
    const std::string& getNiwatoriDataName(int no) { return readString(NIWATORI, no, 2); }
    double getNiwatoriDataHP(int no) { return readNumber(NIWATORI, no, 3); }
    double getNiwatoriDataAttack(int no) { return readNumber(NIWATORI, no, 4); }
    double getNiwatoriDataPrice(int no) { return readNumber(NIWATORI, no, 5); }
    int getNiwatoriDataRank(int no) { return readInt(NIWATORI, no, 6); }
    double getNiwatoriDataCoolTime(int no) { return readNumber(NIWATORI, no, 7); }
    double getNiwatoriDataSpeed(int no) { return readNumber(NIWATORI, no, 8); }
    double getNiwatoriDataGrowth(int no) { return readNumber(NIWATORI, no, 9); }
    double getNiwatoriDataCost(int no) { return readNumber(NIWATORI, no, 10); }
    double getNiwatoriDataCostUp(int no) { return readNumber(NIWATORI, no, 11); }
    int getNiwatoriDataCageFlg(int no) { return readInt(NIWATORI, no, 12); }
    const std::string& getNiwatoriDataSetumei(int no) { return readString(NIWATORI, no, 13); }

    // Human enemies
    int getEnemyDataNo(int no) { return readInt(ENEMY, no, 0); }
    int getEnemyDataGazouKey(int no) { return readInt(ENEMY, no, 1); }
    int getEnemyDataFieldKey(int no) { return readInt(ENEMY, no, 2); }
    const std::string& getEnemyDataName(int no) { return readString(ENEMY, no, 3); }
    int getEnemyDataBoss(int no) { return readInt(ENEMY, no, 6); }
    int getEnemyDataAttackKoma(int no) { return readInt(ENEMY, no, 7); }
    const std::string& getEnemyDataSetumei(int no) { return readString(ENEMY, no, 8); }

    // Buildings, looked up by (town, picture key)
    int getBuildDataNo(int no) { return readInt(BUILD, no, 0); }
    int getBuildDataGazouKey(int no) { return readInt(BUILD, no, 1); }
    int getBuildDataFieldKey(int no) { return readInt(BUILD, no, 2); }
    const std::string& getBuildDataMobToFieldGazou(int town, int key) { return readString(BUILD, lookup(BUILD, town, key), 3); }
    int getBuildDataBossToFieldGazou(int town, int key) { return readInt(BUILD, lookup(BUILD, town, key), 4); }
    const std::string& getBuildDataName(int town, int key) { return readString(BUILD, lookup(BUILD, town, key), 5); }

    // Towns (record N is town N)
    int getMapDataNo(int no) { return readInt(MAP, no, 0); }
    int getMapDataFieldNameKey(int no) { return readInt(MAP, no, 1); }
    int getMapDataFieldKey(int no) { return readInt(MAP, no, 2); }
    int getMapDataAreaNum(int no) { return readInt(MAP, no, 3); }
    const std::string& getMapDataName(int no) { return readString(MAP, no, 4); }
    const std::string& getMapDataSubName(int no) { return readString(MAP, no, 5); }
    double getMapDataEnemyStatus(int no) { return readNumber(MAP, no, 6); }
    double getMapDataEnemyStatusUp(int no) { return readNumber(MAP, no, 7); }
    double getMapDataBuildStatus(int no) { return readNumber(MAP, no, 8); }
    double getMapDataBuildStatusUp(int no) { return readNumber(MAP, no, 9); }
    double getMapDataMoneyStatus(int no) { return readNumber(MAP, no, 10); }
    double getMapDataMoneyStatusUp(int no) { return readNumber(MAP, no, 11); }
    const std::string& getMapDataNiwatoriAreas(int no) { return readString(MAP, no, 12); }
    int getMapDataBossAttack(int no) { return readInt(MAP, no, 13); }
    double getMapHiyokoHouchiMoneyStatusUp(int no) { return readNumber(MAP, no, 14); }
    double getMapDataMoneyStatusBurden(int no) { return readNumber(MAP, no, 15); }

    // (town, area) to enemy pairings; nothing in play reads them
    int getMapEnemyDataNo(int no) { return readInt(MAP_ENEMY, no, 0); }
    int getMapEnemyDataFieldKey(int no) { return readInt(MAP_ENEMY, no, 1); }
    int getMapEnemyDataAreaNo(int no) { return readInt(MAP_ENEMY, no, 2); }
    int getMapEnemyDataEnemyNo(int town, int area) { return readInt(MAP_ENEMY, lookup(MAP_ENEMY, town, area), 3); }
    int getMapEnemyDataEnemyNoToNo(int no) { return readInt(MAP_ENEMY, no, 3); }

    // Mother-hen levels (record N is level N)
    int getMotherDataLevel(int no) { return readInt(MOTHER, no, 0); }
    double getMotherDataPrice(int no) { return readNumber(MOTHER, no, 1); }

    // Facilities of the town list
    int getFacilityDataNo(int no) { return readInt(FACILITY, no, 0); }
    int getFacilityDataNoToFieldArea(int town, int area) { return readInt(FACILITY, lookup(FACILITY, town, area), 0); }
    double getFacilityDataFieldKey(int no) { return readNumber(FACILITY, no, 1); }
    double getFacilityDataAreaNo(int no) { return readNumber(FACILITY, no, 2); }
    const std::string& getFacilityDataName(int town, int area) { return readString(FACILITY, lookup(FACILITY, town, area), 3); }
    const std::string& getFacilityDataNameToNo(int no) { return readString(FACILITY, no, 3); }
    double getFacilityDataPerformance(int town, int area) { return readNumber(FACILITY, lookup(FACILITY, town, area), 4); }
    double getFacilityDataPerformanceToNo(int no) { return readNumber(FACILITY, no, 4); }
    double getFacilityDataEffect(int town, int area) { return readNumber(FACILITY, lookup(FACILITY, town, area), 5); }
    double getFacilityDataGrowth(int town, int area) { return readNumber(FACILITY, lookup(FACILITY, town, area), 6); }
    double getFacilityDataPrice(int town, int area) { return readNumber(FACILITY, lookup(FACILITY, town, area), 7); }
    double getFacilityDataPriceToNo(int no) { return readNumber(FACILITY, no, 7); }
    double getFacilityDataCostBase(int town, int area) { return readNumber(FACILITY, lookup(FACILITY, town, area), 8); }
    double getFacilityDataCostRise(int town, int area) { return readNumber(FACILITY, lookup(FACILITY, town, area), 9); }

    // Level badges
    int getBadgeDataNo(int no) { return readInt(BADGE, no, 0); }
    int getBadgeDataGazouKey(int no) { return readInt(BADGE, no, 1); }
    const std::string& getBadgeDataName(int no) { return readString(BADGE, no, 2); }
    const std::string& getBadgeDataSetumei(int no) { return readString(BADGE, no, 3); }
    double getBadgeDataPrice(int no) { return readNumber(BADGE, no, 4); }
    int getBadgeDataCoolTime(int no) { return readInt(BADGE, no, 5); }
    double getBadgeDataCost(int no) { return readNumber(BADGE, no, 6); }
    double getBadgeDataCostUp(int no) { return readNumber(BADGE, no, 7); }
    int getBadgeDataGenre(int no) { return readInt(BADGE, no, 8); }
    const std::string& getBadgeDataSetumei2(int no) { return readString(BADGE, no, 9); }

    // Diamond badges of the shop
    int getBadgeData2No(int no) { return readInt(BADGE2, no, 0); }
    int getBadgeData2GazouKey(int no) { return readInt(BADGE2, no, 1); }
    const std::string& getBadgeData2Name(int no) { return readString(BADGE2, no, 2); }
    const std::string& getBadgeData2Setumei(int no) { return readString(BADGE2, no, 3); }
    double getBadgeData2Price(int no) { return readNumber(BADGE2, no, 4); }
    double getBadgeData2CostUp(int no) { return readNumber(BADGE2, no, 5); }
    const std::string& getBadgeData2Setumei2(int no) { return readString(BADGE2, no, 6); }

    // News reports; the lookup answers 0 where no report airs
    int getNewsDataNo(int no) { return readInt(NEWS, no, 0); }
    int getNewsDataFieldAreaToNo(int town, int area) { return readInt(NEWS, lookup(NEWS, town, area, 0), 0); }
    int getNewsDataGazouKey(int no) { return readInt(NEWS, no, 1); }
    int getNewsDataField(int no) { return readInt(NEWS, no, 2); }
    int getNewsDataArea(int no) { return readInt(NEWS, no, 3); }
    const std::string& getNewsDataTitle(int no) { return readString(NEWS, no, 4); }
    const std::string& getNewsDataContents1(int no) { return readString(NEWS, no, 5); }
    const std::string& getNewsDataContents2(int no) { return readString(NEWS, no, 6); }

    // Story lines
    int getScenarioDataNo(int no) { return readInt(SCENARIO, no, 0); }
    int getScenarioDataKey(int no);
    const std::string& getScenarioDataBikou(int no) { return readString(SCENARIO, no, 2); }
    int getScenarioDataScenarioNo(int no);
    const std::string& getScenarioDataCharaName(int no) { return readString(SCENARIO, no, 4); }
    const std::string& getScenarioDataHonbun(int no) { return readString(SCENARIO, no, 5); }
    const std::string& getScenarioDataDousaTag(int no) { return readString(SCENARIO, no, 6); }
    const std::string& getScenarioDataBGM(int no) { return readString(SCENARIO, no, 7); }
    const std::string& getScenarioDataSE(int no) { return readString(SCENARIO, no, 8); }
    const std::string& getScenarioDataPicture(int no) { return readString(SCENARIO, no, 9); }
    int getScenarioDataLeftKaiwaCharaNo(int no) { return readInt(SCENARIO, no, 10); }
    int getScenarioDataLeftKaiwaCharaGray(int no) { return readInt(SCENARIO, no, 11); }
    int getScenarioDataRightKaiwaCharaNo(int no) { return readInt(SCENARIO, no, 12); }
    int getScenarioDataRightKaiwaCharaGray(int no) { return readInt(SCENARIO, no, 13); }
    // Record number of line `scenarioNo` of story `scenarioKey`, or BLANK_NO.
    int getScenarioDataIndexMatchKeyAndScenarioNo(int scenarioKey, int scenarioNo);

    // Missions
    int getMissionDataNo(int no) { return readInt(MISSION, no, 0); }
    int getMissionDataType(int no) { return readInt(MISSION, no, 1); }
    const std::string& getMissionDataNaiyou(int no) { return readString(MISSION, no, 2); }
    int getMissionDataProgress(int no) { return readInt(MISSION, no, 3); }
    int getMissionDataReward(int no) { return readInt(MISSION, no, 4); }
    const std::string& getMissionDataTypeCode(int no) { return readString(MISSION, no, 5); }
    const std::string& getMissionDataNaiyouCode(int no) { return readString(MISSION, no, 6); }
    const std::string& getMissionDataRewardCode(int no) { return readString(MISSION, no, 7); }

    // Enemy waves, looked up by (town, area)
    int getMobDataFieldKey(int no) { return readInt(MOB, no, 1); }
    int getMobDataAreaKey(int no) { return readInt(MOB, no, 2); }
    const std::string& getMobDataMobToFieldArea(int town, int area) { return readString(MOB, lookup(MOB, town, area), 3); }
    double getMobDataBairituToFieldArea(int town, int area) { return readNumber(MOB, lookup(MOB, town, area), 4); }

    // Skills (record N is skill N)
    int getSkillDataNo(int no) { return readInt(SKILL, no, 0); }
    int getSkillDataToFieldArea(int town, int area) { return readInt(SKILL, lookup(SKILL, town, area), 0); }
    int getSkillDataGazouKey(int no) { return readInt(SKILL, no, 1); }
    const std::string& getSkillDataName(int no) { return readString(SKILL, no, 2); }
    int getSkillDataFieldKey(int no) { return readInt(SKILL, no, 3); }
    int getSkillDataAreaKey(int no) { return readInt(SKILL, no, 4); }
    int getSkillDataEffectTime(int no) { return readInt(SKILL, no, 5); }
    int getSkillDataCoolTime(int no) { return readInt(SKILL, no, 6); }
    const std::string& getSkillDataSetumei(int no) { return readString(SKILL, no, 7); }
    const std::string& getSkillDataSetumei2(int no) { return readString(SKILL, no, 8); }

    // The first slot, from 0, whose two key cells equal (first, second); `fallback` when none does.
    int lookup(FileId file, int first, int second, int fallback = 1);

private:
    struct Table {
        std::vector<std::vector<std::string>> slots;  // capacity + 1
        int filled = 0;                               // slots holding a row
        std::vector<double> keyA, keyB;               // lookup keys per filled slot, read as the accessors type them
        // Every cell read as a number, `width` to a row (a missing cell as an empty one), made on the first such
        // read: the formulas read the same cells every frame.
        std::vector<double> numbers;
        int width = 0;
    };

    void parse(FileId file);
    const std::vector<std::string>* row(FileId file, int record);
    // The cell as a number (NaN when it is none or missing).
    double cellNumber(FileId file, int record, int col) {
        const Table& t = tables_[file];
        if (record >= 0 && record < t.filled && col >= 0 && col < t.width)
            return t.numbers[static_cast<std::size_t>(record) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(col)];
        return cellNumberFirst(file, record, col);
    }
    // The same before the table's numbers are made, or outside them.
    double cellNumberFirst(FileId file, int record, int col);
    // A damaged cell read as 0, said once.
    double unreadable(FileId file, int record, int col);

    std::weak_ptr<const TextManager> texts_;
    std::array<Table, FILE_COUNT> tables_;
    std::array<int, FILE_COUNT> parsed_{};
    std::set<long long> warned_;
};

}  // namespace mofu
