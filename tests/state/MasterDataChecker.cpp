/*
 * Compares the tab-separated data files in an install folder with the layout and values they must
 * have, and returns a text for each difference found; an empty result means that none was found.
 * Each table has a check that first calls load, which tests the layout and keeps the parsed rows
 * in a map by file name, and then tests cells by record and column number. Problems are collected
 * instead of thrown, so one run can report many. Order counts: the building and wave checks read
 * the enemy table, the map check reads the chicken table and the ceiling check reads the map and
 * wave tables, so those must be loaded before.
 */
#include "MasterDataChecker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "kilnkit/utility/CSVUtil.h"
#include "kilnkit/utility/NumberText.h"

namespace mofu::test {

namespace {

// Prices, coin values and scaled enemy strengths must stay strictly below this. It lies far under
// the largest double, about 1.8e308.
constexpr double MONEY_MAX = 9.99999e+155;
const std::string BOM = "\xEF\xBB\xBF";

using Row = std::vector<std::string>;

// ok says that the file was found and gave at least one row. It stays true with wrong titles,
// counts or cells, so that the check goes on and reports the values as well. With the header in
// row 0, record r is rows[r].
struct File {
    std::string name;
    bool ok = false;
    std::vector<Row> rows;  // row 0 the header (byte-order mark removed)
};

class Checker {
public:
    explicit Checker(std::string folder) : folder_(std::move(folder)) {}

    std::vector<std::string> run();

private:
    void problem(const std::string& file, const std::string& text) { problems_.push_back(file + ": " + text); }

    // `records` is the exact number of rows below the header, or negative for any number. `bom`
    // says whether the byte-order mark is required or forbidden. `columns` gives the wanted cell
    // count of a record; without it each record needs as many cells as the header. The returned
    // reference stays valid while other files load, because a std::map does not move its elements.
    File& load(const std::string& name, const std::vector<std::string>& header, int records, bool bom,
               std::function<size_t(int record)> columns = nullptr);

    // Cell accessors that record a problem instead of failing.
    const std::string& cell(File& f, int r, int c) {
        // Stands in for each cell outside the table, so a short row or a file that did not load
        // reads as empty text. It is static because the method returns a reference.
        static const std::string empty;
        if (r < 0 || r >= static_cast<int>(f.rows.size()) || c < 0 || c >= static_cast<int>(f.rows[r].size())) return empty;
        return f.rows[r][c];
    }
    double num(File& f, int r, int c) {
        // A NaN or infinite result is recorded and then read as 0, so later arithmetic and the
        // cast in integer get a finite number. The same bad cell is recorded again each time it is
        // read, and its 0 may also fail the check that uses it.
        const double v = stringToNumber(cell(f, r, c));
        if (!std::isfinite(v)) problem(f.name, "record " + std::to_string(r) + " column " + std::to_string(c) + " is not a number: \"" + cell(f, r, c) + "\"");
        return std::isfinite(v) ? v : 0.0;
    }
    int integer(File& f, int r, int c) {
        const double v = num(f, r, c);
        // A fraction is recorded and then cut off: 2.5 gives a problem and the value 2. Meant for
        // keys and counts that fit an int; prices in these tables go far beyond that and are read
        // with num.
        if (v != std::floor(v)) problem(f.name, "record " + std::to_string(r) + " column " + std::to_string(c) + " is not a whole number");
        return static_cast<int>(v);
    }
    // Compares the cell as written, so the notation counts too: "1.0E+00" does not pass for
    // "1.00E+00".
    void expectText(File& f, int r, int c, const std::string& want) {
        if (cell(f, r, c) != want) problem(f.name, "record " + std::to_string(r) + " column " + std::to_string(c) + " is \"" + cell(f, r, c) + "\", must be \"" + want + "\"");
    }
    void expectNum(File& f, int r, int c, double want) {
        const double v = num(f, r, c);
        // The tolerance is relative, a billionth of the wanted value, since the values run from
        // below 1 to beyond 1e80. For 66240 it is about 0.00007. When 0 is wanted the tolerance is
        // 0 as well, so the cell must be exactly zero.
        if (std::fabs(v - want) > std::fabs(want) * 1e-9)
            problem(f.name, "record " + std::to_string(r) + " column " + std::to_string(c) + " is " + cell(f, r, c) + ", must be " + numberToString(want));
    }

    void niwatori(), enemy(), build(), map(), mapEnemy(), mother(), facility(), badge(), badge2(), news(),
        scenario(), mission(), mob(), skill(), ceiling();

