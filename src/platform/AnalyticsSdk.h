#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Extensions.h"

namespace plat {

// The phone's analytics SDK: initialised once, then sent predefined events with their parameters.
class AnalyticsSdk {
public:
    using Parameters = std::vector<std::pair<std::string, ExtensionValue>>;

    virtual ~AnalyticsSdk() = default;
    virtual bool isSupported() const = 0;
    virtual std::string version() const = 0;
    // Initialises the SDK's app; false on failure.
    virtual bool initializeApp() = 0;
    // The options the SDK was set up with, as text for a debug line.
    virtual std::string options() const = 0;
    virtual void logEvent(const std::string& name, const Parameters& parameters) = 0;
};

}  // namespace plat
