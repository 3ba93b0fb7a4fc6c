#pragma once

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "state/ProSaveStore.h"
#include "state/Tables.h"
#include "state/TextManager.h"

namespace mofu {

// The master data could not be read at start-up; the game cannot run without it.
class MasterDataError : public std::runtime_error {
public:
    MasterDataError(const std::string& what, std::vector<std::string> files)
        : std::runtime_error(what), files_(std::move(files)) {}
    // The data files that could not be read, in load order.
    const std::vector<std::string>& files() const { return files_; }

private:
    std::vector<std::string> files_;
};

// What the game state needs from the rest of the program.
struct ProEnv {
    std::shared_ptr<ProSaveStore> store;        // the save store's key -> value map and flush
    std::function<double()> nowMs;              // wall clock, ms since the epoch
    std::string installFolder;                  // folder that holds "textfile/"
    std::shared_ptr<TextManager> textManager;   // the data files read already (loadDataFiles); none: read here
    bool developerBuild = false;                // the developer balance hooks run only then
    std::function<void(bool on)> bgmVolume;     // sound master: music volume on or off
    std::function<void(bool on)> seVolume;      // sound master: effects volume on or off
    std::function<void(const std::string& name, int number, unsigned digits)> sendEvent;  // analytics
    std::function<void()> loggingPlayData;      // balance simulator log, developer builds only
};

// A unit for the contact tests: its origin in field coordinates and the size of its hit box
// (the `_hitArea` of enemies and buildings in the unit's own coordinates; the whole clip for the mother).
struct HitBox {
    double x = 0, y = 0;
    double width = 0, height = 0;
};

// The game state: saved progress, runtime flags and hand-over fields, the balance formulas, purchases,
// mission counters, timers and idle earnings. Other parts read and write its fields directly.
class Pro {
public:
    // ---- sizes and maxima
    static constexpr int FIELD_MAX = 10;
    static constexpr int MAP_MAX = 10;
    static constexpr int NIWATORI_GET_MAX = 42;
    static constexpr int NIWATORI_LEVEL_MAX = 1000;
    static constexpr int NIWATORI_RANK_MAX = 21;
    static constexpr int NIWARTOEI_MAX = 100;
    static constexpr int SKILL_HIYOKO_MAX = 20;
    static constexpr int SKILL_MAX = 5;
    static constexpr int BADGE_MAX = 5;
    static constexpr int BADGE_MAX_2 = 40;
    static constexpr int BADGE_LEVEL_MAX = 10;
    static constexpr int ITEM_MAX = 5;
    static constexpr int FACILITY_GET_MAX = 100;
    static constexpr int FACILITY_LEVEL_MAX = 100;
    static constexpr int FIELD_LEVEL_MAX = 10;
    static constexpr int BUILD_GET_MAX = 118;
    static constexpr double MONEY_MAX = 9.99999e+155;
    static constexpr int RANKUPITEM_MAX = 99999;
    static constexpr int ITEM_COUNT_MAX = 99;
    static constexpr int NIWATORI_SPAWN_MAX = 5;
    static constexpr int NIWATOEI_ITEM_SPAWN_MAX = 40;
    static constexpr int STOCK_INTERVAL_MAX = 900;
    static constexpr int DAILY_MAX = 5;
    static constexpr int MOKUHYOU_MAX = 9;
    static constexpr int MOKUHYOU_TOTAL_REWARD = 100;

    // ---- unit animation sizes
    static constexpr int NIWATORI_MOVE = 2;
    static constexpr int NIWATORI_BORN = 6;
    static constexpr int NIWATORI_ATTACK = 1;
    static constexpr int ENEMY_MOVE = 4;
    static constexpr int ENEMY_ATTACK_MAX = 20;
    static constexpr int BUILD_TAIKI = 1;
    static constexpr int DAMAGE_MAX = 10;

    // ---- status codes
    static constexpr int STEP_STAGE_MIKAIHO = 0;
    static constexpr int STEP_STAGE_BUYABLE = 1;
    static constexpr int STEP_STAGE_KAIHO = 2;
    static constexpr int SOUND_ON = 1;
    static constexpr int SOUND_OFF = 0;