    std::string folder_;
    // Filled by load and read again by later checks. Asking for a name that was not loaded creates
    // an entry with ok false and no rows, whose cells all read as empty.
    std::map<std::string, File> files_;
    std::vector<std::string> problems_;
};

File& Checker::load(const std::string& name, const std::vector<std::string>& header, int records, bool bom,
                    std::function<size_t(int)> columns) {
    File& f = files_[name];
    f.name = name;
    std::ifstream in(folder_ + "/textfile/" + name, std::ios::binary);
    if (!in) {
        problem(name, "missing");
        return f;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    const bool hasBom = text.rfind(BOM, 0) == 0;
    if (bom && !hasBom) problem(name, "must begin with a byte-order mark");
    if (!bom && hasBom) problem(name, "must not begin with a byte-order mark");
    // The mark is removed even where it is forbidden; otherwise it would stick to the first title
    // and cause a second, misleading problem.
    if (hasBom) text = text.substr(BOM.size());
    std::string lf;
    for (size_t i = 0; i < text.size(); ++i) {
        // A carriage return, alone or followed by a line feed, becomes one line feed: "a\r\nb"
        // turns into "a\nb". The steps below then have a single kind of line end to deal with.
        if (text[i] == '\r') {
            lf += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lf += text[i];
        }
    }
    while (!lf.empty() && lf.back() == '\n') lf.pop_back();
    // Line ends at the end of the file have just been dropped, so blank lines there are accepted,
    // while one between two rows is reported, once for the file.
    if (lf.find("\n\n") != std::string::npos) problem(name, "holds an empty line");
    std::istringstream lines(lf);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        size_t start = 0;
        while (true) {
            const size_t tab = line.find('\t', start);
            const std::string c = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            if (!c.empty() && (c[0] == '"' || c[0] == ' '))
                problem(name, "line " + std::to_string(lineNo) + " has a cell beginning with a quote or a blank");
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
    }
    f.rows = CSVUtil::tsvToArray(lf);
    f.ok = true;
    if (f.rows.empty()) {
        problem(name, "is empty");
        f.ok = false;
        return f;
    }
    if (f.rows[0] != header) {
        // Runs to the longer of the two headers, so a missing or an extra title is reported
        // against "(none)". Columns are counted from 0: title 6 is the seventh.
        for (size_t c = 0; c < std::max(header.size(), f.rows[0].size()); ++c) {
            const std::string got = c < f.rows[0].size() ? f.rows[0][c] : "(none)";
            const std::string want = c < header.size() ? header[c] : "(none)";
            if (got != want) problem(name, "column title " + std::to_string(c) + " is \"" + got + "\", must be \"" + want + "\"");
        }
    }
    const int count = static_cast<int>(f.rows.size()) - 1;
    // The header is not counted. A wrong count does not end the load, and the rows that are there
    // are still checked.
    if (records >= 0 && count != records) problem(name, "holds " + std::to_string(count) + " records, must hold " + std::to_string(records));
    for (int r = 1; r <= count; ++r) {
        const size_t want = columns ? columns(r) : header.size();
        if (f.rows[r].size() != want)
            problem(name, "record " + std::to_string(r) + " has " + std::to_string(f.rows[r].size()) + " columns, must have " + std::to_string(want));
        // The first cell must be the row's own number as plain digits. This rules out gaps,
        // repeats and reordering, and the other checks rely on it when they use a record number as
        // a row index.
        if (cell(f, r, 0) != std::to_string(r)) problem(name, "record " + std::to_string(r) + " column 0 must hold " + std::to_string(r));
    }
    return f;
}

void Checker::niwatori() {
    File& f = load("niwatoriData.txt", {"No", "画像キー", "名前", "hp", "攻撃力", "解放費用", "ランク", "クールタイム", "移動速度",
                                        "効果成長率", "コスト基礎値", "コスト上昇率", "檻フラグ", "図鑑説明"}, 42, false);
    if (!f.ok) return;
    struct Telling { int k, key; const char *hp, *att, *price, *growth, *cost, *rise; };
    // Records pinned one by one. The key is compared as a number, the amounts as text, so
    // rewriting 2.85E+02 as 285 is a problem although the value is the same.
    const Telling telling[] = {
        {1, 997, "1.00E+00", "5.00E+00", "0.00E+00", "1.0430", "2.50E+01", "1.1800"},
        {2, 1, "2.85E+02", "5.00E+01", "2.00E+02", "1.0410", "1.20E+02", "1.1776"},
        {3, 2, "2.12E+03", "3.73E+02", "3.69E+04", "1.0399", "7.38E+02", "1.1753"},
        {34, 33, "2.00E+59", "1.17E+59", "1.76E+67", "1.0082", "2.94E+65", "1.1237"},
        {35, 34, "1.38E+61", "8.15E+60", "1.92E+69", "1.0072", "3.20E+67", "1.2088"},
        {38, 41, "9.04E+66", "5.32E+66", "5.20E+75", "1.0041", "8.67E+73", "1.1980"},
        {42, 40, "2.62E+74", "1.54E+74", "1.53E+84", "1.0001", "2.56E+82", "1.1836"}};
    for (const auto& t : telling) {
        expectNum(f, t.k, 1, t.key);
        expectText(f, t.k, 3, t.hp);
        expectText(f, t.k, 4, t.att);
        expectText(f, t.k, 5, t.price);
        expectText(f, t.k, 9, t.growth);
        expectText(f, t.k, 10, t.cost);
        expectText(f, t.k, 11, t.rise);
    }
    expectText(f, 2, 2, "シャモ");
    for (int k = 1; k <= 42; ++k) {
        // Keys follow the record number with one exception at each end: record 1 has 997, records
        // 2 to 37 have one less than their number, and 38 to 42 take the listed order. So record
        // 37 has 36, record 38 has 41 and record 39 has 37.
        const int key = k == 1 ? 997 : k <= 37 ? k - 1 : std::vector<int>{41, 37, 38, 39, 40}[k - 38];
        expectNum(f, k, 1, key);
        expectNum(f, k, 8, 8);
        expectNum(f, k, 12, k == 1 ? 0 : 1);
        if (cell(f, k, 2).empty()) problem(f.name, "record " + std::to_string(k) + " has no name");
        // The results of these two calls are dropped; they are made so that a cell that is not a
        // number gets recorded.
        num(f, k, 6);
        num(f, k, 7);
        const double cost = num(f, k, 10), rise = num(f, k, 11);
        double top = cost;
        // The base cost is the price at level 1, so level 1000 takes 999 multiplications. Record
        // 42 comes closest of the pinned ones: 2.56E+82 times 1.1836 to the power 999 is about
        // 3.5e155, just under the ceiling. A slightly higher rise would pass it.
        for (int i = 2; i <= 1000; ++i) top *= rise;
        if (!(top < MONEY_MAX)) problem(f.name, "record " + std::to_string(k) + ": the level-1000 price passes the money ceiling");
        if (!(num(f, k, 5) < MONEY_MAX)) problem(f.name, "record " + std::to_string(k) + ": the price passes the money ceiling");
        if (k >= 2) {
            if (!(num(f, k, 9) < num(f, k - 1, 9))) problem(f.name, "record " + std::to_string(k) + ": growth must fall from kind to kind");
            // Unlike the growth above, the cost rise may stay level between neighbours. It may go
            // up at record 35 alone, where it jumps from 1.1237 to 1.2088.
            if (k != 35 && !(rise <= num(f, k - 1, 11))) problem(f.name, "record " + std::to_string(k) + ": cost rise must fall slowly (it jumps only at kind 35)");
        }
        if (k >= 3)
            for (int c : {3, 4, 5, 10}) {
                // Compares hp, attack, price and base cost with the record before: hp from
                // 2.85E+02 to 2.12E+03 gives about 7.4, inside the range of 5 to 200. Record 2 is
                // left out because its hp is 285 times that of record 1. The tiny lower bound
                // avoids a division by zero, and a positive value after a zero then comes out as
                // far too large.
                const double ratio = num(f, k, c) / std::max(num(f, k - 1, c), 1e-300);
                if (ratio < 5 || ratio > 200)
                    problem(f.name, "record " + std::to_string(k) + " column " + std::to_string(c) + " grows by " + numberToString(ratio) + " from the kind before");
            }
    }
}

void Checker::enemy() {
    File& f = load("enemyData.txt", {"No", "画像キー", "FieldKey", "名前", "hp", "攻撃力", "ボスタイプ", "攻撃コマ数", "図鑑説明"}, 114, false);
    if (!f.ok) return;
    expectNum(f, 10, 1, 10);
    expectNum(f, 10, 2, 1);
    expectText(f, 10, 3, "フライドチキン屋");
    expectNum(f, 10, 6, 2);
    expectNum(f, 10, 7, 12);
    std::set<int> lastBossTowns;
    bool chef = false;
    // Stops at the last row present: load has already reported a wrong count, and each absent
    // record would add more messages.
    for (int r = 1; r <= 114 && r < static_cast<int>(f.rows.size()); ++r) {
        const int town = integer(f, r, 2), boss = integer(f, r, 6), frames = integer(f, r, 7);
        if (boss < 0 || boss > 2) problem(f.name, "record " + std::to_string(r) + ": boss type must be 0, 1 or 2");
        if (frames < 1 || frames > 20) problem(f.name, "record " + std::to_string(r) + ": attack pictures must be 1 to 20");
        if (!((town >= 1 && town <= 10) || town == 998 || town > 10)) problem(f.name, "record " + std::to_string(r) + ": bad town");
        // Collects towns, not records, so several last bosses in one town count once. The loop
        // below then asks for at least one in each of the towns 1 to 10.
        if (boss == 2 && town >= 1 && town <= 10) lastBossTowns.insert(town);
        if (town == 998 && boss == 0) chef = true;
    }
    for (int t = 1; t <= 10; ++t)
        if (!lastBossTowns.count(t)) problem(f.name, "town " + std::to_string(t) + " has no last boss (boss type 2)");
    if (!chef) problem(f.name, "no cage guard (town 998, boss type 0)");
    // These are the two enemies that the wave check expects in town 1 area 2, so their town and
    // boss type are fixed here.
    for (int r : {111, 112}) {
        expectNum(f, r, 2, 998);
        expectNum(f, r, 6, 0);
    }
    expectNum(f, 110, 6, 0);
    expectNum(f, 114, 6, 0);
}

void Checker::build() {
    // The first 70 records are seven buildings for each of ten towns, in the order of these keys.
    // Keys from 101 up carry a name and need 6 columns; the others end after the boss column.
    // Record 11 gives index 3, so key 101 and 6 columns. Records after 70 are placeholders without
    // a name.
    File& b = load("buildData.txt", {"No", "画像キー", "FieldKey", "出てくるモブ敵", "出てくる中ボス", "建物名"}, 122, false, [](int r) {
        if (r > 70) return size_t{5};
        const int key = std::vector<int>{1, 2, 3, 101, 102, 103, 201}[(r - 1) % 7];
        return key <= 3 ? size_t{5} : size_t{6};
    });
    if (!b.ok) return;
    // Needs enemy() to have run before. Without its rows each lookup reads as empty and the
    // mid-boss test below fails.
    File& e = files_["enemyData.txt"];
    const int keys[] = {1, 2, 3, 101, 102, 103, 201};
    for (int r = 1; r <= 70; ++r) {
        // Seven records to a town: record 7 is the last of town 1, record 8 the first of town 2.
        const int town = (r - 1) / 7 + 1, key = keys[(r - 1) % 7];
        expectNum(b, r, 1, key);
        expectNum(b, r, 2, town);
        if (key >= 101 && cell(b, r, 5).empty()) problem(b.name, "record " + std::to_string(r) + ": a boss building needs a name");
        if (key >= 101 && key <= 103) {
            // The cell holds an enemy's record number, which is used directly as the row in the
            // enemy table. Record 4 holds 9, so enemy 9 must have boss type 1 and belong to town
            // 1.
            const int boss = integer(b, r, 4);
            if (num(e, boss, 6) != 1 || num(e, boss, 2) != town)
                problem(b.name, "record " + std::to_string(r) + ": the mid-boss must be a boss-type-1 enemy of town " + std::to_string(town));
        }
    }
    // Placeholder rows name no enemies, neither in the mob column nor in the boss column.
    for (int r = 71; r <= 122; ++r) {
        expectText(b, r, 3, "-1,-1");
        expectNum(b, r, 4, 0);
        if (num(b, r, 2) < 11 || num(b, r, 2) > 18) problem(b.name, "record " + std::to_string(r) + ": placeholders belong to towns 11 to 18");
    }
    expectText(b, 1, 3, "1,2,3,4,5,6,7");
    expectNum(b, 1, 4, 0);
    expectNum(b, 4, 4, 9);
    expectText(b, 4, 5, "やきとり屋");
    expectText(b, 7, 5, "フライドチキン屋");
}

void Checker::map() {
    File& f = load("mapData.txt", {"No", "FieldNameKey", "FieldKey", "エリア数", "Name", "SubName", "敵基礎値", "敵倍率", "建物基礎値",
                                   "建物倍率", "お金基礎値", "お金倍率", "捕虜ニワトリ出現エリア", "ボス攻撃力割合", "ヒヨコ放置割合", "お金負荷"},
                   20, false);
    if (!f.ok) return;
    struct Town { const char *name, *sub; double enemy, coin; const char* cages; double col13, idle, burden; };
    const Town towns[] = {
        {"フライドタウン", "はじまりの町", 50, 100, "2,5,15,25,35", 60, 0.2, 1.00},
        {"オフィスタウン", "休みなく働く町", 3.01E+05, 1.52E+06, "10,30,50,70", 100, 0.18, 1.00},
        {"スノータウン", "カップルの集まる町", 1.36E+13, 4.47E+14, "10,30,50,70", 100, 0.16, 0.95},
        {"マリンタウン", "青い海が広がる町", 6.17E+20, 1.32E+23, "10,30,50,70", 100, 0.14, 0.90},
        {"オシャンタウン", "シャレオツな町", 2.79E+28, 3.89E+31, "10,30,50,70", 100, 0.12, 0.85},
        {"キュートタウン", "カワイイが集まる町", 1.26E+36, 1.15E+40, "10,30,50,70", 100, 0.12, 0.85},
        {"ネオンタウン", "あやしい人や物の町", 5.73E+43, 3.38E+48, "10,30,50,70", 100, 0.1, 0.80},
        {"オエドタウン", "江戸っ子たちの町", 2.59E+51, 9.97E+56, "10,30,50,70", 100, 0.1, 0.80},
        {"クラシコタウン", "歴史を感じる町", 1.17E+59, 2.94E+65, "10,30,50,70", 100, 0.1, 0.80},
        {"ユメノタウン", "アトラクションの町", 5.32E+66, 8.67E+73, "10,30,50,70", 100, 0.1, 0.80}};
    int cageTotal = 0;
    for (int t = 1; t <= 20; ++t) {
        for (int c = 0; c < 3; ++c) expectNum(f, t, c, t);
        // Towns 11 to 20 must have the right keys and 50 areas; their other columns are not
        // compared.
        if (t > 10) {
            expectNum(f, t, 3, 50);
            continue;
        }
        const Town& w = towns[t - 1];
        expectNum(f, t, 3, t == 1 ? 40 : 80);
        expectText(f, t, 4, w.name);
        expectText(f, t, 5, w.sub);
        expectNum(f, t, 6, w.enemy);
        expectNum(f, t, 7, 1.25);
        expectNum(f, t, 8, 150);
        expectNum(f, t, 9, 1.198);
        expectNum(f, t, 10, w.coin);
        expectNum(f, t, 11, 1.28);
        expectText(f, t, 12, w.cages);
        expectNum(f, t, 13, w.col13);
        expectNum(f, t, 14, w.idle);
        expectNum(f, t, 15, w.burden);
        std::stringstream ss(cell(f, t, 12));
        std::string a;
        while (std::getline(ss, a, ',')) {
            ++cageTotal;
            // Boss areas are the multiples of 10 in town 1 and of 20 elsewhere, as in the wave
            // check. Area 35 of town 1 leaves 5 and area 70 of town 2 leaves 10, so both may hold
            // a cage.
            if (std::stoi(a) % (t == 1 ? 10 : 20) == 0) problem(f.name, "town " + std::to_string(t) + ": cage area " + a + " is a boss area");
        }
    }
    int cageKinds = 0;
    File& n = files_["niwatoriData.txt"];
    // Adds up the cage flags of the chicken table, which niwatori() must have loaded. Record 1 has
    // flag 0 and the other 41 have 1; the cage lists hold 5 areas for town 1 and 4 for each of
    // nine towns, which is 41 too. A new caged kind therefore needs a new cage area.
    for (int k = 1; k <= 42; ++k) cageKinds += static_cast<int>(num(n, k, 12));
    if (cageTotal != cageKinds) problem(f.name, "cage areas (" + std::to_string(cageTotal) + ") must equal the cage-flag kinds (" + std::to_string(cageKinds) + ")");
}

void Checker::mapEnemy() {
    // Every row ends in a tab, which adds no column.
    load("mapEnemyData.txt", {"No", "FieldKey", "AreaNo", "enemyNo"}, 30, false);
    // Reads the file a second time because the parsed rows no longer show whether a line ended in
    // a tab.
    std::ifstream in(folder_ + "/textfile/mapEnemyData.txt", std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        // Lines are split at the line feed alone, so a carriage return before it has to go, or it
        // would be taken for the last character instead of the tab.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.back() != '\t') {
            problem("mapEnemyData.txt", "every row must end in a tab");
            break;
        }
    }
}

void Checker::mother() {
    File& f = load("motherData.txt", {"レベル", "必要金額"}, 99, false);
    if (!f.ok) return;
    expectNum(f, 1, 1, 0);
    expectNum(f, 2, 1, 66240);
    expectText(f, 99, 1, "3.39E+36");
    // Strictly rising, so two equal neighbours are a problem. The comparison starts at record 2,
    // whose price is held against the 0 of record 1.
    for (int r = 2; r <= 99; ++r)
        if (!(num(f, r, 1) > num(f, r - 1, 1))) problem(f.name, "record " + std::to_string(r) + ": prices must rise");
}

void Checker::facility() {
    File& f = load("facilityData.txt", {"id", "FieldKey", "areaNo", "名前", "性能", "効果", "効果成長率", "解放金額", "コスト基礎値", "コスト上昇率"}, 18, false);
    if (!f.ok) return;
    std::set<std::pair<int, int>> seen;
    for (int r = 1; r <= 18; ++r) {
        const int t = integer(f, r, 1), p = integer(f, r, 2);
        // insert reports false for a pair already seen, and a pair out of range is refused before
        // it is inserted. There are 3 times 6 possible pairs and 18 records, so when all pass,
        // each place is used exactly once.
        if (t < 1 || t > 3 || p < 1 || p > 6 || !seen.insert({t, p}).second) problem(f.name, "record " + std::to_string(r) + ": (town, place) must be a new pair of 1-3 and 1-6");
    }
    expectText(f, 1, 3, "建物1");
    expectNum(f, 1, 4, 1000);
    expectNum(f, 1, 5, 1);
    expectNum(f, 1, 6, 1.10);
    expectNum(f, 1, 7, 10000);
    expectNum(f, 1, 8, 45);
    expectNum(f, 1, 9, 1.50);
}

void Checker::badge() {
    File& f = load("badgeData.txt", {"No", "画像キー", "名前", "説明", "解放費用", "クールタイム", "コスト基礎値", "コスト上昇率", "タイプ", "説明2"}, 5, true);
    if (!f.ok) return;
    // Records 1 to 4 share type, price, base cost and cost rise. Record 5 is tested apart below,
    // for its type and base cost.
    for (int r = 1; r <= 4; ++r) {
        expectNum(f, r, 8, 1);
        expectNum(f, r, 4, 10);
        expectNum(f, r, 6, 50);
        expectNum(f, r, 7, 2);
        // "num" must stand directly before the sign, and the sign is the full-width one; an
        // ordinary percent sign does not match.
        if (cell(f, r, 3).find("num％") == std::string::npos) problem(f.name, "record " + std::to_string(r) + ": the description needs \"num\" before \"％\"");
    }
    expectNum(f, 5, 8, 2);
    expectNum(f, 5, 6, 0.25);
}

void Checker::badge2() {
    File& f = load("badgeData2.txt", {"No", "画像キー", "名前", "説明", "解放費用", "上昇率（％）", "説明2"}, 40, true);
    if (!f.ok) return;
    // One price for each record, with record r at index r - 1, so the list needs as many entries
    // as the loop has steps. Prices need not rise: record 10 costs 460 and record 11 costs 450.
    const int prices[] = {10, 25, 28, 28, 150, 235, 250, 250, 290, 460, 450, 500, 600, 950, 950, 950, 1400, 1800, 1800, 1800,
                          2850, 3900, 3900, 3900, 5200, 8000, 8000, 8000, 10000, 15000, 15000, 15000, 22000, 30000, 30000,
                          32000, 43000, 65000, 70000, 75000};
    for (int r = 1; r <= 40; ++r) {
        expectNum(f, r, 4, prices[r - 1]);
        expectNum(f, r, 5, 200);
        if (cell(f, r, 2).empty()) problem(f.name, "record " + std::to_string(r) + " has no name");
    }
}

void Checker::news() {
    File& f = load("newsData.txt", {"No", "画像キー", "ステージ", "流す番地", "タイトル", "内容１", "内容2"}, 19, false);
    if (!f.ok) return;
    std::set<std::pair<int, int>> want = {{1, 27}};
    for (int t = 2; t <= 10; ++t) {
        want.insert({t, 1});
        want.insert({t, 41});
    }
    std::set<std::pair<int, int>> got;
    for (int r = 1; r <= 19; ++r) {
        got.insert({integer(f, r, 2), integer(f, r, 3)});
        for (int c : {5, 6})
            if (cell(f, r, c).find('@') == std::string::npos) problem(f.name, "record " + std::to_string(r) + ": each page needs its \"@\" line break");
    }
    // The wanted set has 1 + 9 * 2 = 19 pairs and the file 19 records, so equal sets also mean
    // that no pair occurs twice.
    if (got != want) problem(f.name, "reports must air at town 1 area 27 and at areas 1 and 41 of towns 2 to 10");
    expectNum(f, 1, 2, 1);
    expectNum(f, 1, 3, 27);
}

void Checker::scenario() {
    File& f = load("scenarioData.txt", {"No", "シナリオキー", "備考", "シナリオ内行番号", "キャラ名", "本文", "動作", "BGM", "SE", "picture",
                                        "左立ち絵NO", "左グレイ", "右立ち絵NO", "右グレイ"},
                   -1, false);
    if (!f.ok) return;
    const int count = static_cast<int>(f.rows.size()) - 1;
    if (count > 400) problem(f.name, "more than 400 records");
    // The cell must match one of these texts exactly; the empty one allows a row without an
    // action. A new action in the data has to be added here as well.
    const std::set<std::string> actions = {
        "", "wait_0.5", "wait_1.0", "wait_1.5", "wait_2.0", "wait_3.0", "black_out", "disp_pic", "hide_pic", "ed_haikei",
        "choice", "event_name_input", "event_hepl_1", "event_hepl_2", "event_hepl_7", "event_hepl_8", "event_ed", "event_title",
        "event_yubi_mother", "event_yubi_kyouka", "event_yubi_badge", "event_yubi_gacha", "event_yubi_skill", "event_enemy",
        "event_camera_egg", "event_camera_hiyoko", "event_camera_boss", "event_camera_niwatori", "event_camera_enemy"};
    std::set<int> keys;
    int prevKey = 0, prevLine = 0, edPicture = 0, edFirst = 0, edLast = 0;
    for (int r = 1; r <= count; ++r) {
        const int key = integer(f, r, 1), line = integer(f, r, 3);
        if (key < prevKey) problem(f.name, "record " + std::to_string(r) + ": records must be sorted by story key");
        if (key != prevKey && line != 1) problem(f.name, "record " + std::to_string(r) + ": a story starts at line 1");
        if (key == prevKey && line != prevLine + 1) problem(f.name, "record " + std::to_string(r) + ": lines of a story must be consecutive");
        prevKey = key;
        prevLine = line;
        keys.insert(key);
        if (!actions.count(cell(f, r, 6))) problem(f.name, "record " + std::to_string(r) + ": unknown action \"" + cell(f, r, 6) + "\"");
        // size() counts characters of the text, so leading zeros are needed: "001" passes and "1"
        // does not.
        for (int c : {10, 12})
            if (cell(f, r, c).size() != 3) problem(f.name, "record " + std::to_string(r) + ": portraits are written with three digits");
        for (int c : {11, 13})
            if (cell(f, r, c) != "0" && cell(f, r, c) != "1") problem(f.name, "record " + std::to_string(r) + ": grey flags are 0 or 1");
        if (cell(f, r, 6) == "disp_pic" && cell(f, r, 9).empty()) problem(f.name, "record " + std::to_string(r) + ": disp_pic needs a picture");
        // Notes the first and last row of the ending and its last ed_haikei row, for the test
        // after the loop. Adding or removing a row before the ending picture moves it away from
        // record 215 and fails that test.
        if (key == 27) {
            if (edFirst == 0) edFirst = r;
            edLast = r;
            if (cell(f, r, 6) == "ed_haikei") edPicture = r;
        }
    }
    std::set<int> want = {1, 2, 3, 4, 5, 6, 27, 28, 32, 33};
    for (int k = 9; k <= 26; ++k) want.insert(k);
    if (keys != want) problem(f.name, "story keys must be 1-6, 9-28, 32 and 33");
    // The player shows the ending picture fully on the ending's rows after record 215.
    if (!(edFirst <= 215 && edLast > 215 && edPicture == 215)) problem(f.name, "the ending must fade its picture in at record 215");
}

void Checker::mission() {
    File& f = load("missionData.txt", {"No", "種別", "内容", "目標値", "報酬値", "種別コード", "内容コード", "報酬コード"}, 251, false);
    if (!f.ok) return;
    const char* daily[] = {"complete", "lvup", "login", "use_skill_hiyoko", "coin_reward"};
    const int dailyTarget[] = {4, 100, 1, 2, 1};
    for (int r = 1; r <= 5; ++r) {
        expectNum(f, r, 1, 1);
        expectText(f, r, 5, "daily");
        expectText(f, r, 6, daily[r - 1]);
        expectNum(f, r, 3, dailyTarget[r - 1]);
    }
    // Only "complete" pays diamonds; the other four pay one enemy's coins.
    for (int r = 1; r <= 5; ++r) {
        expectNum(f, r, 4, r == 1 ? 20 : 0);
        expectText(f, r, 7, r == 1 ? "subcoin" : "coin");
    }
    // First record and length of nine chains that follow the five daily records without a gap: 6 +
    // 21 = 27, 27 + 35 = 62, and so on to 222 + 30 = 252, one past the last record. Changing one
    // length moves every later start.
    const int start[] = {6, 27, 62, 102, 122, 152, 162, 192, 222};
    const int steps[] = {21, 35, 40, 20, 30, 10, 30, 30, 30};
    // Highest target allowed for each counter. A tag that is not listed is reported as unknown,
    // and its targets are then not compared with a cap.
    const std::map<std::string, int> caps = {{"lvup", 40000}, {"use_skill", 600}, {"coin_reward", 400}, {"hiyoko", 99999},
                                             {"map_clear", 745}, {"get_niwatori", 40}, {"rank_up", 850}, {"last_boss", 10},
                                             {"subcoin_reward", 200}};
    for (int c = 0; c < 9; ++c) {
        // The tag in the first row of a chain decides for the whole chain; each later row must
        // repeat it.
        const std::string tag = cell(f, start[c], 6);
        if (!caps.count(tag)) problem(f.name, "chain " + std::to_string(c + 1) + ": unknown counter \"" + tag + "\"");
        for (int s = 0; s < steps[c]; ++s) {
            const int r = start[c] + s;
            expectNum(f, r, 1, s + 1);
            expectText(f, r, 5, "achievement");
            expectText(f, r, 6, tag);
            if (cell(f, r, 7) == "item") problem(f.name, "record " + std::to_string(r) + ": the \"item\" reward names no item slot");
            if (s > 0 && !(num(f, r, 3) > num(f, r - 1, 3))) problem(f.name, "record " + std::to_string(r) + ": targets must rise along a chain");
            if (caps.count(tag) && num(f, r, 3) > caps.at(tag)) problem(f.name, "record " + std::to_string(r) + ": target above the counter's cap");
        }
    }
    expectText(f, 6, 6, "hiyoko");
    expectText(f, 27, 6, "map_clear");
    for (int s = 0; s < 21; ++s) {
        // Gives 1000, then 5000, 10000 and so on to 95000 at step 19. The last step is 99999
        // instead of 100000, which keeps it within the cap for "hiyoko".
        expectNum(f, 6 + s, 3, s == 0 ? 1000 : s == 20 ? 99999 : 5000 * s);
        expectNum(f, 6 + s, 4, 10);
        expectText(f, 6 + s, 7, "subcoin");
    }
}

void Checker::mob() {
    File& f = load("mobData.txt", {"No", "FieldKey", "AreaKey", "出てくるモブ敵", "敵倍率"}, 760, false);
    if (!f.ok) return;
    File& e = files_["enemyData.txt"];
    double prev = 0;
    for (int r = 1; r <= 760 && r < static_cast<int>(f.rows.size()); ++r) {
        // Town 1 has 40 records and the other nine have 80 each, 760 in all. Record 41 is town 2
        // area 1, record 120 is town 2 area 80, record 121 is town 3 area 1.
        const int town = r <= 40 ? 1 : (r - 41) / 80 + 2, area = r <= 40 ? r : (r - 41) % 80 + 1;
        expectNum(f, r, 1, town);
        expectNum(f, r, 2, area);
        std::vector<int> group;
        std::stringstream ss(cell(f, r, 3));
        std::string x;
        while (std::getline(ss, x, ',')) group.push_back(static_cast<int>(stringToNumber(x)));
        const size_t n = group.size();
        if (n != 1 && n != 3 && n != 5 && n != 7)
            problem(f.name, "record " + std::to_string(r) + ": a wave group has 1, 3, 5 or 7 entries, not " + std::to_string(n));
        const bool boss = area % (town == 1 ? 10 : 20) == 0;
        if (boss && n != 7) problem(f.name, "record " + std::to_string(r) + ": a boss area has 7 entries");
        for (size_t i = 0; i < n; ++i) {
            // The first entry of a boss area is not looked up as an enemy. Record 10 has
            // "0,3,3,3,3,3,3", where the 0 would otherwise be reported.
            const bool replaced = i == 0 && boss;
            if (!replaced && (group[i] < 1 || group[i] > 114 || e.rows.size() <= static_cast<size_t>(group[i])))
                problem(f.name, "record " + std::to_string(r) + ": entry " + std::to_string(i) + " names no enemy");
        }
        const double w = num(f, r, 4);
        if (!(w > 0)) problem(f.name, "record " + std::to_string(r) + ": the factor must be positive");
        // Areas where nurses heal (every fifth) may be written gentler than the run around them, and a new
        // town may start gentler than the last boss before it; everything else grows smoothly.
        const bool heal = area % 5 == 0;
        // The upper limit holds for every record after the first; the small margin lets a factor
        // grow exactly fourfold, as from 1.00 to 4.00 at record 2.
        if (r > 1 && ((w < prev && !heal && area != 1) || w > prev * 4.0001))
            problem(f.name, "record " + std::to_string(r) + ": the factor must grow smoothly");
        // A healing area does not become the value to compare with, so a gentle one cannot hide a
        // drop after it: area 6 is measured against area 4, not area 5.
        if (!heal) prev = w;
    }
    expectText(f, 1, 3, "1");
    expectNum(f, 1, 4, 1.00);
    expectText(f, 2, 3, "112,111,111,112,112");
    expectNum(f, 2, 4, 4.00);
    expectText(f, 10, 3, "0,3,3,3,3,3,3");
    expectNum(f, 10, 4, 8.91);
    expectText(f, 41, 3, "11");
    expectNum(f, 41, 4, 1291.80);
}

void Checker::skill() {
    File& f = load("skillData.txt", {"No", "画像キー", "名前", "解放ステージ", "解放エリア", "効果時間", "クールタイム", "説明", "説明2"}, 5, true);
    if (!f.ok) return;
    struct Skill { const char* name; int town, area, effect, cool; };
    const Skill s[] = {{"ピヨピヨ隊出動", 1, 11, 0, 180}, {"タマゴラッシュ", 1, 21, 20, 1200}, {"ヘソクリサーチ", 1, 31, 60, 1800},
                       {"でかモルフォーゼ", 2, 11, 30, 900}, {"エナドリチャージ", 2, 21, 10, 3600}};
    for (int r = 1; r <= 5; ++r) {
        expectText(f, r, 2, s[r - 1].name);
        expectNum(f, r, 3, s[r - 1].town);
        expectNum(f, r, 4, s[r - 1].area);
        expectNum(f, r, 5, s[r - 1].effect);
        expectNum(f, r, 6, s[r - 1].cool);
        // When the descriptions differ, both columns have to be changed together. The colour tag
        // below is looked for in the first one, letter for letter.
        if (cell(f, r, 7) != cell(f, r, 8)) problem(f.name, "record " + std::to_string(r) + ": both descriptions hold the same text");
        if (cell(f, r, 7).find("<font color=\"#E53229\">") == std::string::npos) problem(f.name, "record " + std::to_string(r) + ": key phrases in #E53229");
    }
}

void Checker::ceiling() {
    // Coin values and enemy strengths of every area stay below the money ceiling.
    File& m = files_["mapData.txt"];
    File& w = files_["mobData.txt"];
    // If either table did not load, its own check has already said so, and going on would only add
    // a problem for each area.
    if (!m.ok || !w.ok) return;
    for (int t = 1; t <= 10; ++t) {
        double enemy = num(m, t, 6), coin = num(m, t, 10);
        const int areas = t == 1 ? 40 : 80;
        for (int a = 1; a <= areas; ++a) {
            // Area 1 uses the base values and each further area multiplies once more: in town 1,
            // area 3 has an enemy value of 50 * 1.25 * 1.25 = 78.125.
            if (a > 1) {
                enemy *= num(m, t, 7);
                coin *= num(m, t, 11);
            }
            // The reverse of the town and area formula in mob(): town 2 area 1 gives 41 and town
            // 10 area 80 gives 760.
            const int r = t == 1 ? a : 40 + 80 * (t - 2) + a;
            // Enemy strength is taken with the wave factor of its area, the coin value with 450
            // times its amount. Either one can trigger the message, which is filed under the map
            // table even when the wave factor is the cause.
            if (!(enemy * num(w, r, 4) < MONEY_MAX) || !(coin * 90 * 5 < MONEY_MAX))
                problem("mapData.txt", "town " + std::to_string(t) + " area " + std::to_string(a) + " passes the money ceiling");
        }
    }
}

// Problems come out in the order of these calls. The list is not cleared at the start, so a second
// run on the same object would add to the first.
std::vector<std::string> Checker::run() {
    niwatori();
    enemy();
    build();
    map();
    mapEnemy();
    mother();
    facility();
    badge();
    badge2();
    news();
    scenario();
    mission();
    mob();
    skill();
    ceiling();
    return problems_;
}

}  // namespace

// Each call has a Checker of its own, so no rows or problems carry over from another folder.
std::vector<std::string> checkMasterData(const std::string& installFolder) { return Checker(installFolder).run(); }

}  // namespace mofu::test
