/*
 * Installs a log sink on construction and puts the earlier one back on destruction, so a test can
 * check what was logged in between. Nested captures must end in reverse order, or an outdated sink
 * is restored.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformLog.h"

namespace plat::test {

// Collects the platform layer's log lines ("[source] text", with the level's mark) while it lives.
class PlatformLogCapture {
public:
    PlatformLogCapture() {
        previous_ = setLogSink([this](LogLevel level, std::string_view source, std::string_view text) {
            std::string line = "[" + std::string(source) + "] ";
            if (level == LogLevel::Warning) line += "<WARNING> ";
            if (level == LogLevel::Error) line += "<ERROR> ";
            lines_.push_back(line.append(text));
        });
    }
    ~PlatformLogCapture() { setLogSink(std::move(previous_)); }
    // The installed sink holds this object's address, so the capture has to stay where it was
    // built; a copy would also restore the earlier sink a second time.
    PlatformLogCapture(const PlatformLogCapture&) = delete;
    PlatformLogCapture& operator=(const PlatformLogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool any(const std::string& fragment) const {
        for (const auto& l : lines_)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::string joined() const {
        std::string all;
        for (const auto& l : lines_) all += l + "\n";
        return all;
    }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace plat::test
