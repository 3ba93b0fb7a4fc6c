/*
 * Holds the game's state and moves it between members and the save store. The table in fields()
 * ties member, key and kind together; loading, saving, the array hook and savedKeys all walk it,
 * so they agree on names and types. The constructor loads the master data, installs the flush hook
 * and then continues a save or starts a new game, depending on the stored loadOK. After that,
 * onFlush marks the state as changed and the next play_loop writes and flushes it.
 */
#include "state/Pro.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "kilnkit/core/Log.h"
#include "kilnkit/utility/NumberText.h"
#include "state/DateText.h"
#include "state/Int32.h"

namespace mofu {

const std::array<const char*, 26> Pro::alphabet = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                   "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
const std::array<int, 22> Pro::niwatoriRankupLevelVec = {0,   49,  99,  149, 199, 249, 299, 349, 399, 449, 499,
                                                         549, 599, 649, 699, 749, 799, 849, 899, 949, 999, 9999};
const std::array<int, 10> Pro::mokuhyouCountList = {0, 26, 61, 101, 121, 151, 161, 191, 221, 251};
// From index 2 on, each entry is the step between neighbours in mokuhyouCountList: 61 - 26 = 35,
// 101 - 61 = 40. Change the two lists together. Entry 1 does not follow this pattern.
const std::array<int, 10> Pro::mokuhyouProgressMaxCountList = {0, 21, 35, 40, 20, 30, 10, 30, 30, 30};
const std::array<int, 10> Pro::mobXPosVec = {100, -100, 200, -200, 160, -160, 260, -260, 90, 100};
const std::array<int, 10> Pro::mobYPosVec = {140, 140, 140, 140, 80, 80, 80, 80, 90, 100};

namespace {

constexpr const char* LOG_NAME = "Pro";

// Selects which member pointer of a Field is used and how the value is stored. Date shares the
// double pointer with Real but is saved as text.
enum class Kind { Int, Real, Text, Array, Date };

// One row of the save table. One of the four pointers is set, the one that kind calls for, and the
// others stay null. Rows are built by position, so reordering these members breaks the helpers
// below and the rows written out by hand.
struct Field {
    const char* key;
    Kind kind;
    int Pro::*i = nullptr;
    double Pro::*d = nullptr;
    std::string Pro::*s = nullptr;
    std::vector<int> Pro::*a = nullptr;
    // Used by arrays alone: the size they get in a new game and the exact size a stored array must
    // have.
    size_t length = 0;
};

Field intField(const char* key, int Pro::*m) { return {key, Kind::Int, m}; }
Field realField(const char* key, double Pro::*m) { return {key, Kind::Real, nullptr, m}; }
// The callers mostly pass a maximum plus one, so that the maximum itself is a valid index.
Field arrayField(const char* key, std::vector<int> Pro::*m, size_t n) {
    return {key, Kind::Array, nullptr, nullptr, nullptr, m, n};
}

// Every saved field in the order dataSave writes it; "loadOK" first.
const std::vector<Field>& fields() {
    // Built once, at the first call. The key strings are the save format: after a rename, the
    // value stored under the old key is no longer read. A new scalar row also needs a start value
    // in setNewGameFields, while arrays are sized and zeroed there by the table.
    static const std::vector<Field> list = {
        intField("loadOK", &Pro::loadOK),
        intField("playTime", &Pro::playTime),
        intField("bgmNo", &Pro::bgmNo),
        intField("soundBgmFlg", &Pro::soundBgmFlg),
        intField("soundSeFlg", &Pro::soundSeFlg),
        realField("money", &Pro::money),
        intField("rankUpItem", &Pro::rankUpItem),
        realField("spec", &Pro::spec),
        arrayField("fieldStatus", &Pro::fieldStatus, Pro::MAP_MAX + 1),
        arrayField("fieldLevels", &Pro::fieldLevels, 21),
        {"playerName", Kind::Text, nullptr, nullptr, &Pro::playerName},
        intField("tutoStat", &Pro::tutoStat),
        intField("selectFieldKey", &Pro::selectFieldKey),
        intField("selectAreaKey", &Pro::selectAreaKey),
        intField("niwatoriSpawnCount", &Pro::niwatoriSpawnCount),
        intField("niwatoriBuyMaxLevel", &Pro::niwatoriBuyMaxLevel),
        intField("niwatoriRank", &Pro::niwatoriRank),
        intField("niwatoriLevel", &Pro::niwatoriLevel),
        arrayField("getNiwatoriStats", &Pro::getNiwatoriStats, Pro::NIWATORI_GET_MAX + 1),
        arrayField("getNiwatoriLevels", &Pro::getNiwatoriLevels, Pro::NIWATORI_GET_MAX + 1),
        arrayField("getNiwatoriRanks", &Pro::getNiwatoriRanks, Pro::NIWATORI_GET_MAX + 1),
        arrayField("knockDownEnemyNum", &Pro::knockDownEnemyNum, Pro::ENEMY_DATA_ROW + 1),
        arrayField("getBadgeStats", &Pro::getBadgeStats, Pro::BADGE_MAX + 1),
        arrayField("getBadgeStats2", &Pro::getBadgeStats2, Pro::BADGE_MAX_2 + 1),
        arrayField("getSkillStats", &Pro::getSkillStats, Pro::SKILL_MAX + 1),
        arrayField("getBadgeLevels", &Pro::getBadgeLevels, Pro::BADGE_MAX + 1),
        arrayField("buildStat", &Pro::buildStat, Pro::BUILD_GET_MAX + 1),
        arrayField("facilityStats", &Pro::facilityStats, Pro::FACILITY_GET_MAX + 1),
        arrayField("facilityLevels", &Pro::facilityLevels, Pro::FACILITY_GET_MAX + 1),
        intField("stockKaihukuInterval", &Pro::stockKaihukuInterval),
        arrayField("skillInterval", &Pro::skillInterval, Pro::SKILL_MAX + 1),
        arrayField("skillIntervalStat", &Pro::skillIntervalStat, Pro::SKILL_MAX + 1),
        intField("takaraInterval", &Pro::takaraInterval),
        intField("subTakaraInterval", &Pro::subTakaraInterval),
        intField("kanemochiInterval", &Pro::kanemochiInterval),
        realField("houchiMoney", &Pro::houchiMoney),
        intField("houchiPopOpenFlg", &Pro::houchiPopOpenFlg),
        intField("skillHiyokoGradUp", &Pro::skillHiyokoGradUp),
        arrayField("todayDailyNos", &Pro::todayDailyNos, Pro::DAILY_MAX + 1),
        {"dailyAt", Kind::Date, nullptr, &Pro::dailyAt},
        intField("todayTotalCount", &Pro::todayTotalCount),
        intField("todayNiwatoriLvupCount", &Pro::todayNiwatoriLvupCount),
        intField("todayLoginCount", &Pro::todayLoginCount),
        intField("todaySkillCount", &Pro::todaySkillCount),
        intField("todayCoinRewardCount", &Pro::todayCoinRewardCount),
        arrayField("mokuhyouNos", &Pro::mokuhyouNos, Pro::MOKUHYOU_MAX + 1),
        intField("mokuhyouHiyokoCout", &Pro::mokuhyouHiyokoCout),
        intField("mokuhyouMapClearCount", &Pro::mokuhyouMapClearCount),
        intField("mokuhyouGetNiwatoriCount", &Pro::mokuhyouGetNiwatoriCount),
        intField("mokuhyouRankUpCount", &Pro::mokuhyouRankUpCount),
        intField("mokuhyouNiwatoriLvupCount", &Pro::mokuhyouNiwatoriLvupCount),
        intField("mokuhyouLastBossCount", &Pro::mokuhyouLastBossCount),
        intField("mokuhyouCoinRewardCount", &Pro::mokuhyouCoinRewardCount),
        intField("mokuhyouSubCoinRewardCount", &Pro::mokuhyouSubCoinRewardCount),
        intField("mokuhyouSkillCount", &Pro::mokuhyouSkillCount),
        intField("mokuhyouTotalCount", &Pro::mokuhyouTotalCount),
        intField("mokuhyouUketoriCount", &Pro::mokuhyouUketoriCount),
        intField("reviewFlg", &Pro::reviewFlg),
        intField("tutoRichFlg", &Pro::tutoRichFlg),
        intField("tutoHoleFlg", &Pro::tutoHoleFlg),
        intField("kyoukaFullFlg", &Pro::kyoukaFullFlg),
        intField("ed", &Pro::ed),
        intField("edLoopCount", &Pro::edLoopCount),
        intField("edViewFlg", &Pro::edViewFlg),
        arrayField("itemList", &Pro::itemList, Pro::ITEM_MAX + 1),
        intField("gachaType", &Pro::gachaType),
        intField("gachaCount", &Pro::gachaCount),
        intField("gachaInterval", &Pro::gachaInterval),
        intField("gachaFirstFlg", &Pro::gachaFirstFlg),
        intField("gachaRewardFirstFlg", &Pro::gachaRewardFirstFlg),
        realField("selectEnemyHP", &Pro::selectEnemyHP),
        realField("selectEnemyInitialHP", &Pro::selectEnemyInitialHP),
        intField("gachaTutoStat", &Pro::gachaTutoStat),
        intField("badgeTutoStat", &Pro::badgeTutoStat),
        intField("takaraFirstFlg", &Pro::takaraFirstFlg),
        intField("subTakaraFirstFlg", &Pro::subTakaraFirstFlg),
        intField("takaraFirstFreeFlg", &Pro::takaraFirstFreeFlg),
        intField("subTakaraFirstFreeFlg", &Pro::subTakaraFirstFreeFlg),
    };
    return list;
}

// A stored scalar as a number: numbers as they are, texts converted; NaN for anything else.
double numberOf(const ProSaveValue& v) {
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const std::string* s = std::get_if<std::string>(&v)) return stringToNumber(*s);
    // Callers rely on NaN here: the load loop refuses it through isfinite, and toInt32 turns it
    // into 0, so a missing loadOK counts as no save.
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

std::shared_ptr<TextManager> Pro::loadDataFiles(const std::string& folder) {
    auto manager = std::make_shared<TextManager>(folder);
    // Every file is tried before the check, so the error names all the unreadable ones at once.
    // MasterDataError carries the same list for whoever catches it.
    for (const char* name : Tables::FILE_NAMES) manager->addFile(name);
    const auto failed = manager->failedFiles();
    if (!failed.empty()) {
        std::string names;
        for (const auto& f : failed) names += (names.empty() ? "" : ", ") + f;
        const std::string text = "Pro() @ マスターデータを読めないため起動できません: " + names + " (" + folder + "/" +
                                 TextLoader::FOLDER + ")";
        Log::logError(LOG_NAME, text);
        throw MasterDataError(text, failed);
    }
    return manager;
}

Pro::Pro(ProEnv env) : env_(std::move(env)) {
    // Checked before the master data is loaded, since the rest of the constructor uses the store
    // without testing it.
    if (!env_.store) throw std::invalid_argument("Pro needs a save store");
    // A text manager passed in env takes the place of the files, and installFolder is then not
    // used.
    textManager = env_.textManager ? std::move(env_.textManager) : loadDataFiles(env_.installFolder);
    // The tables get a weak reference, so the textManager member has to stay set for as long as
    // they are in use.
    dataTables = std::make_shared<Tables>(std::weak_ptr<const TextManager>(textManager));
    // The arrays reach the store at every flush, whoever asks for it, even without a dirty mark.
    env_.store->setBeforeFlush([this, alive = std::weak_ptr<bool>(alive_)] {
        // The store may be flushed after this object is gone. The weak reference to alive_ then
        // keeps the hook from using a dead this.
        if (alive.lock()) writeArrays();
    });
    // dataSave stores 1 under this key, so a store that never received a full save leads to a new
    // game. The text "1" counts as well, because numberOf converts it.
    if (toInt32(numberOf(env_.store->read("loadOK"))) == 1) {
        dataLoadStart();
    } else {
        initStart();
    }
    initCompleted = true;
}

const std::vector<std::string>& Pro::savedKeys() {
    // Copied from the table once, so the keys come in the order of fields(), with loadOK first.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& f : fields()) k.emplace_back(f.key);
        return k;
    }();
    return keys;
}

// Sets the start values for a new game, and also the ground that dataLoadStart builds on: a key
// that is absent or refused there keeps the value given here.
void Pro::setNewGameFields() {
    loadOK = 0;
    playTime = 0;
    bgmNo = 1;
    soundBgmFlg = SOUND_ON;
    soundSeFlg = SOUND_ON;
    money = 0;
    rankUpItem = 0;
    spec = 0;
    selectFieldKey = 1;
    selectAreaKey = 1;
    playerName = "マザー";
    tutoStat = 1;
    niwatoriSpawnCount = NIWATORI_SPAWN_MAX;
    niwatoriSortieCount = 0;
    niwatoriBuyMaxLevel = 1;
    niwatoriRank = 1;
    niwatoriLevel = 1;
    stockKaihukuInterval = 0;
    takaraInterval = 0;
    subTakaraInterval = 0;
    kanemochiInterval = 0;
    // Has to come before the single elements below, because assign replaces the whole array with
    // zeros. It also gives each array its length, without which those index writes would be out of
    // range.
    for (const auto& f : fields())
        if (f.kind == Kind::Array) (this->*(f.a)).assign(f.length, 0);
    getNiwatoriStats[1] = 2;
    getNiwatoriLevels[1] = 1;
    getNiwatoriRanks[1] = 1;
    getBadgeStats[BADGE_MOTHER_MOVE_NO] = 1;
    itemList[4] = 1;
    itemList[5] = 1;
    houchiMoney = 0;
    houchiPopOpenFlg = 0;
    skillHiyokoGradUp = 10;
    // A save without dailyAt keeps this moment, while one with an unreadable date ends up with
    // NaN.
    dailyAt = now();
    todayTotalCount = todayNiwatoriLvupCount = todayLoginCount = todaySkillCount = todayCoinRewardCount = 0;
    mokuhyouHiyokoCout = mokuhyouMapClearCount = mokuhyouGetNiwatoriCount = mokuhyouRankUpCount = 0;
    mokuhyouNiwatoriLvupCount = mokuhyouLastBossCount = mokuhyouCoinRewardCount = mokuhyouSubCoinRewardCount = 0;
    mokuhyouSkillCount = mokuhyouTotalCount = 0;
    mokuhyouUketoriCount = 1;
    reviewFlg = tutoRichFlg = tutoHoleFlg = kyoukaFullFlg = ed = edViewFlg = 0;
    edLoopCount = 1;
    gachaType = 0;
    gachaCount = 3;
    gachaInterval = 0;
    gachaFirstFlg = gachaRewardFirstFlg = 0;
    selectEnemyHP = selectEnemyInitialHP = 0;
    gachaTutoStat = badgeTutoStat = 0;
    takaraFirstFlg = subTakaraFirstFlg = takaraFirstFreeFlg = subTakaraFirstFreeFlg = 0;
}

void Pro::initStart() {
    setNewGameFields();
    // These two keys are not in the fields table, so they are overwritten by hand. storedTime then
    // gives NaN for them, even if the store still held older times.
    const double unset = std::numeric_limits<double>::quiet_NaN();
    env_.store->write("chudanTimeMoney", unset);
    env_.store->write("chudanTimeOther", unset);
    // Comes after the resets above, which would otherwise clear what it counts.
    addChallenge("login");
}

void Pro::dataLoadStart() {
    // Every field starts from its new-game value; a stored value replaces it only when it has the
    // field's type (and, for arrays, its exact length). Saves can arrive from another device.
    setNewGameFields();
    auto& store = *env_.store;
    auto reject = [](const char* key) {
        Log::logWarning(LOG_NAME, std::string("dataLoadStart() @ 保存値が不正なため初期値を使います: ") + key);
    };
    for (const auto& f : fields()) {
        const ProSaveValue v = store.read(f.key);
        // Nothing stored under this key, for example because its row was added after the save was
        // made. The start value stays, without a warning.
        if (std::holds_alternative<std::monostate>(v)) continue;
        switch (f.kind) {
            case Kind::Int: {
                const double n = numberOf(v);
                // Tested before toInt32, which would quietly turn NaN or an infinity into 0. A
                // finite number passes and loses its fraction, so 3.9 loads as 3.
                if (!std::isfinite(n)) { reject(f.key); break; }
                this->*(f.i) = toInt32(n);
                break;
            }
            case Kind::Real: {
                const double n = numberOf(v);
                // No range is applied here; money gets its limits after the loop.
                if (!std::isfinite(n)) { reject(f.key); break; }
                this->*(f.d) = n;
                break;
            }
            case Kind::Text:
                // A name made of digits may come back as a number, so that is turned into text
                // again rather than refused.
                if (const auto* s = std::get_if<std::string>(&v)) this->*(f.s) = *s;
                else if (const auto* d = std::get_if<double>(&v)) this->*(f.s) = numberToString(*d);
                else reject(f.key);
                break;
            case Kind::Array: {
                const auto* a = std::get_if<SaveIntVector>(&v);
                // Taken whole or not at all: with a shorter array, indexes up to length - 1 would
                // no longer be valid.
                if (a == nullptr || a->size() != f.length) { reject(f.key); break; }
                (this->*(f.a)).assign(a->begin(), a->end());
                break;
            }
            case Kind::Date:
                // An unreadable date never equals today, so the daily reset below replaces it.
                if (const auto* s = std::get_if<std::string>(&v)) this->*(f.d) = DateText::parse(*s);
                else this->*(f.d) = std::numeric_limits<double>::quiet_NaN();
                break;
        }
    }
    // Not in the fields table, so it is read by its own key. NaN from an absent or unreadable
    // value becomes 0.
    niwatoriSortieCount = toInt32(numberOf(store.read("niwatoriSortieCount")));
    // Values the formulas index by: keep them where a table record exists.
    if (selectFieldKey < 1 || selectFieldKey > FIELD_MAX) { reject("selectFieldKey"); selectFieldKey = 1; }
    if (selectAreaKey < 1) { reject("selectAreaKey"); selectAreaKey = 1; }
    // Pulled to the nearer limit rather than reset: -5 becomes 0, and a sum above MONEY_MAX
    // becomes MONEY_MAX. NaN cannot reach this line, as the loop refuses it.
    if (money < 0 || money > MONEY_MAX) { reject("money"); money = std::clamp(money, 0.0, MONEY_MAX); }
    if (rankUpItem > RANKUPITEM_MAX) { reject("rankUpItem"); rankUpItem = RANKUPITEM_MAX; }
    // The count starts at 1 in a new game, so 0 and below are raised to that.
    if (edLoopCount < 1) { reject("edLoopCount"); edLoopCount = 1; }
    // Needs the dailyAt read in the loop, so it cannot move above it. The login is added
    // afterwards, once the daily reset has had its turn.
    updateDaily();
    addChallenge("login");
}

// Writes every row of the table into the store but does not flush; play_loop does that next. Each
// kind must be written in a form that the same case in dataLoadStart accepts.
void Pro::dataSave() {
    auto& store = *env_.store;
    for (const auto& f : fields()) {
        switch (f.kind) {
            case Kind::Int:
                // Stored as 1 whatever the member holds. In a new game the member is set to 0, and
                // storing that would make the next start discard the save.
                store.write(f.key, f.i == &Pro::loadOK ? 1.0 : static_cast<double>(this->*(f.i)));
                break;
            case Kind::Real: store.write(f.key, this->*(f.d)); break;
            case Kind::Text: store.write(f.key, this->*(f.s)); break;
            case Kind::Array: {
                const auto& a = this->*(f.a);
                // dataLoadStart accepts arrays as SaveIntVector and refuses other types, so the
                // vector is converted here.
                store.write(f.key, SaveIntVector(a.begin(), a.end()));
                break;
            }
            // The text keeps whole seconds, so a fraction is lost. NaN is stored as "Invalid Date"
            // and loads as NaN again.
            case Kind::Date: store.write(f.key, DateText::format(this->*(f.d))); break;
        }
    }
}

// Called by the store's before-flush hook, so elements changed in place are saved without onFlush.
// It writes the arrays and leaves flushing to the caller, as a flush is already under way.
void Pro::writeArrays() {
    auto& store = *env_.store;
    for (const auto& f : fields())
        if (f.kind == Kind::Array) {
            const auto& a = this->*(f.a);
            store.write(f.key, SaveIntVector(a.begin(), a.end()));
        }
}

void Pro::play_loop() {
    // However many onFlush calls came since the last run, they lead to one save here.
    if (soFlushFlg == 0) return;
    // Must precede the flush, which would otherwise send out the scalars as they were last
    // written.
    dataSave();
    env_.store->flush();
    soFlushFlg = 0;
}

// Just marks the state; the work waits for the next play_loop, so frequent calls stay cheap.
void Pro::onFlush(const std::string& label) { soFlushFlg = 1; }

// Flushes at once without dataSave. The hook refreshes the arrays, while the other fields go out
// as the store last received them.
void Pro::flushSave() { env_.store->flush(); }

int Pro::getAlphabetIndex(const std::string& letter) const {
    for (size_t i = 0; i < alphabet.size(); ++i)
        if (letter == alphabet[i]) return static_cast<int>(i);
    // An unknown letter gives 0, the same as "A". The comparison is exact, so "b" gives 0 while
    // "B" gives 1.
    return 0;
}

void Pro::sendEvent(const std::string& name, int number, unsigned digits) const {
    // The callback is optional; without one the event is dropped.
    if (env_.sendEvent) env_.sendEvent(name, number, digits);
}

// NaN when the key holds nothing or no number, so callers test for that before calculating with
// the result.
double Pro::storedTime(const std::string& key) const { return numberOf(env_.store->read(key)); }

}  // namespace mofu
