#pragma once

#include <functional>

#include "Pop/StandInPop.h"

namespace mofu {

// A popup a dialogue opens for one of its story actions: its close calls the dialogue's resume
// function once and forgets it, while the popup plays its close.
class EndCallbackPop : public StandInPop {
public:
    using StandInPop::StandInPop;
    void startPop(std::function<void()> endFunction = nullptr);
    void closePop() override;

private:
    std::function<void()> endFunction_;
};

// The player's name entry of the opening story.
class OpNamePop : public EndCallbackPop {
public:
    explicit OpNamePop(GameContextPtr context);
};

// The ending certificate; its share button shares the completion.
class EdPop : public EndCallbackPop {
public:
    static constexpr int BTN_FLG_SHARE = 2;
    explicit EdPop(GameContextPtr context);
};

}  // namespace mofu
