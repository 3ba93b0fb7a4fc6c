#pragma once

#include <functional>
#include <string_view>

namespace plat {

// The platform layer sits below the game's log classes, so it reports through this one hook. The app
// points it at its own console; unset, lines go to standard error in the game's line form.
enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel level, std::string_view source, std::string_view text)>;

// Replaces the sink and returns the previous one (empty: standard error).
LogSink setLogSink(LogSink sink);
void log(LogLevel level, std::string_view source, std::string_view text);

}  // namespace plat
