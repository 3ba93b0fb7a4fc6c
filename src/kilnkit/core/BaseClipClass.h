#pragma once

#include <memory>
#include <string>

#include "kilnkit/core/Logging.h"
#include "runtime/MovieClip.h"

namespace mofu {

// Base of display clips that log: the log name is the clip's display name, so a clip class logs under
// its class name and its parent finds it under that name too.
class BaseClipClass : public rt::MovieClip, public Logging {
public:
    explicit BaseClipClass(std::string name, bool enableDebugLog = false, std::shared_ptr<IFLogger> sink = nullptr)
        : Logging(enableDebugLog, std::move(sink)) {
        setName(std::move(name));
    }

    const std::string& logName() const override { return rt::MovieClip::name(); }
};

}  // namespace mofu
