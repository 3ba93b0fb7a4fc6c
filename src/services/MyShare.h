#pragma once

#include <memory>
#include <string>

#include "services/RecordedService.h"

namespace rt {
class BitmapData;
}

namespace mofu {

// The share sheet. The app pauses while the sheet is open and resumes when it reports that it closed.
class MyShare : public RecordedService {
public:
    MyShare();
    // Opens the sheet (recorded); the app pauses until sheetClosed().
    void share(const std::string& text);
    void sheetClosed();
    // A message with a picture and an address. This build has no share sheet: the call is recorded
    // and the device reported as unsupported, as the desktop build of the sheet does.
    void shareStrImage(const std::string& message, const std::shared_ptr<rt::BitmapData>& picture,
                       const std::string& url = "");
    // The picture of the last shareStrImage call.
    const std::shared_ptr<rt::BitmapData>& lastPicture() const { return lastPicture_; }
    bool isOpen() const { return open_; }

private:
    bool open_ = false;
    std::shared_ptr<rt::BitmapData> lastPicture_;
};

}  // namespace mofu
