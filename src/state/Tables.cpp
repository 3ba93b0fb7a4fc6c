/*
 * Loads the tab-separated data files on first use and answers cell and key lookups on them. Each
 * accessor goes through parse(), which fills a file's slots once and precomputes key columns for
 * lookup(). Numbers are converted later, in one pass over the whole file, when the first numeric
 * cell is asked for. Records and columns outside the file give an empty text, a fallback or
 * BLANK_NO instead of failing.
 */
#include "state/Tables.h"

#include <algorithm>
#include <cmath>

#include "kilnkit/core/Log.h"
#include "kilnkit/utility/CSVUtil.h"
#include "kilnkit/utility/NumberText.h"
#include "state/Int32.h"
#include "state/TextManager.h"

namespace mofu {

// Indexed by FileId, as is ROW_CAPACITY below, so the enum and both lists must keep the same
// order.
const std::array<const char*, Tables::FILE_COUNT> Tables::FILE_NAMES = {
    "niwatoriData.txt", "enemyData.txt",  "mapData.txt",      "mapEnemyData.txt", "buildData.txt",
    "facilityData.txt", "motherData.txt", "badgeData.txt",    "badgeData2.txt",   "newsData.txt",
    "scenarioData.txt", "missionData.txt", "mobData.txt",     "skillData.txt"};

const std::array<int, Tables::FILE_COUNT> Tables::ROW_CAPACITY = {42, 114, 20, 32, 130, 18, 99, 5, 40, 19, 400, 300, 760, 5};

namespace {

// A column of -1 means the file has no key columns, and lookup() then returns its fallback.
struct KeyCols {
    int a = -1, b = -1;
    bool number = false;
};

// Which two columns a lookup of each file compares, and whether they read as Number or int.
KeyCols keyColumns(Tables::FileId file) {
    switch (file) {
        case Tables::BUILD: return {2, 1, false};
        case Tables::MAP_ENEMY: return {1, 2, false};
        case Tables::FACILITY: return {1, 2, true};
        case Tables::NEWS: return {2, 3, false};
        case Tables::MOB: return {1, 2, false};
        case Tables::SKILL: return {3, 4, false};
        default: return {};
    }
}

// A missing cell gives key 0, so a lookup for 0 also matches rows that are too short to hold the
// column.
double cellKey(const std::vector<std::string>& row, int col, bool number) {
    if (col < 0 || col >= static_cast<int>(row.size())) return 0.0;
    const double v = stringToNumber(row[static_cast<size_t>(col)]);
    if (number) return std::isnan(v) ? 0.0 : v;
    return static_cast<double>(toInt32(v));
}

}  // namespace

Tables::Tables(std::weak_ptr<const TextManager> texts) : texts_(std::move(texts)) {
    // One slot more than the capacity, because record 0 is stored too: a capacity of 5 gives
    // records 0 to 5.
    for (int f = 0; f < FILE_COUNT; ++f) tables_[f].slots.resize(static_cast<size_t>(ROW_CAPACITY[f]) + 1);
}

void Tables::parse(FileId file) {
    if (parsed_[file] != 0) return;
    // Set before the text manager is asked for, so a failed load is not tried again and the table
    // stays empty.
    parsed_[file] = 1;
    auto texts = texts_.lock();
    if (!texts) {
        Log::logError("Tables", std::string("parse() @ テキスト管理がありません: ") + FILE_NAMES[file]);
        return;
    }
    Table& t = tables_[file];
    // cap already includes record 0. For a capacity of 5 it is 6 and up to 7 rows are requested;
    // getting all 7 shows that something was cut, and the warning names cap - 1, which is 5.
    const size_t cap = t.slots.size();
    // One row past the capacity is read, to know that rows were cut.
    auto rows = CSVUtil::tsvToArray(texts->getLoadText(FILE_NAMES[file]), 0, {cap + 1, MAX_CELLS});
    if (rows.size() > cap)
        Log::logWarning("Tables", std::string("parse() @ 行数が上限を超えたため切り捨て: ") + FILE_NAMES[file] + " > " +
                                      std::to_string(cap - 1));
    const size_t n = std::min(rows.size(), cap);
    for (size_t i = 0; i < n; ++i) t.slots[i] = std::move(rows[i]);
    t.filled = static_cast<int>(n);
    const KeyCols k = keyColumns(file);
    if (k.a >= 0) {
        t.keyA.resize(n);
        t.keyB.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // Converting the keys once lets lookup() compare plain numbers instead of reading text
            // for every row.
            t.keyA[i] = cellKey(t.slots[i], k.a, k.number);
            t.keyB[i] = cellKey(t.slots[i], k.b, k.number);
        }
    }
}

