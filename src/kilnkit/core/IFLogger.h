#pragma once

#include <optional>
#include <string>

namespace mofu {

// A log sink: receives the bare text and the writer's log name, never the formatted line.
class IFLogger {
public:
    virtual ~IFLogger() = default;
    virtual void log(const std::string& level, const std::string& message,
                     const std::optional<std::string>& name = std::nullopt) = 0;
    virtual void debug(const std::string& message, const std::optional<std::string>& name = std::nullopt) = 0;
    virtual void info(const std::string& message, const std::optional<std::string>& name = std::nullopt) = 0;
    virtual void warning(const std::string& message, const std::optional<std::string>& name = std::nullopt) = 0;
    virtual void error(const std::string& message, const std::optional<std::string>& name = std::nullopt) = 0;
};

}  // namespace mofu
