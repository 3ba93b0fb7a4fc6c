#pragma once

#include <string>
#include <vector>

#include "platform/Browser.h"

namespace plat {

// Records the addresses the game asked to open.
class RecordingBrowser final : public Browser {
public:
    void openUrl(const std::string& url) override { opened_.push_back(url); }
    bool canOpen() const override { return canOpen_; }
    // Poses as a machine without an opener.
    void setCanOpen(bool can) { canOpen_ = can; }
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
    bool canOpen_ = true;
};

}  // namespace plat
