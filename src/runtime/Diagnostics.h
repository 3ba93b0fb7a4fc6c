#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Where the runtime reports misuse and bad data (an unknown label, a missing symbol). The runtime sits
// below the game's log classes, so the app routes these into its own log with setSink.
enum class Severity { Warning, Error };

using DiagnosticSink = std::function<void(Severity, std::string_view source, std::string_view text)>;

// Reports through the current runtime's sink, or to standard error when no runtime is set up.
void warn(std::string_view source, std::string_view text);
void reportError(std::string_view source, std::string_view text);

// The console form of a diagnostic: "[source] <WARNING> text".
std::string formatDiagnostic(Severity severity, std::string_view source, std::string_view text);

}  // namespace rt
