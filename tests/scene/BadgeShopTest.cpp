/*
 * Tests the badge shop from its price table to the purchase, the reveal and the share popup. Most
 * tests set the owned badges and the diamonds in pro(), open the shop, and step frames so that
 * cells and popups take up the change. Taps are often simulated by setting a buttonFlg, which is
 * handled in the next frame, so a step has to follow before the result is checked. The remaining
 * tests call the purchase or the play loop directly, without the shop.
 */
#include "scene/SceneFixture.h"

#include <cmath>

#include "Pop/navigation/SharePop.h"
#include "Pop/upgrade/BadgeKyoukaListMC2.h"
#include "Pop/upgrade/BadgePops.h"
#include "Pop/upgrade/KyoukaBadgePop.h"
#include "runtime/TextField.h"
#include "shell/MyScroll.h"
#include "state/Tables.h"

namespace mofu::test {
namespace {

using State = BadgeKyoukaListMC2::State;

// Index 0 is unused, so the vector has one entry more than there are badges and badge n sits at
// index n. ownedUpTo(3) marks 1, 2 and 3, which makes badge 4 the next one for sale.
std::vector<int> ownedUpTo(int k) {
    std::vector<int> v(Pro::BADGE_MAX_2 + 1, 0);
    for (int i = 1; i <= k; ++i) v[i] = 1;
    return v;
}

struct BadgeShopTest : SceneTest {
    std::shared_ptr<MainScene> s;

    void SetUp() override { s = watchedScene(); }

    void own(int k) { pro().getBadgeStats2 = ownedUpTo(k); }

    std::shared_ptr<KyoukaBadgePop> openShop() {
        s->upgrade().openKyoukaBadgePop();
        return s->popupAs<KyoukaBadgePop>(PopField::kyoukaBadgePop);
    }

    template <class Root>
    std::string text(const std::shared_ptr<Root>& root, const char* path) {
        auto t = std::dynamic_pointer_cast<rt::TextField>(root->findByPath(path));
        // The marker keeps a wrong path, or a part that is not a text field, distinct from a field
        // that is empty.
        return t ? t->text() : "<missing>";
    }

    // The cell's buyable frame is tapped; the shop hands it over in the next frame.
    void tapCell(KyoukaBadgePop& shop, int no) {
        // Setting the flag skips the hit test, so this also reaches cells that are scrolled out of
        // view.
        shop.cell(no)->buttonFlg = BadgeKyoukaListMC2::BUTTON_FLG_UMIDASU;
        h.step();
    }
};

TEST_F(BadgeShopTest, ShippedPricesAndTheCellsOfANewGame) {
    const std::vector<double> prices = {10,    25,    28,    28,    150,   235,   250,   250,   290,   460,
                                        450,   500,   600,   950,   950,   950,   1400,  1800,  1800,  1800,
                                        2850,  3900,  3900,  3900,  5200,  8000,  8000,  8000,  10000, 15000,
                                        15000, 15000, 22000, 30000, 30000, 32000, 43000, 65000, 70000, 75000};
    Tables& t = *pro().dataTables;
    for (int i = 1; i <= Pro::BADGE_MAX_2; ++i) {
        EXPECT_EQ(t.getBadgeData2Price(i), prices[i - 1]) << "badge " << i;
        EXPECT_EQ(t.getBadgeData2CostUp(i), 200) << "badge " << i;
    }

    own(0);
    // One diamond short of the price of 10, to pin the edge from below; the state is already right
    // on opening, before any frame has passed.
    pro().rankUpItem = 9;
    auto shop = openShop();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->cell(1)->state(), State::NotAffordable);
    pro().rankUpItem = 10;
    h.step();
    EXPECT_EQ(shop->cell(1)->state(), State::Buyable) << "exactly the price buys";
    // Badges are sold in order: with none owned, cell 1 is the one on offer and the rest are out
    // of stock whatever the player can pay.
    for (int i = 2; i <= Pro::BADGE_MAX_2; ++i) EXPECT_EQ(shop->cell(i)->state(), State::NotInStock) << "cell " << i;
    EXPECT_EQ(shop->shownDigits(), (std::array<std::string, 3>{"", "", "0"}));
    // The label is the cost-up percentage turned into a factor: 1 + 200 / 100 = 3, and for the 150
    // below 1 + 150 / 100 = 2.5.
    EXPECT_EQ(text(shop->cell(1), "cost_text"), "×3倍");
    EXPECT_EQ(text(shop->cell(1), "badge_name_text"), "?????");
    EXPECT_FALSE(shop->cell(1)->getChildByName("setumei_text")->visible());
    EXPECT_EQ(BadgeKyoukaListMC2::costText(150), "×2.5倍");
}

TEST_F(BadgeShopTest, OwnedCellsShowTheirNameAndTheNextOneItsPrice) {
    own(9);
    pro().rankUpItem = 455;
    auto shop = openShop();
    h.step();
    EXPECT_EQ(shop->cell(9)->state(), State::Owned);
    EXPECT_EQ(text(shop->cell(9), "badge_name_text"), pro().dataTables->getBadgeData2Name(9));
    EXPECT_TRUE(shop->cell(9)->getChildByName("setumei_text")->visible());
    EXPECT_EQ(shop->cell(10)->state(), State::NotAffordable);
    EXPECT_EQ(text(shop->cell(10), "badge_frame_dekinai/badge_money_dekinai_text"), "460");
    EXPECT_EQ(shop->cell(11)->state(), State::NotInStock) << "badge 11 is cheaper but waits for 10";
    // The digits show three for each owned badge, with leading places left blank: 9 owned give 27,
    // so "", "2", "7". In the same way 40 owned give 120, and none gives a single "0".
    EXPECT_EQ(shop->shownDigits(), (std::array<std::string, 3>{"", "2", "7"}));
    // Diamonds earned while the shop is open show within a frame.
    pro().rankUpItem = 460;
    h.step();
    EXPECT_EQ(shop->cell(10)->state(), State::Buyable);
}

TEST_F(BadgeShopTest, TheListOpensAtTheRowOfTheFirstUnownedBadge) {
    // Three cells share a row and a row is 310 high, so the offset is owned / 3 * 310: with 5
    // owned, badge 6 is in the second row, at 310. With 39 owned that would be 13 * 310 = 4030,
    // but the list stops at 3720. With all 40 owned no badge is left to look for, and it opens at
    // the top.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {2, 0}, {3, 310}, {5, 310}, {6, 620},
                                                    {38, 3720}, {39, 3720}, {40, 0}};
    for (const auto& [k, offset] : cases) EXPECT_EQ(KyoukaBadgePop::openingOffset(ownedUpTo(k)), offset) << k << " owned";

