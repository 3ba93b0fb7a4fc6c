#pragma once

#include "savedata/ScreenHost.h"

#include <functional>
#include <memory>

#include "runtime/Bitmap.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "savedata/StorageMessages.h"

namespace mofu {

// The store's full-screen message on the display list: a pale sheet over the visible area, the message
// and, when offered, the restore button. Once shown it stays on top of its parent until the process ends.
class StorageOverlay : public StorageMessagePresenter, public std::enable_shared_from_this<StorageOverlay> {
public:
    // What the overlay reads of the document object at each showing and each frame.
    struct Host : ScreenHost {
        std::function<bool()> paused;  // the app's own pause: no raising then
        int stageWidth = 640;
        int stageHeight = 1120;
    };

    static std::shared_ptr<StorageOverlay> create(Host host);

    void show(const StorageMessage& message, std::function<void()> onButton) override;

    // The parts, for the document object and for tests.
    const std::shared_ptr<rt::Sprite>& mc() const { return mc_; }
    const std::shared_ptr<rt::TextField>& textF() const { return textF_; }
    const std::shared_ptr<rt::Sprite>& errBtn() const { return errBtn_; }
    const std::shared_ptr<rt::TextField>& errBtnText() const { return errBtnText_; }
    const std::shared_ptr<rt::Bitmap>& bitmap() const { return bitmap_; }

private:
    explicit StorageOverlay(Host host);
    void build();
    void play_loop();

    Host host_;
    std::shared_ptr<rt::Sprite> mc_;
    std::shared_ptr<rt::Bitmap> bitmap_;
    std::shared_ptr<rt::TextField> textF_;
    std::shared_ptr<rt::Sprite> errBtn_;
    std::shared_ptr<rt::Bitmap> errBtnBitMap_;
    std::shared_ptr<rt::TextField> errBtnText_;
    std::function<void()> errLastFunc_;
    bool stepping_ = false;
};

}  // namespace mofu
