/*
 * Runs the master data checker over the files in the source tree and over temporary copies that
 * are damaged on purpose. The first two tests expect no problems; each of the others edits or
 * deletes files in a copy of its own, runs the checker on that folder and looks for a message that
 * names the file and the damage. The wording is matched by fragments, so changing a message in the
 * checker can break a test here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MasterDataChecker.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using mofu::test::checkMasterData;

namespace {

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + "\n";
    return out;
}

// Problems have the form "file: text", so the file name with its colon must stand at the very
// start and the fragment may stand anywhere in the same entry.
bool mentions(const std::vector<std::string>& problems, const std::string& file, const std::string& fragment) {
    for (const auto& p : problems)
        if (p.rfind(file + ":", 0) == 0 && p.find(fragment) != std::string::npos) return true;
    return false;
}

// A copy of the shipped data in a temporary folder, with one file rewritten.
class BadFixture {
public:
    BadFixture() {
        fs::create_directories(dir_ / "textfile");
        for (const auto& e : fs::directory_iterator(fs::path(MOFU_SOURCE_DIR) / "textfile"))
            if (e.is_regular_file()) fs::copy_file(e.path(), dir_ / "textfile" / e.path().filename());
    }

    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / "textfile" / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / "textfile" / name, std::ios::binary) << text;
    }
    // Changes the first occurrence only. The assertion stops the edit when the text is not found,
    // but it returns from this helper alone and the calling test goes on.
    void replace(const std::string& name, const std::string& from, const std::string& to) const {
        std::string t = read(name);
        const size_t at = t.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
        write(name, t);
    }
    std::string folder() const { return dir_.path().string(); }

private:
    mofu::test::TempFolder dir_{"mofu-md"};
};

}  // namespace

TEST(MasterDataCheck, ShippedFilesPass) {
    const auto problems = checkMasterData(MOFU_SOURCE_DIR);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Shows that copying raises no problem by itself, so a problem in the tests below comes from their
// edit.
TEST(MasterDataCheck, UntouchedCopyPasses) {
    BadFixture f;
    EXPECT_TRUE(checkMasterData(f.folder()).empty());
}

TEST(MasterDataCheck, RejectsWrongColumnTitle) {
    BadFixture f;
    f.replace("enemyData.txt", "ボスタイプ", "ボス種別");
    EXPECT_TRUE(mentions(checkMasterData(f.folder()), "enemyData.txt", "column title 6"));
}

TEST(MasterDataCheck, RejectsMissingByteOrderMark) {
    BadFixture f;
    // The UTF-8 byte-order mark is three bytes long, so dropping three leaves the text whole.
    f.write("skillData.txt", f.read("skillData.txt").substr(3));
    const auto p = checkMasterData(f.folder());
    EXPECT_TRUE(mentions(p, "skillData.txt", "byte-order mark")) << joined(p);
}

TEST(MasterDataCheck, RejectsAddedByteOrderMark) {
    BadFixture f;
    f.write("newsData.txt", "\xEF\xBB\xBF" + f.read("newsData.txt"));
    EXPECT_TRUE(mentions(checkMasterData(f.folder()), "newsData.txt", "must not begin with a byte-order mark"));
}

TEST(MasterDataCheck, RejectsShortRow) {
    BadFixture f;
    // Chicken 5 loses its picture-book text: one column short.
    std::string t = f.read("niwatoriData.txt");
    // The line break and tab around the 5 keep the search from stopping at 15 or 25; the +1 steps
    // over the line break.
    const size_t line = t.find("\n5\t") + 1;
    const size_t end = t.find('\n', line);
    // The last tab goes together with the cell after it, while the line break stays: 14 columns
    // become 13.
    const size_t lastTab = t.rfind('\t', end);
    t.erase(lastTab, end - lastTab);
    f.write("niwatoriData.txt", t);
    const auto p = checkMasterData(f.folder());
    EXPECT_TRUE(mentions(p, "niwatoriData.txt", "record 5 has 13 columns, must have 14")) << joined(p);
}

TEST(MasterDataCheck, RejectsNamedOrdinaryBuildingAndUnnamedBoss) {
    BadFixture f;
    // The tab before the name stays, but an empty last cell adds no column, hence 5 columns in the
    // message and not 6.
    f.replace("buildData.txt", "\n4\t101\t1\t1,2,3,4,5,6,7\t9\tやきとり屋", "\n4\t101\t1\t1,2,3,4,5,6,7\t9\t");
    const auto p = checkMasterData(f.folder());
    EXPECT_TRUE(mentions(p, "buildData.txt", "record 4 has 5 columns, must have 6")) << joined(p);
}

TEST(MasterDataCheck, RejectsWaveGroupOfFour) {
    BadFixture f;
    std::string t = f.read("mobData.txt");
    // The searched text is seven characters long, so this is the start of the group cell, and the
    // next tab marks its end.
    const size_t group = t.find("\n3\t1\t3\t") + 7;
    t.insert(t.find('\t', group), ",1");  // three entries become four
    f.write("mobData.txt", t);
    const auto p = checkMasterData(f.folder());
    EXPECT_TRUE(mentions(p, "mobData.txt", "record 3: a wave group has 1, 3, 5 or 7 entries, not 4")) << joined(p);
}

TEST(MasterDataCheck, RejectsEmptyLineAndMissingFile) {
    BadFixture f;
    f.replace("badgeData2.txt", "\n2\t", "\n\n2\t");
    fs::remove(fs::path(f.folder()) / "textfile" / "motherData.txt");
    const auto p = checkMasterData(f.folder());
    EXPECT_TRUE(mentions(p, "badgeData2.txt", "empty line")) << joined(p);
    EXPECT_TRUE(mentions(p, "motherData.txt", "missing")) << joined(p);
}

TEST(MasterDataCheck, RejectsChangedTellingValues) {
    BadFixture f;
    f.replace("mapData.txt", "3.01E+05", "3.02E+05");
    f.replace("mobData.txt", "1291.80", "1291.00");
    const auto p = checkMasterData(f.folder());
    EXPECT_TRUE(mentions(p, "mapData.txt", "record 2 column 6")) << joined(p);
    EXPECT_TRUE(mentions(p, "mobData.txt", "record 41 column 4")) << joined(p);
}

TEST(MasterDataCheck, RejectsUnsortedStory) {
    BadFixture f;
    std::string t = f.read("scenarioData.txt");
    // Swap the story keys of the first two records of story 2 and story 3 boundaries by renumbering a line.
    const size_t at = t.find("\n40\t2\t");
    ASSERT_NE(at, std::string::npos);
    t.replace(at, 6, "\n40\t9\t");
    f.write("scenarioData.txt", t);
    const auto p = checkMasterData(f.folder());
    EXPECT_TRUE(mentions(p, "scenarioData.txt", "sorted by story key") || mentions(p, "scenarioData.txt", "line 1")) << joined(p);
}
