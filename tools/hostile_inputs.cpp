// Loads the hostile symbol-library files, downloads the hostile received saves that the tests build and
// fetches packed replies (1 GiB of zeros in each coding) into a page card and into the game, each in a
// child process of its own, and reports its wall time, longest frame and peak memory beside a baseline
// child that only builds the same input, or takes a plain reply.
//   hostile_inputs [libraries|saves|packed]   (one part, or all three; "client ..." runs a child)
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PageCardWebView.h"
#include "platform/desktop/CurlHttpClient.h"
#include "platform/headless/HeadlessFiles.h"
#include "runtime/LibraryParser.h"
#include "runtime/Runtime.h"
#include "runtime/SymbolLibrary.h"
#include "savedata/DataIkouClient.h"
#include "savedata/MySqlLite.h"
#include "savedata/OneSQL.h"
#include "support/GameHarness.h"
#include "support/HostileLibraries.h"
#include "support/HostileReplies.h"
#include "support/HostileSaves.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

namespace {

using namespace mofu;
using namespace mofu::test;

struct Measure {
    double seconds = 0;
    double peakMb = 0;
    int exitCode = -1;
};

// Runs `work` in a child; its exit code says what it concluded (0 taken, 1 refused, 2 other).
Measure inChild(const std::function<int()>& work) {
    std::fflush(stdout);
    ::malloc_trim(0);  // the pages this process freed would count in the child's peak from its first moment
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 2;
        try {
            code = work();
        } catch (...) {
            code = 3;
        }
        std::fflush(stdout);
        ::_exit(code);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Measure m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

int loadLibrary(const std::vector<std::string>& files, bool load) {
    rt::SymbolLibrary lib;
    if (!load) return 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            lib.loadText(files[i], "f" + std::to_string(i) + ".json");
        } catch (const rt::LibraryError& e) {
            std::printf("    refused: %.120s\n", e.what());
            return 1;
        }
    }
    return 0;
}

// The download of the reply by a client process of its own, against a server in this process: the
// client's time and memory are its own, not the server's or the reply generator's.
struct Download {
    Measure client;
    double longestBlockMs = 0;
};

