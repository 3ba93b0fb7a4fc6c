/*
 * Holds the one BalanceDebugger of the process and forwards static calls to it, each doing nothing
 * until useBalanceDebugger has made it.
 */
#include "devtools/Debug.h"

#include "devtools/BalanceDebugger.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {
namespace {
std::shared_ptr<BalanceDebugger>& instance() {
    static std::shared_ptr<BalanceDebugger> d;
    return d;
}
}  // namespace

// The first call wins; later ones, even with another context, are ignored until reset(). The
// debugger holds the context weakly, so this static does not keep the game alive.
void Debug::useBalanceDebugger(const GameContextPtr& context, const std::shared_ptr<rt::DisplayObjectContainer>& root) {
    if (instance() || !context) return;
    instance() = std::make_shared<BalanceDebugger>(context, root);
    context->balance = instance();
}

void Debug::autoPlay(int days) {
    if (auto d = instance()) d->autoPlay(days);
}
void Debug::setUp() {
    if (auto d = instance()) d->setUp();
}
void Debug::resetPlayData() {
    if (auto d = instance()) d->resetPlayData();
}
void Debug::loggingPlayData() {
    if (auto d = instance()) d->loggingPlayData();
}
void Debug::sharePlayLogs() {
    if (auto d = instance()) d->sharePlayLogs();
}
void Debug::logShow() {
    if (auto d = instance()) d->logShow();
}
void Debug::logClose() {
    if (auto d = instance()) d->logClose();
}

bool Debug::balanceDebuggerCreated() { return instance() != nullptr; }
std::shared_ptr<BalanceDebugger> Debug::debugger() { return instance(); }
// Lets go of this holder only; context->balance is not touched.
void Debug::reset() { instance().reset(); }

namespace {
const StaticReset kReset([] { Debug::reset(); });
}  // namespace

}  // namespace mofu
