#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/Owner.h"
#include "shell/SystemBaseClass.h"

namespace mofu {

class MyIDFA;
class MyPushNotifications;
class MyUMP;

// The opt-in chain: push permission, tracking permission and the consent form, asked in turn for
// whatever is still undecided once the consent service has answered its update, from the first scene
// change that leaves the title. When nothing more is to be asked it runs its completion, as often as an
// advance finds the chain empty.
class MyOptIn : public SystemBaseClass {
public:
    struct Services {
        std::shared_ptr<MyPushNotifications> push;
        std::shared_ptr<MyIDFA> idfa;
        std::shared_ptr<MyUMP> ump;
    };

    MyOptIn(Services services, std::function<void()> completionCallback, bool enableDebugLog = false,
            std::shared_ptr<IFLogger> logger = nullptr);
    ~MyOptIn() override;

    // The consent set-up. Apart from the constructor, so that the owner holds the chain before the
    // completion can run (on the desktop it may run inside this call).
    void start();
    void call();
    bool optInCompleted() const { return optInCompleted_; }
    void onActivate() override;

    bool hasAuthorisationPush() const;
    bool isRequiredOptInPush() const;
    bool hasAuthorisationIDFA() const;
    bool isRequiredOptInIDFA() const;
    bool isRequiredOptInUMP() const;
    void optInUMP();

private:
    using Step = void (MyOptIn::*)();

    void setupUMPCompletionCallback(bool success);
    void setupRequiredOptIn();
    void callNextOptIn();
    void runStep(Step step);
    void registerPush();
    void optInPush();
    void optInIDFA();
    void getIDFARequest();

    Services services_;
    std::function<void()> completionCallback_;
    std::deque<Step> optInChain_;
    bool isUmpSetupCompleted_ = false;
    bool isAlreadySetupRequiredOptIn_ = false;
    bool isAlreadyCalledOptInFlow_ = false;
    bool optInCompleted_ = false;
    bool blockNextOptIn_ = false;
    bool canCallNextOptIn_ = false;
    std::optional<Step> waitingOptIn_;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
