#pragma once

#include <memory>
#include <string>

#include "kilnkit/core/Logging.h"
#include "platform/Http.h"
#include "runtime/Owner.h"

namespace rt {
class Timer;
}

namespace plat {
class HttpClient;
}

namespace mofu {

class BaseSharedObject;

// The install ping and, once per calendar day of use after it, the activity ping to the app's server.
// One attempt per launch with its own 30 s time-out; the outcome shows only in three save keys.
class MyDB : public BaseClass {
public:
    static constexpr double TIMEOUT_MS = 30000;
    static constexpr std::size_t MAX_REPLY_BYTES = 64u << 10;  // the ping's answer is read for its status alone

    MyDB(std::shared_ptr<plat::HttpClient> http, std::string domain);
    ~MyDB() override;

    void _install(const std::shared_ptr<BaseSharedObject>& so);

    int install_chu = 0;
    // Today's local date as the labels hold it, "yyyy-mm-dd".
    static std::string todayLabel();

private:
    void answered();
    void finish();

    std::shared_ptr<plat::HttpClient> http_;
    std::string domain_;
    std::shared_ptr<BaseSharedObject> so_;
    plat::HttpCall myLoader_;
    std::shared_ptr<rt::Timer> timer_;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
