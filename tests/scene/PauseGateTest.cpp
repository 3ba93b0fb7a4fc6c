#include "Pop/BasePop.h"
#include "Scene/PopSlots.h"
#include "SceneFixture.h"

namespace mofu::test {
namespace {

// A popup with no controls of its own, to stand in a scene field.
std::shared_ptr<BasePop> placeholder(GameHarness& h) {
    return std::make_shared<BasePop>(h.main().context, "ZissekiHoushuPop", std::vector<PopButton>{});
}

// Which open popups hold the battle: each listed one keeps the field from stepping for as long as it is
// present, closing animation included, and the battle runs on once it is gone; popups off the list leave
// it running.
TEST_F(SceneTest, ThePopupsOfThePauseListHoldTheFieldAndTheOthersDoNot) {
    std::shared_ptr<RecordingField> field;
    auto s = watchedScene(&field);
    h.step();
    const int settled = field->steps();
    ASSERT_GT(settled, 0) << "the battle runs with nothing open";

    const PopField holding[] = {
        PopField::buildingSeiatsuPop, PopField::kyoukaNewMofuPop, PopField::bossDetaPop, PopField::bossWinPop,
        PopField::nextAreaPop, PopField::houchiBonusPop, PopField::houchiBaiPop, PopField::badgePop,
        PopField::newSkillPop, PopField::rankupPop, PopField::newsPop, PopField::zukanPop, PopField::noAdPop,
        PopField::worldMapPop, PopField::gachaPop, PopField::gachaResultPop, PopField::itemUsedPop,
        PopField::menuPop, PopField::reviewPop, PopField::setteiHelpPop, PopField::kanemochiPop,
        PopField::skillUsePop,
    };
    const PopField running[] = {
        PopField::kyoukaNiwatoriPop, PopField::zissekiPop, PopField::townListPop, PopField::linePop,
        PopField::sharePop, PopField::share2Pop, PopField::opNamePop, PopField::edPop, PopField::hojuPop,
    };
    auto check = [&](PopField f, bool holds) {
        SCOPED_TRACE(std::string(popSlot(f).name));
        auto pop = s->openBuilt(f, placeholder(h));
        ASSERT_TRUE(pop);
        int before = field->steps();
        h.step(2);
        EXPECT_EQ(field->steps() - before, holds ? 0 : 2);
        pop->closePop();
        before = field->steps();
        h.step();
        if (s->isOpen(f)) {
            EXPECT_EQ(field->steps() - before, holds ? 0 : 1) << "through its closing";
        }
        pop->stat = 0;
        h.step(2);
        ASSERT_FALSE(s->isOpen(f));
        before = field->steps();
        h.step();
        EXPECT_EQ(field->steps() - before, 1) << "the battle runs on once it is gone";
    };
    for (PopField f : holding) check(f, true);
    for (PopField f : running) check(f, false);
}

}  // namespace
}  // namespace mofu::test
