#include "savedata/MyHTTP.h"

#include <chrono>
#include <cmath>
#include <set>

#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/Str.h"
#include "runtime/Runtime.h"

namespace mofu {

namespace {

std::string epochMillisText() {
    double ms = 0;
    if (auto* r = rt::Runtime::current()) {
        ms = r->epochMs();
    } else {
        ms = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
    }
    return std::to_string(static_cast<long long>(std::floor(ms)));
}

}  // namespace

MyHTTP::MyHTTP(std::string host, std::shared_ptr<plat::HttpClient> http)
    : domain(std::move(host)), url_header("https://" + domain + "/"), http_(std::move(http)) {}

MyHTTP::~MyHTTP() {
    // The call handle aborts the transfer; the poller and the time-out are bound to `lifetime_` and drop.
    if (timeout_timer && rt::Runtime::current() == pollRuntime_ && pollRuntime_)
        pollRuntime_->cancelCall(timeout_timer);
}

void MyHTTP::rootDir(const std::string& folder) {
    root_dir = folder;
    url_header = "https://" + domain + "/" + (folder.empty() ? "" : folder + "/");
}

bool MyHTTP::_request(const std::string& path, const FormFields& params, Callback callback) {
    return start(plat::HttpMethod::Post, path, params, std::move(callback));
}

void MyHTTP::_request_post(const std::string& path, const FormFields& params, Callback callback) {
    _request(path, params, std::move(callback));
}

bool MyHTTP::_request_get(const std::string& path, const FormFields& params, Callback callback) {
    return start(plat::HttpMethod::Get, path, params, std::move(callback));
}

bool MyHTTP::start(plat::HttpMethod method, const std::string& path, const FormFields& params, Callback callback) {
    if (setuzokuchu) return false;
    if (!http_) return false;
    setuzokuchu = 1;
    call_func = std::move(callback);
    const std::uint64_t generation = ++generation_;

    const std::string xram = std::to_string(Random::range(1, 10000));
    const std::string xtime = epochMillisText();
    // The game clock times the request when there is one (tests run it virtually); the transfer's own
    // wall-clock limit is only for a request made outside the loop.
    const auto timeout = rt::Runtime::current() ? std::chrono::milliseconds(0)
                                                : std::chrono::milliseconds(static_cast<long long>(TIMEOUT_MS));
    plat::HttpRequest request;
    if (method == plat::HttpMethod::Post) {
        // The path is taken as given: one ending in "?" yields two question marks before xram.
        url = url_header + path + "?xram=" + xram + "&xtime=" + xtime;
        request = plat::HttpRequest::postForm(url, UrlCoding::formEncode(params), timeout);
    } else {
        FormFields query = params;
        query.emplace_back("xram", xram);
        query.emplace_back("xtime", xtime);
        url = url_header + path + "?" + UrlCoding::formEncode(query);
        request = plat::HttpRequest::get(url, timeout);
    }
    request.maxReplyBytes = maxReplyBytes;

    call_ = http_->send(std::move(request), rt::bindWeak(lifetime_, [this, generation](const plat::HttpResult& result) {
        if (result.ok()) {
            finish(generation, replyRecord(result.body));
        } else if (result.outcome == plat::HttpOutcome::Timeout) {
            finish(generation, statusRecord(AS_STAT_TIMEOUT, "timeout"));
        } else {
            // Transport errors, refused certificates and error statuses alike.
            finish(generation, statusRecord(AS_STAT_ERROR, "error"));
        }
    }));

    ensurePoller();
    if (auto* r = rt::Runtime::current()) {
        timeout_timer = r->callLater(TIMEOUT_MS, lifetime_, [this, generation] { onTimeout(generation); });
    }
    return true;
}

void MyHTTP::ensurePoller() {
    auto* r = rt::Runtime::current();
    if (!r || r == pollRuntime_) return;
    pollRuntime_ = r;
    pollerId_ = r->addPoller(lifetime_, [this] {
        if (setuzokuchu && http_) http_->poll();
    });
}

void MyHTTP::onTimeout(std::uint64_t generation) {
    timeout_timer = 0;
    finish(generation, statusRecord(AS_STAT_TIMEOUT, "timeout"));
}

void MyHTTP::finish(std::uint64_t generation, Record record) {
    // A late event of a request that already ended.
    if (!setuzokuchu || generation != generation_) return;
    setuzokuchu = 0;
    if (timeout_timer) {
        if (auto* r = rt::Runtime::current()) r->cancelCall(timeout_timer);
        timeout_timer = 0;
    }
    // Dropping the handle closes the connection of an abandoned request; a finished one is gone already.
    plat::HttpCall ended = std::move(call_);
    ended.abort();
    Callback callback = std::move(call_func);
    call_func = nullptr;
    if (callback) callback(record);
}

MyHTTP::Record MyHTTP::statusRecord(int asStat, const char* httpStat) {
    return Record{{"as_stat", std::to_string(asStat)}, {"http_stat", httpStat}};
}

MyHTTP::Record MyHTTP::replyRecord(const std::string& body) {
    Record record = statusRecord(AS_STAT_COMPLETE, "complete");
    const std::string text = Str::trim(body);
    if (text.empty()) return record;
    // The first value of a repeated name is kept; reply pairs replace the status entries.
    std::set<std::string> seen;
    for (auto& [name, value] : UrlCoding::formDecode(text)) {
        if (!seen.insert(name).second) continue;
        record[name] = value;
    }
    return record;
}

int MyHTTP::asStat(const Record& record) {
    auto it = record.find("as_stat");
    if (it == record.end()) return 0;
    try {
        std::size_t used = 0;
        int n = std::stoi(it->second, &used);
        return used == it->second.size() ? n : 0;
    } catch (...) {
        return 0;
    }
}

std::string MyHTTP::value(const Record& record, const std::string& name) {
    auto it = record.find(name);
    return it == record.end() ? std::string() : it->second;
}

}  // namespace mofu
