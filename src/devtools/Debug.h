#pragma once

namespace mofu {

// Developer tools reached at start-up (developer builds only).
class Debug {
public:
    // Creates the balance debugger once; later calls do nothing. The debugger itself is not part of
    // this build yet, so only the mark is kept.
    static void useBalanceDebugger();
    static bool balanceDebuggerCreated();
    static void reset();
};

}  // namespace mofu
