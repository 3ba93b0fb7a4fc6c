/*
 * Checks how BitmapDataMaster turns game numbers into picture names and shares the pictures it
 * finds, and what PlaceholderBitmaps draws for those names. A lookup composes a name, asks the
 * library's provider for it, falls back to a fixed picture of the same family and ends with a
 * transparent one. BitmapFixture installs a provider that notes each name it is asked for, so
 * tests can check the order of requests and tell a cached picture from a new one. The later tests
 * work on the drawn pictures themselves, comparing sizes, pixels and colours.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "shell/ShellFixture.h"
#include "runtime/BitmapData.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/Bitmap.h"
#include "runtime/render/DisplayRenderer.h"
#include "runtime/render/RetainedRenderer.h"
#include "shell/BitmapDataMaster.h"
#include "shell/PlaceholderBitmaps.h"

namespace mofu::test {
namespace {

using Lookup = std::function<BitmapDataMaster::Bmp(BitmapDataMaster&)>;

// The library's provider records every name asked for; `packaged` decides which exist (all when empty).
struct BitmapFixture : ShellFixture {
    // Grows with each request to the provider; tests clear it before the lookup they want to
    // watch.
    std::vector<std::string> asked;
    std::set<std::string> packaged;
    BitmapDataMaster master;

    BitmapFixture() {
        runtime.library().setBitmapProvider([this](const std::string& name) -> std::shared_ptr<rt::BitmapData> {
            asked.push_back(name);
            if (!packaged.empty() && !packaged.count(name)) return nullptr;
            // Each request makes a new object, so two equal pointers prove that the cache answered
            // and not the provider.
            return std::make_shared<rt::BitmapData>(4, 4);
        });
        // Keys that differ from the number show that a lookup goes through this function: chicken
        // 1 must ask for mofu997, not mofu001. Chicken 9 gives 1234, a key longer than the usual
        // three digits, and 0 stays 0.
        master.niwatoriImageKey = [](int no) { return no == 1 ? 997 : no == 9 ? 1234 : no == 0 ? 0 : no; };
        master.enemyImageKey = [](int no) { return no == 5 ? 12 : no; };
    }
};

TEST_F(BitmapFixture, EveryLookupComposesItsName) {
    struct Row {
        const char* name;
        Lookup get;
    };
    // Some rows show arguments that do not reach the name. With true as the last argument chickens
    // 17 and 3 both become mofu998, whatever their number. The 5 in getMapElement(3, 7, 5) and the
    // 2 in getKaiwaElement(3, 2) leave no trace either.
    const std::vector<Row> rows = {
        {"mofu997_1", [](BitmapDataMaster& m) { return m.getNiwatoriElement(1); }},
        {"mofu997_born_4", [](BitmapDataMaster& m) { return m.getNiwatoriBornElement(1, 4); }},
        {"mofu998_2", [](BitmapDataMaster& m) { return m.getNiwatoriElement(17, 2, true); }},
        {"mofu998_battle_1", [](BitmapDataMaster& m) { return m.getNiwatoriAttackElement(3, 1, true); }},
        {"mofu1234_1", [](BitmapDataMaster& m) { return m.getNiwatoriElement(9); }},
        {"enemy012_battle_3", [](BitmapDataMaster& m) { return m.getEnemyAttackElement(5, 3); }},
        {"enemy012_2", [](BitmapDataMaster& m) { return m.getEnemyElement(5, 2); }},
        {"map_town001_build201_1", [](BitmapDataMaster& m) { return m.getBuildElement(1, 201); }},
        {"map_town999_build999_1", [](BitmapDataMaster& m) { return m.getBuildElement(999, 999); }},
        {"skill_cutin_2_3", [](BitmapDataMaster& m) { return m.getSkillCutinElement(2, 3); }},
        {"map003_7", [](BitmapDataMaster& m) { return m.getMapElement(3, 7, 5); }},
        {"maphome010_80", [](BitmapDataMaster& m) { return m.getMapHomeElement(10, 80); }},
        {"kaiwa_3", [](BitmapDataMaster& m) { return m.getKaiwaElement(3, 2); }},
        {"skill_badge_40", [](BitmapDataMaster& m) { return m.getBadgeElement(40); }},
        {"red_number_5", [](BitmapDataMaster& m) { return m.getRedNumBmp(5); }},
        {"white_number_9", [](BitmapDataMaster& m) { return m.getWhiteNumBmp(9); }},
        {"rank_number_0", [](BitmapDataMaster& m) { return m.getWhiteRankNumBmp(0); }},
        {"white_dot", [](BitmapDataMaster& m) { return m.getWhiteDotBmp(); }},
        {"red_dot", [](BitmapDataMaster& m) { return m.getRedDotBmp(); }},
        {"red_text_25", [](BitmapDataMaster& m) { return m.getRedTextBmp(25); }},
        {"yellow_number_3", [](BitmapDataMaster& m) { return m.getYellowNumBmp(3); }},
        {"kyouka_number_8", [](BitmapDataMaster& m) { return m.getKyoukaNumBmp(8); }},
        {"main_icon_coin", [](BitmapDataMaster& m) { return m.getCoinElement(); }},
        {"main_icon_subcoin", [](BitmapDataMaster& m) { return m.getSubCoinElement(); }},
        {"main_gacha_item_2", [](BitmapDataMaster& m) { return m.getItemElement(); }},
        {"news_pic_7", [](BitmapDataMaster& m) { return m.getNewsElement(7); }},
        {"still_07", [](BitmapDataMaster& m) { return m.getStillElement(7); }},
        {"still_123", [](BitmapDataMaster& m) { return m.getStillElement(123); }},
        {"kaiwa_icon_007", [](BitmapDataMaster& m) { return m.getKaiwaCharaElement(7); }},
        {"map_base_004", [](BitmapDataMaster& m) { return m.getMapBaseElement(4); }},
        {"map_edge_004_1", [](BitmapDataMaster& m) { return m.getMapEdgeElement(4); }},
        {"map_edge_004_2", [](BitmapDataMaster& m) { return m.getMapEdgeNowElement(4); }},
        {"zisseki_icon_04", [](BitmapDataMaster& m) { return m.getZissekiIconElement("achievement", 4); }},
        {"zisseki_icon_dairy_04", [](BitmapDataMaster& m) { return m.getZissekiIconElement("daily", 4); }},
        {"share_pic_08", [](BitmapDataMaster& m) { return m.getShareElement(8); }},
        {"enemy_fire_2", [](BitmapDataMaster& m) { return m.getBackLightElement(2); }},
        {"skill_icon_5", [](BitmapDataMaster& m) { return m.getItemIconElement(5); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        asked.clear();
        auto bmp = r.get(master);
        ASSERT_FALSE(asked.empty());
        // The first name asked for is the composed one; a wrong name would show here even if a
        // fallback had then been found.
        EXPECT_EQ(asked.front(), r.name);
        EXPECT_TRUE(master.isCached(r.name));
        // The same shared picture on every later request, without asking the provider again.
        EXPECT_EQ(r.get(master), bmp);
        EXPECT_EQ(asked.size(), 1u);
    }
}

TEST_F(BitmapFixture, MissingNamesFallBackToTheirFamilysFixedPictureAndAreAskedForAgain) {
    struct Row {
        const char* missing;
        const char* fallback;
        Lookup get;
    };
    const std::vector<Row> rows = {
        {"kaiwa_icon_007", "kaiwa_icon_010", [](BitmapDataMaster& m) { return m.getKaiwaCharaElement(7); }},
        {"red_text_30", "red_text_1", [](BitmapDataMaster& m) { return m.getRedTextBmp(30); }},
        {"white_number_12", "white_number_0", [](BitmapDataMaster& m) { return m.getWhiteNumBmp(12); }},
        {"zisseki_icon_04", "zisseki_icon_dairy_01",
         [](BitmapDataMaster& m) { return m.getZissekiIconElement("achievement", 4); }},
        {"skill_cutin_2_3", "skill_cutin_1_1", [](BitmapDataMaster& m) { return m.getSkillCutinElement(2, 3); }},
        {"mofu000_born_1", "mofu001_born_1", [](BitmapDataMaster& m) { return m.getNiwatoriBornElement(0); }},
        {"map_town001_build201_1", "map_town001_build001_1",
         [](BitmapDataMaster& m) { return m.getBuildElement(1, 201); }},
        {"still_07", "still_01", [](BitmapDataMaster& m) { return m.getStillElement(7); }},
    };
    // Only the fallbacks exist, so each lookup below has to miss first. Each row needs a fallback
    // no other row uses: the cache lives on through the loop, and one already cached would not be
    // asked for again, failing the check for two names.
    for (const auto& r : rows) packaged.insert(r.fallback);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.missing);
        asked.clear();
        auto first = r.get(master);
        EXPECT_EQ(asked, (std::vector<std::string>{r.missing, r.fallback}));
        EXPECT_FALSE(master.isCached(r.missing));
        EXPECT_TRUE(master.isCached(r.fallback));
        asked.clear();
        EXPECT_EQ(r.get(master), first) << "the fallback is shared under its own name";
        // On the repeat the missing name goes to the provider again, while the fallback comes from
        // the cache and is not asked for.
        EXPECT_EQ(asked, std::vector<std::string>{r.missing}) << "the miss is not remembered";
    }
}

TEST_F(BitmapFixture, WithoutEvenTheFallbackALogLineAndATransparentPictureNothingCached) {
    // The set must not be empty, since that would mean every picture exists; a name no lookup
    // composes makes them all missing.
    packaged = {"nothing"};
    LogCapture logs;
    auto bmp = master.getNewsElement(3);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->getPixel32(0, 0), 0u);
    // The transparent picture stays out of the cache too, under either name.
    EXPECT_EQ(master.cacheSize(), 0u);
    EXPECT_GE(logs.find("news_pic_3"), 0);
}

TEST_F(BitmapFixture, ImageKeysComeFromTheDataTablesOfTheGameStateByDefault) {
    makePro({{1, 997}, {2, 5}}, {{5, 12}});
    // The fixture's own master has its key functions replaced, so a new one is needed to see the
    // defaults read the tables: chicken 2 has key 5 and becomes mofu005, enemy 5 has key 12 and
    // becomes enemy012.
    BitmapDataMaster fresh(main.get());
    asked.clear();
    fresh.getNiwatoriElement(1);
    fresh.getNiwatoriElement(2, 2);
    fresh.getEnemyAttackElement(5, 3);
    fresh.getEnemyElement(0);  // the header line: key 0
    EXPECT_EQ(asked, (std::vector<std::string>{"mofu997_1", "mofu005_2", "enemy012_battle_3", "enemy000_1"}));
}

TEST_F(BitmapFixture, PlaceholderArtKnowsWhichFamilyNamesArePackaged) {
    struct Row {
        const char* name;
        bool packaged;
    };
    // Several rows sit on both sides of a limit: born 6 and 7, enemy_fire 2 and 3, red_text 25 and
    // 26. Others fix the spelling: kaiwa_icon_010 exists but kaiwa_icon_10 does not, and
    // mofu0997_1 is refused for its extra zero.
    const std::vector<Row> rows = {
        {"mofu997_1", true},          {"mofu997_born_6", true},       {"mofu997_born_7", false},
        {"mofu000_1", false},         {"mofu0997_1", false},          {"enemy012_battle_3", true},
        {"enemy_fire_2", true},       {"enemy_fire_3", false},        {"map_town010_build201_1", true},
        {"map_town011_build001_1", false}, {"map_town998_build998_1", true}, {"map_town001_build004_1", false},
        {"kaiwa_icon_010", true},     {"kaiwa_icon_10", false},       {"red_text_25", true},
        {"red_text_26", false},       {"white_dot", true},            {"still_01", true},
        {"zisseki_icon_dairy_01", true}, {"share_pic_09", false},     {"skill_cutin_1_1", true},
        {"skill_cutin_6_1", false},   {"map001_1", true},             {"scrollDummyBmp", true},
        {"title_background", true},   {"", false},
    };
    for (const auto& r : rows) EXPECT_EQ(PlaceholderBitmaps::isPackaged(r.name), r.packaged) << r.name;

    const auto a = PlaceholderBitmaps::make("mofu997_1");
    const auto b = PlaceholderBitmaps::make("mofu997_1");
    const auto c = PlaceholderBitmaps::make("mofu997_2");
    // Equal sizes must be certain first, because std::equal reads as many bytes from b as a has.
    ASSERT_EQ(a->byteSize(), b->byteSize());
    EXPECT_TRUE(std::equal(a->pixels(), a->pixels() + a->byteSize(), b->pixels())) << "the same name, the same picture";
    EXPECT_FALSE(std::equal(a->pixels(), a->pixels() + a->byteSize(), c->pixels()));
    // Shifting by 24 leaves only the alpha part of the ARGB value.
    EXPECT_EQ(PlaceholderBitmaps::make("scrollDummyBmp")->getPixel32(1, 1) >> 24, 0u) << "fully transparent";
}

// The share of a picture's pixels that show anything.
double coverage(const rt::BitmapData& b) {
    std::size_t shown = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) shown += (b.getPixel32(x, y) >> 24) != 0;
    // Both sides become double before dividing, as whole numbers would round the share down to 0
    // for anything but a full picture.
    return static_cast<double>(shown) / (static_cast<double>(b.width()) * b.height());
}

TEST(PlaceholderArt, FiguresStandOnAClearGroundAtTheSizesTheGameShowsThem) {
    struct Row {
        const char* name;
        int w, h;
        bool clearCorner;  // a figure, not a filled card
    };
    const std::vector<Row> rows = {
        {"mofu003_1", 140, 140, true},           {"mofu003_born_1", 140, 140, true},
        {"mofu003_battle_1", 140, 140, true},    {"enemy001_1", 140, 140, true},
        {"enemy008_battle_2", 170, 170, true},   {"enemy010_1", 200, 200, true},
        {"enemy021_1", 200, 200, true},          {"enemy_fire_1", 180, 180, true},
        {"map_town001_build001_1", 640, 520, true}, {"map_town001_build101_1", 640, 520, true},
        {"map_town001_build201_1", 640, 520, true}, {"map_town999_build999_1", 640, 520, true},
        {"map_base_002", 640, 160, false},       {"map_edge_002_2", 640, 40, true},
        {"skill_icon_3", 96, 96, true},          {"skill_badge_7", 96, 96, true},
        {"kaiwa_icon_010", 160, 160, true},      {"red_number_4", 22, 30, true},
        {"main_icon_coin", 48, 48, true},        {"zisseki_icon_01", 72, 72, true},
        {"still_01", 640, 880, false},           {"title_background", 120, 120, true},
    };
    for (const auto& r : rows) {
        const auto b = PlaceholderBitmaps::make(r.name);
        ASSERT_TRUE(b) << r.name;
        EXPECT_EQ(b->width(), r.w) << r.name;
        EXPECT_EQ(b->height(), r.h) << r.name;
        // One corner pixel decides: alpha 0 there means a figure on clear ground, anything else a
        // card painted to its edges.
        EXPECT_EQ((b->getPixel32(0, 0) >> 24) == 0, r.clearCorner) << r.name;
        // For a picture of 140 by 140 pixels, 0.03 means that more than 588 of the 19,600 must
        // show.
        EXPECT_GT(coverage(*b), 0.03) << r.name << " draws something";
    }
    // The same kind in a new pose is a new picture; the buildings of one town differ from another's.
    auto same = [](const char* a, const char* b) {
        const auto x = PlaceholderBitmaps::make(a), y = PlaceholderBitmaps::make(b);
        // The sizes are compared first, so that std::equal never reads past the end of a smaller
        // second picture.
        return x->byteSize() == y->byteSize() && std::equal(x->pixels(), x->pixels() + x->byteSize(), y->pixels());
    };
    EXPECT_FALSE(same("enemy002_1", "enemy002_2"));
    EXPECT_FALSE(same("enemy002_battle_1", "enemy002_battle_2"));
    EXPECT_FALSE(same("mofu004_born_2", "mofu004_born_3"));
    EXPECT_FALSE(same("map_town001_build001_1", "map_town002_build001_1"));
    EXPECT_FALSE(same("mofu004_1", "mofu005_1"));
    // Compares 0 with each other digit, not the digits among themselves. The joined text is a
    // temporary that lives until same() has returned, so its c_str() stays valid for the call.
    for (int d = 1; d <= 9; ++d)
        EXPECT_FALSE(same("white_number_0", ("white_number_" + std::to_string(d)).c_str())) << d;
}

TEST_F(BitmapFixture, WithThePlaceholderProviderAMissingChickenShowsTheFamilyPicture) {
    // Replaces the fixture's recording provider, so asked and packaged have no effect from here
    // on.
    PlaceholderBitmaps::install(runtime.library());
    auto missing = master.getNiwatoriElement(0);  // image key 0: mofu000_1 is not packaged
    // Every number now has key 1, so chicken 5 composes mofu001_1 directly. Getting the same
    // pointer as before shows that the earlier miss was answered with, and cached as, that very
    // picture.
    master.niwatoriImageKey = [](int) { return 1; };
    EXPECT_EQ(master.getNiwatoriElement(5), missing) << "the family picture mofu001_1 itself";
    EXPECT_TRUE(master.isCached("mofu001_1"));
    EXPECT_FALSE(master.isCached("mofu000_1"));
    // The library keeps the names it could not supply, so the miss stays visible although a
    // picture was shown.
    EXPECT_TRUE(runtime.library().missingBitmaps().count("mofu000_1"));
}

// The placeholders hold no pixels until drawn. Once the renderer has baked them, a building's picture
// lets its pixels go (the raster holds what shows) while a chicken's small one keeps them; either draws
// the same as when painted up front.
TEST_F(BitmapFixture, PlaceholdersHoldNoPixelsUntilDrawnAndLargeOnesLetThemGoOnceBaked) {
    const auto building = PlaceholderBitmaps::make("map_town001_build001_1");
    const auto chicken = PlaceholderBitmaps::make("mofu003_1");
    // Neither size can be negative, so a sum of 0 means that neither picture holds anything.
    EXPECT_EQ(building->heldBytes() + chicken->heldBytes(), 0u);
    EXPECT_EQ(building->width(), 640);
    // Calling pixels() is what paints the picture. The bytes are copied because the next line lets
    // them go again, leaving the building as empty as before for the first rendering.
    const std::vector<std::uint8_t> painted(building->pixels(), building->pixels() + building->byteSize());
    ASSERT_TRUE(building->releasePixels());
    // An ordinary picture filled with the same bytes, which serves as the reference for one
    // painted up front.
    auto upFront = std::make_shared<rt::BitmapData>(640, 520, true, 0);
    std::copy(painted.begin(), painted.end(), upFront->pixels());
    upFront->touch();

    // Each call clears the stage and uses a renderer of its own, so the second rendering cannot
    // reuse anything baked in the first. The building covers rows 100 to 619 and the chicken
    // begins at 700, so neither hides the other.
    auto show = [&](const std::shared_ptr<rt::BitmapData>& a, const std::shared_ptr<rt::BitmapData>& b) {
        runtime.stage().removeChildren();
        auto one = std::make_shared<rt::Bitmap>(a), two = std::make_shared<rt::Bitmap>(b);
        one->setPosition(0, 100);
        // The half pixel puts the chicken between two columns, so the comparison covers resampled
        // edges as well as a straight copy.
        two->setPosition(250.5, 700);
        runtime.stage().addChild(one);
        runtime.stage().addChild(two);
        rt::RetainedRenderer renderer;
        renderer.update(runtime.stage(), rt::Affine{});
        rt::Surface s(640, 1120);
        rt::SurfaceCompositor out(s);
        renderer.compose(out);
        return s;
    };
    const rt::Surface lazy = show(building, chicken);
    // Rendering painted the building and then released it, while the small chicken keeps all its
    // bytes.
    EXPECT_EQ(building->heldBytes(), 0u);
    EXPECT_EQ(chicken->heldBytes(), chicken->byteSize());
    const auto chickenUpFront = PlaceholderBitmaps::make("mofu003_1");
    // Paints this chicken before the renderer sees it, the opposite order from the first
    // rendering.
    chickenUpFront->pixels();
    chickenUpFront->touch();
    const rt::Surface eager = show(upFront, chickenUpFront);
    EXPECT_TRUE(std::equal(lazy.data(), lazy.data() + 640 * 1120, eager.data()));
}

TEST_F(BitmapFixture, ResizeMakesANewPictureOfTheScaledSizeRoundedUp) {
    rt::DisplayRenderer::installDrawHook();
    auto source = std::make_shared<rt::BitmapData>(10, 7, true, 0xFFCC2200);
    auto out = BitmapDataMaster::resizeBitmap(source, 0.55, 1.5);
    // 10 * 0.55 is 5.5 and becomes 6; 7 * 1.5 is 10.5 and becomes 11. Rounding down would cut off
    // the last part of the picture.
    EXPECT_EQ(out->width(), 6);
    EXPECT_EQ(out->height(), 11);
    EXPECT_NE(out, source);
    // Sampled well inside, because the last column and row are only half covered by the scaled
    // picture and need not keep the full colour.
    EXPECT_EQ(out->getPixel32(2, 5), 0xFFCC2200u);
}

// Pixels of exactly this colour, opaque.
int pixelsOf(const rt::BitmapData& b, std::uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) n += b.getPixel32(x, y) == (0xFF000000u | rgb);
    return n;
}

// Every portrait the shipped dialogues show: who speaks is a person or a chicken, in the colour the field
// shows them in (the body of a walking chicken, the shirt of an enemy, the library's shapes).
TEST(PortraitTest, EachPortraitShowsItsSpeakerInTheFieldsColours) {
    // The colour that tells people from chickens: a person's portrait needs more than 300 pixels
    // of it, a chicken's may not have one.
    constexpr std::uint32_t kSkin = 0xF6D2B0;
    struct Row {
        int no;
        bool person;
        std::string fieldPicture;  // the speaker on the field, sampled at its body; empty: a colour below
        int x, y;
        // Used only when fieldPicture is empty, and 0 then means that there is no colour to check,
        // as for portraits 4 and 10. Black can therefore not be asked for here.
        std::uint32_t colour;
    };
    const std::vector<Row> rows = {
        {1, false, "", 0, 0, 0xFFFFFF},          // the mother: MotherMC's white
        {2, false, "", 0, 0, 0xFFE066},          // the chicks: SkillHiyokoPose, HouchiHiyoko
        {3, false, "mofu001_1", 70, 114, 0},     // シャモ as hatched (kind 2)
        {4, false, "", 0, 0, 0},                 // the elder is never on the field
        {10, true, "", 0, 0, 0},                 // the farmer neither
        {11, true, "enemy010_1", 100, 97, 0},  {12, true, "enemy021_1", 100, 97, 0},
        {13, true, "enemy032_1", 100, 97, 0},  {14, true, "enemy043_1", 100, 97, 0},
        {15, true, "enemy054_1", 100, 97, 0},  {16, true, "enemy065_1", 100, 97, 0},
        {17, true, "enemy076_1", 100, 97, 0},  {18, true, "enemy087_1", 100, 97, 0},
        {19, true, "enemy098_1", 100, 97, 0},  {20, true, "enemy109_1", 100, 97, 0},
    };
    // The table covers every portrait the shipped scenario shows.
    std::set<int> shown;
    std::ifstream in(std::filesystem::path(MOFU_SOURCE_DIR) / "textfile" / "scenarioData.txt");
    std::string line;
    // Reads past the header line, whose cells are not numbers to be collected.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cs(line);
        for (std::string c; std::getline(cs, c, '\t');) cells.push_back(c);
        // Counted from 0, so these are the 11th and 13th cells of a line; a 0 there means no
        // portrait. std::stoi throws on an empty or non-numeric cell, which would end the test
        // with an error.
        for (std::size_t col : {10u, 12u})
            if (cells.size() > col && std::stoi(cells[col]) != 0) shown.insert(std::stoi(cells[col]));
    }
    std::set<int> listed;
    for (const Row& r : rows) listed.insert(r.no);
    // Equality works both ways: a portrait new to the scenario fails until it has a row, and so
    // does a row the scenario no longer uses. A file that cannot be opened leaves shown empty and
    // fails here too.
    EXPECT_EQ(shown, listed);

    for (const Row& r : rows) {
        SCOPED_TRACE("portrait " + std::to_string(r.no));
        char name[32];
        // The number is padded to three digits, so 4 gives kaiwa_icon_004.
        std::snprintf(name, sizeof name, "kaiwa_icon_%03d", r.no);
        const auto portrait = PlaceholderBitmaps::make(name);
        if (r.person) {
            EXPECT_GT(pixelsOf(*portrait, kSkin), 300) << "a person";
        } else {
            EXPECT_EQ(pixelsOf(*portrait, kSkin), 0) << "a chicken";
        }
        std::uint32_t colour = r.colour;
        // The mask drops the alpha of the sampled pixel, as pixelsOf adds its own.
        if (!r.fieldPicture.empty()) colour = PlaceholderBitmaps::make(r.fieldPicture)->getPixel32(r.x, r.y) & 0xFFFFFF;
        // With a field picture the check runs even if the sample is 0, so a sample point that hits
        // nothing is not skipped in silence.
        if (colour || !r.fieldPicture.empty()) {
            EXPECT_GT(pixelsOf(*portrait, colour), 300) << std::hex << colour;
        }
    }
}

}  // namespace
}  // namespace mofu::test
