#pragma once

namespace mofu {

// Who the app is to the servers, the store and the save files. A leaf: anything may include it.
inline constexpr int appID = 252;
inline constexpr const char* appName = "モフランド";
inline constexpr const char* appPrefix = "mofu";

}  // namespace mofu
