/*
 * Runs the program as a child with its standard output on a pipe, and gathers what it prints
 * through non-blocking reads in poll(). The constructor, poll() and the destructor all end through
 * finish(), which closes the pipe and reaps the child.
 */
#include "platform/desktop/GlProbe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/desktop/ChildEnvironment.h"

namespace plat {

GlProbe::GlProbe(const std::string& program) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        done_ = true;
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string flag = "--probe-gl";
    char* argv[] = {const_cast<char*>(program.c_str()), flag.data(), nullptr};
    const ChildEnvironment env;
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, env.envp()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy; while this one stayed open, read() would not report the end of
    // the output.
    close(fds[1]);
    fd_ = fds[0];
    if (pid_ < 0) {
        finish();
        return;
    }
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

GlProbe::~GlProbe() {
    // The signal comes first because finish() waits for the child to exit.
    if (pid_ > 0 && !done_) kill(pid_, SIGTERM);
    finish();
}

void GlProbe::finish() {
    done_ = true;
    if (fd_ >= 0) close(fd_);
    // Resetting fd_ and pid_ makes a second finish() harmless, as when the destructor follows a
    // finished poll().
    fd_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
    while (!answer_.empty() && (answer_.back() == '\n' || answer_.back() == '\r')) answer_.pop_back();
}

std::optional<std::string> GlProbe::poll() {
    if (done_) return answer_;
    char buf[256];
    for (;;) {
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n > 0) {
            // Output past the limit is still read but dropped, so a talkative child does not block
            // on a full pipe.
            if (answer_.size() < 4096) answer_.append(buf, std::size_t(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
        if (n < 0 && errno == EINTR) continue;
        finish();
        return answer_;
    }
}

}  // namespace plat
