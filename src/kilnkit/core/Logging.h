/*
 * Writes an object's messages to the console and passes the same text and name to a sink, if one
 * is set. The name comes from logName(), asked anew for each line, so a changed name shows from
 * the next line on.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kilnkit/core/IFLogger.h"

namespace mofu {

// The logging and activation state shared by BaseClass and BaseClipClass.
class Logging {
public:
    // Set by the two activation hooks; the log methods do not consult it.
    bool isActive = true;
    bool isEnabledDebugLog = false;
    // May be null; lines then go to the console alone.
    std::shared_ptr<IFLogger> logger;

    virtual ~Logging() = default;

    virtual void exit();
    virtual void onActivate();
    virtual void onDeactivate();
    void setLogger(std::shared_ptr<IFLogger> sink) { logger = std::move(sink); }
    void setDebugLogEnabled() { isEnabledDebugLog = true; }
    void setDebugLogDisabled() { isEnabledDebugLog = false; }

    // Pure here, so nothing may be logged from this class's own constructor or destructor.
    virtual const std::string& logName() const = 0;

protected:
    Logging(bool enableDebugLog, std::shared_ptr<IFLogger> sink)
        : isEnabledDebugLog(enableDebugLog), logger(std::move(sink)) {}

    void logDebug(std::string_view text) const;
    void logInfo(std::string_view text) const;
    void logWarning(std::string_view text) const;
    void logError(std::string_view text) const;
};

// Base of every object that is not shown and logs under a fixed name.
class BaseClass : public Logging {
public:
    explicit BaseClass(std::string name, bool enableDebugLog = false, std::shared_ptr<IFLogger> sink = nullptr)
        : Logging(enableDebugLog, std::move(sink)), name(std::move(name)) {}

    const std::string& logName() const override { return name; }

protected:
    const std::string name;
};

}  // namespace mofu
