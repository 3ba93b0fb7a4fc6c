#include "devtools/Debug.h"

#include "kilnkit/core/Log.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {
namespace {
bool created = false;
}

void Debug::useBalanceDebugger() {
    if (created) return;
    created = true;
    Log::logInfo("Debug", "useBalanceDebugger() @ バランスデバッガーはこのビルドにありません。");
}

bool Debug::balanceDebuggerCreated() { return created; }

void Debug::reset() { created = false; }

namespace {
const StaticReset kReset([] { Debug::reset(); });
}  // namespace

}  // namespace mofu
