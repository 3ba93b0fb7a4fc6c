#pragma once

#include <string>
#include <vector>

#include "kilnkit/core/Log.h"

namespace mofu::test {

// Collects every console line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& line) const;
    // Index of the first line holding the fragment at or after `from`, or -1.
    int find(const std::string& fragment, int from = 0) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    Log::Console previous_;
};

}  // namespace mofu::test
