#include <gtest/gtest.h>

#include <cstdlib>

#include "FieldFixture.h"
#include "field/BuildMC.h"
#include "field/GroupMCScroll.h"
#include "field/MapBase.h"
#include "runtime/render/DisplayRenderer.h"
#include "runtime/render/SurfacePng.h"

namespace mofu::test {
namespace {

// A field played by summons alone, as the main scene would: a chicken every 24 frames and a field step
// and a runtime frame per frame. MOFU_FIELD_SHOT=<file.png> keeps a picture of the end.
TEST_F(FieldFixture, SummonsAloneTakeTheFirstAreasOfTownOne) {
    auto f = field(1, 1);
    pro->getNiwatoriLevels[1] = 20;
    auto scroll = MyScroll::make<GroupMCScroll>(f, pro);
    f->setY(scroll->getMIN_Y());
    int hits = 0;
    for (int frame = 1; frame <= 24 * 90 && pro->selectAreaKey < 3; ++frame) {
        if (frame % 24 == 0) f->niwatoriCreate();
        const double hp = pro->selectEnemyHP;
        f->play_loop();
        scroll->play_loop();
        runtime.step();
        hits += pro->selectEnemyHP < hp;
    }
    EXPECT_GT(hits, 0);
    EXPECT_GE(pro->selectAreaKey, 3);
    EXPECT_GT(pro->money, 0);
    EXPECT_FALSE(f->buildVec[1]);
    EXPECT_TRUE(f->maps[2]->mapRoadOn->visible());
    // The camera followed: the current building stands in the upper half of the screen.
    const double onScreen = f->buildVec[static_cast<size_t>(pro->selectAreaKey)]->y() + f->y();
    EXPECT_GT(onScreen, -400);
    EXPECT_LT(onScreen, 1120);
    if (const char* shot = std::getenv("MOFU_FIELD_SHOT")) {
        rt::Surface s(640, 1120);
        rt::DisplayRenderer().renderStage(runtime.stage(), s);
        EXPECT_TRUE(rt::writePng(s, shot));
    }
    scroll->_remove();
}

}  // namespace
}  // namespace mofu::test
