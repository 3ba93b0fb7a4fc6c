#pragma once

namespace mofu {

// Interstitial types: idle, resume, scene change, any.
struct InterAdType {
    static constexpr const char* Houchi = "Houchi";
    static constexpr const char* Chudan = "Chudan";
    static constexpr const char* SceneChange = "SceneChange";
    static constexpr const char* Any = "Any";
};

}  // namespace mofu
