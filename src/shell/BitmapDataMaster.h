#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/MovieClip.h"

namespace rt {
class BitmapData;
}

namespace mofu {

class Main;
class Tables;

// Hands out the packaged pictures by family and number: composes the asset name, creates its bitmap on
// the first request and gives that very bitmap to every later request for the name. A name without a
// packaged picture falls back to a fixed picture of its family (the miss is not remembered). Pictures
// come from the runtime's bitmap provider (the symbol library's).
class BitmapDataMaster : public rt::MovieClip {
public:
    using Bmp = std::shared_ptr<rt::BitmapData>;

    static constexpr const char* MOFU_BMP = "mofu";
    static constexpr const char* ENEMY_BMP = "enemy";
    static constexpr const char* BUILD_BMP = "map_town";
    static constexpr const char* MAP_BMP = "map";
    static constexpr const char* MAP_HOME_BMP = "maphome";
    static constexpr const char* SKILL_BADGE_BMP = "skill_badge";
    static constexpr const char* SKILL_CUTIN_BMP = "skill_cutin";
    static constexpr const char* KAIWA = "kaiwa";
    static constexpr const char* RED_NUM_TAG = "red_number_";
    static constexpr const char* RED_TEXT_TAG = "red_text_";
    static constexpr const char* WHITE_NUM_TAG = "white_number_";
    static constexpr const char* WHITE_RANK_NUM_TAG = "rank_number_";
    static constexpr const char* WHITE_DOT_TAG = "white_";
    static constexpr const char* RED_DOT_TAG = "red_";
    static constexpr const char* YELLOW_NUM_TAG = "yellow_number_";
    static constexpr const char* KYOUKA_NUM_TAG = "kyouka_number_";
    static constexpr const char* NEWS_NUM_TAG = "news_pic_";
    static constexpr const char* STILL_NUM_TAG = "still_";
    static constexpr const char* KAIWA_CHARA_NUM_TAG = "kaiwa_icon_";
    static constexpr const char* MAP_BASE_NUM_TAG = "map_base_";
    static constexpr const char* MAP_EDGE_NUM_TAG = "map_edge_";
    static constexpr const char* ZISSEKI_ICON_DAIRY_NUM_TAG = "zisseki_icon_dairy_";
    static constexpr const char* ZISSEKI_ICON_NUM_TAG = "zisseki_icon_";
    static constexpr const char* SHARE_NUM_TAG = "share_pic_";
    static constexpr const char* SKILL_NUM_TAG = "skill_icon_";

    // The image keys come from the master data of `main`'s game state (held weakly; none: key 0).
    explicit BitmapDataMaster(Main* main = nullptr);

    Bmp getNiwatoriElement(int no, int variant = 1, bool gradeUp = false);
    Bmp getNiwatoriBornElement(int no, int variant = 1, bool gradeUp = false);
    Bmp getNiwatoriAttackElement(int no, int variant = 1, bool gradeUp = false);
    Bmp getEnemyElement(int no, int variant = 1);
    Bmp getEnemyAttackElement(int no, int variant = 1);
    Bmp getBuildElement(int town, int picture, int variant = 1);
    Bmp getSkillCutinElement(int skill, int variant = 1);
    Bmp getMapElement(int town, int area, int variant = 1);
    Bmp getMapHomeElement(int town, int area, int variant = 1);
    Bmp getKaiwaElement(int no, int variant = 1);
    Bmp getBadgeElement(int no, int variant = 1);
    Bmp getRedNumBmp(int digit);
    Bmp getWhiteNumBmp(int digit);
    Bmp getWhiteRankNumBmp(int digit);
    Bmp getWhiteDotBmp();
    Bmp getRedDotBmp();
    Bmp getRedTextBmp(int glyph);
    Bmp getYellowNumBmp(int digit);
    Bmp getKyoukaNumBmp(int digit);
    Bmp getCoinElement();
    Bmp getSubCoinElement();
    Bmp getItemElement();
    Bmp getNewsElement(int no);
    Bmp getStillElement(int no);
    Bmp getKaiwaCharaElement(int no);
    Bmp getMapBaseElement(int town);
    Bmp getMapEdgeElement(int town);
    Bmp getMapEdgeNowElement(int town);
    Bmp getZissekiIconElement(const std::string& type, int no);
    Bmp getShareElement(int no);
    Bmp getBackLightElement(int no);
    Bmp getItemIconElement(int skill);

    // A new, uncached picture of the source scaled by the ratios (sizes rounded up).
    static Bmp resizeBitmap(const Bmp& source, double widthRatio, double heightRatio);

    // The image keys of chicken and enemy records; by default read from the data tables of Main's game
    // state at each request. Tests may put a stand-in here.
    std::function<int(int)> niwatoriImageKey;
    std::function<int(int)> enemyImageKey;

    // Inspection: the names cached so far.
    bool isCached(const std::string& name) const { return GAME_BMP_DIC.count(name) != 0; }
    std::size_t cacheSize() const { return GAME_BMP_DIC.size(); }

private:
    Bmp lookup(const std::string& name, const std::string& fallback);
    Bmp create(const std::string& name) const;
    int niwatoriKey(int no, bool gradeUp) const;
    int enemyKey(int no) const;

    std::map<std::string, Bmp> GAME_BMP_DIC;
    std::weak_ptr<Tables> tables_;
};

}  // namespace mofu