    // ---- skills and badges
    static constexpr int SKILL_HIYOKO = 1;
    static constexpr int SKILL_TAMAGO = 2;
    static constexpr int SKILL_MONEY = 3;
    static constexpr int SKILL_BIG = 4;
    static constexpr int SKILL_ENADORI = 5;
    static constexpr int BADGE_NIWATORI_SPAWN_NO = 3;
    static constexpr int BADGE_MOTHER_MOVE_NO = 5;
    static constexpr int BADGE_SPAWN_LEVEL_LIMIT = 16;

    // ---- data rows
    static constexpr int NIWATORI_DATA_ROW = 42;
    static constexpr int ENEMY_DATA_ROW = 114;
    static constexpr int BUILD_DATA_ROW = 130;
    static constexpr int MAP_DTA_ROW = 20;
    static constexpr int MAP_ENEMY_DATA_ROW = 32;
    static constexpr int MOTHER_DATA_ROW = 99;
    static constexpr int FACILITY_DATA_ROW = 18;
    static constexpr int BADGE_DATA_ROW = 5;
    static constexpr int BADGE_DATA_ROW_2 = 40;
    static constexpr int NEWS_DATA_ROW = 19;
    static constexpr int SCENARIO_DATA_ROW = 400;
    static constexpr int MISSION_DATA_ROW = 300;
    static constexpr int MOB_DATA_ROW = 760;
    static constexpr int SKILL_DATA_ROW = 5;

    // ---- story keys
    static constexpr int STORY_KEY_OP = 1;
    static constexpr int STORY_KEY_OP2 = 2;
    static constexpr int STORY_KEY_OP3 = 3;
    static constexpr int STORY_KEY_OP4 = 4;
    static constexpr int STORY_KEY_STAGE1_BOSS_OP = 5;
    static constexpr int STORY_KEY_STAGE1_BOSS_ED = 6;
    static constexpr int STORY_KEY_HOLE = 7;
    static constexpr int STORY_KEY_RICH = 8;
    static constexpr int STORY_KEY_STAGE2_BOSS_OP = 9;
    static constexpr int STORY_KEY_STAGE2_BOSS_ED = 10;
    static constexpr int STORY_KEY_STAGE3_BOSS_OP = 11;
    static constexpr int STORY_KEY_STAGE3_BOSS_ED = 12;
    static constexpr int STORY_KEY_STAGE4_BOSS_OP = 13;
    static constexpr int STORY_KEY_STAGE4_BOSS_ED = 14;
    static constexpr int STORY_KEY_STAGE5_BOSS_OP = 15;
    static constexpr int STORY_KEY_STAGE5_BOSS_ED = 16;
    static constexpr int STORY_KEY_STAGE6_BOSS_OP = 17;
    static constexpr int STORY_KEY_STAGE6_BOSS_ED = 18;
    static constexpr int STORY_KEY_STAGE7_BOSS_OP = 19;
    static constexpr int STORY_KEY_STAGE7_BOSS_ED = 20;
    static constexpr int STORY_KEY_STAGE8_BOSS_OP = 21;
    static constexpr int STORY_KEY_STAGE8_BOSS_ED = 22;
    static constexpr int STORY_KEY_STAGE9_BOSS_OP = 23;
    static constexpr int STORY_KEY_STAGE9_BOSS_ED = 24;
    static constexpr int STORY_KEY_STAGE10_BOSS_OP = 25;
    static constexpr int STORY_KEY_STAGE10_BOSS_ED = 26;
    static constexpr int STORY_KEY_ED = 27;
    static constexpr int STORY_KEY_ENDCONTENT = 28;
    static constexpr int STORY_KEY_FIRST_GACHA = 31;
    static constexpr int STORY_KEY_FIRST_BADGE = 32;
    static constexpr int STORY_KEY_FIRST_SKILL = 33;
    static constexpr int BLANK_NO = -99;

