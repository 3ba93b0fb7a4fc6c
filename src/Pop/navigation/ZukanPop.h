#pragma once

#include <array>
#include <memory>
#include <vector>

#include "Pop/BasePop.h"

namespace rt {
class Bitmap;
class BitmapData;
}

namespace mofu {

class ZukanContainerMC;
class ZukanPageMC;

// The picture book: the 42 chicken kinds in five pages of ten cells, owned ones in full and the others
// as silhouettes, with a detail view of the selected one walking. The human book of the same popup sits
// behind tab switches that no control calls.
class ZukanPop : public PanelPop {
public:
    static constexpr int BTN_FLG_SHARE_NINGEN = 2;
    static constexpr int BTN_FLG_SHARE_NIWATORI = 3;
    static constexpr double POS_X = 320;
    static constexpr double POS_Y = 560;
    static constexpr int CELLS = 10;
    static constexpr int NIWATORI_PAGES = 5;
    static constexpr int HUMAN_PAGES = 12;

    // A human's attack frame count as the book can show it: 1 to 20.
    static int attackFrames(int tableValue);

    explicit ZukanPop(GameContextPtr context);
    void startPop();
    void play_loop() override;
    void _delete() override;

    void setPage(int pageNoTemp, int pageMaxTemp);
    void setNiwatoriBookData(int niwatoriNo);
    void setHumanBookData(int enemyNo);
    void SetAnimme(int koma = 1);
    void SetEnemyAnimme(int koma);
    void SetAttackAnimme(int koma);

    void onHidariBtn();
    void onMigiBtn();
    void onZukanContainer(int slot);
    void onAttackNingenBtn();
    void onHumanBtn();
    void onMofuBtn();

    int zukanStat = 1;
    int pageNo = 1;
    int pageMax = NIWATORI_PAGES;
    int selectElementNo = 1;
    int complete_niwatori_max = 0, complete_niwatori_get = 0, complete_human_max = 0, complete_human_get = 0;
    int animeKomaNo = 1, animeNingenKomaNo = 1, animeNingenAttackKomaNo = 1, attackKoma = 1;
    bool attackFlg = false;

    std::shared_ptr<ZukanContainerMC> element(int slot) const;
    const std::shared_ptr<ZukanPageMC>& pages() const { return zukan_page; }

private:
    void registerControls();
    void setArrows();
    void showFrameOf(int elementNo);
    void writeCount();
    void showPose(const std::shared_ptr<rt::DisplayObject>& holder, std::shared_ptr<rt::BitmapData> picture);

    std::array<std::shared_ptr<ZukanContainerMC>, CELLS + 1> elementContainerVec{};
    std::shared_ptr<ZukanPageMC> zukan_page;
    std::shared_ptr<rt::DisplayObject> migi, hidari, closeBtn, zukan_footer, zukan_book_mofu, zukan_book_human;
    std::vector<std::shared_ptr<rt::BitmapData>> niwatoriMoveBitmapData, enemyBitmapMoveData, enemyBitmapAttackData;
    int animeCount = 0, animeNingenCount = 0;
    bool controlsRegistered_ = false;
};

}  // namespace mofu
