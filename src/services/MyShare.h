#pragma once

#include <string>

#include "services/RecordedService.h"

namespace mofu {

// The share sheet. The app pauses while the sheet is open and resumes when it reports that it closed.
class MyShare : public RecordedService {
public:
    MyShare();
    // Opens the sheet (recorded); the app pauses until sheetClosed().
    void share(const std::string& text);
    void sheetClosed();
    bool isOpen() const { return open_; }

private:
    bool open_ = false;
};

}  // namespace mofu