    own(3);
    auto shop = openShop();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->badgePos, 310);
    const double top = shop->container()->y();
    s->closeBadgeNiwatoriPop();
    // Frames for the closed shop to go, so that openShop() builds a new one with the new
    // ownership.
    h.step(2);
    own(40);
    shop = openShop();
    h.step();
    EXPECT_EQ(shop->badgePos, 0);
    // The first shop was opened scrolled by 310, so its container stood 310 higher than the one
    // that opens unscrolled.
    EXPECT_DOUBLE_EQ(shop->container()->y(), top + 310);
    EXPECT_EQ(shop->shownDigits(), (std::array<std::string, 3>{"1", "2", "0"}));
    for (int i = 1; i <= Pro::BADGE_MAX_2; ++i) EXPECT_EQ(shop->cell(i)->state(), State::Owned);
}

// The row at the top of the list, as the shop opens and at the scroll's top end, shows whole below the
// green header: its titles read.
TEST_F(BadgeShopTest, TheTopRowStandsBelowTheHeader) {
    for (const int owned : {0, 3}) {
        SCOPED_TRACE(std::to_string(owned) + " owned");
        own(owned);
        auto shop = openShop();
        ASSERT_TRUE(shop);
        h.step(2);
        // Integer division finds the row: 3 owned give 3 / 3 * 3 + 1 = 4, none gives 1.
        const int top = owned / KyoukaBadgePop::COLUMNS * KyoukaBadgePop::COLUMNS + 1;  // the opening row's first cell
        const auto header = shop->part("kyouka_niwatori_benchmark_2/band");
        ASSERT_TRUE(header);
        const double headerBottom = header->getBounds(nullptr).bottom();
        EXPECT_GE(shop->cell(top)->getBounds(nullptr).y, headerBottom) << "as it opens";
        // Moving the container to maxY puts the list at its top end, so cell 1 is the one to
        // measure here, whichever row the shop opened at.
        shop->container()->setY(shop->scroll()->maxY());
        EXPECT_GE(shop->cell(1)->getBounds(nullptr).y, headerBottom) << "scrolled to the top";
        s->closeBadgeNiwatoriPop();
        h.step(2);
    }
}

