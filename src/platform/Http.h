#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;
    std::string contentType;  // sent when not empty
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds timeout{0};  // the whole transfer; 0 = no limit of our own
    std::size_t maxReplyBytes = 0;         // a longer reply fails as an input/output error; 0 = the client's limit

    static constexpr const char* FORM_CONTENT_TYPE = "application/x-www-form-urlencoded";

    static HttpRequest get(std::string url, std::chrono::milliseconds timeout = {});
    // A POST whose body is already form-encoded (UTF-8).
    static HttpRequest postForm(std::string url, std::string encodedBody, std::chrono::milliseconds timeout = {});
    // A POST whose parameters travel in the query, with an empty body.
    static HttpRequest postEmpty(std::string url, std::chrono::milliseconds timeout = {});
};

enum class HttpOutcome { Complete, IoError, SecurityError, Timeout };

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::Complete;
    int status = -1;         // the HTTP status when one arrived, else -1
    std::string body;        // the reply body as text, also under an error status
    std::string errorText;   // the platform's text of a failure, e.g. "HTTP 500"
    std::string url;         // the address the reply came from, after redirects; empty when unknown

    bool ok() const { return outcome == HttpOutcome::Complete; }
    // "" when complete, else "IOError: " / "SecurityError: " + errorText, or "Timeout.".
    std::string description() const;

    // A reply as the real client reports it: 2xx completes, any other status is an input/output error
    // "HTTP " + status that still carries the status and body.
    static HttpResult reply(int status, std::string body);
    static HttpResult failure(HttpOutcome outcome, std::string errorText);
};

// The host of an http(s) URL, lower case, without user, port or brackets; empty when there is none.
std::string urlHost(std::string_view url);
// Hosts in the reserved .example, .invalid, .test and .localhost domains (or those names alone, with or
// without trailing dots) are never looked up: the defaults of the settings are such hosts, so nothing
// leaves the machine until one is set.
bool isReservedHost(std::string_view host);
// True when the text holds a control character (NUL included) or a blank: such an address would be read
// one way by our checks and another by the connection, which stops at the NUL of c_str().
bool hasControlOrBlank(std::string_view url);
// An absolute http(s) URL that the client may be given: no control characters or blanks, a scheme of
// "http" or "https" (any case), and a host made only of letters, digits, '-', '.' and '_' (or a bracketed
// IPv6 address), so that urlHost() names the host the connection goes to.
bool isCleanWebUrl(std::string_view url);

namespace detail {
// Implemented by each client so a call can withdraw itself.
class HttpCallOwner {
public:
    virtual ~HttpCallOwner() = default;
    virtual void cancel(std::uint64_t id) = 0;
    virtual bool isPending(std::uint64_t id) const = 0;
};
}  // namespace detail

// One request in flight. Dropping the handle (or abort) ends the transfer and its callback never runs,
// so an owner that holds its calls as members cannot be called back after it is gone.
class HttpCall {
public:
    HttpCall() = default;
    HttpCall(std::weak_ptr<detail::HttpCallOwner> owner, std::uint64_t id) : owner_(std::move(owner)), id_(id) {}
    HttpCall(HttpCall&& other) noexcept;
    HttpCall& operator=(HttpCall&& other) noexcept;
    HttpCall(const HttpCall&) = delete;
    HttpCall& operator=(const HttpCall&) = delete;
    ~HttpCall() { abort(); }

    void abort();
    // True until the callback has run or the call was aborted.
    bool pending() const;

private:
    std::weak_ptr<detail::HttpCallOwner> owner_;
    std::uint64_t id_ = 0;
};

// Sends requests and hands their outcomes to callbacks from poll() only, which the loop calls on its
// one thread every iteration; nothing is ever called back from inside send() or from another thread.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    virtual ~HttpClient() = default;
    [[nodiscard]] virtual HttpCall send(HttpRequest request, Callback done) = 0;
    virtual void poll() = 0;
    virtual std::size_t pendingCount() const = 0;
};

}  // namespace plat
