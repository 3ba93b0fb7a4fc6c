#pragma once

#include <string_view>

namespace mofu {

// How a video advert ended.
struct VideoAdResult {
    static constexpr const char* finished = "finished";
    static constexpr const char* canceled = "canceled";
    static constexpr const char* failed = "failed";
    static constexpr const char* timeout = "timeout";
};

// What a rewarded video's asker does with a result: only "finished" grants; a value it does not know
// is treated as a video that could not be shown.
enum class VideoOutcome { Granted, Canceled, Failed };

inline VideoOutcome videoOutcome(std::string_view result) {
    if (result == VideoAdResult::finished) return VideoOutcome::Granted;
    if (result == VideoAdResult::canceled) return VideoOutcome::Canceled;
    return VideoOutcome::Failed;
}

}  // namespace mofu