TEST_F(BadgeShopTest, EachPurchaseRaisesTheSpawnBadgeAndShortensTheSummonGauge) {
    own(0);
    // The seventeen purchases cost 7526 diamonds together, so the balance is filled up once and
    // not topped up in between.
    pro().rankUpItem = Pro::RANKUPITEM_MAX;
    s->play_loop();
    EXPECT_EQ(s->slow_attack_cnt_max, 24);
    for (int k = 1; k <= 17; ++k) {
        // The purchase itself does not go through the shop; the play loop after it is what brings
        // the gauge length up to date.
        ASSERT_TRUE(pro().buyShopBadge(k)) << "purchase " << k;
        s->play_loop();
        // The level stops at 16, so the seventeenth purchase succeeds but no longer raises it.
        const int level = std::min(k, 16);
        EXPECT_EQ(pro().getBadgeLevels[Pro::BADGE_NIWATORI_SPAWN_NO], level) << "after " << k;
        // Each level takes off 24 * 0.8 / 16 = 1.2 frames, rounded down in total. Level 1 gives 24
        // - 1 = 23 and level 13 gives 24 - 15 = 9; from level 14 on the lower limit of 8 holds, as
        // level 16 alone would give 24 - 19 = 5.
        const int frames = std::max(8, 24 - static_cast<int>(std::floor(24 * 0.8 / 16 * level)));
        EXPECT_EQ(s->slow_attack_cnt_max, frames) << "after " << k;
    }
    EXPECT_EQ(s->slow_attack_cnt_max, 8);
}

TEST_F(BadgeShopTest, APurchaseIsRecheckedAndNeverLeavesDiamondsBelowZero) {
    own(0);
    pro().rankUpItem = 100;
    // 100 diamonds would cover the price of 25, so the refusal can come from the order of the
    // badges alone.
    EXPECT_FALSE(pro().buyShopBadge(2)) << "badge 1 is not owned";
    // 0 and 41 lie just outside the valid numbers 1 to 40 and have to be refused, not looked up.
    EXPECT_FALSE(pro().buyShopBadge(0));
    EXPECT_FALSE(pro().buyShopBadge(41));
    pro().rankUpItem = 9;
    EXPECT_FALSE(pro().buyShopBadge(1));
    pro().rankUpItem = 10;
    EXPECT_TRUE(pro().buyShopBadge(1));
    EXPECT_EQ(pro().rankUpItem, 0);
    EXPECT_FALSE(pro().buyShopBadge(1)) << "owned already";
    EXPECT_EQ(pro().getBadgeLevels[Pro::BADGE_NIWATORI_SPAWN_NO], 1);
}

TEST_F(BadgeShopTest, TheFooterNoticeLooksForAnyAffordableUnownedBadge) {
    own(9);
    // With 9 owned the cheapest unowned badge is number 11 at 450, not number 10 at 460. So 450
    // already lights the notice, although the shop does not yet sell badge 11, and 449 does not.
    // The last case has enough diamonds but is held back by the tutorial state.
    const std::vector<std::tuple<int, int, int>> cases = {  // diamonds, badgeTutoStat, frame
        {450, 1, 3}, {459, 1, 3}, {449, 1, 1}, {455, 0, 1}};
    auto notice = std::dynamic_pointer_cast<rt::MovieClip>(s->tuchi_badge);
    ASSERT_TRUE(notice);
    for (const auto& [diamonds, tuto, frame] : cases) {
        pro().rankUpItem = diamonds;
        pro().badgeTutoStat = tuto;
        s->play_loop();
        EXPECT_EQ(notice->currentFrame(), frame) << diamonds << " diamonds, badge tutorial " << tuto;
    }
}

TEST_F(BadgeShopTest, ConfirmingBuysTheConfirmationsOwnBadgeAndShowsTheReveal) {
    own(0);
    pro().rankUpItem = 10;
    auto shop = openShop();
    tapCell(*shop, 1);
    auto kakunin = s->popupAs<BadgeKaihatsuKakuninPop>(PopField::skillKaihatusKakuninPop);
    ASSERT_TRUE(kakunin);
    EXPECT_EQ(kakunin->badgeNo(), 1);
    EXPECT_TRUE(kakunin->buyOffered());
    // A second tap on a cell while it is open opens nothing and changes nothing handed over.
    pro().getBadgeNo = 7;
    tapCell(*shop, 1);
    EXPECT_EQ(s->popup(PopField::skillKaihatusKakuninPop), kakunin);
    EXPECT_EQ(pro().getBadgeNo, 7);

    h.step(8);
    // The record is cleared just before the purchase, so the sound found further down cannot stem
    // from opening the popups.
    h.sound().clearRecord();
    kakunin->buttonFlg = BadgeKaihatsuKakuninPop::BTN_FLG_UMIDASU;
    h.step();
    EXPECT_EQ(pro().getBadgeStats2[1], 1);
    EXPECT_EQ(pro().rankUpItem, 0);
    EXPECT_EQ(shop->cell(1)->state(), State::Owned) << "the bought cell at once";
    EXPECT_TRUE(kakunin->closing());
    h.step();
    // The purchase used up all 10 diamonds, so badge 2 at 25 comes into stock but cannot be paid
    // for.
    EXPECT_EQ(shop->cell(2)->state(), State::NotAffordable) << "the next one within a frame";
    auto played = h.sound().playedNames();
    EXPECT_NE(std::find(played.begin(), played.end(), "SE_button_ok"), played.end());

    auto reveal = s->popupAs<BadgePop>(PopField::badgePop);
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->badgeNo(), 1);
    EXPECT_FALSE(s->checkGameSinkou()) << "the reveal holds the battle";
    // Close does nothing until the opening has come to rest.
    h.step(20);
    // The tap itself lands, as h.tap() reports, but the popup must ignore it because it is still
    // opening.
    ASSERT_TRUE(h.tap("MainScene/BadgePop/_mc/closeBtn"));
    h.step();
    EXPECT_FALSE(reveal->closing());
    // REST_FRAME is counted from here, on top of the frames already gone, so the opening is surely
    // over afterwards.
    h.step(BadgePop::REST_FRAME);
    reveal->buttonFlg = BadgePop::BTN_FLG_SHARE;
    h.step();
    auto share = s->popupAs<SharePop>(PopField::sharePop);
    ASSERT_TRUE(share);
    EXPECT_EQ(share->shareMode, SharePop::SHARE_TAG_BADGE);
    EXPECT_EQ(share->shareString, SharePop::occasionLine(*h.main().context, SharePop::SHARE_TAG_BADGE, 1));
    EXPECT_FALSE(reveal->closing()) << "the reveal stays below the share popup";
    share->closePop();
    // The share popup has to be gone before the close button of the reveal under it is tapped.
    h.step(10);
    ASSERT_FALSE(s->isOpen(PopField::sharePop));
    ASSERT_TRUE(h.tap("MainScene/BadgePop/_mc/closeBtn"));
    h.step(3);
    EXPECT_FALSE(s->isOpen(PopField::badgePop));
    EXPECT_TRUE(s->isOpen(PopField::kyoukaBadgePop)) << "the shop stays open below";
}

