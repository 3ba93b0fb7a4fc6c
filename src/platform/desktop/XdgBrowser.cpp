/*
 * Checks that an address is http or https, starts the opener program on it and remembers the
 * child's pid until its exit is collected. openUrl() first collects children that have finished,
 * the destructor does so once more without waiting, and waitForOpeners() blocks until all are
 * done. Failures are logged, not returned to the caller.
 */
#include "platform/desktop/XdgBrowser.h"

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/PlatformLog.h"
#include "platform/desktop/ChildEnvironment.h"

namespace plat {

namespace {

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool isWebAddress(const std::string& url) {
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) return false;
    // Control characters have no place in an address handed to another program.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

XdgBrowser::XdgBrowser(std::string opener) : opener_(std::move(opener)) {}

XdgBrowser::~XdgBrowser() { reap(false); }

bool XdgBrowser::canOpen() const {
    if (opener_.empty()) return false;
    // A name with a slash is a path and skips the PATH search, as posix_spawnp does too.
    if (opener_.find('/') != std::string::npos) return access(opener_.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        // An empty entry between two colons means the current directory.
        const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + opener_;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return false;
}

void XdgBrowser::openUrl(const std::string& url) {
    reap(false);
    if (!isWebAddress(url)) {
        log(LogLevel::Warning, "Browser", "openUrl() @ not an http(s) address; not opened");
        return;
    }
    // argv takes writable pointers, so local copies are made that outlive the spawn call.
    std::string program = opener_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // The opener may start a long-lived browser: it gets none of our descriptors and its own session,
    // so it neither holds our sockets and files open nor dies with our terminal's signals.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Closing starts at 3, so the standard streams 0 to 2 stay inherited.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const ChildEnvironment env;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, env.envp());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so rc is used here and not errno.
    if (rc != 0) {
        log(LogLevel::Warning, "Browser", "openUrl() @ could not start " + opener_ + ": " + std::strerror(rc));
        return;
    }
    children_.push_back(pid);
}

void XdgBrowser::waitForOpeners() { reap(true); }

// Drops each pid that needs no more waiting; a finished child would otherwise stay a zombie. With
// WNOHANG, waitpid gives 0 for a running child, and calls interrupted by a signal are repeated.
// Other errors also drop the pid, since there is nothing left to wait for.
void XdgBrowser::reap(bool block) {
    std::erase_if(children_, [&](pid_t pid) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) return false;  // still running
        if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            log(LogLevel::Warning, "Browser",
                "openUrl() @ " + opener_ + " ended with status " + std::to_string(WEXITSTATUS(status)));
        return true;
    });
}

}  // namespace plat
