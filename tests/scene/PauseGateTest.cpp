/*
 * Runs one table of popups through a single measuring loop and judges each by how many times the
 * scene's field steps. A recording field, handed out when the scene is built, counts those steps,
 * and each check compares the count before and after a known number of frames. The loop measures
 * three phases in order: nothing open, popup open, popup closing. The first phase matters for the
 * rest, since a count that stays still shows a held battle only if the field was stepping before
 * the popup opened.
 */
#include "Pop/navigation/DeviceNoticePop.h"
#include "Pop/navigation/SharePop.h"
#include "Scene/PopSlots.h"
#include "SceneFixture.h"
#include "field/SkillPops.h"

namespace mofu::test {
namespace {

// Which open popups hold the battle: each listed one keeps the field from stepping while it is present,
// its closing animation included, and popups off the list leave it running. Each case has a scene of its
// own, opened through the scene's own opener.
TEST_F(SceneTest, ThePopupsOfThePauseListHoldTheFieldAndTheOthersDoNot) {
    struct Case {
        PopField field;
        // Takes the scene as an argument because the table is built before any scene exists; the
        // loop passes in the one it has just made.
        std::function<void(MainScene&)> open;
        // Expected result: true means 0 field steps over the two open frames, false means 2, one
        // for each frame.
        bool holds;
    };
    const Case cases[] = {
        {PopField::buildingSeiatsuPop, [](MainScene& s) { s.navigation().openBuildingSeiatsuPop(); }, true},
        {PopField::kyoukaNewMofuPop, [](MainScene& s) { s.upgrade().openKyoukaNewMofuPop(2); }, true},
        {PopField::bossDetaPop, [](MainScene& s) { s.navigation().openBossDetaPop(); }, true},
        {PopField::bossWinPop, [](MainScene& s) { s.openBossWinPop(1, 10); }, true},
        {PopField::nextAreaPop, [](MainScene& s) { s.navigation().openNextAreaPop(); }, true},
        {PopField::houchiBonusPop, [](MainScene& s) { s.rewards().openHouchiBonusPop(); }, true},
        {PopField::houchiBaiPop, [](MainScene& s) { s.rewards().openHouchiBaiPop(100); }, true},
        {PopField::badgePop, [](MainScene& s) { s.upgrade().openBadgePop(1); }, true},
        {PopField::newSkillPop, [](MainScene& s) { s.skills().openNewSkillPop(); }, true},
        {PopField::rankupPop, [](MainScene& s) { s.upgrade().openRankUpPop(1); }, true},
        {PopField::newsPop, [](MainScene& s) { s.openNewsPop(); }, true},
        {PopField::zukanPop, [](MainScene& s) { s.navigation().openZukanPop(); }, true},
        {PopField::noAdPop, [](MainScene& s) { s.rewards().openNoAdPop(); }, true},
        {PopField::worldMapPop, [](MainScene& s) { s.navigation().openWorldMapPop(); }, true},
        {PopField::gachaPop, [](MainScene& s) { s.rewards().openGachaPop(); }, true},
        {PopField::gachaResultPop, [](MainScene& s) { s.rewards().openGachaResultPop(1); }, true},
        {PopField::itemUsedPop, [](MainScene& s) { s.openItemUsedPop(1); }, true},
        {PopField::menuPop, [](MainScene& s) { s.navigation().openMenuPop(); }, true},
        {PopField::reviewPop, [](MainScene& s) { s.navigation().openReviewPop(1); }, true},
        {PopField::setteiHelpPop, [](MainScene& s) { s.navigation().openSetteiHelpPop(); }, true},
        {PopField::kanemochiPop, [](MainScene& s) { s.rewards().openKanemochiPop(); }, true},
        {PopField::skillOpnePop, [](MainScene& s) { s.openSkillOpenPop(1); }, true},
        {PopField::deviceNoticePop, [](MainScene& s) { s.navigation().openDeviceNotice(DeviceNoticePop::SHARE); }, true},
        {PopField::skillUsePop,
         [](MainScene& s) { s.openPop<SkillUsePop>(PopField::skillUsePop, 1, SkillUsePop::MODE_READY); }, true},
        {PopField::kyoukaNiwatoriPop, [](MainScene& s) { s.upgrade().openKyoukaNiwatoriPop(); }, false},
        {PopField::zissekiPop, [](MainScene& s) { s.rewards().openZissekiPop(); }, false},
        {PopField::townListPop, [](MainScene& s) { s.navigation().openTownListPop(); }, false},
        {PopField::linePop, [](MainScene& s) { s.navigation().openLinePop(); }, false},
        {PopField::sharePop, [](MainScene& s) { s.navigation().openSharePop(SharePop::SHARE_TAG_MENU, false); }, false},
        {PopField::hojuPop, [](MainScene& s) { s.rewards().openHojuPop(); }, false},
    };
    for (const auto& c : cases) {
        // Adds the popup's slot name to any failure below, as the checks themselves don't say
        // which row they belong to.
        SCOPED_TRACE(std::string(popSlot(c.field).name));
        std::shared_ptr<RecordingField> field;
        auto s = watchedScene(&field);
        // This first frame stays out of the measurement: the baseline is read only after it.
        h.step();
        int before = field->steps();
        h.step();
        // An ASSERT leaves the whole test, so the rows after a failing one don't run; a failed
        // EXPECT lets the loop go on.
        ASSERT_EQ(field->steps() - before, 1) << "the battle runs with nothing open";
        c.open(*s);
        auto pop = s->popup(c.field);
        ASSERT_TRUE(pop);
        // Read again after opening, so that only frames with the popup present are counted.
        before = field->steps();
        h.step(2);
        EXPECT_EQ(field->steps() - before, c.holds ? 0 : 2);
        pop->closePop();
        before = field->steps();
        h.step();
        // The popup may already be gone after this one frame; the closing rule is then not checked
        // for this row.
        if (s->isOpen(c.field)) {
            EXPECT_EQ(field->steps() - before, c.holds ? 0 : 1) << "through its closing";
        }
        // Takes the scene out of the main object before the next row adds its own.
        s->_remove();
        h.main().removeChild(s);
    }
}

}  // namespace
}  // namespace mofu::test
