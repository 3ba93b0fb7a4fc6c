#pragma once

#include <string>
#include <vector>

#include "platform/Browser.h"

namespace plat {

// Records the addresses the game asked to open.
class RecordingBrowser final : public Browser {
public:
    void openUrl(const std::string& url) override { opened_.push_back(url); }
    const std::vector<std::string>& opened() const { return opened_; }
    void clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};

}  // namespace plat