const std::vector<std::string>* Tables::row(FileId file, int record) {
    parse(file);
    const Table& t = tables_[file];
    // filled, not the number of slots, is the limit, so unfilled slots behind the last row count
    // as absent.
    if (record < 0 || record >= t.filled) return nullptr;
    return &t.slots[static_cast<size_t>(record)];
}

bool Tables::hasCell(FileId file, int record, int col) {
    const auto* r = row(file, record);
    return r != nullptr && col >= 0 && col < static_cast<int>(r->size());
}

int Tables::rowCount(FileId file) {
    parse(file);
    return tables_[file].filled;
}

const std::string& Tables::readString(FileId file, int record, int col) {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string empty;
    const auto* r = row(file, record);
    if (r == nullptr || col < 0 || col >= static_cast<int>(r->size())) return empty;
    return (*r)[static_cast<size_t>(col)];
}

double Tables::cellNumberFirst(FileId file, int record, int col) {
    parse(file);
    Table& t = tables_[file];
    if (record < 0 || record >= t.filled) return stringToNumber("");
    // A width of 0 means the number grid has not been built yet. The grid is as wide as the
    // longest row, and shorter rows keep the value of an empty text in the cells they lack.
    if (t.width == 0) {
        std::size_t width = 0;
        for (int i = 0; i < t.filled; ++i) width = std::max(width, t.slots[static_cast<size_t>(i)].size());
        const double missing = stringToNumber("");
        t.numbers.assign(static_cast<size_t>(t.filled) * width, missing);
        for (int i = 0; i < t.filled; ++i) {
            const auto& cells = t.slots[static_cast<size_t>(i)];
            // The grid lies row after row: with a width of 6, record 2 and column 3 land at 2 * 6
            // + 3 = 15.
            for (std::size_t c = 0; c < cells.size(); ++c) t.numbers[static_cast<size_t>(i) * width + c] = stringToNumber(cells[c]);
        }
        t.width = static_cast<int>(width);
        if (col >= 0 && col < t.width) return cellNumber(file, record, col);
    }
    return stringToNumber("");
}

int Tables::readInt(FileId file, int record, int col) { return toInt32(cellNumber(file, record, col)); }

double Tables::unreadable(FileId file, int record, int col) {
    // A damaged cell would poison every formula built on it; read it as 0 and say so once.
    const long long id = (static_cast<long long>(file) << 40) | (static_cast<long long>(record) << 16) | col;
    if (warned_.insert(id).second)
        Log::logWarning("Tables", std::string("readNumber() @ 数値でないセルを0として読みます: ") + FILE_NAMES[file] +
                                      " 行" + std::to_string(record) + " 列" + std::to_string(col));
    return 0.0;
}

int Tables::lookup(FileId file, int first, int second, int fallback) {
    parse(file);
    const Table& t = tables_[file];
    if (t.keyA.empty() && keyColumns(file).a < 0) return fallback;
    const double a = first, b = second;
    // Scans from record 0 and returns the first match, so a later row with the same key pair is
    // never found. Ints convert to double exactly, which makes the == comparison reliable.
    for (int i = 0; i < t.filled; ++i)
        if (t.keyA[static_cast<size_t>(i)] == a && t.keyB[static_cast<size_t>(i)] == b) return i;
    return fallback;
}

int Tables::getScenarioDataKey(int no) {
    if (!hasCell(SCENARIO, no, 1)) return BLANK_NO;
    return readInt(SCENARIO, no, 1);
}

int Tables::getScenarioDataScenarioNo(int no) {
    if (!hasCell(SCENARIO, no, 3)) return BLANK_NO;
    return readInt(SCENARIO, no, 3);
}

int Tables::getScenarioDataIndexMatchKeyAndScenarioNo(int scenarioKey, int scenarioNo) {
    parse(SCENARIO);
    const int last = static_cast<int>(tables_[SCENARIO].slots.size()) - 1;
    for (int i = 1; i <= last; ++i) {
        const int k = getScenarioDataKey(i);
        const int n = getScenarioDataScenarioNo(i);
        // Relies on rows sorted by ascending key: in a search for key 3, meeting key 5 ends it,
        // and a key 3 placed after that would be missed.
        if (scenarioKey < k) break;
        if (scenarioKey == k && scenarioNo == n) return i;
    }
    return BLANK_NO;
}

}  // namespace mofu
