#include "services/MyShare.h"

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

void MyShare::sheetClosed() {
    if (!open_) return;
    open_ = false;
    record_.add("sheetClosed()");
    if (auto* shori = MainShori::instance()) shori->activate();
}

}  // namespace mofu
