#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "kilnkit/utility/UrlCoding.h"
#include "platform/Http.h"
#include "runtime/Owner.h"

namespace rt {
class Runtime;
}

namespace mofu {

// One form request at a time to the app's server, over HTTPS with the certificate checked by the client.
// The outcome reaches the callback once per accepted request as a record: "as_stat" (1 reply, 8 time-out,
// 9 failure), "http_stat" ("complete", "timeout", "error") and, with a reply, its decoded pairs (which may
// replace the two status entries).
//
//   MyHTTP http(host, client);
//   http._request("ikou_ver2/save_can.php?", {{"app_id", "252"}}, [](const MyHTTP::Record& r) { ... });
class MyHTTP {
public:
    using Record = std::map<std::string, std::string>;
    using Callback = std::function<void(const Record&)>;

    static constexpr int AS_STAT_COMPLETE = 1;
    static constexpr int AS_STAT_TIMEOUT = 8;
    static constexpr int AS_STAT_ERROR = 9;
    static constexpr double TIMEOUT_MS = 5000;
    // The longest reply taken; 0 leaves it to the HTTP client.
    std::size_t maxReplyBytes = 0;

    // `http` must be polled for outcomes to arrive; the instance polls it from the runtime's pollers while
    // a request is in flight, so no other loop has to.
    MyHTTP(std::string domain, std::shared_ptr<plat::HttpClient> http);
    ~MyHTTP();
    MyHTTP(const MyHTTP&) = delete;
    MyHTTP& operator=(const MyHTTP&) = delete;

    // The form POST. False (and no callback, ever) while another request is in flight.
    bool _request(const std::string& path, const FormFields& params, Callback callback);
    void _request_post(const std::string& path, const FormFields& params, Callback callback);
    // The same with GET: params, xram and xtime travel in the query.
    bool _request_get(const std::string& path, const FormFields& params, Callback callback);

    // The folder between host and path; empty restores the plain base.
    void rootDir(const std::string& folder);
    std::string getRootURL() const { return url_header; }
    bool is_setuzokuchu() const { return setuzokuchu != 0; }

    // "as_stat" read as a whole number (0 when missing or not a number).
    static int asStat(const Record& record);
    static std::string value(const Record& record, const std::string& name);

    const std::string domain;
    // The address of the last request built.
    std::string url;

private:
    bool start(plat::HttpMethod method, const std::string& path, const FormFields& params, Callback callback);
    void finish(std::uint64_t generation, Record record);
    void onTimeout(std::uint64_t generation);
    void ensurePoller();
    static Record replyRecord(const std::string& body);
    static Record statusRecord(int asStat, const char* httpStat);

    std::string url_header;
    std::string root_dir;
    std::shared_ptr<plat::HttpClient> http_;
    plat::HttpCall call_;
    Callback call_func;
    int setuzokuchu = 0;
    std::uint64_t timeout_timer = 0;
    std::uint64_t generation_ = 0;
    // The weak handle every deferred call of this instance holds.
    rt::Lifetime lifetime_;
    rt::Runtime* pollRuntime_ = nullptr;
    std::uint64_t pollerId_ = 0;
};

}  // namespace mofu
