#pragma once

#include <functional>

namespace mofu {

// What the opt-in chain asks of the consent service. The ad side's MyUMP answers it, so the chain needs
// no ad header.
class ConsentInfo {
public:
    virtual ~ConsentInfo() = default;
    // Calls back once the consent information is up to date.
    virtual void requestConsentInfoUpdate(std::function<void()> done) = 0;
    virtual bool isConsentObtained() const = 0;
};

}  // namespace mofu