    // ---- items
    // Prize codes of the roulette: the first four are item slots, the last pays diamonds.
    static constexpr int ITEM_HIYOKO = 1;
    static constexpr int ITEM_MOFU = 2;
    static constexpr int ITEM_TAMAGO = 3;
    static constexpr int ITEM_ENADORI = 4;
    static constexpr int ITEM_DACHOU = 5;
    static constexpr const char* ITEM_NIWATORI_NAME = "ぷろていん";
    static constexpr const char* ITEM_TOKEI_NAME = "魔法の砂時計";
    static constexpr const char* ITEM_DACHOU_NAME = "だちょうポム";
    static constexpr const char* ITEM_UZURA_NAME = "うずらポム";
    static constexpr const char* ITEM_NIWATORI_SETUMEI = "一番強いニワトリだけが10匹出る";
    static constexpr const char* ITEM_TOKEI_SETUMEI = "敵の動きを10秒間止める";
    static constexpr const char* ITEM_DACHOU_SETUMEI = "先頭の敵と後ろ2人に大ダメージ";
    static constexpr const char* ITEM_UZURA_SETUMEI = "先頭の敵に小ダメージ";

    // ---- intervals and multipliers
    static constexpr int TAKARA_INTERVAL_MAX = 120;
    static constexpr int SUB_TAKARA_INTERVAL_MAX = 600;
    static constexpr int KANEMOCHI_INTERVAL_MAX = 600;
    static constexpr int KANEMOCHI_INTERVAL_STAGE4_MAX = 480;
    static constexpr int GACHA_INTERVAL = 300;
    static constexpr int SKILL_INTERVAL_MAX = 60;
    static constexpr double CHUDAN_TIME_MIN = 120000;
    static constexpr double CHUDAN_TIME_MAX = 604800000;
    static constexpr double CHUDAN_GRAPH_K = 0.05;
    static constexpr int HOUCHI_BAIRITU = 90;
    static constexpr int FEVER_BAIRITU = 25;
    static constexpr int TIME_LIMIT = 15;
    static constexpr int DOUGA_INTER_INTERVAL = 120;
    static constexpr int DOUGA_FEVER_INTER_INTERVAL = 60;
    static constexpr int DOUGA_REWARD_INTER_INTERVAL = 30;
    static constexpr int FIELD_MAX_SCROLL_SPEED = 300;
    static constexpr int BOSS_BAIRITU = 3;
    static constexpr int BOSS_LAST_BAIRITU = 5;
    static constexpr int BOSS_EVENT_BAIRITU = 1;
    static constexpr int NEW_NIWATORI_SPAWN_COUNT = 2;
    static constexpr int RICH_ENEMY_NO = 110;
    static constexpr int NURSE_ENEMY_NO = 114;
    static constexpr int TUTO_BUILD_INDEX = 2;
    static constexpr int FACILITY_AREA_MAX = 6;

    // ---- constant tables
    static const std::array<const char*, 26> alphabet;
    static const std::array<int, 22> niwatoriRankupLevelVec;
    static const std::array<int, 10> mokuhyouCountList;
    static const std::array<int, 10> mokuhyouProgressMaxCountList;
    static const std::array<int, 10> mobXPosVec;
    static const std::array<int, 10> mobYPosVec;

