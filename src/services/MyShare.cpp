#include "services/MyShare.h"

#include "runtime/BitmapData.h"
#include "shell/MainShori.h"

namespace mofu {

MyShare::MyShare() : RecordedService("MyShare") {}

void MyShare::share(const std::string& text) {
    record_.add("share(" + text + ")");
    logInfo("share() @ " + text);
    if (open_) return;
    open_ = true;
    if (auto* shori = MainShori::instance()) shori->deactivate();
}

void MyShare::shareStrImage(const std::string& message, const std::shared_ptr<rt::BitmapData>& picture,
                            const std::string& url) {
    lastPicture_ = picture;
    const std::string size = picture ? std::to_string(picture->width()) + "x" + std::to_string(picture->height()) : "none";
    record_.add("shareStrImage(" + message + ", " + size + ", " + url + ")");
    logInfo("この端末はサポートされていません。");
}

void MyShare::sheetClosed() {
    if (!open_) return;
    open_ = false;
    record_.add("sheetClosed()");
    if (auto* shori = MainShori::instance()) shori->activate();
}

}  // namespace mofu
