#pragma once

#include <string>

namespace plat {

// Opens a web address in the system browser. Failures never reach the caller; they are logged.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void openUrl(const std::string& url) = 0;
};

}  // namespace plat
