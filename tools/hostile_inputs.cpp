// Loads the hostile symbol-library files and downloads the hostile received saves that the tests
// build, each in a child process of its own, and reports its wall time and peak memory beside a
// baseline child that only builds the same input (and, for saves, serves it).
//   hostile_inputs
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/CurlHttpClient.h"
#include "platform/headless/HeadlessFiles.h"
#include "runtime/LibraryParser.h"
#include "runtime/Runtime.h"
#include "runtime/SymbolLibrary.h"
#include "savedata/DataIkouClient.h"
#include "savedata/MySqlLite.h"
#include "savedata/OneSQL.h"
#include "support/HostileLibraries.h"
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

Download receive(const std::function<std::string(const std::string& scratch)>& makeReply) {
    int toClient[2], fromClient[2];
    if (::pipe(toClient) != 0 || ::pipe(fromClient) != 0) return {};
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        char buffer[4096] = {};
        ssize_t n = ::read(toClient[0], buffer, sizeof buffer - 1);
        const std::string lines(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
        const auto cut = lines.find('\n');
        double block = 0;
        const int code = downloadFrom(lines.substr(0, cut), lines.substr(cut + 1), &block);
        if (::write(fromClient[1], &block, sizeof block) != sizeof block) std::printf("    block time lost\n");
        std::fflush(stdout);
        ::_exit(code);
    }
    Download d;
    {
        plat::HeadlessFiles scratch;
        LoopbackServer server{LoopbackServer::Scheme::Https};
        // Sent as it is: the test server would otherwise compress a text reply whole before its first byte.
        LoopbackReply reply = LoopbackReply::text(makeReply(scratch.root() + "/made.db"));
        reply.contentType = "application/x-www-form-urlencoded";
        server.answer("/ikou_ver2/save_get.php", std::move(reply));
        server.answer("/ikou_ver2/save_check.php", LoopbackReply::text("res_stat=ok"));
        server.answer("/ikou_ver2/save_comp.php", LoopbackReply::text("res_stat=ok"));
        const auto start = std::chrono::steady_clock::now();
        const std::string lines = server.host() + "\n" + server.caFile().string();
        if (::write(toClient[1], lines.data(), lines.size()) < 0) return {};
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        d.client.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        d.client.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
        d.client.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (::read(fromClient[0], &d.longestBlockMs, sizeof d.longestBlockMs) != sizeof d.longestBlockMs) d.longestBlockMs = -1;
    }
    for (int fd : {toClient[0], toClient[1], fromClient[0], fromClient[1]}) ::close(fd);
    return d;
}

}  // namespace

int main() {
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
    std::printf("\nReceived saves: the client process (store, loop, curl) from request to outcome\n");
    std::printf("%-40s %9s %12s %9s %s\n", "input", "client s", "longest ms", "client MB", "outcome");
    for (const auto& c : saves) {
        std::fflush(stdout);
        const Download d = receive(c.make);
        const char* outcome = d.client.exitCode == 0 ? "taken" : d.client.exitCode == 1 ? "refused" : "FAILED";
        std::printf("%-40s %9.3f %12.1f %9.1f %s\n", c.name.c_str(), d.client.seconds, d.longestBlockMs, d.client.peakMb, outcome);
        std::fflush(stdout);
    }
    return 0;
}
