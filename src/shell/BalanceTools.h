#pragma once

namespace mofu {

// What the game asks of the balance debugger. Only debug builds make one (the developer tools hand it to
// the game context at start-up); without it the game context holds none and every such call is skipped.
class BalanceTools {
public:
    virtual ~BalanceTools() = default;
    // Counts a play and writes a manual row of the play log.
    virtual void loggingPlayData() = 0;
    // Starts the play log over (a header row) and saves it.
    virtual void resetPlayData() = 0;
    virtual void setUp() = 0;
    // That many simulated plays, each writing an automatic row.
    virtual void autoPlay(int days = 1) = 0;
};

}  // namespace mofu