TEST_F(BadgeShopTest, ABuyRefusedAtTheMomentOfPurchaseBuysNothing) {
    own(0);
    pro().rankUpItem = 10;
    auto shop = openShop();
    tapCell(*shop, 1);
    auto kakunin = s->popupAs<BadgeKaihatsuKakuninPop>(PopField::skillKaihatusKakuninPop);
    ASSERT_TRUE(kakunin && kakunin->buyOffered());
    // The confirmation offered the purchase at 10 diamonds, so the balance must be read again when
    // the button is handled. The refusal still closes the confirmation, but spends nothing and
    // opens no reveal.
    pro().rankUpItem = 4;  // spent elsewhere while the confirmation stood open
    kakunin->buttonFlg = BadgeKaihatsuKakuninPop::BTN_FLG_UMIDASU;
    h.step();
    EXPECT_EQ(pro().getBadgeStats2[1], 0);
    EXPECT_EQ(pro().rankUpItem, 4);
    EXPECT_FALSE(s->isOpen(PopField::badgePop));
    EXPECT_TRUE(kakunin->closing());
}

TEST_F(BadgeShopTest, ClosingTheShopTakesItsConfirmationWithIt) {
    own(0);
    pro().rankUpItem = 10;
    auto shop = openShop();
    tapCell(*shop, 1);
    auto kakunin = s->popup(PopField::skillKaihatusKakuninPop);
    ASSERT_TRUE(kakunin);
    s->closeBadgeNiwatoriPop();  // as the battle does when a skill unlocks
    // The test's pointer keeps the confirmation alive after the shop has closed. Its buy flag is
    // set on purpose, and in the 20 frames that follow it must not lead to a purchase, although
    // badge and diamonds would allow one.
    kakunin->buttonFlg = BadgeKaihatsuKakuninPop::BTN_FLG_UMIDASU;
    h.step(20);
    EXPECT_EQ(pro().getBadgeStats2[1], 0);
    EXPECT_EQ(pro().rankUpItem, 10);
    EXPECT_FALSE(s->isOpen(PopField::skillKaihatusKakuninPop));
    EXPECT_FALSE(s->isOpen(PopField::kyoukaBadgePop));
}

TEST_F(BadgeShopTest, TheShopOpensInTheStateTheUpgradePanelLeft) {
    // The flag is shared with the upgrade panel: the shop reads it on opening and writes it back
    // when folded. The last opening, which is folded, shows that the value written here is the one
    // used.
    pro().kyoukaFullFlg = 1;
    auto shop = openShop();
    EXPECT_TRUE(shop->expanded());
    EXPECT_DOUBLE_EQ(shop->maskClip()->scaleY(), KyoukaBadgePop::MASK_SCALE_FULL);
    shop->onDownButton();
    EXPECT_EQ(pro().kyoukaFullFlg, 0);
    EXPECT_DOUBLE_EQ(shop->maskClip()->scaleY(), KyoukaBadgePop::MASK_SCALE_FOLDED);
    s->closeBadgeNiwatoriPop();
    h.step(2);
    EXPECT_FALSE(openShop()->expanded());
}

}  // namespace
}  // namespace mofu::test
