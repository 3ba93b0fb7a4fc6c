#pragma once

#include <regex>
#include <string>
#include <vector>

#include "platform/DeviceFacts.h"
#include "platform/headless/RecordingHttpClient.h"
#include "shell/Main.h"
#include "support/GameHarness.h"

namespace mofu::test {

inline plat::DeviceIdentity androidPhone() { return plat::androidIdentity(1080, 2400, 1080, 2300); }
inline plat::DeviceIdentity iosPhone() { return plat::iosIdentity("iPhone15,2", 1179, 2556, 177, 2280); }

// The harness's phones have no packaged master database, so their save store cannot write; a first
// launch on the desktop creates it in the install folder, and the phone then starts on that install.
inline void relaunchAs(GameHarness& h, const plat::DeviceIdentity& identity) {
    plat::setDeviceIdentity(identity);
    h.restart();
}

inline GameHarness::Options posingAs(std::optional<plat::DeviceIdentity> identity) {
    GameHarness::Options o;
    o.identity = std::move(identity);
    return o;
}

// Indexes of the recorded requests whose URL holds the path.
inline std::vector<std::size_t> requestsTo(GameHarness& h, const std::string& path) {
    std::vector<std::size_t> out;
    const auto& all = h.http().requests();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].request.url.find(path) != std::string::npos) out.push_back(i);
    return out;
}

inline std::string regexQuote(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

inline std::string hostOf(GameHarness& h) { return h.main().domain; }

}  // namespace mofu::test
