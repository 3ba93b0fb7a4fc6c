/*
 * Keeps the balance log and its play counters in step between memory, the viewer and the save
 * store. The constructor loads what was stored, or starts with a header row. A play then goes
 * through preProcess, logging and save in that order, driven by loggingPlayData for manual rows
 * and by AutoPlay for automatic ones. Every row, loaded or new, enters through append. The game
 * and store are reached through a weak context, so counting still works without them while rows
 * and saving are skipped.
 */
#include "devtools/BalanceDebugger.h"

#include <charconv>
#include <cmath>

#include "common/Tutility.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/debug/LogViewer.h"
#include "kilnkit/utility/Color.h"
#include "kilnkit/utility/Str.h"
#include "runtime/DisplayObjectContainer.h"
#include "common/BaseSharedObject.h"
#include "services/MyShare.h"
#include "shell/MainShori.h"
#include "state/DateText.h"
#include "state/Pro.h"

namespace mofu {
namespace {

constexpr const char* kLogName = "BalanceDebugger";
// The day before any real play: a daily state stamped with it starts over at the next check.
constexpr const char* kLongAgo = "Sat Jan 01 2000 12:00:00 AM";

// The padded big-number form: three characters of integer part, ".", two digits, the unit.
std::string money(double value) {
    const auto m = Tutility::convertMoneyStyle(value, true);
    return m[0] + "." + m[1] + m[2];
}

// Read-only lookup where an index outside the list counts as 0, so a shorter list still fills its
// columns.
int slot(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0; }

// A stored counter: a number, or a text holding one; anything else starts from 0 with a warning.
int storedCount(const SaveMap& data, const char* key) {
    const SaveValue* v = data.find(key);
    if (!v || v->isUnset()) return 0;
    // The finite test comes first because casting NaN or infinity to int is undefined; a fraction
    // is cut, 3.9 to 3.
    if (v->isNumber() && std::isfinite(v->number())) return static_cast<int>(v->number());
    if (v->isText()) {
        const std::string& t = v->text();
        int n = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        // The whole text must be the number: "12" gives 12, while "12a" and " 12" fall through to
        // the warning.
        if (ec == std::errc() && end == t.data() + t.size()) return n;
    }
    Log::logWarning(kLogName, std::string("loadSaveData() @ 数値でない保存値のため 0 から始めます: ") + key);
    return 0;
}

}  // namespace

BalanceDebugger::BalanceDebugger(const GameContextPtr& context, const std::shared_ptr<rt::DisplayObjectContainer>& root)
    : autoPlayer(*this, context), context_(context) {
    // The viewer has to exist before resetProperties, which clears it, and loadSaveData, which
    // appends the stored rows to it.
    logViewer = std::make_shared<LogViewer>();
    logViewer->setParent(root);
    logViewer->setBufferSize(VIEWER_LINES);
    logViewer->setSize(600, 800, 0, 0);
    logViewer->setDotColor(Color::FUCHSIA);
    logViewer->enableSpreadSheetMode();
    if (context) logViewer->setClipboard(context->clipboard);
    logViewer->close();
    resetProperties();
    loadSaveData();
    // Decided after loading: no stored rows, or a rejected list, means a new log that needs its
    // header. That header stays in memory until the next save().
    isFirstTime = logs_.empty();
    if (isFirstTime) loggingHeader();
}

BalanceDebugger::~BalanceDebugger() = default;

// Clears memory and viewer only; the store keeps its old rows until save() writes over them.
void BalanceDebugger::resetProperties() {
    totalPlayCount = 0;
    currentDays = 1;
    currentDaysPlayCount = 0;
    totalHouchiCount = 0;
    logs_.clear();
    logViewer->clear();
}

// The counters are read before the rows are checked, so an unusable row list costs the rows but
// not the counts.
void BalanceDebugger::loadSaveData() {
    auto c = context();
    if (!c || !c->store) return;
    const SaveMap& data = c->store->data;
    totalPlayCount = storedCount(data, KEY_TOTAL);
    currentDays = storedCount(data, KEY_DAYS);
    currentDaysPlayCount = storedCount(data, KEY_DAY_PLAYS);
    const SaveValue* stored = data.find(KEY_LOGS);
    if (!stored || stored->isUnset()) return;
    auto list = stored->as<SaveList>();
    bool texts = list != nullptr;
    // All rows are checked before one is appended: a single entry that is not text rejects the
    // list, and no half-loaded log can arise.
    if (list)
        for (const auto& row : *list) texts = texts && row.isText();
    if (!texts) {
        Log::logWarning(kLogName, "loadSaveData() @ DEBUG.logs が文字列のリストでないため新しいログを始めます");
        return;
    }
    for (const auto& row : *list) append(row.text());
}

// Both copies are needed: save() writes from logs_, sharePlayLogs reads from the viewer.
void BalanceDebugger::append(const std::string& row) {
    logs_.push_back(row);
    logViewer->debug(row);
}

// Must match rowColumns in order and number, as nothing else ties a value to its heading. The
// fixed texts make 23 columns (13, 2 and 8), so the total of 112 needs twice NIWATORI_GET_MAX plus
// BADGE_MAX to be 89.
std::vector<std::string> BalanceDebugger::headerColumns() {
    std::vector<std::string> h = {"操作", "総プレイ時間", "総プレイ回数", "IS", "RV", "経過日数", "当日プレイ回数",
                                  "ステージ", "番地", "敵の強さ", "ニワトリの強さ合計", "ニワトリゲット数", "タマゴゲット数"};
    for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i) h.push_back("鶏" + std::to_string(i));
    for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i) h.push_back("攻" + std::to_string(i));
    h.insert(h.end(), {"ランクアップ累計", "バッチゲット数"});
    for (int i = 1; i <= Pro::BADGE_MAX; ++i) h.push_back(std::to_string(i));
    h.insert(h.end(), {"お金宝箱取得回数", "ダイヤ宝箱取得回数", "合計放置ボーナス回数", "所持金", "累計獲得金額", "所持ダイヤ",
                       "累計獲得ダイヤ", ""});
    return h;
}

