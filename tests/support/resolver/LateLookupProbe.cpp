// Runs the curl client in a frame loop while every host name takes long to look up (the late resolver
// is preloaded), and prints what each frame cost: "name=milliseconds" lines, one per figure.
//   late_lookup_probe frames      requests that are slow, aborted, replaced, timed out, and the close
//   late_lookup_probe redirects   redirects to reserved and trailing-dot hosts, and to one that is fine
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/desktop/CurlHttpClient.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using mofu::test::LoopbackReply;
using mofu::test::LoopbackServer;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The longest of some frames: each polls the client, after `work` when given, then sleeps to 16 ms.
struct Frames {
    double longest = 0;
    void run(plat::CurlHttpClient& client, int count, const std::function<void()>& work = {}) {
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            if (work && i == 0) work();
            client.poll();
            const double ms = msSince(start);
            if (ms > longest) longest = ms;
            std::this_thread::sleep_for(16ms);
        }
    }
};

void figure(const char* name, double value) { std::printf("%s=%.3f\n", name, value); }

int frames() {
    LoopbackServer server;
    const std::string url = "http://late.mofu-lookup.net:" + std::to_string(server.port()) + "/x";
    auto client = std::make_unique<plat::CurlHttpClient>();
    Frames idle, slow, aborted, replaced, timedOut;
    idle.run(*client, 30);

    plat::HttpCall call = client->send(plat::HttpRequest::get(url, 10s), [](const plat::HttpResult&) {});
    slow.run(*client, 30);
    aborted.run(*client, 10, [&] { call.abort(); });

    call = client->send(plat::HttpRequest::get(url, 10s), [](const plat::HttpResult&) {});
    replaced.run(*client, 5);
    replaced.run(*client, 10, [&] { call = client->send(plat::HttpRequest::get(url, 10s), [](const plat::HttpResult&) {}); });
    call.abort();

    std::optional<plat::HttpResult> outcome;
    call = client->send(plat::HttpRequest::get(url, 300ms), [&](const plat::HttpResult& r) { outcome = r; });
    for (int i = 0; i < 100 && !outcome; ++i) timedOut.run(*client, 1);

    call = client->send(plat::HttpRequest::get(url, 10s), [](const plat::HttpResult&) {});
    client->poll();
    const auto closing = Clock::now();
    client.reset();
    const double close = msSince(closing);

    figure("idle", idle.longest);
    figure("slow", slow.longest);
    figure("aborted", aborted.longest);
    figure("replaced", replaced.longest);
    figure("timedout", timedOut.longest);
    std::printf("timeout_outcome=%s\n", outcome ? outcome->description().c_str() : "none");
    figure("close", close);
    std::fflush(stdout);
    return 0;
}

int redirects() {
    LoopbackServer server;
    const std::string port = std::to_string(server.port());
    const std::pair<const char*, std::string> hops[] = {
        {"reserved", "http://mofu.brightkiln.example:" + port + "/x"},
        {"trailingdot", "http://LOCALHOST.:" + port + "/x"},
        {"fine", "http://fine.mofu-lookup.net:" + port + "/x"},
    };
    server.answer("/x", LoopbackReply::text("arrived"));
    plat::CurlHttpClient client;
    for (const auto& [name, target] : hops) {
        LoopbackReply r = LoopbackReply::text("moved", 302);
        r.headers = {{"Location", target}};
        server.answer(std::string("/") + name, r);
        std::optional<plat::HttpResult> result;
        plat::HttpCall call = client.send(plat::HttpRequest::get(server.url(std::string("/") + name), 10s),
                                          [&](const plat::HttpResult& got) { result = got; });
        const auto end = Clock::now() + 10s;
        while (!result && Clock::now() < end) {
            client.waitForActivity(10ms);
            client.poll();
        }
        std::printf("%s=%s %s\n", name, result ? (result->ok() ? result->body.c_str() : result->description().c_str()) : "none",
                    result ? result->url.c_str() : "");
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Without the late resolver a name would go to the real DNS: refuse to run.
    if (!dlsym(RTLD_DEFAULT, "mofu_late_resolver_loaded")) {
        std::fprintf(stderr, "late_lookup_probe: the late resolver is not preloaded\n");
        return 3;
    }
    if (argc == 2 && std::strcmp(argv[1], "frames") == 0) return frames();
    if (argc == 2 && std::strcmp(argv[1], "redirects") == 0) return redirects();
    std::fprintf(stderr, "usage: late_lookup_probe frames|redirects\n");
    return 2;
}
