/*
 * Turns a game object's number and variant into a picture name and returns that picture from a
 * cache filled on demand. Each getter builds the wanted name and a fallback name and hands both to
 * lookup, which tries the cache and then the symbol library for each, and ends with a transparent
 * pixel, so no getter returns null. Cached pictures are shared: a repeated request gets the same
 * object, and drawing into it would change it for every holder.
 */
#include "shell/BitmapDataMaster.h"

#include <cmath>

#include "kilnkit/core/Log.h"
#include "kilnkit/utility/NumberText.h"
#include "kilnkit/utility/Str.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Runtime.h"
#include "runtime/SymbolLibrary.h"
#include "shell/Main.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

constexpr const char* LOG_NAME = "BitmapDataMaster";

// pad(7, 3) is "007" while num(7) is "7". Picture names mix both forms, so each getter has to use
// the form of its own family.
std::string pad(int n, unsigned digits) { return Str::zeroPadding(n, digits); }
std::string num(int n) { return numberToString(n); }

}  // namespace

BitmapDataMaster::BitmapDataMaster(Main* main) {
    // tables_ is a weak reference, so this object does not keep the tables alive and each use has
    // to lock it first.
    if (main && main->pro) tables_ = main->pro->dataTables;
}

// The grade-up picture wins over everything and is the same for each number. After it comes the
// injected function if one is set, then the game's tables.
int BitmapDataMaster::niwatoriKey(int no, bool gradeUp) const {
    if (gradeUp) return 998;
    if (niwatoriImageKey) return niwatoriImageKey(no);
    auto t = tables_.lock();
    // Key 0 becomes "000" in the picture name; if no such picture is packaged, lookup moves on to
    // the family's fallback.
    return t ? t->getNiwatoriDataNiwatoriGazouKey(no) : 0;
}

int BitmapDataMaster::enemyKey(int no) const {
    if (enemyImageKey) return enemyImageKey(no);
    auto t = tables_.lock();
    return t ? t->getEnemyDataGazouKey(no) : 0;
}

// Reads the library only and leaves the cache to lookup. Without a current runtime it gives null,
// which lookup treats like a missing picture.
BitmapDataMaster::Bmp BitmapDataMaster::create(const std::string& name) const {
    rt::Runtime* r = rt::Runtime::current();
    return r ? r->library().bitmap(name) : nullptr;
}

BitmapDataMaster::Bmp BitmapDataMaster::lookup(const std::string& name, const std::string& fallback) {
    if (auto it = GAME_BMP_DIC.find(name); it != GAME_BMP_DIC.end()) return it->second;
    // Only a picture that was found is stored, so the cache never holds a null and a hit can be
    // returned untested.
    if (auto bmp = create(name)) {
        GAME_BMP_DIC.emplace(name, bmp);
        return bmp;
    }
    // The miss itself is not remembered: the next request looks the name up again.
    if (auto it = GAME_BMP_DIC.find(fallback); it != GAME_BMP_DIC.end()) return it->second;
    if (auto bmp = create(fallback)) {
        // Stored under the fallback's own name, not the wanted one, so the wanted picture is still
        // found if the library gains it later.
        GAME_BMP_DIC.emplace(fallback, bmp);
        return bmp;
    }
    // Not even the family's fallback is packaged: a transparent picture keeps the screen whole.
    Log::logError(LOG_NAME, "lookup() @ 代替画像もありません: " + name + " / " + fallback);
    // Made anew on each such request and not cached, so the error above is logged each time too.
    return std::make_shared<rt::BitmapData>(1, 1, true, 0);
}

// With image key 12 and variant 2 the name ends in "012_2"; with gradeUp it ends in "998_2".
BitmapDataMaster::Bmp BitmapDataMaster::getNiwatoriElement(int no, int variant, bool gradeUp) {
    return lookup(MOFU_BMP + pad(niwatoriKey(no, gradeUp), 3) + "_" + num(variant), std::string(MOFU_BMP) + "001_1");
}

BitmapDataMaster::Bmp BitmapDataMaster::getNiwatoriBornElement(int no, int variant, bool gradeUp) {
    return lookup(MOFU_BMP + pad(niwatoriKey(no, gradeUp), 3) + "_born_" + num(variant),
                  std::string(MOFU_BMP) + "001_born_1");
}

BitmapDataMaster::Bmp BitmapDataMaster::getNiwatoriAttackElement(int no, int variant, bool gradeUp) {
    return lookup(MOFU_BMP + pad(niwatoriKey(no, gradeUp), 3) + "_battle_" + num(variant),
                  std::string(MOFU_BMP) + "001_battle_1");
}

