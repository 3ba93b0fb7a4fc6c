#include "services/MyOptIn.h"


namespace mofu {

MyOptIn::MyOptIn(std::weak_ptr<ConsentInfo> consent, std::function<void()> completionCallback)
    : RecordedService("MyOptIn"), consent_(std::move(consent)), completion_(std::move(completionCallback)) {
    auto updated = rt::bindWeak(lifetime_, [this] { consentInfoUpdated(); });
    if (auto c = consent_.lock()) {
        c->requestConsentInfoUpdate(std::move(updated));
    } else {
        deliverLater(std::move(updated));
    }
}

void MyOptIn::consentInfoUpdated() {
    updated_ = true;
    // Push and tracking permission are phone matters; consent counts as decided once the update says so.
    auto c = consent_.lock();
    const bool consentOpen = c && !c->isConsentObtained();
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
