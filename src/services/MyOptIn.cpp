/*
 * Runs a queue of permission and consent steps one after another, each step ending by asking for
 * the next. start() waits for the consent update and then has setupRequiredOptIn() fill
 * optInChain_; call() opens the gate, and callNextOptIn() takes steps off the front. A step that
 * comes up while the app is inactive is parked in waitingOptIn_ until onActivate(). The service
 * callbacks are bound to lifetime_, so none of them reaches a chain that is gone.
 */
#include "services/MyOptIn.h"

#include "ads/MyUMP.h"
#include "kilnkit/utility/Device.h"
#include "services/MyIDFA.h"
#include "services/MyPushNotifications.h"

namespace mofu {
namespace {

const char* tf(bool b) { return b ? "true" : "false"; }

}  // namespace

MyOptIn::MyOptIn(Services services, std::function<void()> completionCallback, bool enableDebugLog,
                 std::shared_ptr<IFLogger> logger)
    : SystemBaseClass("MyOptIn", enableDebugLog, std::move(logger)), services_(std::move(services)),
      completionCallback_(std::move(completionCallback)) {}

// Ended before the members are destroyed, so that a late service answer cannot run against a
// half-destroyed object.
MyOptIn::~MyOptIn() { lifetime_.end(); }

void MyOptIn::start() {
    // The desktop asks nothing: its consent set-up counts as done.
    if (Device::isWindows() || !services_.ump) return setupUMPCompletionCallback(true);
    services_.ump->requestConsentInfoUpdate(rt::bindWeak(lifetime_, [this](bool ok) { setupUMPCompletionCallback(ok); }));
}

void MyOptIn::setupUMPCompletionCallback(bool success) {
    // A failed update does not stop the flow: the chain is built either way from what the services
    // report now.
    isUmpSetupCompleted_ = success;
    logDebug(std::string("setupUMP() @ セットアップ") + (success ? "成功" : "失敗"));
    if (isAlreadyCalledOptInFlow_) {
        // The chain that call() built goes on; the completion hears the newer answers.
        if (completionCallback_) completionCallback_();
        return;
    }
    setupRequiredOptIn();
}

void MyOptIn::setupRequiredOptIn() {
    // getIDFARequest() can advance the chain before it returns, for instance when there is no idfa
    // service. Without the block that advance would find the chain still empty and run the
    // completion too early.
    blockNextOptIn_ = true;
    if (hasAuthorisationPush()) registerPush();
    if (!isRequiredOptInIDFA()) getIDFARequest();
    if (isRequiredOptInPush()) {
        logDebug("setupRequiredOptIn() @ プッシュ通知オプトインを追加");
        optInChain_.push_back(&MyOptIn::optInPush);
    }
    if (isRequiredOptInIDFA()) {
        logDebug("setupRequiredOptIn() @ IDFA オプトインを追加");
        optInChain_.push_back(&MyOptIn::optInIDFA);
    }
    // The consent step has to be queued behind the IDFA step, because optInUMP() reads the
    // tracking answer when it runs.
    if (isRequiredOptInUMP()) {
        logDebug("setupRequiredOptIn() @ UMP オプトインを追加");
        optInChain_.push_back(&MyOptIn::optInUMP);
    }
    isAlreadySetupRequiredOptIn_ = true;
    blockNextOptIn_ = false;
    // With nothing queued the advance below runs the completion at once. With one or more steps
    // queued it is skipped, and they wait for call() to open the gate.
    canCallNextOptIn_ = optInChain_.empty();
    callNextOptIn();
}

void MyOptIn::call() {
    if (isAlreadyCalledOptInFlow_) return logDebug("call() @ スキップ: 既にオプトインフローを実行済み");
    if (optInCompleted_) return logDebug("call() @ スキップ: 完了コールバック実行済み");
    logInfo("call() @ オプトイン開始");
    // Reached when call() comes before the consent answer. The second pass finds the set-up done;
    // if nothing had to be asked, the completion has already run and that pass ends at the
    // optInCompleted_ test.
    if (!isAlreadySetupRequiredOptIn_) {
        setupRequiredOptIn();
        return call();
    }
    isAlreadyCalledOptInFlow_ = true;
    canCallNextOptIn_ = true;
    callNextOptIn();
}

void MyOptIn::callNextOptIn() {
    if (blockNextOptIn_ || !canCallNextOptIn_) {
        logDebug(std::string("callNextOptIn() @ スキップ: (Block: ") + tf(blockNextOptIn_) + ", CanNext: " +
                 tf(canCallNextOptIn_) + ")");
        return;
    }
    if (optInChain_.empty()) {
        logDebug("callNextOptIn() @ オプトイン完了コールバック実行");
        if (completionCallback_) completionCallback_();
        // Set after the callback, so optInCompleted() still reads false while the completion runs
        // for the first time.
        optInCompleted_ = true;
        return;
    }
    const Step step = optInChain_.front();
    // Taken off before it runs, since a step may call callNextOptIn() directly and must then find
    // its successor, not itself.
    optInChain_.pop_front();
    if (!isActive) {
        // Only the latest step waits; an earlier one held is dropped.
        logDebug("callNextOptIn() @ アクティブではないので待機にセット");
        waitingOptIn_ = step;
        return;
    }
    runStep(step);
}

void MyOptIn::runStep(Step step) { (this->*step)(); }

void MyOptIn::onActivate() {
    SystemBaseClass::onActivate();
    if (!waitingOptIn_) return;
    logDebug("onActivate() @ 待機中のオプトインを実行");
    const Step step = *waitingOptIn_;
    // Cleared before the step runs: the step may park its successor in the same slot, and a later
    // reset would lose it.
    waitingOptIn_.reset();
    runStep(step);
}

// ---------------------------------------------------------------- the steps

void MyOptIn::registerPush() {
    if (!services_.push) return;
    logInfo("registerPush @ プッシュ通知サービス登録開始...");
    services_.push->registerService(rt::bindWeak(lifetime_, [this] { logInfo("registerPush @ プッシュ通知サービス登録完了"); }));
}

void MyOptIn::optInPush() {
    logInfo("optInPush() @ プッシュ通知オプトイン開始");
    if (!services_.push) return callNextOptIn();
    services_.push->requestAuthorisation(rt::bindWeak(lifetime_, [this] {
        // The chain moves on first, so the next question does not wait for registration. The
        // callback carries no answer, and registration is started whatever the user chose.
        callNextOptIn();
        registerPush();
    }));
}

void MyOptIn::optInIDFA() {
    logInfo("optInIDFA() @ IDFA オプトイン開始");
    if (!services_.idfa) return callNextOptIn();
    // The chain advances only after getIDFARequest() has its reply, not directly on the permission
    // answer.
    services_.idfa->requestAuthorisation(rt::bindWeak(lifetime_, [this] { getIDFARequest(); }));
}

void MyOptIn::optInUMP() {
    logInfo("optInUMP() @ UMP オプトイン開始");
    // Both values are read afresh here because the IDFA step may have changed them since the chain
    // was built. A true required also proves that services_.ump is set, which the call below
    // relies on.
    const bool tracking = hasAuthorisationIDFA();
    const bool required = isRequiredOptInUMP();
    if (!tracking || !required) {
        logInfo(std::string("optInUMP() @ スキップ: 同意確認が不要 (IDFA Auth: ") + tf(tracking) +
                ", UMP Required: " + tf(required) + ")");
        return callNextOptIn();
    }
    services_.ump->showConsentForm(rt::bindWeak(lifetime_, [this] { callNextOptIn(); }));
}

void MyOptIn::getIDFARequest() {
    if (!services_.idfa) return callNextOptIn();
    services_.idfa->getIDFA(rt::bindWeak(lifetime_, [this] { callNextOptIn(); }));
}

// ---------------------------------------------------------------- queries

bool MyOptIn::hasAuthorisationPush() const { return services_.push && services_.push->hasAuthorisation(); }
bool MyOptIn::isRequiredOptInPush() const { return services_.push && services_.push->isAuthorisationRequired(); }
bool MyOptIn::hasAuthorisationIDFA() const { return services_.idfa && services_.idfa->hasAuthorisation(); }
bool MyOptIn::isRequiredOptInIDFA() const { return services_.idfa && services_.idfa->isAuthorisationRequired(); }
bool MyOptIn::isRequiredOptInUMP() const { return services_.ump && services_.ump->isConsentRequired(); }

}  // namespace mofu