BitmapDataMaster::Bmp BitmapDataMaster::getEnemyElement(int no, int variant) {
    return lookup(ENEMY_BMP + pad(enemyKey(no), 3) + "_" + num(variant), std::string(ENEMY_BMP) + "001_1");
}

BitmapDataMaster::Bmp BitmapDataMaster::getEnemyAttackElement(int no, int variant) {
    return lookup(ENEMY_BMP + pad(enemyKey(no), 3) + "_battle_" + num(variant), std::string(ENEMY_BMP) + "001_battle_1");
}

// Town 2, picture 5, variant 1 gives a name ending in "002_build005_1".
BitmapDataMaster::Bmp BitmapDataMaster::getBuildElement(int town, int picture, int variant) {
    return lookup(BUILD_BMP + pad(town, 3) + "_build" + pad(picture, 3) + "_" + num(variant),
                  std::string(BUILD_BMP) + "001_build001_1");
}

// Both numbers go in without padding: skill 3, variant 1 ends in "_3_1".
BitmapDataMaster::Bmp BitmapDataMaster::getSkillCutinElement(int skill, int variant) {
    return lookup(std::string(SKILL_CUTIN_BMP) + "_" + num(skill) + "_" + num(variant),
                  std::string(SKILL_CUTIN_BMP) + "_1_1");
}

// The unnamed last argument has no effect on the picture. Town 2, area 3 ends in "002_3", and a
// missing map shows town 1, area 1.
BitmapDataMaster::Bmp BitmapDataMaster::getMapElement(int town, int area, int) {
    return lookup(MAP_BMP + pad(town, 3) + "_" + num(area), std::string(MAP_BMP) + "001_1");
}

BitmapDataMaster::Bmp BitmapDataMaster::getMapHomeElement(int town, int area, int) {
    return lookup(MAP_HOME_BMP + pad(town, 3) + "_" + num(area), std::string(MAP_HOME_BMP) + "001_1");
}

BitmapDataMaster::Bmp BitmapDataMaster::getKaiwaElement(int no, int) {
    return lookup(std::string(KAIWA) + "_" + num(no), std::string(KAIWA) + "_1");
}

BitmapDataMaster::Bmp BitmapDataMaster::getBadgeElement(int no, int) {
    return lookup(std::string(SKILL_BADGE_BMP) + "_" + num(no), std::string(SKILL_BADGE_BMP) + "_1");
}

// Takes a single digit, not a whole number: an argument that has no picture of its own is shown as
// 0. The other digit getters work the same way.
BitmapDataMaster::Bmp BitmapDataMaster::getRedNumBmp(int digit) {
    return lookup(RED_NUM_TAG + num(digit), std::string(RED_NUM_TAG) + "0");
}

BitmapDataMaster::Bmp BitmapDataMaster::getWhiteNumBmp(int digit) {
    return lookup(WHITE_NUM_TAG + num(digit), std::string(WHITE_NUM_TAG) + "0");
}

BitmapDataMaster::Bmp BitmapDataMaster::getWhiteRankNumBmp(int digit) {
    return lookup(WHITE_RANK_NUM_TAG + num(digit), std::string(WHITE_RANK_NUM_TAG) + "0");
}

// The wanted name and the fallback are the same, so a miss goes straight to the transparent pixel.
// The red dot, the coins and the item picture do likewise.
BitmapDataMaster::Bmp BitmapDataMaster::getWhiteDotBmp() {
    return lookup(std::string(WHITE_DOT_TAG) + "dot", std::string(WHITE_DOT_TAG) + "dot");
}

BitmapDataMaster::Bmp BitmapDataMaster::getRedDotBmp() {
    return lookup(std::string(RED_DOT_TAG) + "dot", std::string(RED_DOT_TAG) + "dot");
}

// The fallback glyph is 1, unlike the digit families, which fall back to 0.
BitmapDataMaster::Bmp BitmapDataMaster::getRedTextBmp(int glyph) {
    return lookup(RED_TEXT_TAG + num(glyph), std::string(RED_TEXT_TAG) + "1");
}

BitmapDataMaster::Bmp BitmapDataMaster::getYellowNumBmp(int digit) {
    return lookup(YELLOW_NUM_TAG + num(digit), std::string(YELLOW_NUM_TAG) + "0");
}

BitmapDataMaster::Bmp BitmapDataMaster::getKyoukaNumBmp(int digit) {
    return lookup(KYOUKA_NUM_TAG + num(digit), std::string(KYOUKA_NUM_TAG) + "0");
}

