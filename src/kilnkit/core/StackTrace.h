#pragma once

#include <string>
#include <string_view>

namespace mofu {

// `head` followed by one "\tat " line per frame of the caller's stack, as an error's trace reads.
std::string stackTrace(std::string_view head);

// The version of an extension whose package descriptor cannot be read (this program ships none): logs
// the error line "getExtensionVersion() @ Error: …" and the stack under `logName`, and gives "ERROR".
std::string unreadableExtensionVersion(std::string_view logName, std::string_view extensionId);

}  // namespace mofu
