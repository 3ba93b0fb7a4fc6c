/*
 * Sends a service's HTTP request and repeats it after failures, with one timer limiting each
 * attempt and another spacing the retries. sendRequest() clears the old state through abort() and
 * starts attempt(); the client's reply or the timeout then leads to onSuccess() or onFailure(),
 * and the latter may arm the retry timer that leads back to attempt(). A usable URL must be set
 * before sending. Replies and timer events run through inHandler(), which holds back a dispose
 * asked for meanwhile until the outermost one returns.
 */
#include "services/ApiHelper.h"

#include <cmath>
#include <sstream>

#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/TimeUtil.h"
#include "runtime/Timer.h"

namespace mofu {
namespace {

// Milliseconds as seconds for the log: 10000 gives "10", 1500 gives "1.5".
std::string seconds(double ms) {
    std::ostringstream s;
    s << ms / 1000;
    return s.str();
}

}  // namespace

ApiHelper::ApiHelper(std::shared_ptr<plat::HttpClient> http, std::string name, bool enableDebugLog,
                     std::shared_ptr<IFLogger> logger)
    : SystemBaseClass(std::move(name), enableDebugLog, std::move(logger)), http_(std::move(http)) {
    timeoutTimer_ = rt::Timer::create(10000, 1);
    timeoutTimer_->setOnTimer(rt::bindWeak(lifetime_, [this] { inHandler([this] { onFailure("Timeout."); }); }));
    retryTimer_ = rt::Timer::create(10000, 1);
    retryTimer_->setOnTimer(rt::bindWeak(lifetime_, [this] { inHandler([this] { onRetryTimer(); }); }));
}

ApiHelper::~ApiHelper() { lifetime_.end(); }

template <class F>
void ApiHelper::inHandler(F&& call) {
    // The local reference lasts past the depth count and finishDispose() below, which still touch
    // members after the owner's handler has returned.
    auto keep = weak_from_this().lock();  // an owner may drop the helper from inside a handler
    ++handlerDepth_;
    call();
    --handlerDepth_;
    if (handlerDepth_ == 0 && disposeAsked_) finishDispose();
}

void ApiHelper::setUrl(const std::string& url, bool retry, double timeoutSec, double retryDelaySec, bool addRnd) {
    // An address with a control character would reach the server cut at its NUL: it is not taken.
    const bool clean = !plat::hasControlOrBlank(url);
    if (!clean) logError("setUrl() @ 制御文字を含む URL は使えません。");
    // A refused URL is stored as empty, which sendRequest() then reports and does not send.
    url_ = clean ? url : std::string();
    request_.url = url_;
    enableRetry_ = retry;
    isEnabledAddRnd_ = addRnd;
    retryCount_ = 0;
    if (timeoutTimer_) timeoutTimer_->setDelay(timeoutSec * 1000);
    retryDelayMs_ = retryDelaySec * 1000;
    if (retryTimer_) retryTimer_->setDelay(retryDelayMs_);
}

void ApiHelper::setMethod(plat::HttpMethod method) { request_.method = method; }

void ApiHelper::setData(std::string body, std::string contentType) {
    request_.body = std::move(body);
    request_.contentType = std::move(contentType);
}

void ApiHelper::setCustomURLRequest(plat::HttpRequest request, bool retry, double timeoutSec, double retryDelaySec) {
    request_ = std::move(request);
    // Carried over explicitly, because setUrl() would otherwise turn the random parameter back on
    // by its default. The new request replaces any method and body set earlier.
    const bool addRnd = isEnabledAddRnd_;
    setUrl(request_.url, retry, timeoutSec, retryDelaySec, addRnd);
}

void ApiHelper::resetURLRequest() {
    request_ = plat::HttpRequest{};
    request_.url = url_;
}

void ApiHelper::sendRequest() {
    if (isDisposed || disposeAsked_) return;
    if (url_.empty()) {
        logError("sendRequest() @ URL が指定されていません。");
        return;
    }
    abort();
    retryCount_ = 0;
    attempt();
}

void ApiHelper::abortRequest() { abort(); }

void ApiHelper::resetRequest() {
    if (isDisposed || disposeAsked_) return;
    abort();
    retryCount_ = 0;
    attempt();
}

// Waits one full retry delay before sending, unlike resetRequest(), and leaves retryCount_ as it
// was.
void ApiHelper::retryRequest() {
    if (isDisposed || disposeAsked_) return;
    abort();
    retryTimer_->reset();
    retryTimer_->start();
}

// Cuts a running retry wait short; it never starts a request that was not already waiting. The
// abort() in onRetryTimer() resets the timer, so the same wait cannot fire twice.
void ApiHelper::forceRetryRequest() {
    if (isDisposed || disposeAsked_) return;
    if (!enableRetry_) return logDebug("forceRetry() @ Skip. Request is not requires a retry.");
    if (isRequestProcessing_) return logDebug("forceRetry() @ Skip. Request already processing.");
    if (!retryTimer_->running()) return logDebug("forceRetry() @ Skip. Retry timer not running.");
    onRetryTimer();
}

bool ApiHelper::isRetryWaiting() const { return retryTimer_ && retryTimer_->running(); }

void ApiHelper::attempt() {
    isFinished_ = false;
    // Stays -1 until a reply arrives, so the error handler sees -1 for a timeout.
    httpStatusCode_ = -1;
    timeoutTimer_->reset();
    timeoutTimer_->start();
    requestedUrl_ = url_;
    if (isEnabledAddRnd_) {
        // With next() at 0.4567 the number is 456: "a" becomes "a?rnd=456" and "a?b=1" becomes
        // "a?b=1&rnd=456". It goes on the copy r, not on url_ or request_, so retries do not pile
        // up parameters.
        const int rnd = static_cast<int>(std::floor(Random::next() * 1000));
        requestedUrl_ += (url_.find('?') != std::string::npos ? "&rnd=" : "?rnd=") + std::to_string(rnd);
    }
    isRequestProcessing_ = true;
    lastRequestTime_ = TimeUtil::now();
    lastBody_.clear();
    plat::HttpRequest r = request_;
    r.url = requestedUrl_;
    // Zero or anything above 65536 becomes 65536; a smaller limit such as 1024 is kept.
    if (r.maxReplyBytes == 0 || r.maxReplyBytes > MAX_REPLY_BYTES) r.maxReplyBytes = MAX_REPLY_BYTES;
    // The timeout timer started above is still running and delivers the failure.
    if (!http_) {
        // No network at all: reported from the loop like any other failure.
        call_ = plat::HttpCall();
        logError("sendRequest() @ HTTP クライアントがありません。");
        return;
    }
    call_ = http_->send(std::move(r), rt::bindWeak(lifetime_, [this](const plat::HttpResult& result) {
        inHandler([this, &result] { onResult(result); });
    }));
}

void ApiHelper::abort() {
    // The timers are null after disposal, so this must come before they are used.
    if (isDisposed) return;
    isFinished_ = true;
    isRequestProcessing_ = false;
    // After an abort getLastRequestInfo() has no date, though the URL, status and body of the last
    // attempt remain.
    lastRequestTime_.reset();
    call_.abort();
    timeoutTimer_->reset();
    retryTimer_->reset();
}

void ApiHelper::onResult(const plat::HttpResult& result) {
    httpStatusCode_ = result.status;
    lastBody_ = result.body;
    if (result.ok()) onSuccess(result.body);
    else onFailure(result.description());
}

void ApiHelper::onSuccess(const std::string& body) {
    timeoutTimer_->stop();
    isFinished_ = true;
    isRequestProcessing_ = false;
    retryCount_ = 0;
    if (successHandler) {
        auto handler = successHandler;  // the handler may replace itself
        handler(body);
    }
}

void ApiHelper::onFailure(const std::string& description) {
    logError("error() @ " + description);
    isRequestProcessing_ = false;
    call_.abort();
    timeoutTimer_->stop();
    // A failure arriving after the request was finished or aborted is logged but neither reported
    // nor retried.
    if (isFinished_) return;
    if (errorHandler) {
        auto handler = errorHandler;
        // The count is passed before it is raised: 0 for the first failure, 1 for the next.
        handler(description, httpStatusCode_, retryCount_);
    }
    if (isDisposed || disposeAsked_) return;
    // The error handler can stop the retries by calling abortRequest(), which sets isFinished_.
    if (isFinished_ || !enableRetry_) {
        logDebug("error() @ Request finished.");
        abort();
        retryCount_ = 0;
        return;
    }
    logDebug("error() @ Retry timer start. Delay: " + seconds(retryDelayMs_) + " sec.");
    ++retryCount_;
    retryTimer_->reset();
    retryTimer_->start();
}

void ApiHelper::onRetryTimer() {
    logInfo("retryHandler() @ Retrying... (" + std::to_string(retryCount_) + ")");
    abort();
    attempt();
}

ApiRequestInfo ApiHelper::getLastRequestInfo(bool maskUrlDomain) const {
    if (isDisposed) return ApiRequestInfo({}, {}, {}, -1, {});
    std::string url = requestedUrl_;
    if (maskUrlDomain) {
        const std::string host = plat::urlHost(url);
        // The empty check matters: find("") returns 0, and "***" would be inserted before a URL
        // that has no host.
        if (const auto at = url.find(host); !host.empty() && at != std::string::npos) url.replace(at, host.size(), "***");
    }
    return ApiRequestInfo(lastRequestTime_, request_.method == plat::HttpMethod::Post ? "POST" : "GET", url,
                          httpStatusCode_, lastBody_);
}

void ApiHelper::dispose() {
    if (isDisposed || disposeAsked_) return;
    disposeAsked_ = true;
    enableRetry_ = false;
    // Inside a handler the helper finishes that handler first; the rest follows when it returns.
    if (handlerDepth_ == 0) finishDispose();
}

// Reached directly from dispose(), or from inHandler() once the outermost handler has returned.
// Clearing the handlers also releases whatever they captured.
void ApiHelper::finishDispose() {
    if (isDisposed) return;
    call_.abort();
    if (timeoutTimer_) timeoutTimer_->stop();
    if (retryTimer_) retryTimer_->stop();
    timeoutTimer_.reset();
    retryTimer_.reset();
    successHandler = nullptr;
    errorHandler = nullptr;
    isRequestProcessing_ = false;
    isFinished_ = true;
    lifetime_.end();
    SystemBaseClass::dispose();
}

}  // namespace mofu
