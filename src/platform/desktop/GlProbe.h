#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace plat {

// Asks a child process (`program --probe-gl`) which OpenGL the display has, so that loading a GL driver
// to find out costs this process neither start-up time nor memory.
class GlProbe {
public:
    explicit GlProbe(const std::string& program);
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    // The child's GL_RENDERER string once it has answered ("" when it found none or failed); nothing
    // while it is still looking.
    std::optional<std::string> poll();

private:
    void finish();

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string answer_;
    bool done_ = false;
};

}  // namespace plat
