#include "support/LogCapture.h"

#include <algorithm>

namespace mofu::test {

LogCapture::LogCapture() {
    previous_ = Log::setConsole([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::setConsole(std::move(previous_)); }

bool LogCapture::contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int LogCapture::find(const std::string& fragment, int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(lines_.size()); ++i)
        if (lines_[i].find(fragment) != std::string::npos) return i;
    return -1;
}

}  // namespace mofu::test
