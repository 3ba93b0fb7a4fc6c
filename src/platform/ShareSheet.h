#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/PngEncoder.h"

namespace plat {

// What one share hands over: a text, an optional picture and an optional link.
struct ShareContent {
    std::string text;
    std::optional<RgbaImage> picture;
    std::string url;
};

// A report of the open sheet. Closed always comes last, after at most one of the others.
struct ShareSheetReport {
    enum class Type { Completed, Cancelled, Failed, Closed };
    Type type = Type::Closed;
    std::string activity;
    std::string error;
};

const char* shareReportName(ShareSheetReport::Type type);

// The operating system's share sheet. Reports reach the listener from poll() on the loop's thread.
class ShareSheet {
public:
    using Listener = std::function<void(const ShareSheetReport&)>;

    virtual ~ShareSheet() = default;
    virtual bool isSupported() const = 0;
    virtual std::string version() const = 0;
    // Shows the sheet; throws std::runtime_error when it cannot be shown. Where the sheet is not
    // supported the platform may keep the content in its own way; nothing is reported then.
    virtual void share(const ShareContent& content) = 0;
    virtual void setListener(Listener listener) = 0;
    virtual void poll() = 0;
};

}  // namespace plat
