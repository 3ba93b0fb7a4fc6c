#pragma once

#include "Pop/StandInPop.h"

namespace mofu {

// The no-video notice.
class NoAdPop : public StandInPop {
public:
    NoAdPop();
};

}  // namespace mofu