    // ---- saved fields (save keys of the same names)
    int loadOK = 0;
    int playTime = 0;
    int bgmNo = 1;
    int soundBgmFlg = 1;
    int soundSeFlg = 1;
    double money = 0;
    int rankUpItem = 0;
    double spec = 0;
    std::vector<int> fieldStatus;          // [MAP_MAX + 1]
    std::vector<int> fieldLevels;          // [21]
    std::string playerName = "マザー";
    int tutoStat = 1;
    int selectFieldKey = 1;
    int selectAreaKey = 1;
    int niwatoriSpawnCount = NIWATORI_SPAWN_MAX;
    int niwatoriSortieCount = 0;           // read at load, written by no save
    int niwatoriBuyMaxLevel = 1;
    int niwatoriRank = 1;
    int niwatoriLevel = 1;
    std::vector<int> getNiwatoriStats;     // [43]
    std::vector<int> getNiwatoriLevels;    // [43]
    std::vector<int> getNiwatoriRanks;     // [43]
    std::vector<int> knockDownEnemyNum;    // [115]
    std::vector<int> getBadgeStats;        // [6]
    std::vector<int> getBadgeStats2;       // [41]
    std::vector<int> getSkillStats;        // [6]
    std::vector<int> getBadgeLevels;       // [6]
    std::vector<int> buildStat;            // [119]
    std::vector<int> facilityStats;        // [101]
    std::vector<int> facilityLevels;       // [101]
    int stockKaihukuInterval = 0;
    std::vector<int> skillInterval;        // [6]
    std::vector<int> skillIntervalStat;    // [6]
    int takaraInterval = 0;
    int subTakaraInterval = 0;
    int kanemochiInterval = 0;
    double houchiMoney = 0;
    int houchiPopOpenFlg = 0;
    int skillHiyokoGradUp = 10;
    std::vector<int> todayDailyNos;        // [6]
    double dailyAt = 0;                    // ms since the epoch; saved as its text form
    int todayTotalCount = 0;
    int todayNiwatoriLvupCount = 0;
    int todayLoginCount = 0;
    int todaySkillCount = 0;
    int todayCoinRewardCount = 0;
    std::vector<int> mokuhyouNos;          // [10]
    int mokuhyouHiyokoCout = 0;
    int mokuhyouMapClearCount = 0;
    int mokuhyouGetNiwatoriCount = 0;
    int mokuhyouRankUpCount = 0;
    int mokuhyouNiwatoriLvupCount = 0;
    int mokuhyouLastBossCount = 0;
    int mokuhyouCoinRewardCount = 0;
    int mokuhyouSubCoinRewardCount = 0;
    int mokuhyouSkillCount = 0;
    int mokuhyouTotalCount = 0;
    int mokuhyouUketoriCount = 1;
    int reviewFlg = 0;
    int tutoRichFlg = 0;
    int tutoHoleFlg = 0;
    int kyoukaFullFlg = 0;
    int ed = 0;
    int edLoopCount = 1;
    int edViewFlg = 0;
    std::vector<int> itemList;             // [6]
    int gachaType = 0;
    int gachaCount = 3;
    int gachaInterval = 0;
    int gachaFirstFlg = 0;
    int gachaRewardFirstFlg = 0;
    double selectEnemyHP = 0;
    double selectEnemyInitialHP = 0;
    int gachaTutoStat = 0;
    int badgeTutoStat = 0;
    int takaraFirstFlg = 0;
    int subTakaraFirstFlg = 0;
    int takaraFirstFreeFlg = 0;
    int subTakaraFirstFreeFlg = 0;

    // ---- runtime fields (never saved)
    std::shared_ptr<TextManager> textManager;
    std::shared_ptr<Tables> dataTables;
    bool initCompleted = false;
    int soFlushFlg = 0;
    bool adFlg = false;
    bool tutoStopFlg = false;
    bool tutoStopKyoukaFlg = false;
    bool kanemochiFlg = false;
    bool kanemochiOpenFlg = false;
    bool kanemochiStartFlg = false;
    int kanemochiKnockOutCount = 0;
    int rich_count = 0;
    bool curtainFlg = false;
    bool nextAreaFlg = false;
    bool nextAreaViewFlg = false;
    bool fadeFlg = false;
    bool areaOpenAnimeFlg = false;
    bool areaCloseAnimeFlg = false;
    bool fieldScrollFlg = false;
    int fieldSpeed = 10;
    bool fieldScrollForcedFlg = false;
    bool buildFirstFlg = false;
    bool motherFieldFlg = false;
    bool bossKaiwaFlg = false;
    bool bossKaiwaFirstFlg = false;
    int selectMapNum = 20;
    std::vector<std::string> niwatoriCageArr;
    bool cageOpenFlg = false;
    bool cageStopFlg = false;
    int eggCount = 0;
    int fieldEggCount = 0;
    bool eggGetFlg = false;
    bool bossShutugenFlg = false;
    bool daiyaAnimeFlg = false;
    double addHeaderMoney = 0;
    int addHeaderMoneyCount = 0;
    bool skillHiyokoAttackFlg = false;
    bool newNiwatoriSpawnFlg = false;
    int newNiwatoriSpawnCount = 0;
    int soundFlg = 0;
    int newsNo = 0;
    int buildBossNo = 101;
    int bossNo = 0;
    bool summonAutoFlg = false;
    bool itemDachouFlg = false;
    bool itemDopingFlg = false;
    int niwatoriSpawnTimeCount = 0;
    int getNiwatoriNo = 0;
    int getBadgeNo = 0;
    std::string okikaeText;
    double takaraMoney = 0;
    int takaraType = 0;
    int missionNo = 0;
    int missionMokuhyouNo = 0;
    bool kaiwaFlg = false;
    bool bossSortieFlg = false;
    bool bossSortieEndFlg = true;
    bool bossWinEndFlg = false;
    int facilityNo = 0;
    bool facilityFlg = false;
    int townSelectFieldNo = 0;
    bool townSelectFieldFlg = false;
    bool umidasuFlg = false;
    int fieldBossNum = 0;

