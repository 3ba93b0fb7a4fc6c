#include "platform/Http.h"

namespace plat {

HttpRequest HttpRequest::get(std::string url, std::chrono::milliseconds timeout) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeout = timeout;
    return r;
}

HttpRequest HttpRequest::postForm(std::string url, std::string encodedBody, std::chrono::milliseconds timeout) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.body = std::move(encodedBody);
    r.contentType = FORM_CONTENT_TYPE;
    r.timeout = timeout;
    return r;
}

HttpRequest HttpRequest::postEmpty(std::string url, std::chrono::milliseconds timeout) {
    HttpRequest r = postForm(std::move(url), {}, timeout);
    return r;
}

std::string HttpResult::description() const {
    switch (outcome) {
        case HttpOutcome::Complete: return {};
        case HttpOutcome::IoError: return "IOError: " + errorText;
        case HttpOutcome::SecurityError: return "SecurityError: " + errorText;
        case HttpOutcome::Timeout: return "Timeout.";
    }
    return {};
}

HttpResult HttpResult::reply(int status, std::string body) {
    HttpResult r;
    r.status = status;
    r.body = std::move(body);
    if (status < 200 || status > 299) {
        r.outcome = HttpOutcome::IoError;
        r.errorText = "HTTP " + std::to_string(status);
    }
    return r;
}

HttpResult HttpResult::failure(HttpOutcome outcome, std::string errorText) {
    HttpResult r;
    r.outcome = outcome;
    r.errorText = std::move(errorText);
    return r;
}

HttpCall::HttpCall(HttpCall&& other) noexcept
    : owner_(std::move(other.owner_)), id_(std::exchange(other.id_, 0)) {
    other.owner_.reset();
}

HttpCall& HttpCall::operator=(HttpCall&& other) noexcept {
    if (this != &other) {
        abort();
        owner_ = std::move(other.owner_);
        other.owner_.reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void HttpCall::abort() {
    if (auto owner = owner_.lock()) owner->cancel(id_);
    owner_.reset();
}

bool HttpCall::pending() const {
    auto owner = owner_.lock();
    return owner && owner->isPending(id_);
}

}  // namespace plat