BitmapDataMaster::Bmp BitmapDataMaster::getCoinElement() { return lookup("main_icon_coin", "main_icon_coin"); }

BitmapDataMaster::Bmp BitmapDataMaster::getSubCoinElement() { return lookup("main_icon_subcoin", "main_icon_subcoin"); }

BitmapDataMaster::Bmp BitmapDataMaster::getItemElement() { return lookup("main_gacha_item_2", "main_gacha_item_2"); }

BitmapDataMaster::Bmp BitmapDataMaster::getNewsElement(int no) {
    return lookup(NEWS_NUM_TAG + num(no), std::string(NEWS_NUM_TAG) + "1");
}

// Padded to two digits, so still 3 ends in "03"; the character pictures below use three digits and
// fall back to "010".
BitmapDataMaster::Bmp BitmapDataMaster::getStillElement(int no) {
    return lookup(STILL_NUM_TAG + pad(no, 2), std::string(STILL_NUM_TAG) + "01");
}

BitmapDataMaster::Bmp BitmapDataMaster::getKaiwaCharaElement(int no) {
    return lookup(KAIWA_CHARA_NUM_TAG + pad(no, 3), std::string(KAIWA_CHARA_NUM_TAG) + "010");
}

BitmapDataMaster::Bmp BitmapDataMaster::getMapBaseElement(int town) {
    return lookup(MAP_BASE_NUM_TAG + pad(town, 3), std::string(MAP_BASE_NUM_TAG) + "001");
}

// Differs from getMapEdgeNowElement only in the suffix: town 4 ends in "004_1" here and in "004_2"
// there.
BitmapDataMaster::Bmp BitmapDataMaster::getMapEdgeElement(int town) {
    return lookup(MAP_EDGE_NUM_TAG + pad(town, 3) + "_1", std::string(MAP_EDGE_NUM_TAG) + "001_1");
}

BitmapDataMaster::Bmp BitmapDataMaster::getMapEdgeNowElement(int town) {
    return lookup(MAP_EDGE_NUM_TAG + pad(town, 3) + "_2", std::string(MAP_EDGE_NUM_TAG) + "001_2");
}

BitmapDataMaster::Bmp BitmapDataMaster::getZissekiIconElement(const std::string& type, int no) {
    // Only the exact text "achievement" selects the first family; any other type takes the second,
    // which also supplies the fallback for both.
    const std::string name =
        type == "achievement" ? ZISSEKI_ICON_NUM_TAG + pad(no, 2) : ZISSEKI_ICON_DAIRY_NUM_TAG + pad(no, 2);
    return lookup(name, std::string(ZISSEKI_ICON_DAIRY_NUM_TAG) + "01");
}

BitmapDataMaster::Bmp BitmapDataMaster::getShareElement(int no) {
    return lookup(SHARE_NUM_TAG + pad(no, 2), std::string(SHARE_NUM_TAG) + "01");
}

BitmapDataMaster::Bmp BitmapDataMaster::getBackLightElement(int no) {
    return lookup("enemy_fire_" + num(no), "enemy_fire_1");
}

BitmapDataMaster::Bmp BitmapDataMaster::getItemIconElement(int skill) {
    return lookup(SKILL_NUM_TAG + num(skill), std::string(SKILL_NUM_TAG) + "1");
}

// Returns a new picture that is not cached and leaves the source as it was, so a shared picture
// can be passed in. Both ratios must be above zero, or the result has no pixels.
BitmapDataMaster::Bmp BitmapDataMaster::resizeBitmap(const Bmp& source, double widthRatio, double heightRatio) {
    if (!source) return nullptr;
    // Rounding up keeps a partly covered last column or row: 25 x 10 at ratio 0.5 gives 12.5 x 5
    // and so a 13 x 5 picture. Rounding down would cut that edge off.
    const int w = static_cast<int>(std::ceil(source->width() * widthRatio));
    const int h = static_cast<int>(std::ceil(source->height() * heightRatio));
    // The fill has alpha 0, so whatever the scaled drawing does not cover stays transparent.
    auto out = std::make_shared<rt::BitmapData>(w, h, true, 0x00FFFFFF);
    rt::Bitmap picture(source, true);
    // Scales by the ratios themselves, not by the rounded size, so the proportions asked for are
    // kept exactly.
    out->draw(picture, rt::Matrix::compose(widthRatio, heightRatio, 0, 0, 0), nullptr, nullptr, true);
    return out;
}

}  // namespace mofu
