/*
 * Shows a storage message as a sheet sized to the visible area, with an optional button under the
 * text. The display objects are built once and then refilled, resized and repositioned at each
 * showing. A tap runs the handler stored by the latest showing, and a frame step registered at the
 * first possible showing keeps the sheet as its parent's last child.
 */
#include "savedata/StorageOverlay.h"

#include "runtime/BitmapData.h"
#include "runtime/EnterFrame.h"
#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "runtime/TextFormat.h"

namespace mofu {

namespace {

constexpr int FONT_SIZE = 24;
constexpr std::uint32_t SHEET_COLOR = 0xFFFAFAD2;
constexpr std::uint32_t BUTTON_COLOR = 0xFF66CCFF;

rt::TextFormat messageFormat() { return rt::TextFormat("_ゴシック", FONT_SIZE, 0x000000); }

}  // namespace

// Two steps, because build() calls weak_from_this(), which is still empty while the constructor
// runs. Plain new is used since make_shared cannot reach the private constructor.
std::shared_ptr<StorageOverlay> StorageOverlay::create(Host host) {
    auto overlay = std::shared_ptr<StorageOverlay>(new StorageOverlay(std::move(host)));
    overlay->build();
    return overlay;
}

StorageOverlay::StorageOverlay(Host host) : host_(std::move(host)) {}

void StorageOverlay::build() {
    mc_ = std::make_shared<rt::Sprite>();
    mc_->setName("storageOverlay");
    // The 50x50 size is a placeholder: show() swaps in a bitmap of the display's size. The
    // button's bitmap below stays 50x50 and is scaled instead.
    bitmap_ = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(50, 50, false, SHEET_COLOR));
    mc_->addChild(bitmap_);

    textF_ = std::make_shared<rt::TextField>();
    textF_->setMultiline(true);
    textF_->setWordWrap(true);
    textF_->setSelectable(false);
    textF_->setDefaultTextFormat(messageFormat());
    mc_->addChild(textF_);

    errBtn_ = std::make_shared<rt::Sprite>();
    errBtn_->setName("errBtn");
    errBtnBitMap_ = std::make_shared<rt::Bitmap>(std::make_shared<rt::BitmapData>(50, 50, false, BUTTON_COLOR));
    errBtn_->addChild(errBtnBitMap_);
    errBtnText_ = std::make_shared<rt::TextField>();
    errBtnText_->setMultiline(true);
    errBtnText_->setSelectable(false);
    errBtnText_->setDefaultTextFormat(messageFormat());
    errBtnText_->setMouseEnabled(false);  // the whole button takes the tap
    errBtn_->addChild(errBtnText_);
    mc_->addChild(errBtn_);

    // The overlay owns the button and the button owns this listener, so a shared pointer captured
    // here would form a cycle and keep the overlay alive.
    std::weak_ptr<StorageOverlay> weak = weak_from_this();
    errBtn_->addEventListener(rt::MouseEvent::CLICK, [weak](rt::Event&) {
        auto self = weak.lock();
        if (!self) return;
        // A copy: the handler may show the next message, which replaces it.
        if (auto f = self->errLastFunc_) f();
    });
}

void StorageOverlay::show(const StorageMessage& message, std::function<void()> onButton) {
    // Dropped first, so a message without a button cannot leave the previous message's handler
    // behind.
    errLastFunc_ = nullptr;

    textF_->setDefaultTextFormat(messageFormat());
    textF_->setPosition(50, 50);
    textF_->setSize(540, 100);
    textF_->setHtmlText(message.html);
    // Measured only after width and text are set, since wrapping at 540 decides the height. A text
    // 180 high gives a field of 200, and the button then starts at y = 50 + 200 = 250.
    textF_->setHeight(textF_->textHeight() + 20);

    const int w = host_.displayWidth ? host_.displayWidth() : host_.stageWidth;
    const int h = host_.displayHeight ? host_.displayHeight() : host_.stageHeight;
    bitmap_->setBitmapData(std::make_shared<rt::BitmapData>(w, h, false, SHEET_COLOR));
    // Centres the sheet on the stage. A display 800 wide on the 640 stage gives x = -80, so the
    // sheet reaches 80 past both sides.
    mc_->setPosition((host_.stageWidth - w) / 2.0, (host_.stageHeight - h) / 2.0);
    if (auto parent = host_.parent.lock()) parent->addChild(mc_);

    if (message.button) {
        errBtnText_->setPosition(0, 0);
        // A wide temporary field to measure the label in. A label 280 wide then gets a 300 field,
        // and the 50-pixel background is scaled by 300 / 50 = 6.
        errBtnText_->setSize(1000, 100);
        errBtnText_->setHtmlText(*message.button);
        errBtnText_->setSize(errBtnText_->textWidth() + 20, errBtnText_->textHeight() + 20);
        errBtnBitMap_->setScaleX(errBtnText_->fieldWidth() / 50.0);
        errBtnBitMap_->setScaleY(errBtnText_->fieldHeight() / 50.0);
        errBtn_->setPosition(100, textF_->y() + textF_->fieldHeight());
        errBtn_->setVisible(true);
        errLastFunc_ = std::move(onButton);
    } else {
        errBtn_->setVisible(false);
    }

    // Registered once however often show() runs. Without a current runtime stepping_ stays false,
    // so a later showing tries again.
    if (!stepping_ && rt::Runtime::current()) {
        std::weak_ptr<StorageOverlay> weak = weak_from_this();
        stepping_ = rt::onEnterFrame(shared_from_this(), [weak] {
            if (auto self = weak.lock()) self->play_loop();
        }, "storageOverlay");
    }
}

// Keeps the sheet above anything added later, except while the app is paused.
void StorageOverlay::play_loop() {
    if (host_.paused && host_.paused()) return;
    auto parent = host_.parent.lock();
    // Does nothing once the parent is gone or the sheet no longer sits in it; getChildIndex()
    // below is asked only about an actual child.
    if (!parent || mc_->parent() != parent) return;
    const int top = parent->numChildren() - 1;
    if (parent->getChildIndex(mc_) != top) parent->setChildIndex(mc_, top);
}

}  // namespace mofu
