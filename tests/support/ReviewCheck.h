#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "support/GameHarness.h"

namespace mofu::test {

// The open store-review version request of a phone build, if one is waiting.
inline std::optional<std::size_t> openReviewCheck(GameHarness& h) {
    const auto& all = h.http().requests();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].state == plat::RecordingHttpClient::State::Open &&
            all[i].request.url.find("/api_v1/get_shinsei.php") != std::string::npos)
            return i;
    return std::nullopt;
}

// Answers it with `body` and lets the reply arrive; false when none was waiting.
inline bool answerReviewCheck(GameHarness& h, const std::string& body) {
    const auto at = openReviewCheck(h);
    if (!at || !h.http().answer(*at, plat::HttpResult::reply(200, body))) return false;
    h.step();
    return true;
}

// A phone whose store has a review mode.
inline GameHarness::Options iosOptions() {
    GameHarness::Options o;
    o.identity = plat::iosIdentity("iPhone10,1", 750, 1334, 0, 1334);
    return o;
}

}  // namespace mofu::test
