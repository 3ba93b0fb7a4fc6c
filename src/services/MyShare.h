#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/Owner.h"
#include "shell/SystemBaseClass.h"

namespace rt {
class BitmapData;
}

namespace plat {
class ShareSheet;
struct ShareSheetReport;
}

namespace mofu {

// The share sheet: a text, an optional picture and an optional link. The app stays in its own pause
// from the share until the sheet reports that it closed. Where the sheet is unsupported (the desktop)
// nothing is shown and the app does not pause; the platform keeps the content in its own way.
class MyShare : public SystemBaseClass {
public:
    static constexpr const char* VERSION = "1.0.2";

    // The app-initiated pause and resume of the shell.
    struct AppPause {
        std::function<void()> pause;
        std::function<void()> resume;
    };

    MyShare(std::shared_ptr<plat::ShareSheet> sheet, AppPause appPause, bool enableDebugLog = false);

    void shareStrImage(const std::string& msg, const std::shared_ptr<rt::BitmapData>& img = nullptr,
                       const std::string& url = "");
    bool isSupported() const { return isSupportedPlatform; }
    // True from a supported share until the sheet's closed report.
    bool isSheetOpen() const { return open_; }

private:
    void onReport(const plat::ShareSheetReport& report);

    std::shared_ptr<plat::ShareSheet> sheet_;
    AppPause appPause_;
    bool open_ = false;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
