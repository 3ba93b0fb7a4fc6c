#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Http.h"
#include "runtime/Owner.h"
#include "shell/SystemBaseClass.h"

namespace rt {
class Timer;
}

namespace mofu {

// The record of one attempt.
struct ApiRequestInfo {
    std::optional<double> date;  // wall-clock ms of the attempt's start
    std::string method;
    std::string url;
    int responseCode = -1;
    std::string responseData;

    ApiRequestInfo() = default;
    ApiRequestInfo(std::optional<double> date, std::string method, std::string url, int responseCode,
                   std::string responseData)
        : date(date), method(std::move(method)), url(std::move(url)), responseCode(responseCode),
          responseData(std::move(responseData)) {}
};

// One background request of a service at a time, retried after every failure until it succeeds or
// the service stops it. Outcomes arrive from the HTTP client's poll and the helper's own timers, never
// from inside a call. Held by a shared_ptr; it may be released or disposed from inside its handlers.
class ApiHelper : public SystemBaseClass, public std::enable_shared_from_this<ApiHelper> {
public:
    // Every service's reply is a few bytes to a few KB (a switch, a version, ids); a longer one fails as a
    // bad reply does, and none is held beyond that.
    static constexpr std::size_t MAX_REPLY_BYTES = 64u << 10;

    using SuccessHandler = std::function<void(const std::string& response)>;
    using ErrorHandler = std::function<void(const std::string& description, int httpStatus, int retryCount)>;

    explicit ApiHelper(std::shared_ptr<plat::HttpClient> http, std::string name = "API", bool enableDebugLog = false,
                       std::shared_ptr<IFLogger> logger = nullptr);
    ~ApiHelper() override;

    SuccessHandler successHandler;
    ErrorHandler errorHandler;

    void setUrl(const std::string& url, bool retry = true, double timeoutSec = 10, double retryDelaySec = 10,
                bool addRnd = true);
    void setMethod(plat::HttpMethod method);
    void setData(std::string body, std::string contentType = plat::HttpRequest::FORM_CONTENT_TYPE);
    void setCustomURLRequest(plat::HttpRequest request, bool retry = true, double timeoutSec = 10,
                             double retryDelaySec = 10);
    void resetURLRequest();

    void sendRequest();
    void abortRequest();
    void resetRequest();
    void retryRequest();
    void forceRetryRequest();

    ApiRequestInfo getLastRequestInfo(bool maskUrlDomain = false) const;
    void dispose() override;

    const std::string& url() const { return url_; }
    bool enableRetry() const { return enableRetry_; }
    int httpStatusCode() const { return httpStatusCode_; }
    int retryCount() const { return retryCount_; }
    bool isFinished() const { return isFinished_; }
    bool isRequestProcessing() const { return isRequestProcessing_; }
    bool isRetryWaiting() const;
    // The URL of the last attempt, cache-buster included.
    const std::string& requestedUrl() const { return requestedUrl_; }

private:
    void attempt();
    void abort();
    void onResult(const plat::HttpResult& result);
    void onSuccess(const std::string& body);
    void onFailure(const std::string& description);
    void onRetryTimer();
    // Runs a handler with the helper kept alive, and carries out a dispose asked for inside it.
    template <class F>
    void inHandler(F&& call);
    void finishDispose();

    std::shared_ptr<plat::HttpClient> http_;
    plat::HttpRequest request_;
    plat::HttpCall call_;
    std::string url_;
    std::string requestedUrl_;
    std::string lastBody_;
    bool enableRetry_ = true;
    int httpStatusCode_ = -1;
    int retryCount_ = 0;
    std::optional<double> lastRequestTime_;
    bool isEnabledAddRnd_ = true;
    bool isFinished_ = true;
    bool isRequestProcessing_ = false;
    double retryDelayMs_ = 10000;
    std::shared_ptr<rt::Timer> timeoutTimer_;
    std::shared_ptr<rt::Timer> retryTimer_;
    int handlerDepth_ = 0;
    bool disposeAsked_ = false;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
