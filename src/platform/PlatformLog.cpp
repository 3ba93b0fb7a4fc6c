/*
 * Sends each log line to the installed sink, or to standard error while none is set.
 */
#include "platform/PlatformLog.h"

#include <cstdio>
#include <string>
#include <utility>

namespace plat {

namespace {
// Built on first use, so logging also works while other files' static objects are still being
// constructed.
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

LogSink setLogSink(LogSink s) { return std::exchange(sink(), std::move(s)); }

void log(LogLevel level, std::string_view source, std::string_view text) {
    if (auto& s = sink()) {
        s(level, source, text);
        return;
    }
    std::string line = "[";
    line.append(source).append("] ");
    if (level == LogLevel::Warning) line += "<WARNING> ";
    if (level == LogLevel::Error) line += "<ERROR> ";
    line.append(text);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace plat
