/*
 * Formats log lines and sends them to one process-wide console function. The static log methods
 * build the line and pass it to write(); constructing a Log only stores a record and prints
 * nothing.
 */
#include "kilnkit/core/Log.h"

#include <cstdio>
#include <utility>

namespace mofu {

namespace {
Log::Console& console() {
    // Built on first use, so static objects can log during start-up.
    static Log::Console c;
    return c;
}
}  // namespace

Log::Log(std::string level, Clock::time_point time, std::string message, std::optional<std::string> name)
    : level_(std::move(level)), time_(time), message_(std::move(message)), name_(std::move(name)) {}

std::string Log::infoLine(std::string_view name, std::string_view text) {
    std::string line;
    line.reserve(name.size() + text.size() + 3);
    line.append("[").append(name).append("] ").append(text);
    return line;
}

std::string Log::warningLine(std::string_view name, std::string_view text) {
    // The marker goes after the name: "A" and "b" give "[A] <WARNING> b".
    return infoLine(name, std::string("<WARNING> ").append(text));
}

std::string Log::errorLine(std::string_view name, std::string_view text) {
    return infoLine(name, std::string("<ERROR> ").append(text));
}

void Log::logInfo(std::string_view className, std::string_view text) { write(infoLine(className, text)); }
void Log::logWarning(std::string_view className, std::string_view text) { write(warningLine(className, text)); }
void Log::logError(std::string_view className, std::string_view text) { write(errorLine(className, text)); }

// Returns the previous function so the caller can put it back; an empty one brings standard error
// back.
Log::Console Log::setConsole(Console c) { return std::exchange(console(), std::move(c)); }

void Log::write(const std::string& line) {
    if (auto& c = console()) {
        c(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace mofu
