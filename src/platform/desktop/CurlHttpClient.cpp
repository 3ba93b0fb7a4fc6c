#include "platform/desktop/CurlHttpClient.h"

#include "platform/desktop/ReplyUnpacker.h"

#include <curl/curl.h>

#if LIBCURL_VERSION_NUM < 0x075700
#error "libcurl 7.87 or later is needed (CURLOPT_QUICK_EXIT)"
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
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
        t->url = t->request.url;
        t->maxBytes = t->request.maxReplyBytes ? std::min(t->request.maxReplyBytes, options_.maxReplyBytes)
                                               : options_.maxReplyBytes;
        if (t->request.timeout.count() > 0) t->deadline = Clock::now() + t->request.timeout;
        // Reported at the next poll like any other outcome, never from inside send().
        if (auto refused = refusal(t->url)) {
            t->early = HttpResult::failure(HttpOutcome::IoError, *refused);
        } else {
            configure(*t);
            if (!multi_ || !t->easy || curl_multi_add_handle(multi_.get(), t->easy.get()) != CURLM_OK)
                t->early = HttpResult::failure(HttpOutcome::IoError, "could not start the transfer");
            else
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
        // Each transfer takes at most POLL_BUDGET unpacked bytes per poll: a large or packed reply is
        // unpacked over several frames, never in one. Bytes kept from the last poll go first; curl reads
        // on only once they are all unpacked.
        std::vector<std::pair<std::uint64_t, std::optional<CURLcode>>> settled;
        for (auto& [id, t] : transfers_) {
            t->pollBytes = 0;
            if (t->body && !t->body->drained() && !unpackSlice(*t)) {
                settled.emplace_back(id, CURLE_WRITE_ERROR);
            } else if (t->ended && (!t->body || t->body->drained())) {
                settled.emplace_back(id, *t->ended);
            } else if (t->paused && t->added && (!t->body || t->body->drained())) {
                t->paused = false;
                // The kept bytes are handed over inside this call; a refusal there does not end the
                // transfer by itself.
                if (curl_easy_pause(t->easy.get(), CURLPAUSE_CONT) != CURLE_OK || t->failed())
                    settled.emplace_back(id, CURLE_WRITE_ERROR);
            }
        }
        for (const auto& [id, code] : settled) finish(id, code);
        int running = 0;
        curl_multi_perform(multi_.get(), &running);
        int left = 0;
        std::vector<std::pair<std::uint64_t, CURLcode>> done;
        while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* priv = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            done.emplace_back(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(priv)), msg->data.result);
        }
        for (const auto& [id, code] : done)
            if (!redirect(id, code) && !awaitUnpacking(id, code)) finish(id, code);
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
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t POLL_BUDGET = 1u << 20;
    static constexpr int MAX_REDIRECTS = 5;

    struct Transfer {
        std::uint64_t id = 0;
        HttpRequest request;
        Callback done;
        std::string url;  // the address of the current hop
        ListPtr headers;  // must outlive the easy handle that points at it
        EasyPtr easy;
        std::string contentEncoding;          // of the reply's header block so far
        std::unique_ptr<ReplyUnpacker> body;  // once its header block has ended
        std::string reply;
        std::size_t maxBytes = 0;
        std::size_t pollBytes = 0;
        std::optional<Clock::time_point> deadline;
        int redirects = 0;
        bool tooLarge = false;
        bool broken = false;
        std::optional<std::string> refused;  // why the reply's headers were not taken
        bool paused = false;
        bool added = false;
        std::optional<CURLcode> ended;  // curl is done; the kept bytes are still being unpacked
        std::optional<HttpResult> early;
        char error[CURL_ERROR_SIZE] = {};

        bool failed() const { return tooLarge || broken || refused; }
    };

    // Packed bytes a reply may take: deflate's stored blocks and gzip's header make incompressible
    // data a little longer than itself.
    static std::size_t packedLimit(std::size_t maxBytes) { return maxBytes + maxBytes / 1024 + 4096; }

    // The value of a header line when it is the header `lowerName`.
    static std::optional<std::string_view> headerValue(std::string_view line, std::string_view lowerName) {
        if (line.size() <= lowerName.size() || line[lowerName.size()] != ':') return std::nullopt;
        for (std::size_t i = 0; i < lowerName.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(line[i])) != lowerName[i]) return std::nullopt;
        std::string_view value = line.substr(lowerName.size() + 1);
        value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        return value;
    }

    // The header lines of each reply: its coding is judged before a byte of its body is taken. curl
    // passes bodies on packed (we do not ask it to unpack) but would unpack a transfer coding it never
    // asked for, so a reply sent in one is refused.
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        std::string_view line(data, n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (line.rfind("HTTP/", 0) == 0) {
            t->contentEncoding.clear();  // a new header block: after a 1xx, the final one
            t->body.reset();
        } else if (t->body) {
            // A trailer, after the body, says nothing about it.
        } else if (line.empty()) {
            const auto coding = ReplyUnpacker::codingOf(t->contentEncoding);
            if (!coding) {
                t->refused = "reply packed as " + t->contentEncoding + ", which was not offered";
                return 0;
            }
            t->body = std::make_unique<ReplyUnpacker>(*coding);
        } else if (const auto coding = headerValue(line, "content-encoding")) {
            if (!t->contentEncoding.empty()) t->contentEncoding += ", ";
            t->contentEncoding += *coding;
        } else if (const auto coding = headerValue(line, "transfer-encoding"); coding && !ReplyUnpacker::isPlainTransfer(*coding)) {
            t->refused = "reply sent as " + std::string(*coding) + ", which was not offered";
            return 0;
        }
        return n;
    }

    // Takes the wire's bytes only while everything kept before is unpacked and the poll's slice is not
    // spent; curl keeps the rest for the next poll.
    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        if (!t->body) t->body = std::make_unique<ReplyUnpacker>(ReplyUnpacker::Coding::Identity);
        if (!t->body->drained() || t->pollBytes >= POLL_BUDGET) {
            t->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        if (t->body->packedBytes() + n > packedLimit(t->maxBytes)) {
            t->tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        t->body->feed(data, n);
        return unpackSlice(*t) ? n : 0;
    }

    // Unpacks what the poll's slice and the reply's cap leave room for; false once the reply fails.
    static bool unpackSlice(Transfer& t) {
        const std::size_t before = t.reply.size();
        const std::size_t upTo = std::min(POLL_BUDGET - std::min(t.pollBytes, POLL_BUDGET), t.maxBytes - before);
        if (!t.body->unpack(t.reply, upTo)) t.broken = true;
        t.pollBytes += t.reply.size() - before;
        // A full reply grows no further, not even by the byte that tells it is too large.
        if (!t.broken && t.reply.size() == t.maxBytes && !t.body->drained()) {
            std::string probe;
            if (!t.body->unpack(probe, 1)) t.broken = true;
            t.tooLarge = !probe.empty();
        }
        return !t.failed();
    }

    // Why an address is never connected to, or nothing. Every hop is judged, redirects included, by
    // curl's own parse of the address, so the host we check is the host it would look up.
    static std::optional<std::string> refusal(const std::string& url) {
        if (!isCleanWebUrl(url)) return "malformed address";
        CURLU* u = curl_url();
        char* host = nullptr;
        const bool parsed = u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host;
        std::string h = parsed ? std::string(host) : std::string();
        curl_free(host);
        curl_url_cleanup(u);
        if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
        std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!parsed || h != urlHost(url)) return "malformed address";
        // No DNS lookup for a host that was never configured.
        if (isReservedHost(h)) return "host not configured";
        return std::nullopt;
    }

    static bool isSecure(const std::string& url) {
        return url.size() >= 6 && std::equal(url.begin(), url.begin() + 6, "https:", [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    }

    // The time left of the request's own limit, at least a millisecond while any is left.
    static long remainingMs(const Transfer& t) {
        if (!t.deadline) return 0;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*t.deadline - Clock::now()).count();
        return std::max<long>(1, static_cast<long>(left));
    }

    void configure(Transfer& t) {
        t.easy.reset(curl_easy_init());
        CURL* e = t.easy.get();
        if (!e) return;
        const HttpRequest& r = t.request;
        curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<char*>(static_cast<std::uintptr_t>(t.id)));
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Removing a transfer whose name is still being looked up leaves curl's resolver thread behind
        // instead of waiting for it: no frame and no shutdown waits on a slow DNS server.
        curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed by redirect(), which judges every address before it is looked up.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        // curl would unpack a whole read at once, past any pause (zstd and brotli pack 32,000:1 and more):
        // bodies come packed and onData() unpacks them a slice at a time.
        curl_easy_setopt(e, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
        if (t.deadline) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, remainingMs(t));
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
        add(std::string("Accept-Encoding: ") + ReplyUnpacker::OFFERED);
        for (const auto& [name, value] : r.headers) add(name + ": " + value);
        t.headers.reset(list);
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
    }

    void detach(Transfer& t) {
        if (t.added && multi_) curl_multi_remove_handle(multi_.get(), t.easy.get());
        t.added = false;
    }

    // Starts the next hop of a redirect reply on the same handle; false when the reply is the outcome.
    // A secure request never follows a redirect into clear text (a 307 would resend the body there).
    bool redirect(std::uint64_t id, CURLcode code) {
        auto it = transfers_.find(id);
        if (it == transfers_.end() || code != CURLE_OK) return false;
        Transfer& t = *it->second;
        long status = 0;
        curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
        char* next = nullptr;
        curl_easy_getinfo(t.easy.get(), CURLINFO_REDIRECT_URL, &next);
        if (!next || (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)) return false;
        const std::string target = next;
        std::optional<std::string> refused = refusal(target);
        if (!refused && isSecure(t.url) && !isSecure(target)) refused = "redirect from https to http";
        if (!refused && t.redirects >= MAX_REDIRECTS) refused = "too many redirects";
        detach(t);
        if (refused) {
            t.early = HttpResult::failure(HttpOutcome::IoError, *refused + " (redirect)");
            t.early->status = static_cast<int>(status);
            return false;
        }
        ++t.redirects;
        t.url = target;
        t.reply.clear();
        t.body.reset();
        CURL* e = t.easy.get();
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        // As a browser does: a 303, and a 301 or 302 after a POST, go on as a GET.
        if (t.request.method == HttpMethod::Post && (status == 301 || status == 302 || status == 303))
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        if (t.deadline) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, remainingMs(t));
        if (curl_multi_add_handle(multi_.get(), e) != CURLM_OK) {
            t.early = HttpResult::failure(HttpOutcome::IoError, "could not start the transfer");
            return false;
        }
        t.added = true;
        return true;
    }

    // Keeps a finished transfer whose kept bytes are not all unpacked yet: poll() ends it once they are.
    bool awaitUnpacking(std::uint64_t id, CURLcode code) {
        auto it = transfers_.find(id);
        if (it == transfers_.end() || code != CURLE_OK) return false;
        Transfer& t = *it->second;
        if (!t.body || t.body->drained()) return false;
        detach(t);
        t.ended = code;
        return true;
    }

    HttpResult resultOf(Transfer& t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
        // A packed body cut short of its stream's end is no reply.
        if (code == CURLE_OK && t.body && !t.body->complete()) t.broken = true;
        if (code == CURLE_OK && !t.failed()) {
            HttpResult r = HttpResult::reply(static_cast<int>(status), std::move(t.reply));
            r.url = t.url;
            return r;
        }
        std::string text = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
        HttpOutcome outcome = HttpOutcome::IoError;
        if (t.refused)
            text = *t.refused;
        else if (t.tooLarge)
            text = "reply larger than " + std::to_string(t.maxBytes) + " bytes";
        else if (t.broken)
            text = "reply could not be unpacked";
        else if (code == CURLE_OPERATION_TIMEDOUT)
            outcome = HttpOutcome::Timeout;
        else if (isSecurityFailure(code))
            outcome = HttpOutcome::SecurityError;
        HttpResult r = HttpResult::failure(outcome, std::move(text));
        r.status = status > 0 ? static_cast<int>(status) : -1;
        r.url = t.url;
        return r;
    }

    // Removes the transfer first, so the callback may send, abort or drop anything, this client included.
    void finish(std::uint64_t id, std::optional<CURLcode> code) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        auto t = std::move(it->second);
        transfers_.erase(it);
        detach(*t);
        const HttpResult result = t->early ? std::move(*t->early) : resultOf(*t, code.value_or(CURLE_OK));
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
