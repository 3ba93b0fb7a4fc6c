#pragma once

namespace mofu {

// How a video advert ended.
struct VideoAdResult {
    static constexpr const char* finished = "finished";
    static constexpr const char* canceled = "canceled";
    static constexpr const char* failed = "failed";
    static constexpr const char* timeout = "timeout";
};

}  // namespace mofu
