/*
 * Plays whole modelled first runs and checks their hours against balance limits, then checks that
 * each mission target can be met. The tests on shipped data ask for an empty problem list. The two
 * tests named FailsOn spoil a private copy of the data and ask for a particular complaint, which
 * shows that the checks can fail at all. Control goes from a PlayStyle through playFirstRun to a
 * FirstRun, and from there to balanceProblems; unreachableGoals needs no run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "ProgressionModel.h"
#include "state/Pro.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace mofu;
using namespace mofu::test;

namespace {

// Each entry ends in a newline, the last one too, so a comparison with the result must include it;
// an empty list gives an empty string.
std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + "\n";
    return out;
}

// A copy of the shipped data files in a temporary folder, to be rewritten by one test.
class DataCopy {
public:
    // The target folder has to exist first, since copy_file does not create it. Only regular files
    // directly in textfile are copied; subfolders are passed over.
    DataCopy() {
        fs::create_directories(dir_ / "textfile");
        for (const auto& e : fs::directory_iterator(fs::path(MOFU_SOURCE_DIR) / "textfile"))
            if (e.is_regular_file()) fs::copy_file(e.path(), dir_ / "textfile" / e.path().filename());
    }
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    // Replaces one tab-separated cell of one record (line record + 1).
    void setCell(const std::string& file, int record, int column, const std::string& value) const {
        edit(file, record, record, column, [&](const std::string&) { return value; });
    }
    // Multiplies a number column over a run of records.
    void scaleCells(const std::string& file, int first, int last, int column, double factor) const {
        // The product is written with four significant digits, so 1234567 times 1000 becomes
        // 1.235E+09. Each cell in the range must hold a number, because stod throws on other text.
        edit(file, first, last, column, [&](const std::string& cell) {
            char b[32];
            std::snprintf(b, sizeof b, "%.3E", std::stod(cell) * factor);
            return std::string(b);
        });
    }
    // Gives the parent of textfile, which is what installFolder expects.
    std::string folder() const { return dir_.path().string(); }

private:
    // Records count from 0 at the top of the file, columns from 0 at the left, and last is
    // included. Both must exist: a failed find gives npos, and npos + 1 wraps to 0, the start of
    // the text.
    void edit(const std::string& file, int first, int last, int column,
              const std::function<std::string(const std::string&)>& change) const {
        const fs::path path = dir_ / "textfile" / file;
        // Binary mode here and in the write below keeps the line endings as they are on every
        // platform.
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        size_t line = 0;
        // For record 151 and column 3 this skips 151 newlines, then the loop below skips three
        // tabs and lands on the fourth cell.
        for (int i = 0; i < first; ++i) line = text.find('\n', line) + 1;
        for (int r = first; r <= last; ++r) {
            size_t cell = line;
            for (int c = 0; c < column; ++c) cell = text.find('\t', cell) + 1;
            const size_t end = text.find_first_of("\t\n", cell);
            text.replace(cell, end - cell, change(text.substr(cell, end - cell)));
            // The search starts at the record's own beginning, which the replacement never moves,
            // so a longer or shorter cell does no harm.
            line = text.find('\n', line) + 1;
        }
        // The temporary stream closes at the end of this statement, so the new text is on disk
        // before a test reads the folder.
        std::ofstream(path, std::ios::binary) << text;
    }

    mofu::test::TempFolder dir_{"mofu-progression"};
};

}  // namespace

TEST(Progression, FirstRunWithClaimsMeetsTheBalance) {
    struct Scenario {
        const char* name;
        PlayStyle style;
    };
    // The braces set claims and videos only; the remaining fields keep their defaults.
    PlayStyle bestBuys{true, false};
    bestBuys.cheapestFirst = false;
    // The order matters: the tables and the comparisons below pick runs by index, 0 for no claims
    // up to 3 for best buys.
    const Scenario scenarios[] = {
        {"no claims", {false, false}}, {"claims", {true, false}}, {"claims+videos", {true, true}}, {"best buys", bestBuys}};
    FirstRun runs[4];
    for (int s = 0; s < 4; ++s) {
        runs[s] = playFirstRun("", scenarios[s].style);
        // A stuck run does not end the test, so its hours still show up in the printed table.
        EXPECT_TRUE(runs[s].finished) << scenarios[s].name << ": stuck in " << runs[s].stuckAt;
        EXPECT_LT(runs[s].money, Pro::MONEY_MAX) << scenarios[s].name;
    }
    std::printf("hours per town   %-9s %-9s %-13s %-9s\n", scenarios[0].name, scenarios[1].name, scenarios[2].name,
                scenarios[3].name);
    for (int t = 1; t <= Pro::FIELD_MAX; ++t)
        std::printf("town %2d          %9.2f %9.2f %13.2f %9.2f\n", t, runs[0].townHours[t], runs[1].townHours[t],
                    runs[2].townHours[t], runs[3].townHours[t]);
    std::printf("first run        %9.2f %9.2f %13.2f %9.2f\n", runs[0].totalHours, runs[1].totalHours, runs[2].totalHours,
                runs[3].totalHours);
    std::printf("slowest area min %9.1f %9.1f %13.1f\n", runs[0].slowestAreaMinutes, runs[1].slowestAreaMinutes,
                runs[2].slowestAreaMinutes);
    std::printf("last egg paid, h %9.2f %9.2f %13.2f\n", runs[0].lastEggAffordableHours, runs[1].lastEggAffordableHours,
                runs[2].lastEggAffordableHours);
    std::printf("badges, goals    %5d %3d %5d %3d %9d %3d\n", runs[0].badges, runs[0].goalsClaimed, runs[1].badges,
                runs[1].goalsClaimed, runs[2].badges, runs[2].goalsClaimed);
    // Puts the hours of the claims run into the test report as properties, one per town.
    for (int t = 1; t <= Pro::FIELD_MAX; ++t)
        ::testing::Test::RecordProperty("claims_town" + std::to_string(t) + "_hours", std::to_string(runs[1].townHours[t]));

    // Only the run with claims and without videos is held to the limits. The default limits are
    // those for 20-minute sessions, which is also PlayStyle's default rhythm.
    const auto problems = balanceProblems(runs[1]);
    EXPECT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(runs[1].topKind, Pro::NIWATORI_GET_MAX) << "every cage kind was won and hatched";
    EXPECT_GT(runs[1].goalsClaimed, 0);
    // Claims and videos only ever help.
    EXPECT_LE(runs[1].totalHours, runs[0].totalHours);
    EXPECT_LE(runs[2].totalHours, runs[1].totalHours);
    // Buying by attack per coin beats the player's cheapest-first rule.
    EXPECT_LT(runs[3].totalHours, runs[1].totalHours);
}

// A player who stays longer between breaks, or never takes one, earns less idle income per hour of play;
// no healing group may then become a wall that only waiting opens.
TEST(Progression, LongerSessionsMeetTheirBalance) {
    struct Rhythm {
        const char* name;
        double sessionMinutes, awayHours;
        const BalanceLimits& limits;
    };
    // A session of 1e9 minutes outlasts any run, so no break comes. NO_BREAKS sets figures only
    // for the total hours and the slowest area, 60 each.
    const Rhythm rhythms[] = {{"20-min sessions", 20, 2, SESSIONS_OF_20_MINUTES},
                              {"60-min sessions", 60, 2, SESSIONS_OF_60_MINUTES},
                              {"no breaks", 1e9, 0, NO_BREAKS}};
    FirstRun runs[3];
    for (int r = 0; r < 3; ++r) {
        PlayStyle style{true, false};
        style.sessionMinutes = rhythms[r].sessionMinutes;
        style.awayHours = rhythms[r].awayHours;
        runs[r] = playFirstRun("", style);
        const auto problems = balanceProblems(runs[r], rhythms[r].limits);
        EXPECT_TRUE(problems.empty()) << rhythms[r].name << ":\n" << joined(problems);
    }
    std::printf("hours per town   %-15s %-15s %-15s\n", rhythms[0].name, rhythms[1].name, rhythms[2].name);
    for (int t = 1; t <= Pro::FIELD_MAX; ++t)
        std::printf("town %2d          %15.2f %15.2f %15.2f\n", t, runs[0].townHours[t], runs[1].townHours[t], runs[2].townHours[t]);
    std::printf("first run        %15.2f %15.2f %15.2f\n", runs[0].totalHours, runs[1].totalHours, runs[2].totalHours);
    std::printf("slowest area min %15.1f %15.1f %15.1f\n", runs[0].slowestAreaMinutes, runs[1].slowestAreaMinutes,
                runs[2].slowestAreaMinutes);
    // The breaks still pay: the idle income saves play.
    EXPECT_LT(runs[0].totalHours, runs[2].totalHours);
}

TEST(Progression, EveryGoalCanBeReached) {
    const auto unreachable = unreachableGoals("");
    EXPECT_TRUE(unreachable.empty()) << joined(unreachable);
}

TEST(Progression, FailsOnAGoalBeyondReach) {
    DataCopy data;
    // The last rank-up goal asks for one rank-up more than the 42 kinds can take (20 each).
    data.setCell("missionData.txt", 151, 3, "841");
    const auto unreachable = unreachableGoals(data.folder());
    // This must be an ASSERT, because the next line reads element 0 and an empty list has none.
    ASSERT_EQ(unreachable.size(), 1u) << joined(unreachable);
    EXPECT_EQ(unreachable[0], "mission 151 (\"rank_up\") needs 841 where 840 is the most possible");

    // A fresh copy, so the change to mission 151 is not reported again; the comparison covers the
    // whole joined list.
    DataCopy capped;
    capped.setCell("missionData.txt", 26, 3, "100000");  // the summon counter stops at 99999
    EXPECT_EQ(joined(unreachableGoals(capped.folder())), "mission 26 (\"hiyoko\") needs 100000 where 99999 is the most possible\n");
}

TEST(Progression, FailsOnATownTooLongOrShorterThanTheLast) {
    struct Case {
        int firstRecord, lastRecord;
        double factor;
        const char* problem;
    };
    // Every wave of town 6 (records 361 to 440) a thousand times as strong; town 9's (601 to 680) a
    // tenth, so that it goes quicker than town 8.
    const Case cases[] = {{361, 440, 1000, "town 6 takes"}, {601, 680, 0.1, "less than 0.95 times town 8"}};
    // Each case gets its own copy, so the stronger town 6 does not carry over into the town 9
    // case. The record numbers are file positions and must move if rows are added above them.
    for (const Case& c : cases) {
        DataCopy data;
        data.scaleCells("mobData.txt", c.firstRecord, c.lastRecord, 4, c.factor);
        const std::string problems = joined(balanceProblems(playFirstRun(data.folder(), {true, false})));
        // Looks for one message among possibly several, since changing one town can upset other
        // limits too. With town 8 at 4 hours, for example, town 9 would have to fall below 3.8.
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.problem << " in:\n" << problems;
    }
}
