#include "kilnkit/core/Logging.h"

#include "kilnkit/core/Log.h"

namespace mofu {

void Logging::exit() { logDebug("exit()"); }

void Logging::onActivate() {
    logDebug("onActivate()");
    isActive = true;
}

void Logging::onDeactivate() {
    logDebug("onDeactivate()");
    isActive = false;
}

// A debug line has no form of its own: it is an info line, written only with the switch on.
void Logging::logDebug(std::string_view text) const {
    if (isEnabledDebugLog) logInfo(text);
}

void Logging::logInfo(std::string_view text) const {
    Log::logInfo(logName(), text);
    if (logger) logger->info(std::string(text), logName());
}

void Logging::logWarning(std::string_view text) const {
    Log::logWarning(logName(), text);
    if (logger) logger->warning(std::string(text), logName());
}

void Logging::logError(std::string_view text) const {
    Log::logError(logName(), text);
    if (logger) logger->error(std::string(text), logName());
}

}  // namespace mofu
