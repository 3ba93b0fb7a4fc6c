#pragma once

#include <functional>

#include "services/RecordedService.h"

namespace mofu {

// The opt-in chain: push permission, tracking permission and the consent form, asked in turn for
// whatever is still undecided, once in the life of the process. On the desktop nothing is undecided,
// so the chain ends as soon as the consent information has been updated.
class MyOptIn : public RecordedService {
public:
    explicit MyOptIn(std::function<void()> completionCallback);

    void call();
    void onActivate() override;
    void onDeactivate() override;

    bool optInCompleted = false;

private:
    void consentInfoUpdated();
    void runChain();
    void complete();

    std::function<void()> completion_;
    bool updated_ = false;
    bool called_ = false;
    bool waiting_ = false;
    int undecided_ = 0;
};

}  // namespace mofu
