#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/desktop/CurlHttpClient.h"
#include "runtime/Runtime.h"
#include "support/LoopbackServer.h"

namespace mofu::test {

// A curl client that trusts the loopback server's test certificate.
inline std::shared_ptr<plat::CurlHttpClient> trustingClient(const LoopbackServer& server) {
    plat::CurlHttpClient::Options o;
    o.caFile = server.caFile().string();
    return std::make_shared<plat::CurlHttpClient>(o);
}

// Runs the runtime's loop (its pollers deliver network outcomes) until the condition holds, waiting on
// the network in between; false when the real time is up first.
inline bool pumpUntil(rt::Runtime& runtime, plat::CurlHttpClient& curl, const std::function<bool()>& done,
                      std::chrono::milliseconds upTo = std::chrono::seconds(15)) {
    const auto end = std::chrono::steady_clock::now() + upTo;
    runtime.pump();
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        curl.waitForActivity(std::chrono::milliseconds(5));
        runtime.pump();
    }
    return true;
}

}  // namespace mofu::test
