#pragma once

#include <string>

namespace plat {

// Opens a web address in the system browser. Failures never reach the caller; they are logged.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void openUrl(const std::string& url) = 0;
    // Whether this machine has a way to open addresses at all.
    virtual bool canOpen() const { return true; }
};

}  // namespace plat
