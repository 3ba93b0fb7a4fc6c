/*
 * Draws whole screens into PNG files to be looked at by eye: each test enters a scene past the
 * tutorial, opens popups one after another, steps frames so that they settle, and saves the stage.
 * It makes no assertions of its own.
 */
#include "SceneFixture.h"
#include "platform/desktop/SdlFontEngine.h"
#include "runtime/Fonts.h"
#include "runtime/Runtime.h"
#include "runtime/render/DisplayRenderer.h"
#include "runtime/render/SurfacePng.h"
#include "Pop/BasePop.h"
namespace mofu::test {
namespace {
// Renders the stage as it stands, so step the frames first. Reusing a name replaces the earlier
// picture.
void shot(GameHarness& h, const std::string& name) {
    rt::Surface s(640, 1120);
    rt::DisplayRenderer().renderStage(h.runtime().stage(), s);
    rt::writePng(s, "/tmp/look/" + name + ".png");
}
struct Look : SceneTest {
    // Installed before a scene is entered, so its text is drawn with real fonts.
    void SetUp() override { rt::setFontEngine(std::make_shared<plat::SdlFontEngine>()); }
    void TearDown() override { rt::setFontEngine(nullptr); }
};
TEST_F(Look, Boss) {
    auto s = enter([](Pro& p) { pastTutorial(p); p.selectFieldKey = 1; p.selectAreaKey = 20; p.money = 2075e9; });
    h.step(24 * 3);
    shot(h, "boss");
    s->openZissekiHoushuPop({RewardNotice::Diamond, 30.0, false});
    h.step(24);
    shot(h, "notice");
}
TEST_F(Look, Screens) {
    auto s = enter([](Pro& p) { pastTutorial(p); p.selectFieldKey = 2; p.selectAreaKey = 15; p.money = 2075e9; });
    h.step(24);
    s->openZissekiPop(); h.step(30); shot(h, "missions");
    s->popup(PopField::zissekiPop)->closePop(); h.step(30);
    // Given 160 frames where other popups get 30.
    s->openBossWinPop(1, 10); h.step(160); shot(h, "bosswin");
    s->popup(PopField::bossWinPop)->closePop(); h.step(30);
    for (int page : {1, 2, 3, 4, 5}) {
        s->openSetteiHelpPop(page); h.step(30); shot(h, "help" + std::to_string(page));
        s->popup(PopField::setteiHelpPop)->closePop(); h.step(30);
    }
    s->openKyoukaNiwatoriPop(); h.step(30); shot(h, "upgrade");
    // Opened without closing the upgrade panel first.
    s->openZukanPop(); h.step(30); shot(h, "zukan");
}
}  // namespace
}  // namespace mofu::test
