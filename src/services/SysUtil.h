#pragma once

#include <string>

namespace mofu {

// Opening addresses outside the app.
class SysUtil {
public:
    // Asks the platform to open the address; any failure is swallowed.
    static void openUrl(const std::string& url);
    // Needs a server-access service, which this app has none of: reports the error to the caller
    // (a std::runtime_error) and opens nothing.
    static void openContact();
};

}  // namespace mofu
