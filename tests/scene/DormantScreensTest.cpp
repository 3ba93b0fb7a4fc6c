/*
 * Exercises popups and their rules for levelling up, item use, prize draws, town conquest,
 * facilities and boss notices. Most popup tests start from watchedScene, open a popup through the
 * scene or by setting a request in pro(), write its buttonFlg instead of tapping, and step once so
 * that the scene acts on it. Results are read from pro() and from which popups are open. The draw
 * tables are tested as plain functions, without a scene.
 */
#include <map>
#include <string>

#include "Pop/navigation/BossDetaPop.h"
#include "Pop/navigation/TownListPops.h"
#include "Pop/rewards/GachaPops.h"
#include "Pop/upgrade/KyoukaItemPop.h"
#include "Pop/upgrade/KyoukaLvupPops.h"
#include "SceneFixture.h"

namespace mofu::test {
namespace {

// A path that finds no text field gives "(missing)", so the comparison fails with a readable value
// instead of dereferencing null.
std::string textOf(const BasePop& pop, const char* path) {
    auto field = pop.partAs<rt::TextField>(path);
    return field ? field->text() : "(missing)";
}

TEST_F(SceneTest, MotherLevelUpIsOfferedUpToFortyTwoAndBoughtOnce) {
    auto s = watchedScene();
    pro().money = 70000;
    s->upgrade().openKyoukaLvupKakuninPop();
    auto offer = s->popupAs<KyoukaLvupKakuninPop>(PopField::kyoukaLvupKakuninPop);
    ASSERT_TRUE(offer);
    EXPECT_EQ(textOf(*offer, "_mc/now_lv_text"), "レベル1");
    EXPECT_EQ(textOf(*offer, "_mc/next_lv_text"), "レベル2");
    EXPECT_TRUE(offer->part("_mc/pop_button_blue_lvup")->mouseEnabled());

    offer->buttonFlg = KyoukaLvupKakuninPop::BTN_FLG_LVUP;
    h.step();
    EXPECT_EQ(pro().niwatoriLevel, 2);
    EXPECT_EQ(pro().niwatoriRank, 1);
    // The first level costs 66240, which leaves 3760 for the second request below.
    EXPECT_EQ(pro().money, 70000 - 66240);
    ASSERT_TRUE(s->isOpen(PopField::kyoukaLvupPop));

    // Money now short: a second request buys nothing.
    s->upgrade().openKyoukaLvupPop();
    EXPECT_EQ(pro().niwatoriLevel, 2);

    // The offer is still open beneath the result; closing the result has to close both.
    s->popup(PopField::kyoukaLvupPop)->buttonFlg = BasePop::BTN_FLG_CLOSE;
    h.step();
    EXPECT_TRUE(offer->closing()) << "the result takes the offer with it";

    // 42 is the cap: at 41 one more level is sold, at 42 the button is hidden and the purchase
    // refused. Money is refilled each time so that only the level decides. The button is read
    // before niwatoriLvup, which can change the level.
    for (auto [level, offered] : {std::pair{41, true}, std::pair{42, false}}) {
        pro().niwatoriLevel = level;
        pro().money = Pro::MONEY_MAX;
        KyoukaLvupKakuninPop pop(h.main().context);
        pop.setKyoukaLvupKakuninData();
        EXPECT_EQ(pop.part("_mc/pop_button_blue_lvup")->visible(), offered) << level;
        EXPECT_EQ(pro().niwatoriLvup(), offered) << level;
    }
}

TEST_F(SceneTest, ItemUseTakesOneAndIsRefusedAtZero) {
    auto s = watchedScene();
    s->upgrade().openItemPop();
    auto list = s->popupAs<KyoukaItemPop>(PopField::kyoukaItemPop);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rowCount(), Pro::ITEM_MAX);
    for (int i = 1; i <= Pro::ITEM_MAX; ++i)
        EXPECT_EQ(list->row(i)->part("mofuKyouka_frame_element/item_use_button")->visible(), pro().itemList[i] > 0) << i;
    // Emptied after the rows were laid out, and requested through the flag rather than the button,
    // so the refusal must come from the count at the moment of use.
    pro().itemList[1] = 0;
    list->row(1)->buttonFlg = ItemKyoukaListMC::BUTTON_FLG_USE;
    h.step();
    EXPECT_EQ(pro().itemList[1], 0);
    EXPECT_FALSE(s->isOpen(PopField::itemUsedPop)) << "nothing is used at 0";
    // A use that succeeds: the count drops to 0, the list closes and the used notice opens.
    list->row(4)->buttonFlg = ItemKyoukaListMC::BUTTON_FLG_USE;
    h.step();
    EXPECT_EQ(pro().itemList[4], 0);
    EXPECT_TRUE(list->closing());
    EXPECT_TRUE(s->isOpen(PopField::itemUsedPop));
}

// The arguments are the machine, whether it is a first draw, the turns left and the roll from 1 to
// 100. The first draws all pass 50, which on a later NORMAL draw would give ITEM_DACHOU, so their
// prizes come from the turns left and not from the roll.
TEST(GachaPrize, TheFirstDrawsAreFixedAndLaterOnesFollowTheThresholds) {
    // Three capsules of a first draw from three turns: 2, 1 and 0 turns left.
    EXPECT_EQ(GachaPrize::pick(GachaPrize::NORMAL, true, 2, 50), Pro::ITEM_TAMAGO);
    EXPECT_EQ(GachaPrize::pick(GachaPrize::NORMAL, true, 1, 50), Pro::ITEM_MOFU);
    EXPECT_EQ(GachaPrize::pick(GachaPrize::NORMAL, true, 0, 50), Pro::ITEM_ENADORI);
    EXPECT_EQ(GachaPrize::pick(GachaPrize::RAINBOW, true, 2, 50), Pro::ITEM_HIYOKO);
    EXPECT_EQ(GachaPrize::pick(GachaPrize::RAINBOW, true, 0, 50), Pro::ITEM_MOFU);
    // Rolls on both sides of a threshold. NORMAL ends ITEM_HIYOKO at 3 and ITEM_ENADORI at 22,
    // which is 3 + 6 + 5 + 8 of the shares counted in the next test; RAINBOW ends ITEM_TAMAGO at
    // 45, which is 3 + 42.
    const struct { int type, r, prize; } later[] = {
        {GachaPrize::NORMAL, 3, Pro::ITEM_HIYOKO}, {GachaPrize::NORMAL, 4, Pro::ITEM_TAMAGO},
        {GachaPrize::NORMAL, 22, Pro::ITEM_ENADORI}, {GachaPrize::NORMAL, 23, Pro::ITEM_DACHOU},
        {GachaPrize::RAINBOW, 45, Pro::ITEM_TAMAGO}, {GachaPrize::RAINBOW, 46, Pro::ITEM_MOFU}};
    for (const auto& c : later) EXPECT_EQ(GachaPrize::pick(c.type, false, 1, c.r), c.prize) << c.type << " r=" << c.r;
}

// Every one of the 100 draws of a later capsule, counted per prize: each machine's whole table.
TEST(GachaPrize, EachPrizeHoldsItsShareOfTheHundredDraws) {
    const struct {
        int type;
        std::map<int, int> shares;
    } machines[] = {
        {GachaPrize::NORMAL,
         {{Pro::ITEM_HIYOKO, 3}, {Pro::ITEM_TAMAGO, 6}, {Pro::ITEM_MOFU, 5}, {Pro::ITEM_ENADORI, 8}, {Pro::ITEM_DACHOU, 78}}},
        {GachaPrize::RAINBOW, {{Pro::ITEM_HIYOKO, 3}, {Pro::ITEM_TAMAGO, 42}, {Pro::ITEM_MOFU, 55}}}};
    for (const auto& m : machines) {
        std::map<int, int> drawn;
        for (int r = 1; r <= 100; ++r) ++drawn[GachaPrize::pick(m.type, false, 1, r)];
        // Comparing whole maps also fails on a prize the machine should not give, such as
        // ITEM_ENADORI from RAINBOW, because it would add a key.
        EXPECT_EQ(drawn, m.shares) << "machine " << m.type;
    }
}

TEST_F(SceneTest, TheFirstNormalDrawPaysItsThreeItemsIntoTheirSlots) {
    auto s = watchedScene();
    // A copy, since opening the popup changes the live list.
    const auto before = pro().itemList;
    s->rewards().openGachaResultPop(GachaPrize::NORMAL);
    auto draw = s->popupAs<GachaResultPop>(PopField::gachaResultPop);
    ASSERT_TRUE(draw);
    // Slots count from 1. No step has run, so the prizes are drawn and paid on opening, not when
    // the popup closes.
    EXPECT_EQ(draw->prizes[1], Pro::ITEM_TAMAGO);
    EXPECT_EQ(draw->prizes[2], Pro::ITEM_MOFU);
    EXPECT_EQ(draw->prizes[3], Pro::ITEM_ENADORI);
    for (int slot : {Pro::ITEM_TAMAGO, Pro::ITEM_MOFU, Pro::ITEM_ENADORI}) EXPECT_EQ(pro().itemList[slot], before[slot] + 1);
    EXPECT_EQ(pro().gachaCount, 0);
    EXPECT_EQ(pro().gachaInterval, Pro::GACHA_INTERVAL);
    EXPECT_EQ(pro().gachaFirstFlg, 1);

    const int diamonds = pro().rankUpItem;
    // This prize adds as many diamonds as the number of the current town, not a fixed one.
    GachaPrize::grant(pro(), Pro::ITEM_DACHOU);
    EXPECT_EQ(pro().rankUpItem, diamonds + pro().selectFieldKey) << "the diamond prize goes to the diamonds";
}

TEST_F(SceneTest, TownConquestIsSixthsOfItsBuildings) {
    watchedScene();
    // Percentages are cut, not rounded: 1 of 6 is 16.67 and shows 16, 4 of 6 is 66.67 and shows
    // 66.
    const int expected[] = {0, 16, 33, 50, 66, 83, 100};
    for (int count = 0; count <= 6; ++count) {
        // Writes all six slots each time, so nothing carries over from the previous count.
        for (int n = 1; n <= 6; ++n) pro().buildStat[n] = n <= count ? 1 : 0;
        EXPECT_EQ(TownFigures::conquestText(TownFigures::conquestCount(pro(), 1)), "侵略率" + std::to_string(expected[count]) + "%");
    }
}

TEST_F(SceneTest, AFacilityIsBuiltOnceAndOnlyABuiltOneIsAnnounced) {
    auto s = watchedScene();
    pro().buildStat[2] = 1;
    pro().money = Pro::MONEY_MAX;
    // The number and the flag together form the request; the next step turns it into the
    // confirmation popup.
    pro().facilityNo = 2;
    pro().facilityFlg = true;
    h.step();
    auto offer = s->popup(PopField::townListKounyuKakuninPop);
    ASSERT_TRUE(offer);
    offer->buttonFlg = TownlistKounyuKakuninPop::BTN_FLG_FACILITY_UMIDASU;
    h.step();
    EXPECT_EQ(pro().facilityStats[2], Pro::STEP_STAGE_BUYABLE);
    EXPECT_GT(TownFigures::income(pro(), 1), 0);
    ASSERT_TRUE(s->isOpen(PopField::townListNewSetsubiPop));
    s->popup(PopField::townListNewSetsubiPop)->buttonFlg = BasePop::BTN_FLG_CLOSE;
    h.step(3);
    // Closing the notice ends the request, which is why both values are set again for the second
    // attempt.
    EXPECT_EQ(pro().facilityNo, 0);
    EXPECT_FALSE(s->isOpen(PopField::townListNewSetsubiPop));

    // Bought again (already built): nothing is charged and no notice opens.
    const double money = pro().money;
    pro().facilityNo = 2;
    pro().facilityFlg = true;
    h.step();
    s->popup(PopField::townListKounyuKakuninPop)->buttonFlg = TownlistKounyuKakuninPop::BTN_FLG_FACILITY_UMIDASU;
    h.step();
    // Exact comparison of doubles is right here, as the amount must not be touched at all.
    EXPECT_EQ(pro().money, money);
    EXPECT_FALSE(s->isOpen(PopField::townListNewSetsubiPop));
}

TEST_F(SceneTest, BuildingConqueredShowsTheIncomeAndTwiceIt) {
    auto s = watchedScene();
    pro().spec = 600;
    s->navigation().openBuildingSeiatsuPop();
    auto pop = s->popup(PopField::buildingSeiatsuPop);
    ASSERT_TRUE(pop);
    h.step();
    // The suffix moves up at a thousand: 600 stays in A, while twice that, 1200, becomes 1.20B.
    EXPECT_EQ(textOf(*pop, "_mc/building_frame_coin/spec_text"), "600.00A");
    EXPECT_EQ(textOf(*pop, "_mc/building_frame_coin/spec_double_text"), "1.20B");
    EXPECT_FALSE(pop->part("_mc/pop_button_ok")->mouseEnabled()) << "OK waits for the capture to end";
}

TEST_F(SceneTest, ABossIsAnnouncedOnceWhileItsEntryIsPending) {
    auto s = watchedScene();
    pro().bossNo = 1;
    pro().bossSortieEndFlg = false;
    h.step();
    auto first = s->popup(PopField::bossDetaPop);
    ASSERT_TRUE(first);
    h.step(3);
    // The boss is still pending during these steps, so a second announcement would replace the
    // pointer held in first.
    EXPECT_EQ(s->popup(PopField::bossDetaPop), first) << "one at a time";
    h.step(80);
    EXPECT_TRUE(pro().bossSortieEndFlg);
    EXPECT_FALSE(s->isOpen(PopField::bossDetaPop));
    // The popup has left the scene by now; first keeps the object alive so its last picture can
    // still be read.
    EXPECT_EQ(std::static_pointer_cast<BossDetaPop>(first)->shownPicture, 1) << "the attack rests on picture 1";
}

}  // namespace
}  // namespace mofu::test
