#pragma once

#include <functional>
#include <memory>

#include "services/ConsentInfo.h"
#include "services/RecordedService.h"

namespace mofu {

// The opt-in chain: push permission, tracking permission and the consent form, asked in turn for
// whatever is still undecided, once in the life of the process. On the desktop nothing is undecided,
// so the chain ends as soon as the consent information has been updated.
class MyOptIn : public RecordedService {
public:
    // Without a consent service the update counts as done on the next turn of the loop.
    MyOptIn(std::weak_ptr<ConsentInfo> consent, std::function<void()> completionCallback);

    void call();
    void onActivate() override;
    void onDeactivate() override;

    bool optInCompleted = false;

private:
    void consentInfoUpdated();
    void runChain();
    void complete();

    std::weak_ptr<ConsentInfo> consent_;
    std::function<void()> completion_;
    bool updated_ = false;
    bool called_ = false;
    bool waiting_ = false;
    int undecided_ = 0;
};

}  // namespace mofu
