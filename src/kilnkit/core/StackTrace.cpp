/*
 * Turns the current call stack into text and logs it for a version lookup that failed.
 */
#include "kilnkit/core/StackTrace.h"

#include <execinfo.h>

#include <cstdlib>

#include "kilnkit/core/Log.h"

namespace mofu {

std::string stackTrace(std::string_view head) {
    // Holds 32 frames, this function's included, so at most 31 lines follow the head.
    void* frames[32];
    const int n = backtrace(frames, 32);
    std::string out(head);
    // Null if memory runs out; each frame then reads "?". The names share one block, so a single
    // free() releases them.
    char** names = backtrace_symbols(frames, n);
    // The first frame is this function.
    for (int i = 1; i < n; ++i) out += std::string("\n\tat ") + (names ? names[i] : "?");
    std::free(names);
    return out;
}

std::string unreadableExtensionVersion(std::string_view logName, std::string_view extensionId) {
    const std::string error = "Error: no package descriptor for " + std::string(extensionId) + " in this program";
    Log::logError(logName, "getExtensionVersion() @ " + error);
    Log::logError(logName, stackTrace(error));
    return "ERROR";
}

}  // namespace mofu
