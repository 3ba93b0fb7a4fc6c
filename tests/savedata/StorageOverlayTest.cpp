/*
 * Runs the storage message sheet on a headless runtime with the store behind it. The overlay is
 * passed to OneSQL as the presenter, so a failed open draws the sheet on the root object, and a
 * tap on its button goes back into the store's restore. Each test prepares the files first, then
 * opens the store, and uses step() to let the sheet react.
 */
#include "StoreFixture.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "savedata/StorageOverlay.h"

namespace mofu::test {
namespace {

// The overlay on a headless runtime, under a root that stands in for the document object.
struct OverlayTest : StoreFixture {
    rt::Runtime runtime;
    std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
    int displayHeight = 1120;
    bool paused = false;
    std::shared_ptr<StorageOverlay> overlay;

    void SetUp() override {
        StoreFixture::SetUp();
        runtime.stage().addChild(root);
        root->addChild(std::make_shared<rt::Sprite>());  // a scene below
        // The height and pause callbacks read the fixture's fields at each call, so a test can
        // change them after the overlay has been created.
        overlay = StorageOverlay::create({root, [] { return 640; }, [this] { return displayHeight; },
                                          [this] { return paused; }});
    }

    std::shared_ptr<MySqlLite> openWithOverlay() {
        // The old store has to go before the environment changes; otherwise getLocal() would hand
        // it back and nothing would be opened with the overlay.
        MySqlLite::resetAll();
        OneSQL::setEnvironment({files, desktop, overlay});
        return MySqlLite::getLocal("mofu");
    }

    // A stored game whose live file is garbage written after the backup.
    void damagedSave() {
        auto so = open();
        so->data["a"] = 1;
        so->flush();
        so->backupEXE();
        MySqlLite::resetAll();
        files->writeAtomic(live(), std::string(10000, 'x'));
        // With the backup set back, the damaged live file is the newer one, so the store asks the
        // player instead of recovering silently.
        touch(backup(), -60);
    }

    void tap(const std::shared_ptr<rt::DisplayObject>& target) {
        auto p = target->localToGlobal({5, 5});
        runtime.pointer().down(p);
        runtime.pointer().up(p);
        runtime.step();
    }
};

TEST_F(OverlayTest, SaveDataMessageWithRestoreButton) {
    damagedSave();
    auto so = openWithOverlay();
    // The last child is drawn on top of the others.
    ASSERT_EQ(root->getChildAt(root->numChildren() - 1), overlay->mc());
    EXPECT_EQ(overlay->mc()->x(), 0);
    EXPECT_EQ(overlay->mc()->y(), 0);
    EXPECT_EQ(overlay->bitmap()->bitmapData()->width(), 640);
    EXPECT_EQ(overlay->bitmap()->bitmapData()->height(), 1120);
    const auto& text = overlay->textF();
    EXPECT_NE(text->text().find("セーブデータの読み込みに失敗しました。"), std::string::npos);
    EXPECT_EQ(text->x(), 50);
    EXPECT_EQ(text->y(), 50);
    // The 640 width less a margin of 50 on each side.
    EXPECT_EQ(text->fieldWidth(), 540);
    EXPECT_EQ(text->fieldHeight(), text->textHeight() + 20);
    EXPECT_GT(text->numLines(), 10);  // wrapped to the width
    EXPECT_EQ(text->getTextFormat(0).size, 24);

    const auto& btn = overlay->errBtn();
    EXPECT_TRUE(btn->visible());
    EXPECT_EQ(btn->x(), 100);
    EXPECT_EQ(btn->y(), text->y() + text->fieldHeight());
    EXPECT_EQ(overlay->errBtnText()->text(), "バックアップデータを使う");
    EXPECT_EQ(overlay->errBtnText()->fieldWidth(), overlay->errBtnText()->textWidth() + 20);

    tap(btn);
    EXPECT_EQ(overlay->textF()->text(), "バックアップデータからの復旧に成功しました。\rアプリを再起動してください。");
    // With the button hidden after the restore, the sheet offers no second one.
    EXPECT_FALSE(btn->visible());
    EXPECT_EQ(rows(), rowsOf(backup()));
}

TEST_F(OverlayTest, StaysOnTopAndCoversATallDisplay) {
    displayHeight = 1270;
    // Too little free space gives a message that has no restore button.
    files->poseFreeSpace(10);
    openWithOverlay();
    // The sheet is 1270 high on a layout of 1120, so half of the difference lies above the origin:
    // (1120 - 1270) / 2 = -75.
    EXPECT_EQ(overlay->mc()->y(), -75);  // centred on the taller display
    EXPECT_EQ(overlay->bitmap()->bitmapData()->height(), 1270);
    EXPECT_FALSE(overlay->errBtn()->visible());

    auto popup = std::make_shared<rt::Sprite>();
    root->addChild(popup);
    paused = true;
    runtime.step();
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1), popup);  // not while paused
    paused = false;
    runtime.step();
    // The first step after the pause has to bring the sheet back above the popup.
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1), overlay->mc());
}

TEST_F(OverlayTest, ATapAfterTheStoreIsGoneDoesNothing) {
    damagedSave();
    // The returned pointer is dropped on purpose: holding it would keep the store alive past the
    // reset.
    openWithOverlay();
    MySqlLite::resetAll();  // the store and its file object are gone; the sheet is still drawn
    tap(overlay->errBtn());
    // The first message is still there, so the tap neither ran a restore nor reported one.
    EXPECT_NE(overlay->textF()->text().find("セーブデータ"), std::string::npos);
}

}  // namespace
}  // namespace mofu::test
