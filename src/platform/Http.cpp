/*
 * Builds requests and results, takes URLs apart as plain text, and carries the handle that
 * withdraws a call in flight. The URL checks are meant to be used together: isCleanWebUrl()
 * decides whether an address may be used, urlHost() names its host, and isReservedHost() judges
 * that name. HttpCall holds only a weak reference to the client side plus an id, so cancelling and
 * asking go through the owner while it exists and do nothing afterwards.
 */
#include "platform/Http.h"

#include <algorithm>
#include <cctype>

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

// Goes through postForm(), so even the empty body is sent with the form content type.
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
    // Status and body are stored before this test, so an error keeps both: 204 completes, while
    // 304 becomes an IoError with the text "HTTP 304".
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

std::string urlHost(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    std::string_view host;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        // For "[::1]:80" the bracket closes at 4, so three characters from 1 give "::1". An
        // unclosed bracket takes all that remains.
        host = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    } else {
        host = rest.substr(0, rest.find(':'));
    }
    std::string out(host);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isReservedHost(std::string_view host) {
    std::string h(host);
    std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    while (!h.empty() && h.back() == '.') h.pop_back();
    for (std::string_view tld : {"example", "invalid", "test", "localhost"}) {
        if (h == tld) return true;
        // The size test keeps the index of the preceding character in range, and the dot test
        // keeps whole labels: "a.test" is reserved, "mytest" is not.
        if (h.size() > tld.size() && h.compare(h.size() - tld.size(), tld.size(), tld) == 0 &&
            h[h.size() - tld.size() - 1] == '.')
            return true;
    }
    return false;
}

bool hasControlOrBlank(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative
        // and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

// Finds the host with the same cuts as urlHost(); change the two together, or the host checked
// here and the host named there can differ.
bool isCleanWebUrl(std::string_view url) {
    if (hasControlOrBlank(url)) return false;
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string s(url.substr(0, scheme));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s != "http" && s != "https") return false;
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    std::string_view host = rest, port;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        // A bracket closing at 1 is "[]", an empty address.
        if (close == std::string_view::npos || close < 2) return false;
        host = rest.substr(1, close - 1);
        if (!std::all_of(host.begin(), host.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }))
            return false;
        port = rest.substr(close + 1);
        if (!port.empty() && port.front() != ':') return false;
    } else {
        const auto colon = rest.find(':');
        host = rest.substr(0, colon);
        if (colon != std::string_view::npos) port = rest.substr(colon);
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
            }))
            return false;
    }
    if (!port.empty()) {
        port.remove_prefix(1);
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return false;
    }
    return true;
}

// The source is left with no owner and id 0, so its destructor cancels nothing and the call lives
// on in the new handle.
HttpCall::HttpCall(HttpCall&& other) noexcept
    : owner_(std::move(other.owner_)), id_(std::exchange(other.id_, 0)) {
    other.owner_.reset();
}

HttpCall& HttpCall::operator=(HttpCall&& other) noexcept {
    if (this != &other) {
        // The call held so far is cancelled first; overwriting the owner and id would leave it
        // running with no handle to stop it.
        abort();
        owner_ = std::move(other.owner_);
        other.owner_.reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void HttpCall::abort() {
    // The owner may already be gone, in which case there is nothing to cancel. Dropping the
    // reference makes a second abort() do nothing and pending() return false.
    if (auto owner = owner_.lock()) owner->cancel(id_);
    owner_.reset();
}

bool HttpCall::pending() const {
    auto owner = owner_.lock();
    return owner && owner->isPending(id_);
}

}  // namespace plat
