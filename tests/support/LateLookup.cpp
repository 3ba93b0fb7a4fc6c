#include "support/LateLookup.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TempFolder.h"

extern char** environ;

namespace mofu::test {

double LateLookupRun::ms(const std::string& name) const {
    const auto it = figures.find(name);
    return it == figures.end() ? -1 : std::atof(it->second.c_str());
}

LateLookupRun runLateLookupProbe(const std::string& scenario, int resolverMs) {
    TempFolder folder("late-lookup");
    const std::string out = (folder / "out.txt").string(), names = (folder / "names.txt").string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(entry);
    }
    env.push_back(std::string("LD_PRELOAD=") + MOFU_LATE_RESOLVER);
    env.push_back("MOFU_LATE_RESOLVER_MS=" + std::to_string(resolverMs));
    env.push_back("MOFU_LATE_RESOLVER_LOG=" + names);
    // Under the sanitizers the preloaded resolver comes before their runtime, which they allow so.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string program = MOFU_LATE_LOOKUP_PROBE, arg = scenario;
    char* argv[] = {program.data(), arg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    LateLookupRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);

    std::ifstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (const auto eq = line.find('='); eq != std::string::npos) run.figures[line.substr(0, eq)] = line.substr(eq + 1);
    std::ifstream asked(names);
    for (std::string line; std::getline(asked, line);) run.lookedUp.push_back(line);
    return run;
}

}  // namespace mofu::test