// Reads the game as it stands, so it has to run after the play's changes. An empty result means
// there is no game, which logging takes as "no row".
std::vector<std::string> BalanceDebugger::rowColumns(const std::string& kind) {
    auto c = context();
    Pro* p = c ? c->pro.get() : nullptr;
    if (!p) return {};
    // Done before the store is read, so that the time column includes the current session.
    if (auto life = c->lifecycle.lock()) life->updatePlayTime();
    static const SaveMap kNone;
    const SaveMap& data = c->store ? c->store->data : kNone;
    const int town = p->selectFieldKey;
    const int area = p->selectAreaKey;
    int owned = 0, eggs = 0, rankUps = 0, badges = 0;
    for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i) {
        owned += slot(p->getNiwatoriStats, i) == 2;
        eggs += slot(p->getNiwatoriStats, i) == 1;
        // Rank 1 is the starting rank and does not count: ranks 3, 1 and 0 add up to 2 rank-ups.
        if (slot(p->getNiwatoriRanks, i) > 1) rankUps += slot(p->getNiwatoriRanks, i) - 1;
    }
    for (int i = 1; i <= Pro::BADGE_MAX_2; ++i) badges += slot(p->getBadgeStats2, i) == 1;
    // Past the last town there is no enemy to measure.
    const double enemy = town <= AutoPlay::LAST_TOWN ? p->getEnemyStatus(town, area) : 0;

    std::vector<std::string> r = {kind,
                                  Str::secToTimeString(data.get("System.PlayTimeSec").toInt(), ":", true, false),
                                  std::to_string(totalPlayCount),
                                  std::to_string(data.get("System.ISCount").toInt()),
                                  std::to_string(data.get("System.RVCount").toInt()),
                                  std::to_string(currentDays),
                                  std::to_string(currentDaysPlayCount),
                                  std::to_string(town),
                                  std::to_string(area),
                                  money(enemy),
                                  money(p->getAllAttack()),
                                  std::to_string(owned),
                                  std::to_string(eggs)};
    for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i) r.push_back(std::to_string(slot(p->getNiwatoriLevels, i)));
    // A chicken at level 0 gets a plain "0" and its attack is not asked for.
    for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i)
        r.push_back(slot(p->getNiwatoriLevels, i) == 0 ? "0" : money(p->getNiwatoriAttack(i)));
    r.push_back(std::to_string(rankUps));
    r.push_back(std::to_string(badges));
    for (int i = 1; i <= Pro::BADGE_MAX; ++i) r.push_back(std::to_string(slot(p->getBadgeLevels, i)));
    r.insert(r.end(), {std::to_string(p->mokuhyouCoinRewardCount), std::to_string(p->mokuhyouSubCoinRewardCount),
                       std::to_string(totalHouchiCount), money(p->money), "0", std::to_string(p->rankUpItem), "0", ""});
    return r;
}