    // ---- construction and persistence
    // Reads the 14 data files (MasterDataError when one cannot be read), then restores the saved game
    // when the store's "loadOK" is 1, else sets up a new game.
    explicit Pro(ProEnv env);
    // The 14 data files of `folder`, read now; MasterDataError, after its
    // log line, when one cannot be read.
    static std::shared_ptr<TextManager> loadDataFiles(const std::string& folder = "");
    Pro(const Pro&) = delete;
    Pro& operator=(const Pro&) = delete;

    void initStart();
    void dataLoadStart();
    void dataSave();
    // Writes the save store to disk now, whoever else has changed it.
    void flushSave();
    void play_loop();
    void onFlush(const std::string& label = "");
    int getAlphabetIndex(const std::string& letter) const;

    // Keys written by dataSave, in order ("loadOK" first); niwatoriSortieCount is read only.
    static const std::vector<std::string>& savedKeys();

    // ---- balance formulas
    double getNiwatoriAttack(int no, bool hideFlg = false);
    double getAllAttack();
    double getAllAttackAverage(bool hideFlg = false);
    double getNiwatoriHp(int no);
    double getNiwatoriCost(int no);
    double getBadgeCost(int no);
    double getEnemyStatus(int fieldKey, int areaKey);
    // A heal area's group regains recoveryShare of its full HP once every recoveryPeriodFrames frames.
    static int recoveryPeriodFrames(int fieldKey, int fps);
    static double recoveryShare(int bossFlg);
    double getBuildStatus(int fieldKey, int areaKey);
    double getEnemyMoneyStatus(int fieldKey, int areaKey, bool upFlg = false);
    int getEnemyRankUpItemValue(bool isCheckBonus = false);
    int missionRewardNum(const std::string& typeCode, int missonNo);
    int getBadgeAllStatus();
    double getNiwatoriCoolTime(int no);
    double getNiwatoriSpeed(int no);
    double getNiwatoriRankItemNum(int no) const { return 100; }
    double TAKARA_BAIRITU() const;
    int getBossSyutugen(int fieldKeyTemp) const { return fieldKeyTemp == 1 ? 10 : 20; }

    // ---- currencies, purchases and unlocks (purchases answer whether they happened)
    void addMoney(double delta);
    void addRankUpItem(double delta);
    bool addItem(int itemNo, bool subtract = false);
    bool addNiwatori(int no);
    bool addNiwatoriLevels(int no);
    bool addNiwatoriRank(int no);
    // Hatches a won egg: pays its price (nothing when `free`), owned at level 1 and rank 1. Refused,
    // with nothing paid, unless the egg is won and not hatched and the money covers the price.
    bool hatchNiwatori(int no, bool free = false);
    int addEgg();
    void addBadge(int no);
    bool addBadge2(int no);
    bool addBadgeLevels(int no);
    // A shop badge bought from the shop: paid, owned, and the spawn badge one level up. Re-checks
    // the diamonds, ownership and the badge before it; false (nothing changed) when refused.
    bool buyShopBadge(int no);
    void addSkill(int no);
    void fieldClear(int town);
    void tutoUpdate(int n);
    void knockDownEnemy(int enemyNo) {}
    // The mother hen's next level, up to MOTHER_LEVEL_MAX.
    bool niwatoriLvup();
    static constexpr int MOTHER_LEVEL_MAX = NIWATORI_GET_MAX;
    // A level badge bought with diamonds (owned at level 1), and one more level of it for its cost.
    bool canUnlockLevelBadge(int no);
    bool unlockLevelBadge(int no);
    bool canBuyBadgeLevel(int no);
    bool buyBadgeLevel(int no);
    void updateRank();
    bool changeFacilityStat(int no, int step);
    void breakeBuild(int no);
    void addBuildLevel(int no);
    void addFieldLevel(int town);
    // What a purchase costs now (coins or diamonds), so screens and checks agree with the operation.
    bool canBuyBadge2(int no);

