#include "platform/desktop/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace plat {

namespace {

struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct EasyDeleter {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using ListPtr = std::unique_ptr<curl_slist, ListDeleter>;

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isSecurityFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
            return true;
        default:
            return false;
    }
}

}  // namespace

class CurlHttpClient::Impl final : public detail::HttpCallOwner {
public:
    explicit Impl(Options options) : options_(std::move(options)) {
        globalInit();
        multi_.reset(curl_multi_init());
    }

    ~Impl() override { close(); }

    // Ends every transfer without calling back; the client is going away.
    void close() {
        for (auto& [id, t] : transfers_) detach(*t);
        transfers_.clear();
    }

    HttpCall start(std::shared_ptr<Impl> self, HttpRequest request, Callback done) {
        const std::uint64_t id = ++lastId_;
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->request = std::move(request);
        t->done = std::move(done);
        t->maxBytes = t->request.maxReplyBytes ? std::min(t->request.maxReplyBytes, options_.maxReplyBytes)
                                               : options_.maxReplyBytes;
        if (isReservedHost(urlHost(t->request.url))) {
            // No DNS lookup for a host that was never configured; reported at the next poll.
            t->early = HttpResult::failure(HttpOutcome::IoError, "host not configured");
            transfers_.emplace(id, std::move(t));
            return HttpCall(self, id);
        }
        configure(*t);
        if (!multi_ || !t->easy || curl_multi_add_handle(multi_.get(), t->easy.get()) != CURLM_OK) {
            // Reported at the next poll like any other outcome, never from inside send().
            t->early = HttpResult::failure(HttpOutcome::IoError, "could not start the transfer");
        } else {
            t->added = true;
        }
        transfers_.emplace(id, std::move(t));
        return HttpCall(self, id);
    }

    void poll() {
        // Outcomes of transfers that never started go first.
        std::vector<std::uint64_t> early;
        for (auto& [id, t] : transfers_)
            if (t->early) early.push_back(id);
        for (auto id : early) finish(id, std::nullopt);

        if (!multi_) return;
        int running = 0;
        curl_multi_perform(multi_.get(), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* priv = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(priv));
            finish(id, msg->data.result);
        }
    }

    void wait(std::chrono::milliseconds upTo) {
        if (multi_) curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(upTo.count()), nullptr);
    }

    std::size_t pending() const { return transfers_.size(); }

    void cancel(std::uint64_t id) override {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        auto t = std::move(it->second);
        transfers_.erase(it);
        detach(*t);
    }

    bool isPending(std::uint64_t id) const override { return transfers_.count(id) != 0; }

private:
    struct Transfer {
        std::uint64_t id = 0;
        HttpRequest request;
        Callback done;
        ListPtr headers;  // must outlive the easy handle that points at it
        EasyPtr easy;
        std::string reply;
        std::size_t maxBytes = 0;
        bool tooLarge = false;
        bool added = false;
        std::optional<HttpResult> early;
        char error[CURL_ERROR_SIZE] = {};
    };

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        if (t->reply.size() + n > t->maxBytes) {
            t->tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        t->reply.append(data, n);
        return n;
    }

    void configure(Transfer& t) {
        t.easy.reset(curl_easy_init());
        CURL* e = t.easy.get();
        if (!e) return;
        const HttpRequest& r = t.request;
        curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<char*>(static_cast<std::uintptr_t>(t.id)));
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A secure request never follows a redirect into clear text (a 307 would resend the body there).
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, r.url.rfind("https:", 0) == 0 ? "https" : "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
        if (r.timeout.count() > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
        if (r.method == HttpMethod::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
        }
        curl_slist* list = nullptr;
        auto add = [&](const std::string& line) {
            if (curl_slist* next = curl_slist_append(list, line.c_str())) list = next;
        };
        if (!r.contentType.empty()) add("Content-Type: " + r.contentType);
        add("Expect:");  // no 100-continue round trip before large bodies
        for (const auto& [name, value] : r.headers) add(name + ": " + value);
        t.headers.reset(list);
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
    }

    void detach(Transfer& t) {
        if (t.added && multi_) curl_multi_remove_handle(multi_.get(), t.easy.get());
        t.added = false;
    }

    HttpResult resultOf(Transfer& t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_OK) return HttpResult::reply(static_cast<int>(status), std::move(t.reply));
        std::string text = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
        HttpOutcome outcome = HttpOutcome::IoError;
        if (code == CURLE_OPERATION_TIMEDOUT)
            outcome = HttpOutcome::Timeout;
        else if (isSecurityFailure(code))
            outcome = HttpOutcome::SecurityError;
        else if (t.tooLarge)
            text = "reply larger than " + std::to_string(t.maxBytes) + " bytes";
        HttpResult r = HttpResult::failure(outcome, std::move(text));
        r.status = status > 0 ? static_cast<int>(status) : -1;
        return r;
    }

    // Removes the transfer first, so the callback may send, abort or drop anything, this client included.
    void finish(std::uint64_t id, std::optional<CURLcode> code) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        auto t = std::move(it->second);
        transfers_.erase(it);
        detach(*t);
        const HttpResult result = code ? resultOf(*t, *code) : std::move(*t->early);
        if (Callback done = std::move(t->done)) done(result);
    }

    Options options_;
    MultiPtr multi_;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::uint64_t lastId_ = 0;
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}
CurlHttpClient::CurlHttpClient(Options options) : impl_(std::make_shared<Impl>(std::move(options))) {}
CurlHttpClient::~CurlHttpClient() { impl_->close(); }

HttpCall CurlHttpClient::send(HttpRequest request, Callback done) {
    return impl_->start(impl_, std::move(request), std::move(done));
}

void CurlHttpClient::poll() {
    auto keep = impl_;  // a callback may destroy this client
    keep->poll();
}

std::size_t CurlHttpClient::pendingCount() const { return impl_->pending(); }

void CurlHttpClient::waitForActivity(std::chrono::milliseconds upTo) { impl_->wait(upTo); }

}  // namespace plat
