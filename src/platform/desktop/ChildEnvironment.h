#pragma once

#include <string>
#include <vector>

namespace plat {

// The environment a program the game starts (the GL probe, the browser opener) is given: ours without
// the game's own settings variables (MOFU_*), which may hold secrets such as the attribution key.
class ChildEnvironment {
public:
    ChildEnvironment();
    ChildEnvironment(const ChildEnvironment&) = delete;
    ChildEnvironment& operator=(const ChildEnvironment&) = delete;

    // NULL-terminated, for posix_spawn; valid while this object lives.
    char* const* envp() const { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

}  // namespace plat
