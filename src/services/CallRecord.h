#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace mofu {

// The calls a stand-in service received, in order: what the desktop build does in place of a phone
// SDK, and what tests read back.
class CallRecord {
public:
    void add(std::string call) { calls_.push_back(std::move(call)); }
    const std::vector<std::string>& calls() const { return calls_; }
    int count(std::string_view call) const {
        return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
    }
    bool has(std::string_view call) const { return count(call) > 0; }
    void clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};

}  // namespace mofu
