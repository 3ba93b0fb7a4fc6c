#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mofu::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One request as the server saw it.
struct LoopbackRequest {
    std::string method;
    std::string target;    // exactly as sent: path and query
    std::string path;      // the target up to its first "?"
    std::string rawQuery;  // everything after that "?" (may itself start with "?")
    Pairs query;           // rawQuery split at "&" and "=", decoded, in order
    Pairs form;            // a form body's fields, decoded, in order
    std::string body;
    Pairs headers;         // header names in lower case

    std::optional<std::string> queryValue(std::string_view name) const;
    std::optional<std::string> formValue(std::string_view name) const;
    std::optional<std::string> header(std::string_view lowerName) const;
};

// How the server answers one request.
struct LoopbackReply {
    enum class Action { Answer, Close, Garbage };

    Action action = Action::Answer;
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=UTF-8";
    Pairs headers;
    std::chrono::milliseconds delay{0};  // waited before answering (or closing)

    static LoopbackReply text(std::string body, int status = 200);
    // Drops the connection without a byte of reply.
    static LoopbackReply closeConnection();
    // Writes the bytes as they stand (by default no HTTP reply at all; or one written by hand, with
    // headers the server would not send), then drops the connection.
    static LoopbackReply garbage(std::string bytes = "\x01\x02 not http at all \xff\r\n\r\n");
    LoopbackReply after(std::chrono::milliseconds wait) const;
};

// A real HTTP or HTTPS server on 127.0.0.1 with a free port, running on its own threads for as long as
// it lives. HTTPS uses a certificate for IP 127.0.0.1 made at start-up in a temporary folder; clients
// trust it through caFile(). Requests are recorded; answers come from the script: the next queued
// reply first, else the reply set for the path, else the default (200, empty body).
class LoopbackServer {
public:
    enum class Scheme { Http, Https };

    explicit LoopbackServer(Scheme scheme = Scheme::Http);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    Scheme scheme() const;
    int port() const;
    // "127.0.0.1:port", what the app takes as its server host.
    std::string host() const;
    // "http(s)://127.0.0.1:port" followed by the path (and query).
    std::string url(std::string_view pathAndQuery = "/") const;
    // The certificate to trust (HTTPS only; empty for HTTP).
    std::filesystem::path caFile() const;

    void answer(const std::string& path, LoopbackReply reply);
    void answerNext(LoopbackReply reply);
    void answerOthers(LoopbackReply reply);

    std::vector<LoopbackRequest> requests() const;
    std::size_t requestCount() const;
    // True once at least n requests have arrived within the time given.
    bool waitForRequests(std::size_t n, std::chrono::milliseconds upTo = std::chrono::seconds(5)) const;
    void clearRequests();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mofu::test
