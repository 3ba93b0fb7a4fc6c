#pragma once

namespace mofu {

// The kinds of advert; the adapter marks the video playing with the last two.
struct AdType {
    static constexpr const char* FOOTER = "footer";
    static constexpr const char* RECTANGLE = "mrec";
    static constexpr const char* INTER_AD = "inter_ad";
    static constexpr const char* INTERSTITIAL_VIDEO = "interstitial_video";
    // Spelled as the value set has always spelled it.
    static constexpr const char* REWORDED_VIDEO = "rewarded_video";
};

}  // namespace mofu
