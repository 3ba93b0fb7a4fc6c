#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mofu {

// One console line format for the whole game, and the record a log sink receives.
class Log {
public:
    static constexpr std::string_view LEVEL_DEBUG = "loglevel:debug";
    static constexpr std::string_view LEVEL_INFO = "loglevel:info";
    static constexpr std::string_view LEVEL_WARNING = "loglevel:warning";
    static constexpr std::string_view LEVEL_ERROR = "loglevel:error";

    using Clock = std::chrono::system_clock;

    Log(std::string level, Clock::time_point time, std::string message,
        std::optional<std::string> name = std::nullopt);

    const std::string& level() const { return level_; }
    Clock::time_point time() const { return time_; }
    const std::string& message() const { return message_; }
    const std::optional<std::string>& name() const { return name_; }

    static void logInfo(std::string_view className, std::string_view text);
    static void logWarning(std::string_view className, std::string_view text);
    static void logError(std::string_view className, std::string_view text);

    // The formatted lines, exactly as written to the console.
    static std::string infoLine(std::string_view name, std::string_view text);
    static std::string warningLine(std::string_view name, std::string_view text);
    static std::string errorLine(std::string_view name, std::string_view text);

    // Where console lines go: standard error unless replaced (tests capture them here).
    using Console = std::function<void(const std::string& line)>;
    static Console setConsole(Console console);

private:
    static void write(const std::string& line);

    std::string level_;
    Clock::time_point time_;
    std::string message_;
    std::optional<std::string> name_;
};

}  // namespace mofu
