/*
 * Asks for tracking permission and fetches the advertising identifier, two separate requests that
 * each keep their callback in a member until the answer arrives. Callers get no result through the
 * callback; they read idfa_ and the status queries afterwards. The desktop, a missing tracking
 * platform and a real device take different paths through getIDFA(), but each ends in
 * finishFetch().
 */
#include "services/MyIDFA.h"

#include <utility>

#include "kilnkit/utility/Device.h"
#include "platform/Tracking.h"
#include "runtime/Timer.h"

namespace mofu {
namespace {

// The desktop's own answer: nothing is asked there, so tracking reads as allowed.
bool desktop() { return Device::isWindows(); }

}  // namespace

MyIDFA::MyIDFA(std::shared_ptr<plat::Tracking> tracking, bool enableDebugLog, std::shared_ptr<IFLogger> logger)
    : SystemBaseClass("MyIDFA", enableDebugLog, std::move(logger)), tracking_(std::move(tracking)) {
    isSupportedPlatform = tracking_ && tracking_->isSupported();
    logInfo("IDFA.VERSION: " + (tracking_ ? tracking_->version() : std::string("none")));
}

MyIDFA::~MyIDFA() {
    // Ends the lifetime that the callbacks are bound to, then removes the listeners, as tracking_
    // is shared and may outlive this object.
    lifetime_.end();
    if (tracking_) {
        tracking_->setAuthorisationChangedListener(nullptr);
        tracking_->setIdentifierListeners(nullptr, nullptr);
    }
}

std::string MyIDFA::authorisationStatus() const {
    if (desktop()) return "authorized";
    // A phone without the tracking platform cannot be asked: decided, not allowed.
    return tracking_ ? tracking_->authorisationStatus() : "restricted";
}

bool MyIDFA::hasAuthorisation() const { return authorisationStatus() == "authorized"; }

bool MyIDFA::isAuthorisationRequired() const { return authorisationStatus() == "not_determined"; }

// Stricter than hasIDFA(), which is also true for an empty identifier.
bool MyIDFA::hasValidIDFA() const {
    return idfa_ && !idfa_->empty() && *idfa_ != "00000000-0000-0000-0000-000000000000";
}

void MyIDFA::requestAuthorisation(std::function<void()> callback) {
    logDebug("requestAuthorisation() @ IDFA 取得の承認リクエスト開始...");
    const std::string status = authorisationStatus();
    // With the choice already made there is nothing to ask, so the callback runs at once, before
    // this method returns. Callers must be ready for both an immediate and a later call.
    if (status != "not_determined" || !tracking_) {
        logDebug("requestAuthorisation() @ スキップ: 既に承認可否を選択済み => " + status);
        if (callback) callback();
        return;
    }
    authorisationCallback_ = std::move(callback);
    tracking_->setAuthorisationChangedListener(rt::bindWeak(lifetime_, [this](const std::string& s) {
        logInfo("requestAuthorisation() @ 承認情報更新。authStatus: " + s);
        // The listener removes itself after the first change; the caller's callback is run by the
        // request's own answer below.
        tracking_->setAuthorisationChangedListener(nullptr);
    }));
    tracking_->requestAuthorisation(rt::bindWeak(lifetime_, [this](const std::string& s) {
        logInfo("requestAuthorisationCallback() @ 承認完了。authStatus: " + s);
        // The member is emptied before the call, so a callback that starts another request can
        // store a new one without it being wiped afterwards.
        if (auto done = std::exchange(authorisationCallback_, nullptr)) done();
    }));
}

void MyIDFA::getIDFA(std::function<void()> callback) {
    // Stored before any branch, because every path hands it to finishFetch().
    idfaCallback_ = std::move(callback);
    if (desktop()) return dummyGetIDFA();
    if (!tracking_) {
        idfa_.reset();
        logError("getIDFA() @ IDFA 取得エラー");
        return finishFetch();
    }
    // The listeners are in place before the identifier is requested, so even an immediate answer
    // reaches them. Either outcome removes both.
    tracking_->setIdentifierListeners(
        rt::bindWeak(lifetime_,
                     [this](const std::string& identifier, bool limited) {
                         idfa_ = identifier;
                         // The identifier itself stays off the info log.
                         logInfo("getIDFA() @ IDFA を取得しました。");
                         logDebug("getIDFA() @ IDFA: " + identifier);
                         logDebug(std::string("getIDFA() @ ユーザーが限定的な広告トラッキングを行っているかどうか: ") +
                                  (limited ? "true" : "false"));
                         tracking_->setIdentifierListeners(nullptr, nullptr);
                         finishFetch();
                     }),
        rt::bindWeak(lifetime_, [this](const std::string&) {
            // Drops an identifier from an earlier fetch, so hasIDFA() does not report an old
            // success after this error.
            idfa_.reset();
            logError("getIDFA() @ IDFA 取得エラー");
            tracking_->setIdentifierListeners(nullptr, nullptr);
            finishFetch();
        }));
    tracking_->requestIdentifier();
}

void MyIDFA::dummyGetIDFA() {
    logDebug("dummyGetIDFA() @ IDFA 取得ダミー処理実行");
    // A repeated call restarts the delay instead of leaving two timers running; the one completion
    // then serves the latest callback.
    if (dummyGetIDFATimer_) dummyGetIDFATimer_->stop();
    dummyGetIDFATimer_ = rt::Timer::create(DUMMY_DELAY_MS, 1);
    dummyGetIDFATimer_->setOnTimer(rt::bindWeak(lifetime_, [this] {
        dummyGetIDFATimer_->stop();
        dummyGetIDFATimer_.reset();
        idfa_ = DUMMY_IDFA;
        finishFetch();
    }));
    dummyGetIDFATimer_->start();
}

// Empties the member before calling, so the callback may call getIDFA() again, and a null callback
// is simply skipped.
void MyIDFA::finishFetch() {
    if (auto done = std::exchange(idfaCallback_, nullptr)) done();
}

}  // namespace mofu
