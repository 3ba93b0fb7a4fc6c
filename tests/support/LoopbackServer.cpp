#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "kilnkit/utility/UrlCoding.h"
#include "support/TempFolder.h"

extern char** environ;

namespace mofu::test {

namespace {

std::optional<std::string> findPair(const Pairs& pairs, std::string_view name) {
    for (const auto& [n, v] : pairs)
        if (n == name) return v;
    return std::nullopt;
}

std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Runs a program with its output discarded; true when it exits with 0.
bool run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int portOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    return -1;
}

// The server-side socket of the connection from the given client port. httplib hands its handlers no
// socket, so it is found among the process's descriptors by its two ends.
int findConnection(int serverPort, int clientPort) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
        if (portOf(local) == serverPort && portOf(peer) == clientPort) return fd;
    }
    return -1;
}

}  // namespace

std::optional<std::string> LoopbackRequest::queryValue(std::string_view name) const { return findPair(query, name); }
std::optional<std::string> LoopbackRequest::formValue(std::string_view name) const { return findPair(form, name); }
std::optional<std::string> LoopbackRequest::header(std::string_view lowerName) const {
    return findPair(headers, lowerName);
}

LoopbackReply LoopbackReply::text(std::string body, int status) {
    LoopbackReply r;
    r.body = std::move(body);
    r.status = status;
    return r;
}

LoopbackReply LoopbackReply::closeConnection() {
    LoopbackReply r;
    r.action = Action::Close;
    return r;
}

LoopbackReply LoopbackReply::garbage(std::string bytes) {
    LoopbackReply r;
    r.action = Action::Garbage;
    r.body = std::move(bytes);
    return r;
}

LoopbackReply LoopbackReply::after(std::chrono::milliseconds wait) const {
    LoopbackReply r = *this;
    r.delay = wait;
    return r;
}

class LoopbackServer::Impl {
public:
    explicit Impl(Scheme s) : scheme(s) {
        // A client that drops a TLS connection must not kill the test process through a write.
        signal(SIGPIPE, SIG_IGN);
        if (scheme == Scheme::Https) {
            makeCertificate();
            server = std::make_unique<httplib::SSLServer>(certFile().c_str(), keyFile().c_str());
        } else {
            server = std::make_unique<httplib::Server>();
        }
        if (!server->is_valid()) throw std::runtime_error("LoopbackServer: the server could not be set up");
        server->set_keep_alive_timeout(1);
        server->set_tcp_nodelay(true);
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
        server->Get(".*", handler);
        // Bodies are read by the handler itself: the library caps bodies it reads as form data at 8 KB,
        // and whole database files travel as one form field.
        auto withBody = [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
            std::string body;
            read([&body](const char* data, std::size_t n) {
                body.append(data, n);
                return true;
            });
            handle(req, res, &body);
        };
        server->Post(".*", withBody);
        server->Put(".*", withBody);
        server->Delete(".*", handler);
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("LoopbackServer: no port on 127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server->is_running()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                server->stop();
                thread.join();
                throw std::runtime_error("LoopbackServer: the server did not start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        server->stop();
        if (thread.joinable()) thread.join();
        server.reset();
    }

    std::filesystem::path certFile() const { return *folder / "cert.pem"; }
    std::filesystem::path keyFile() const { return *folder / "key.pem"; }

    void makeCertificate() {
        folder.emplace("mofu-loopback");
        const bool ok = run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                             "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                             "subjectAltName=IP:127.0.0.1", "-keyout", keyFile().string(), "-out",
                             certFile().string()});
        if (!ok) throw std::runtime_error("LoopbackServer: openssl could not make the test certificate");
    }

    LoopbackRequest record(const httplib::Request& req, const std::string* body) const {
        LoopbackRequest r;
        r.method = req.method;
        r.target = req.target;
        const auto q = r.target.find('?');
        r.path = r.target.substr(0, q);
        if (q != std::string::npos) r.rawQuery = r.target.substr(q + 1);
        r.query = mofu::UrlCoding::formDecode(r.rawQuery);
        r.body = body ? *body : req.body;
        for (const auto& [name, value] : req.headers) r.headers.emplace_back(lower(name), value);
        const auto type = r.header("content-type");
        if (type && lower(*type).rfind("application/x-www-form-urlencoded", 0) == 0)
            r.form = mofu::UrlCoding::formDecode(r.body);
        return r;
    }

    void handle(const httplib::Request& req, httplib::Response& res, const std::string* body = nullptr) {
        LoopbackRequest rec = record(req, body);
        LoopbackReply reply;
        {
            std::unique_lock lock(mutex);
            if (!next.empty()) {
                reply = std::move(next.front());
                next.pop_front();
            } else if (auto it = byPath.find(rec.path); it != byPath.end()) {
                reply = it->second;
            } else {
                reply = others;
            }
            recorded.push_back(std::move(rec));
            changed.notify_all();
            if (reply.delay.count() > 0) changed.wait_for(lock, reply.delay, [this] { return stopping; });
        }
        if (reply.action == LoopbackReply::Action::Answer) {
            res.status = reply.status;
            for (const auto& [name, value] : reply.headers) res.set_header(name, value);
            res.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        breakConnection(req, reply.action == LoopbackReply::Action::Garbage ? reply.body : std::string());
    }

    // Writes the bytes (if any) on the connection, then shuts it down under httplib's feet.
    void breakConnection(const httplib::Request& req, const std::string& bytes) {
        if (req.ssl) {
            auto* ssl = const_cast<SSL*>(req.ssl);
            if (!bytes.empty()) SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
            shutdown(SSL_get_fd(ssl), SHUT_RDWR);
            return;
        }
        const int fd = findConnection(port, req.remote_port);
        if (fd < 0) return;
        if (!bytes.empty()) ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        shutdown(fd, SHUT_RDWR);
    }

    Scheme scheme;
    std::optional<TempFolder> folder;  // the certificate's, with TLS only
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::vector<LoopbackRequest> recorded;
    std::deque<LoopbackReply> next;
    std::map<std::string, LoopbackReply> byPath;
    LoopbackReply others;
};

LoopbackServer::LoopbackServer(Scheme scheme) : impl_(std::make_unique<Impl>(scheme)) {}
LoopbackServer::~LoopbackServer() = default;

LoopbackServer::Scheme LoopbackServer::scheme() const { return impl_->scheme; }
int LoopbackServer::port() const { return impl_->port; }
std::string LoopbackServer::host() const { return "127.0.0.1:" + std::to_string(impl_->port); }

std::string LoopbackServer::url(std::string_view pathAndQuery) const {
    return (impl_->scheme == Scheme::Https ? "https://" : "http://") + host() + std::string(pathAndQuery);
}

std::filesystem::path LoopbackServer::caFile() const {
    return impl_->scheme == Scheme::Https ? impl_->certFile() : std::filesystem::path();
}

void LoopbackServer::answer(const std::string& path, LoopbackReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->byPath[path] = std::move(reply);
}

void LoopbackServer::answerNext(LoopbackReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->next.push_back(std::move(reply));
}

void LoopbackServer::answerOthers(LoopbackReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->others = std::move(reply);
}

std::vector<LoopbackRequest> LoopbackServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded;
}

std::size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded.size();
}

bool LoopbackServer::waitForRequests(std::size_t n, std::chrono::milliseconds upTo) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, upTo, [&] { return impl_->recorded.size() >= n; });
}

void LoopbackServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->recorded.clear();
}

}  // namespace mofu::test
