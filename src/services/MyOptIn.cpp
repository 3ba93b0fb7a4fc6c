#include "services/MyOptIn.h"

#include "ads/MyUMP.h"
#include "shell/MainShori.h"

namespace mofu {

MyOptIn::MyOptIn(std::function<void()> completionCallback)
    : RecordedService("MyOptIn"), completion_(std::move(completionCallback)) {
    MainShori* shori = MainShori::instance();
    auto updated = rt::bindWeak(lifetime_, [this] { consentInfoUpdated(); });
    if (shori && shori->ump) {
        shori->ump->requestConsentInfoUpdate(std::move(updated));
    } else {
        deliverLater(std::move(updated));
    }
}

void MyOptIn::consentInfoUpdated() {
    updated_ = true;
    // Push and tracking permission are phone matters; consent counts as decided once the update says so.
    MainShori* shori = MainShori::instance();
    const bool consentOpen = shori && shori->ump && !shori->ump->isConsentObtained();
    undecided_ = consentOpen ? 1 : 0;
    if (undecided_ == 0) complete();
}

void MyOptIn::call() {
    record_.add("call()");
    if (called_) return;
    called_ = true;
    runChain();
}

void MyOptIn::runChain() {
    if (optInCompleted || !updated_) return;
    if (!isActive) {
        waiting_ = true;
        return;
    }
    waiting_ = false;
    // The consent form would be shown here; the stand-in takes the answer as given.
    undecided_ = 0;
    complete();
}

void MyOptIn::complete() {
    if (optInCompleted) return;
    optInCompleted = true;
    record_.add("completed");
    if (completion_) {
        auto call = std::move(completion_);
        completion_ = nullptr;
        call();
    }
}

void MyOptIn::onActivate() {
    SystemBaseClass::onActivate();
    if (waiting_) runChain();
}

void MyOptIn::onDeactivate() { SystemBaseClass::onDeactivate(); }

}  // namespace mofu