namespace {
// Tabs go only between columns, so the empty last column shows as a trailing tab: "a", "b", ""
// becomes a, tab, b, tab.
std::string joinTabs(const std::vector<std::string>& columns) {
    std::string row;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i) row += '\t';
        row += columns[i];
    }
    return row;
}
}  // namespace

void BalanceDebugger::loggingHeader() { append(joinTabs(headerColumns())); }

void BalanceDebugger::logging(const std::string& kind) {
    const auto columns = rowColumns(kind);
    if (columns.empty()) return;
    append(joinTabs(columns));
}

void BalanceDebugger::preProcess() {
    ++totalPlayCount;
    ++currentDaysPlayCount;
    // With two plays a day the day's count runs 1, 2, 1, 2: a third play on day 1 becomes play 1
    // of day 2.
    if (currentDaysPlayCount > PlayPerDay) {
        ++currentDays;
        currentDaysPlayCount = 1;
    }
    if (currentDaysPlayCount < 2) return;
    auto c = context();
    if (!c || !c->pro) return;
    // The old date has to be set before updateDaily, which would otherwise find the day unchanged.
    // The login count is written last so that it ends at 1 whatever the update made of it.
    c->pro->dailyAt = DateText::parse(kLongAgo);
    c->pro->updateDaily();
    c->pro->todayLoginCount = 1;
}

// Same frame as an automatic play, but the state is only recorded here, not played forward.
void BalanceDebugger::loggingPlayData() {
    preProcess();
    logging(ROW_MANUAL);
    save();
}

// Starts the log and its counters over; Pro and the "System." counters in the store stay as they
// are.
void BalanceDebugger::resetPlayData() {
    resetProperties();
    loggingHeader();
    save();
}

// Rewrites the whole list each time, and flushes once after all four keys are set, so rows and
// counters go out together. Without a store the rows stay in memory.
void BalanceDebugger::save() {
    auto c = context();
    if (!c || !c->store) return;
    SaveList rows;
    rows.reserve(logs_.size());
    for (const auto& row : logs_) rows.emplace_back(row);
    SaveMap& data = c->store->data;
    data.set(KEY_LOGS, SaveValue::list(std::move(rows)));
    data.set(KEY_TOTAL, totalPlayCount);
    data.set(KEY_DAYS, currentDays);
    data.set(KEY_DAY_PLAYS, currentDaysPlayCount);
    c->store->flush();
}

void BalanceDebugger::sharePlayLogs() {
    auto c = context();
    if (!c || !c->share) return;
    std::string text;
    for (const auto& line : logViewer->getLogs()) text += (text.empty() ? "" : "\n") + line;
    c->share->shareStrImage(text, nullptr, "");
}

void BalanceDebugger::logShow() { logViewer->show(); }
void BalanceDebugger::logClose() { logViewer->close(); }

}  // namespace mofu