    // ---- missions and counters
    void addChallenge(const std::string& tag, int value = 0);
    int dailyCurrent(const std::string& tag) const;
    int mokuhyouCurrent(const std::string& tag) const;
    void dailyRewardGet(int row);
    void mokuhyouRewardGet(int chain);
    int subTakaraRewardGet() { return getEnemyRankUpItemValue(false) * 30; }
    void updateDaily();
    // First mission row of achievement chain c (1..9), and the row shown for it now.
    static int mokuhyouFirstRow(int chain);
    int mokuhyouCurrentRow(int chain) const;
    bool mokuhyouTotalBonusDue() const;
    // A mission reward paid once: re-checks that the mission is earned and not received, pays it and
    // marks it received. `kind` is the record's reward code ("subcoin", "coin" or "item").
    struct MissionClaim {
        bool ok = false;
        std::string kind;
        double amount = 0;
    };
    MissionClaim claimMission(int missionNo, int chain);
    // The goal total bonus: 100 diamonds when one is due; false otherwise.
    bool claimMokuhyouTotalBonus();

    // ---- timers, interruption and idle earnings
    void timeUpdate();
    void addStockKaihukuInterval(int seconds, bool set = false);
    void addTakaraInterval(int seconds, bool set = false);
    void addSubTakaraInterval(int seconds, bool set = false);
    void addKanemochiInterval(int seconds, bool set = false);
    void addGachaInterval(int seconds);
    void addSkillInterval(int seconds, int skillNo);
    void chudan_money();
    void chudan_other();
    void houchiBonusMoney();
    void houchiBonusOther();
    void setTitleSceneToMainScene(int n) { titleSceneToMainScene_ = n; }
    int getTitleSceneToMainScene() const { return titleSceneToMainScene_; }
    void setChudanOK_money(int n) { chudanOK_money_ = n; }
    int getChudanOK_money() const { return chudanOK_money_; }
    void setChudanOK_other(int n) { chudanOK_other_ = n; }
    int getChudanOK_other() const { return chudanOK_other_; }
    void changeSoundModeBGM(int mode, int flush = 1);
    void changeSoundModeSE(int mode, int flush = 1);
    void setReviewStatus(int n);
    void balanceSkip();
    void balanceTestHouchiBonus();

    // ---- hit tests (nullptr: no unit given)
    bool checkCollisionEnemy(const HitBox* niwatori, const HitBox* enemy) const;
    bool checkCollisionHiyokoEnemy(const HitBox* hiyoko, const HitBox* enemy) const;
    bool checkCollisionBuild(const HitBox* niwatori, const HitBox* build) const;
    bool checkCollisionMotherEnemy(const HitBox* enemy, const HitBox* mother) const;
    bool checkCollisionBuildFull(const HitBox* niwatori, const HitBox* build) const;
    bool checkCollisionHiyokoBuild(const HitBox* hiyoko, const HitBox* build) const;
    bool checkCollisionNiwatori(const HitBox* a, const HitBox* b) const;
    bool checkCollisionEnemyEnemy(const HitBox* a, const HitBox* b) const;

    // ---- helpers for other parts
    double now() const { return env_.nowMs ? env_.nowMs() : 0.0; }
    ProSaveStore& store() { return *env_.store; }
    // What this game state was built with (a new one for the same program is built from it).
    const ProEnv& env() const { return env_; }
    // The two interruption times as stored; NaN when unset.
    double storedTime(const std::string& key) const;

private:
    void setNewGameFields();
    void writeArrays();
    void sendEvent(const std::string& name, int number, unsigned digits) const;
    double waveFactor(int town, int area);
    static bool inRankupVec(int level);

    ProEnv env_;
    // Held weakly by the store's flush hook, which may outlive this object.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int titleSceneToMainScene_ = 0;
    int chudanOK_money_ = 0;
    int chudanOK_other_ = 0;
    // getNiwatoriCost by chicken, for the level it was worked out at: it is asked for every chicken on every
    // frame and takes one multiplication a level. Held with the tables it came from.
    struct CostAtLevel {
        int level = -1;
        double cost = 0;
    };
    std::shared_ptr<Tables> niwatoriCostTables_;
    std::vector<CostAtLevel> niwatoriCosts_;
};

}  // namespace mofu
