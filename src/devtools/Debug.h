#pragma once

#include <memory>

#include "shell/GameContext.h"

namespace rt {
class DisplayObjectContainer;
}

namespace mofu {

class BalanceDebugger;

// The developer tools' static facade: holds the one balance debugger of a debug build. Every call does
// nothing while no debugger exists (release builds never make one).
class Debug {
public:
    // Makes the debugger once, hands it to the game context and puts its viewer on `root`; later calls
    // do nothing.
    static void useBalanceDebugger(const GameContextPtr& context, const std::shared_ptr<rt::DisplayObjectContainer>& root);
    static void autoPlay(int days = 1);
    static void setUp();
    static void resetPlayData();
    static void loggingPlayData();
    static void sharePlayLogs();
    static void logShow();
    static void logClose();

    static bool balanceDebuggerCreated();
    static std::shared_ptr<BalanceDebugger> debugger();
    static void reset();
};

}  // namespace mofu