int downloadFrom(const std::string& host, const std::string& caFile, double* longestBlockMs) {
    LogCapture quiet;
    auto files = std::make_shared<plat::HeadlessFiles>();
    rt::Runtime runtime;
    plat::CurlHttpClient::Options o;
    o.caFile = caFile;
    auto curl = std::make_shared<plat::CurlHttpClient>(o);
    DataIkouClient::setEnvironment({curl, host});
    OneSQL::setEnvironment({files, true, nullptr});
    auto so = MySqlLite::getLocal("mofu");
    so->data["money"] = 5;
    so->flush();
    int result = -1;
    so->getSaveData("ABCDEFGH", "1234", [&](int ok) { result = ok; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (result < 0 && std::chrono::steady_clock::now() < end) {
        curl->waitForActivity(std::chrono::milliseconds(5));
        const auto before = std::chrono::steady_clock::now();
        runtime.pump();
        *longestBlockMs = std::max(*longestBlockMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
    for (const auto& l : quiet.lines())
        if (l.find("getSaveData() @") != std::string::npos) std::printf("    %.120s\n", l.c_str());
    so.reset();
    MySqlLite::resetAll();
    return result == 1 ? 0 : 1;
}

// The client programs, by name, each run in a fresh process of this program (`hostile_inputs client
// NAME HOST CA-FILE FD`): its peak memory is its own, with nothing of the server's process in it.
using ClientWork = int (*)(const std::string& host, const std::string& caFile, double* longestMs);
int loadPageCard(const std::string& host, const std::string& caFile, double* longestMs);
int playAgainst(const std::string& host, const std::string& caFile, double* longestMs);
const std::pair<const char*, ClientWork> CLIENTS[] = {{"save", downloadFrom}, {"page", loadPageCard}, {"game", playAgainst}};

std::string selfPath;

// Runs the client `name` against an HTTPS loopback server in this process that `script` sets up; the
// client sends back the longest time it spent in one frame and its peak memory.
Download againstServer(const std::function<void(LoopbackServer&)>& script, const char* name) {
    Download d;
    LoopbackServer server{LoopbackServer::Scheme::Https};
    script(server);
    int fromClient[2];
    if (::pipe(fromClient) != 0) return d;
    const std::string host = server.host(), ca = server.caFile().string(), fd = std::to_string(fromClient[1]);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(selfPath.c_str(), selfPath.c_str(), "client", name, host.c_str(), ca.c_str(), fd.c_str(), nullptr);
        ::_exit(3);
    }
    ::close(fromClient[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    d.client.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    d.client.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    double figures[2] = {-1, -1};
    if (::read(fromClient[0], figures, sizeof figures) != sizeof figures) figures[0] = figures[1] = -1;
    d.longestBlockMs = figures[0];
    d.client.peakMb = figures[1];
    ::close(fromClient[0]);
    return d;
}

// This process's peak resident memory in MB (VmHWM: of this program image alone, unlike the rusage a
// parent gets, which keeps the peak of the forked copy before exec).
double ownPeakMb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
    std::fclose(f);
    return kb / 1024.0;
}

int runClient(const std::string& name, const std::string& host, const std::string& caFile, int fd) {
    for (const auto& [known, work] : CLIENTS)
        if (name == known) {
            double figures[2] = {0, 0};  // the longest frame, the peak
            const int code = work(host, caFile, &figures[0]);
            figures[1] = ownPeakMb();
            if (::write(fd, figures, sizeof figures) != sizeof figures) std::printf("    figures lost\n");
            std::fflush(stdout);
            return code;
        }
    return 3;
}

Download receive(const std::function<std::string(const std::string& scratch)>& makeReply) {
    return againstServer(
        [&](LoopbackServer& server) {
            plat::HeadlessFiles scratch;
            // Sent as it is: the test server would otherwise compress a text reply whole before its first byte.
            LoopbackReply reply = LoopbackReply::text(makeReply(scratch.root() + "/made.db"));
            reply.contentType = "application/x-www-form-urlencoded";
            server.answer("/ikou_ver2/save_get.php", std::move(reply));
            server.answer("/ikou_ver2/save_check.php", LoopbackReply::text("res_stat=ok"));
            server.answer("/ikou_ver2/save_comp.php", LoopbackReply::text("res_stat=ok"));
        },
        "save");
}

// A page card loading the server's page, each frame a wait of up to 5 ms and a poll: 0 when it shows,
// 1 when it ends in an error.
int loadPageCard(const std::string& host, const std::string& caFile, double* longestMs) {
    plat::CurlHttpClient::Options o;
    o.caFile = caFile;
    auto curl = std::make_shared<plat::CurlHttpClient>(o);
    plat::PageCardWebViews views(curl);
    auto card = std::static_pointer_cast<plat::PageCard>(views.create({0, 0, 480, 400}));
    bool failed = false;
    card->subscribe(plat::WebViewEventKind::Error, [&](plat::WebViewEvent&) { failed = true; });
    card->load("https://" + host + "/prof/index_ver3.php");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (card->loading() && std::chrono::steady_clock::now() < end) {
        curl->waitForActivity(std::chrono::milliseconds(5));
        const auto before = std::chrono::steady_clock::now();
        curl->poll();
        *longestMs = std::max(*longestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
    return card->loading() ? 2 : failed ? 1 : 0;
}

// The game started with its server host at the loopback server, its frames stepped for 3 s of real time
// (the install ping and the switches go out and end): 0 when nothing is left in flight, 1 when the log
// has an error from the network, 2 when requests are still open.
int playAgainst(const std::string& host, const std::string& caFile, double* longestMs) {
    GameHarness::Options o;
    o.realHttp = GameHarness::Options::RealHttp{host, caFile};
    GameHarness h(o);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        h.curl()->waitForActivity(std::chrono::milliseconds(5));
        const auto before = std::chrono::steady_clock::now();
        h.step();
        *longestMs = std::max(*longestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
    if (h.curl()->pendingCount() > 0) return 2;
    return h.log().find("IOError") >= 0 ? 1 : 0;
}

void measureLibraries() {
    using namespace mofu::test::hostile;
    struct LibraryCase {
        std::string name;
        std::function<std::vector<std::string>()> make;
    };
    const std::string base = R"({ "Base": {} })";
    const LibraryCase libraries[] = {
        {"a 2000-step template chain", [base] { return std::vector<std::string>{base, likeChain("S", 0, 2000, "Base")}; }},
        {"a chain of 10 + 10 over two files",
         [base] { return std::vector<std::string>{base, likeChain("A", 0, 10, "Base"), likeChain("B", 0, 10, numbered("A", 9))}; }},
        {"200 copies of a 200-child template", [] { return std::vector<std::string>{fanOut(200, 200)}; }},
        {"8000 children laid over a template", [] { return std::vector<std::string>{wideOverlay(8000)}; }},
        {"600 objects of 2000 keys", [] { return std::vector<std::string>{manyKeys(600, 2000)}; }},
        {"300000 values", [] { return std::vector<std::string>{manyValues(300000)}; }},
    };
    std::printf("Symbol library files: a child that builds the input only, then one that also loads it\n");
    std::printf("%-40s %9s %9s %9s %9s %s\n", "input", "build s", "build MB", "load s", "load MB", "outcome");
    for (const auto& c : libraries) {
        const Measure b = inChild([&] { return loadLibrary(c.make(), false); });
        const Measure m = inChild([&] { return loadLibrary(c.make(), true); });
        const char* outcome = m.exitCode == 0 ? "taken" : m.exitCode == 1 ? "refused" : "FAILED";
        std::printf("%-40s %9.3f %9.1f %9.3f %9.1f %s\n", c.name.c_str(), b.seconds, b.peakMb, m.seconds, m.peakMb, outcome);
        std::fflush(stdout);
    }
}

void measureSaves() {
    using namespace mofu::test::hostile;
    struct SaveCase {
        std::string name;
        std::function<std::string(const std::string&)> make;
    };
    const SaveCase saves[] = {
        {"a normal save (the baseline)", [](const std::string& s) { return saveGetReply(paddedSave(s, 0)); }},
        {"100 MB of empty pages", [](const std::string& s) { return saveGetReply(paddedSave(s, 100u << 20)); }},
        {"a 300 MB reply",
         [](const std::string&) { return "res_stat=ok&savekey=ABCDEFGH&rand_id=1234&jsonStr=" + std::string(300u << 20, 'A'); }},
        {"9 MB of empty pages", [](const std::string& s) { return saveGetReply(paddedSave(s, 9u << 20)); }},
    };
    std::printf("Received saves: the client process (store, loop, curl) from request to outcome\n");
    std::printf("%-40s %9s %12s %9s %s\n", "input", "client s", "longest ms", "client MB", "outcome");
    for (const auto& c : saves) {
        std::fflush(stdout);
        const Download d = receive(c.make);
        const char* outcome = d.client.exitCode == 0 ? "taken" : d.client.exitCode == 1 ? "refused" : "FAILED";
        std::printf("%-40s %9.3f %12.1f %9.1f %s\n", c.name.c_str(), d.client.seconds, d.longestBlockMs, d.client.peakMb, outcome);
        std::fflush(stdout);
    }
}

void measurePacked() {
    // Packed replies: 1 GiB of zeros in each coding a server might send, as the page card's page and as
    // every reply of the game's server, beside a plain page and plain replies.
    struct Packed {
        std::string name;
        LoopbackReply reply;
    };
    std::vector<Packed> packed;
    LoopbackReply page = LoopbackReply::text("<title>アプリ一覧</title><a href=\"/app/1\">1</a>");
    page.contentType = "text/html; charset=UTF-8";
    packed.push_back({"a plain page (the baseline)", page});
    packed.push_back({"a 503 error (a failure's baseline)", LoopbackReply::text("busy", 503)});
    for (const auto& coding : packings()) {
        const auto made = std::chrono::steady_clock::now();
        packed.push_back({"1 GiB of zeros as " + coding, packedBomb(coding, 1u << 30)});
        std::printf("(%s: %zu bytes on the wire, made in %.1f s)\n", coding.c_str(), packed.back().reply.body.size(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - made).count());
    }
    const std::pair<const char*, const char*> clients[] = {{"Page card", "page"}, {"The game, 3 s of frames", "game"}};
    for (const auto& [title, client] : clients) {
        std::printf("\n%s: the client process from start to outcome\n", title);
        std::printf("%-40s %9s %12s %9s %s\n", "input", "client s", "longest ms", "client MB", "outcome");
        for (const auto& c : packed) {
            const Download d = againstServer([&](LoopbackServer& server) { server.answerOthers(c.reply); }, client);
            const char* outcome = d.client.exitCode == 0 ? "shown/ok" : d.client.exitCode == 1 ? "error" : "FAILED";
            std::printf("%-40s %9.3f %12.1f %9.1f %s\n", c.name.c_str(), d.client.seconds, d.longestBlockMs, d.client.peakMb, outcome);
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    selfPath = std::filesystem::canonical("/proc/self/exe").string();
    if (argc == 6 && std::string(argv[1]) == "client") return runClient(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    const std::string only = argc > 1 ? argv[1] : "";
    const std::pair<const char*, void (*)()> parts[] = {
        {"libraries", measureLibraries}, {"saves", measureSaves}, {"packed", measurePacked}};
    bool known = only.empty();
    for (const auto& [name, measure] : parts)
        if (only.empty() || only == name) {
            known = true;
            measure();
            std::printf("\n");
        }
    if (!known) std::fprintf(stderr, "hostile_inputs: no part %s (libraries, saves, packed)\n", only.c_str());
    return known ? 0 : 2;
}
